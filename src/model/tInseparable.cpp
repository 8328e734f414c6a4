#include "model/tInseparable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <thread>
#include <utility>

#include "model/two_threads.h"

namespace {

// Below this many items, a second thread costs more than it saves.
constexpr size_t two_thread_min_items = 2000;

}  // namespace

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

std::vector<tInseparable::tPair> tInseparable::find_pairs_of(int item) const {
  std::vector<tPair> pairs;
  if (!std::binary_search(items.begin(), items.end(), item)) return pairs;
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
      const int other = static_cast<int>(64 * places[k]) + __builtin_ctzll(rest) + 1;
      bool separated = false;
      for (const int c : filter_order) {
        if (separation.rules_out(other, item, c)) {
          separated = true;
          break;
        }
      }
      if (separated) continue;
      tPair pair{item, other, 0, {}, {}};
      for (const int c : characters) {
        if (separation.get_standing(item, c) == tSeparation::standing_unknown &&
            separation.is_restrictive(other, c)) {
          pair.score_first.push_back(c);
        }
        if (separation.get_standing(other, c) == tSeparation::standing_unknown &&
            separation.is_restrictive(item, c)) {
          pair.score_second.push_back(c);
        }
      }
      pairs.push_back(std::move(pair));
    }
  }
  return pairs;
}

std::vector<tInseparable::tPair> tInseparable::find_pairs() const {
  auto find_range = [&](size_t begin, size_t end) {
    std::vector<tPair> pairs;
    for (size_t k = begin; k < end; ++k) {
      std::vector<tPair> found = find_pairs_of(items[k]);
      for (tPair& pair : found) pairs.push_back(std::move(pair));
    }
    return pairs;
  };
  // The first items have the most items above them: half the pairs to
  // compare lie before 1 - 1 / sqrt(2) of the items.
  const size_t split =
      static_cast<size_t>(static_cast<double>(items.size()) * (1 - 1 / std::sqrt(2.0)));
  std::vector<tPair> pairs, later;
  run_on_two_threads(
      items.size() >= two_thread_min_items && std::thread::hardware_concurrency() >= 2,
      [&] { pairs = find_range(0, split); }, [&] { later = find_range(split, items.size()); });
  for (tPair& pair : later) pairs.push_back(std::move(pair));
  number_groups(pairs);
  return pairs;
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
