#include "model/tInseparable.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "work/task_runner.h"

tInseparable::tInseparable(const tSeparation& separation, const std::vector<int>& chosen,
                           const std::vector<int>& compared)
    : separation(separation) {
  const tCodedMatrix& matrix = separation.get_matrix();
  for (const int c : chosen) {
    if (c >= 1 && c <= matrix.get_chars_nb()) characters.push_back(c);
  }
  std::sort(characters.begin(), characters.end());
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
  for (const int item : compared) {
    if (item >= 1 && item <= matrix.get_items_nb()) items.push_back(item);
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  item_set = separation.make_set(items);

  // The share of items expected to agree with an item's value: those that
  // agree with any value, and for each state s the items showing it, n_s / n
  // of the time.
  const double n = std::max(1, matrix.get_items_nb());
  std::vector<std::pair<double, int>> ranked;
  tSeparation::tValue sets;
  for (const int c : characters) {
    const int states_nb = matrix.get_states_nb(c);
    if (states_nb == 0 && !matrix.is_numeric(c)) continue;
    const double variable = matrix.get_variable_items(c).count();
    const double unknown =
        separation.get_options().unknown ? matrix.get_unknown_items(c).count() : 0;
    const double inapplicable =
        separation.get_options().inapplicable ? matrix.get_inapplicable_items(c).count() : 0;
    double expected = (variable + unknown + inapplicable) / n;
    if (states_nb > 0) {
      for (int s = 1; s <= states_nb; ++s) {
        const double shown = matrix.get_state_items(c, s).count();
        expected += shown * shown / (n * n);
      }
    } else {
      // Numeric characters after every multistate one, the most coded first.
      expected = 2 - static_cast<double>(matrix.get_ranged_items(c).count()) / n;
    }
    ranked.push_back({expected, c});
  }
  std::sort(ranked.begin(), ranked.end());
  for (const auto& entry : ranked) filter_order.push_back(entry.second);
}

void tInseparable::find_partners(int item, size_t limit, std::vector<int>& partners) const {
  // The candidates: the items above item, word by word; only words that
  // still hold one are visited.
  const size_t words_nb = separation.get_words_nb();
  std::vector<std::uint64_t> left;
  std::vector<size_t> places;
  const size_t own = static_cast<size_t>(item - 1) / 64;
  for (size_t w = own; w < words_nb; ++w) {
    std::uint64_t word = item_set[w];
    if (w == own) word &= ~((std::uint64_t{2} << ((item - 1) % 64)) - 1);
    if (word == 0) continue;
    left.push_back(word);
    places.push_back(w);
  }
  tSeparation::tValue value;
  for (const int c : filter_order) {
    if (places.empty()) break;
    separation.read_value(item, c, value);
    if (value.standing != tSeparation::standing_value) continue;
    separation.keep_not_ruled_out(value, places.data(), left.data(), places.size());
    size_t kept = 0;
    for (size_t k = 0; k < places.size(); ++k) {
      if (left[k] == 0) continue;
      left[kept] = left[k];
      places[kept++] = places[k];
    }
    left.resize(kept);
    places.resize(kept);
  }

  // Those that item's values rule out by no character: unless their own
  // values rule item out, the pair is inseparable.
  for (size_t k = 0; k < places.size(); ++k) {
    for (std::uint64_t rest = left[k]; rest != 0; rest &= rest - 1) {
      if (partners.size() >= limit) return;
      const int other = static_cast<int>(64 * places[k]) + __builtin_ctzll(rest) + 1;
      bool separated = false;
      for (const int c : filter_order) {
        if (separation.rules_out(other, item, c)) {
          separated = true;
          break;
        }
      }
      if (!separated) partners.push_back(other);
    }
  }
}

tInseparable::tPair tInseparable::make_pair(int first, int second) const {
  tPair pair{first, second, 0, {}, {}};
  for (const int c : characters) {
    if (separation.get_standing(first, c) == tSeparation::standing_unknown &&
        separation.is_restrictive(second, c)) {
      pair.score_first.push_back(c);
    }
    if (separation.get_standing(second, c) == tSeparation::standing_unknown &&
        separation.is_restrictive(first, c)) {
      pair.score_second.push_back(c);
    }
  }
  return pair;
}

tInseparable::tFound tInseparable::find_pairs(tWork& work, size_t max_pairs) const {
  // Each task finds the pairs of its items, up to one more than max_pairs:
  // the first max_pairs of all, in task order, are then among them.
  const size_t limit = max_pairs == SIZE_MAX ? max_pairs : max_pairs + 1;
  const size_t per_task = task_size::inseparable_items;
  const size_t tasks_nb = (items.size() + per_task - 1) / per_task;
  struct tPart {
    std::vector<int> firsts;
    std::vector<int> seconds;
  };
  std::vector<tPart> parts(tasks_nb);
  work.add_total(static_cast<long long>(items.size()));
  run_tasks(work, tasks_nb, [&](size_t task) {
    tPart& part = parts[task];
    const size_t end = std::min(items.size(), (task + 1) * per_task);
    for (size_t k = task * per_task; k < end && part.seconds.size() < limit; ++k) {
      find_partners(items[k], limit, part.seconds);
      part.firsts.resize(part.seconds.size(), items[k]);
      work.check();
    }
    work.advance(static_cast<long long>(end - task * per_task));
  });
  tFound found;
  for (const tPart& part : parts) {
    for (size_t k = 0; k < part.seconds.size(); ++k) {
      if (found.pairs.size() == max_pairs) {
        found.more = true;
        break;
      }
      found.pairs.push_back(make_pair(part.firsts[k], part.seconds[k]));
    }
    if (found.more) break;
  }
  number_groups(found.pairs);
  return found;
}

void tInseparable::number_groups(std::vector<tPair>& pairs) {
  // The groups as sets of items joined by their pairs, each named by its lowest item.
  std::vector<int> members;
  for (const tPair& pair : pairs) {
    members.push_back(pair.first);
    members.push_back(pair.second);
  }
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  auto index_of = [&](int item) {
    return static_cast<size_t>(std::lower_bound(members.begin(), members.end(), item) -
                               members.begin());
  };
  std::vector<size_t> parent(members.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root_of = [&](size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (const tPair& pair : pairs) {
    const size_t a = root_of(index_of(pair.first)), b = root_of(index_of(pair.second));
    // The lower index stays the root: a group's root is its lowest item.
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  std::vector<int> number(members.size(), 0);
  int groups_nb = 0;
  for (size_t k = 0; k < members.size(); ++k) {
    if (root_of(k) == k) number[k] = ++groups_nb;
  }
  for (tPair& pair : pairs) pair.group = number[root_of(index_of(pair.first))];
}
