/*
 * Builds an identification key as a tree of item groups, dividing each group by the character that
 * compares best until nothing divides it or fewer than two items are left. The tree first grows a
 * column at a time, so that a group knows the characters used in earlier columns; then small
 * groups are tried again by looking some levels down, and a cheaper subkey takes the place of the
 * old one. The finished tree is walked to number the couplets and take the statistics, so result
 * has to follow build. Nodes live in one vector and refer to their children by index; replaced
 * subkeys stay there, unreachable from the root.
 */
#include "key/tKeyBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "work/task_runner.h"

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Extra entries without limit.
constexpr long long unlimited = std::numeric_limits<long long>::max();

// The best-scored characters a look-ahead tries at each group.
constexpr size_t look_ahead_tried = 4;

// Numbers between 1 and most, each once, ascending.
std::vector<int> distinct_in_range(std::vector<int> numbers, int most) {
  numbers.erase(
      std::remove_if(numbers.begin(), numbers.end(), [most](int n) { return n < 1 || n > most; }),
      numbers.end());
  // Sorting has to come first, as unique drops only equal neighbours. With most 5, the numbers 3,
  // 0, 9, 1, 3 become 1, 3.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// The couplets m items would pass in an even key of two-lead couplets: m log2 m.
double work_of(size_t m) {
  // Groups of 0 or 1 items need no couplet, and the test keeps log2 away from 0. Eight items give
  // 8 * 3 = 24.
  return m > 1 ? static_cast<double>(m) * std::log2(static_cast<double>(m)) : 0;
}

// The fewest couplets of two leads needed on average to reach n items.
double lower_bound_of(int n) {
  if (n < 2) return 0;
  // For 6 items k is 2 and the bound 4 - 8 / 6 = 2.67: the evenest key has two items after 2
  // couplets and four after 3, which is 16 / 6.
  const int k = static_cast<int>(std::floor(std::log2(static_cast<double>(n))));
  return k + 2 - std::ldexp(1.0, k + 1) / n;
}

}  // namespace

// The working state of one call of tKeyBuilder::build. It keeps references to the builder, its
// settings and the tWork, so it must not outlive them.
class tKeyBuilder::tRun {
 public:
  tRun(const tKeyBuilder& builder, const std::vector<int>& items,
       const std::vector<int>& characters, tWork& work);

  // Builds the key column by column, then looks ahead in its small groups.
  void build();
  // The key of the nodes, with its statistics.
  tKey result() const;

 private:
  // The characters that divide items, lowest comparison function first
  // (ties by character number), costs lowered for the characters used, their
  // leads holding at most extra_most items more than the group.
  std::vector<tCandidate> rank(const std::vector<int>& items, const std::vector<bool>& used,
                               long long extra_most,
                               const std::vector<int>& spent = std::vector<int>()) const;
  std::vector<double> frequencies_of(const std::vector<int>& items) const;
  // The character's cost, lowered by REUSE when it was used.
  double cost_of(int character, const std::vector<bool>& used) const;
  // Divides the node by the candidate: its confirmatory characters, among
  // ranked, and a child node per lead, each with its share of what is left
  // of the node's extra entries, in proportion to the work of its subkey.
  void divide(int node, const tCandidate& chosen, const std::vector<tCandidate>& ranked);
  void build_columns();

  // The look-ahead: the candidate chosen for items looking levels down;
  // nullptr when no character divides them. The subkeys tried are not held
  // to a number of extra entries.
  const tCandidate* choose(const std::vector<int>& items, int levels,
                           const std::vector<tCandidate>& ranked, const std::vector<bool>& used);
  // The entries of the subkey of items built looking levels down.
  const std::vector<tEntry>& outcome(const std::vector<int>& items, int levels,
                                     const std::vector<bool>& used);
  // Builds the subkey of a node looking levels down, within its extra entries.
  void grow(int node, int levels, const std::vector<bool>& used);
  void look_ahead();
  // Looks ahead from one node; true when it replaced its subkey by a cheaper one.
  bool look_ahead_from(int& node);
  // The cost of a subkey of n items from its entries.
  double objective(const std::vector<tEntry>& entries, int n) const;
  // The entries of the subkey below a node, costs counted from it.
  std::vector<tEntry> entries_of(int node) const;

  // Counts an item keyed out the first time one of its leads ends.
  void count_keyed_out(const std::vector<int>& ended);

  const tKeyBuilder& builder;
  const tKeySettings& settings;
  tWork& work;
  std::vector<bool> keyed_out;  // item i at i - 1: one of its leads has ended
  std::vector<int> items;
  int chars_included = 0;
  // Characters are addressed here by an index from 0 to get_count() - 1. Candidates, nodes, spent
  // lists and the used flags all hold this index; presets and the finished key hold the matrix's
  // 1-based number, which char_number gives.
  tKeyCharacters characters;
  std::vector<double> frequency;               // item i at i - 1
  std::vector<double> cost;                    // by character index
  double cheapest = 1;                         // the lowest cost of all characters
  // divide and grow append to this vector, which may move the nodes. Keep an index across such
  // calls, not a reference or pointer to a node.
  std::vector<tNode> nodes;                    // the root first
  std::vector<std::vector<bool>> used_before;  // by column: characters used in earlier ones
  // Stays 0 without presets, so that groups from column 1 on are open to the look-ahead.
  int last_preset_column = 0;
  std::vector<tKeySettings::tPreset> presets_unused;
  int look_ahead_groups = 0;
  int look_ahead_shorter = 0;
  // What a look-ahead has found of the groups it met: their subkeys' entries
  // by levels and group, and their ranked characters.
  std::map<std::pair<int, std::vector<int>>, std::vector<tEntry>> outcomes;
  std::map<std::vector<int>, std::vector<tCandidate>> rankings;
};

tKeyBuilder::tRun::tRun(const tKeyBuilder& builder, const std::vector<int>& given_items,
                        const std::vector<int>& given_characters, tWork& work)
    : builder(builder),
      settings(builder.settings),
      work(work),
      items(distinct_in_range(given_items, builder.matrix.get_items_nb())),
      characters(builder.matrix, builder.chars, builder.specs, builder.key_states, builder.settings,
                 distinct_in_range(given_characters, builder.matrix.get_chars_nb())) {
  chars_included =
      static_cast<int>(distinct_in_range(given_characters, builder.matrix.get_chars_nb()).size());
  frequency.assign(builder.matrix.get_items_nb(), 1);
  for (int i = 1; i <= builder.matrix.get_items_nb(); ++i) {
    // An item beyond the end of the list gets abundance 5, which makes its weight abase^0 = 1.
    // With abase 2, abundance 7 gives weight 4 and abundance 4 gives 0.5.
    const double abundance =
        static_cast<size_t>(i) <= settings.abundances.size() ? settings.abundances[i - 1] : 5.0;
    frequency[i - 1] = std::pow(settings.abase, abundance - 5);
  }
  cost.resize(characters.get_count());
  for (int k = 0; k < characters.get_count(); ++k) {
    const int c = characters.char_number(k);
    const double reliability = static_cast<size_t>(c) <= settings.reliabilities.size()
                                   ? settings.reliabilities[c - 1]
                                   : 5.0;
    // The exponent runs the other way from the abundances: with rbase 2, reliability 8 costs 2^-3
    // = 0.125 and reliability 3 costs 4, so reliable characters are cheap.
    cost[k] = std::pow(settings.rbase, 5 - reliability);
  }
  // Without characters the initial 1 stays, as there is no lowest element to read.
  if (!cost.empty()) cheapest = *std::min_element(cost.begin(), cost.end());
  for (const tKeySettings::tPreset& preset : settings.presets) {
    last_preset_column = std::max(last_preset_column, preset.column);
  }
}

std::vector<double> tKeyBuilder::tRun::frequencies_of(const std::vector<int>& group) const {
  std::vector<double> f(group.size());
  for (size_t m = 0; m < group.size(); ++m) f[m] = frequency[group[m] - 1];
  return f;
}

double tKeyBuilder::tRun::cost_of(int character, const std::vector<bool>& used) const {
  // The lowered cost only steers the ranking. The costs of paths are summed from cost itself, so
  // reusing a character does not make a finished key look cheaper.
  return used[character] ? cost[character] / settings.reuse : cost[character];
}

std::vector<tKeyBuilder::tCandidate> tKeyBuilder::tRun::rank(const std::vector<int>& group,
                                                             const std::vector<bool>& used,
                                                             long long extra_most,
                                                             const std::vector<int>& spent) const {
  const std::vector<double> f = frequencies_of(group);
  const int count = characters.get_count();
  std::vector<tKeyCharacters::tDivision> divisions(count);
  // Tasks of a size that the group alone sets: the same divisions on any number of threads.
  const long size = std::max<long>(static_cast<long>(group.size()), 1);
  const int per_task = static_cast<int>(std::max<long>(task_size::key_item_characters / size, 1));
  // Rounded up, so that a last, smaller task takes the rest: 10 characters at 4 a task make 3
  // tasks, and the last one ends at count.
  const size_t tasks_nb = (static_cast<size_t>(count) + per_task - 1) / per_task;
  auto score_task = [&](size_t task) {
    const int end = std::min(count, static_cast<int>((task + 1) * per_task));
    for (int k = static_cast<int>(task) * per_task; k < end; ++k) {
      // A spent character has already sent this whole group down one lead further up. Dividing by
      // it again could go on without end, so its slot keeps the division it was constructed with.
      if (std::binary_search(spent.begin(), spent.end(), k)) continue;
      divisions[k] = characters.divide(k, group, f, extra_most, settings);
    }
    work.check();
  };
  if (tasks_nb > 1) {
    // A task writes only the slots of its own characters in divisions, so the tasks need no lock
    // and the order in which they finish does not matter.
    run_tasks(work, tasks_nb, score_task);
  } else {
    for (size_t task = 0; task < tasks_nb; ++task) score_task(task);
  }
  std::vector<tCandidate> ranked;
  double lowest = infinity;
  for (int k = 0; k < count; ++k) {
    if (divisions[k].char_number == 0) continue;
    lowest = std::min(lowest, cost_of(k, used));
    ranked.push_back({k, std::move(divisions[k]), 0});
  }
  // The values need the lowest cost among the characters that divide the group, hence a second
  // pass. With lowest 1, a character of cost 2 and score 0.5 gets 2.5 and loses to one of cost 1
  // and score 1.2, which gets 2.2.
  for (tCandidate& candidate : ranked) {
    candidate.value = cost_of(candidate.character, used) + lowest * candidate.division.score;
  }
  // The candidates come in by ascending index, and a stable sort keeps that order among equal
  // values, so ties are settled the same way on each run.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const tCandidate& a, const tCandidate& b) { return a.value < b.value; });
  return ranked;
}

void tKeyBuilder::tRun::divide(int node, const tCandidate& chosen,
                               const std::vector<tCandidate>& ranked) {
  nodes[node].character = chosen.character;
  nodes[node].division = chosen.division;
  // A copy, because the children pushed onto nodes below may move the node that holds the items.
  const std::vector<int> group = nodes[node].items;
  const int column = nodes[node].column;
  std::vector<std::vector<int>> leads =
      characters.subgroups(chosen.character, chosen.division, group);
  // Candidates are tried in ranked order, so the best-scored ones that can confirm are taken
  // first. A confirmation is made against leads as they stand, and result reads it with the same
  // lead index as the main division.
  for (const tCandidate& other : ranked) {
    if (static_cast<int>(nodes[node].confirming.size()) >= settings.confirmatory) break;
    if (other.character == chosen.character) continue;
    tKeyCharacters::tDivision same = characters.confirm(other.character, group, leads);
    if (same.char_number == 0) continue;
    nodes[node].confirming.push_back(other.character);
    nodes[node].confirmations.push_back(std::move(same));
  }
  // What is left of the extra entries goes to the leads in proportion to
  // the work their subkeys have to do: m log2 m for m items, the couplets
  // they would pass in an even key.
  long long held = 0;
  double work = 0;
  for (const std::vector<int>& lead : leads) {
    held += static_cast<long long>(lead.size());
    work += work_of(lead.size());
  }
  // Items that go down several leads have already used up part of the allowance. Take 10 items
  // with leads of 8 and 4 and 7 extra entries: 2 are used and 5 are left. The work is 24 + 8 = 32,
  // so the leads get 3 and 1, rounded down from 3.75 and 1.25.
  const long long left = nodes[node].extra_most - (held - static_cast<long long>(group.size()));
  // An unlimited allowance shrinks a little when the used entries are subtracted, so anything from
  // half the largest number up still counts as unlimited. The shares use the size of a lead and
  // must be worked out before its items are moved into the child.
  for (std::vector<int>& lead : leads) {
    tNode child;
    // A share rounded down: the shares never add up to more than is left.
    child.extra_most =
        left >= unlimited / 2 ? unlimited
        : work > 0 ? static_cast<long long>(static_cast<double>(left) * work_of(lead.size()) / work)
                   : 0;
    child.spent = nodes[node].spent;
    // A lead as large as its group has separated nothing on that path. The character is barred
    // from the subkey below, inserted in order because rank looks it up with a binary search.
    if (lead.size() == group.size()) {
      child.spent.insert(std::upper_bound(child.spent.begin(), child.spent.end(), chosen.character),
                         chosen.character);
    }
    child.items = std::move(lead);
    child.column = column + 1;
    nodes.push_back(std::move(child));
    nodes[node].children.push_back(static_cast<int>(nodes.size()) - 1);
  }
}

// Works breadth first: column_groups holds the groups of the current column that still have two or
// more items, and next gathers those of the following one. The loop ends when a column leaves no
// such group.
void tKeyBuilder::tRun::build_columns() {
  tNode root;
  root.items = items;
  root.column = 1;
  // The limit is an average number of entries per item: with max_entries 2 and 30 items, the key
  // may hold 30 entries beyond the first 30.
  root.extra_most =
      settings.max_entries >= std::numeric_limits<int>::max()
          ? unlimited
          : static_cast<long long>(settings.max_entries - 1) * static_cast<long long>(items.size());
  nodes.push_back(std::move(root));
  std::vector<bool> used(characters.get_count(), false);
  // Columns count from 1, so the element at 0 is only there to let a column number serve as index.
  used_before.assign(2, used);
  std::vector<int> column_groups = {0};
  std::vector<bool> preset_taken(settings.presets.size(), false);
  for (int column = 1; !column_groups.empty(); ++column) {
    if (static_cast<int>(used_before.size()) <= column) used_before.resize(column + 1);
    // The flags are frozen for the whole column, so the choice in one group does not depend on the
    // groups before it. look_ahead_from reads the same flags again later.
    used_before[column] = used;
    const std::vector<bool>& before = used_before[column];
    std::vector<int> next;
    int group_nb = 0;
    for (const int node : column_groups) {
      ++group_nb;
      const std::vector<tCandidate> ranked =
          rank(nodes[node].items, before, nodes[node].extra_most, nodes[node].spent);
      const tCandidate* chosen = ranked.empty() ? nullptr : &ranked.front();
      // A preset names its group by column and by its place among the column's groups of two or
      // more items, counted from 1 in lead order. If its character is not among ranked, it does
      // not divide the group: the best candidate stands and the preset stays untaken.
      for (size_t p = 0; p < settings.presets.size(); ++p) {
        const tKeySettings::tPreset& preset = settings.presets[p];
        if (preset.column != column || preset.group != group_nb || preset_taken[p]) continue;
        for (const tCandidate& candidate : ranked) {
          if (characters.char_number(candidate.character) == preset.char_number) {
            chosen = &candidate;
            preset_taken[p] = true;
            break;
          }
        }
      }
      // The node is left without a character, which later walks read as the end of a lead, here
      // with several items still together.
      if (chosen == nullptr) {
        count_keyed_out(nodes[node].items);
        continue;
      }
      divide(node, *chosen, ranked);
      for (const int child : nodes[node].children) {
        if (nodes[child].items.size() >= 2) {
          next.push_back(child);
        } else {
          count_keyed_out(nodes[child].items);
        }
      }
    }
    // Marked after the last group of the column, and for the dividing characters only; a
    // confirmatory character does not count as used.
    for (const int node : column_groups) {
      if (nodes[node].character >= 0) used[nodes[node].character] = true;
    }
    column_groups = std::move(next);
  }
  for (size_t p = 0; p < settings.presets.size(); ++p) {
    if (!preset_taken[p]) presets_unused.push_back(settings.presets[p]);
  }
}

double tKeyBuilder::tRun::objective(const std::vector<tEntry>& entries, int n) const {
  std::map<int, std::pair<double, int>> by_item;
  for (const tEntry& entry : entries) {
    std::pair<double, int>& sum = by_item[entry.item];
    sum.first += entry.cost;
    ++sum.second;
  }
  double weighted = 0, total_f = 0;
  for (const auto& [item, sum] : by_item) {
    // An item on several leads counts once, with the mean of its costs: entries of cost 2 and 4
    // count as 3, weighted by the item's frequency.
    weighted += frequency[item - 1] * sum.first / sum.second;
    total_f += frequency[item - 1];
  }
  double value = total_f > 0 ? weighted / total_f : 0;
  const int extra = static_cast<int>(entries.size()) - n;
  const double v = settings.varywt;
  // Each extra entry adds a penalty that grows as varywt falls. With varywt 0.8, cheapest 1 and 8
  // items it is 0.25 * 16 / 24 = 0.17 an entry; at varywt 1 there is none. One item would make
  // log2 n zero, hence the test of n.
  if (extra > 0 && v > 0 && v < 1 && n >= 2) {
    value += cheapest * (1 - v) / v * (n + 8) / (n * std::log2(static_cast<double>(n))) * extra;
  }
  return value;
}

std::vector<tKeyBuilder::tEntry> tKeyBuilder::tRun::entries_of(int node) const {
  std::vector<tEntry> entries;
  struct tStep {
    int node;
    double cost;
  };
  std::vector<tStep> todo = {{node, 0}};
  while (!todo.empty()) {
    const tStep step = todo.back();
    todo.pop_back();
    const tNode& here = nodes[step.node];
    if (here.character < 0) {
      const size_t k = here.items.size();
      // Items left together are charged for the couplets an even key of the cheapest characters
      // would still need: four items at cheapest 0.5 add 1 each. Without this, stopping early
      // would look cheaper than dividing.
      const double rest = k > 1 ? cheapest * std::log2(static_cast<double>(k)) : 0;
      for (const int item : here.items) entries.push_back({item, step.cost + rest});
      continue;
    }
    for (const int child : here.children) todo.push_back({child, step.cost + cost[here.character]});
  }
  return entries;
}

const tKeyBuilder::tCandidate* tKeyBuilder::tRun::choose(const std::vector<int>& group, int levels,
                                                         const std::vector<tCandidate>& ranked,
                                                         const std::vector<bool>& used) {
  if (ranked.empty()) return nullptr;
  // At the bottom of the look-ahead, or with a single candidate, the ranking decides and no subkey
  // is tried.
  if (levels <= 0 || ranked.size() == 1) return &ranked.front();
  const tCandidate* chosen = &ranked.front();
  double lowest = infinity;
  for (size_t t = 0; t < ranked.size() && t < look_ahead_tried; ++t) {
    const tCandidate& candidate = ranked[t];
    std::vector<tEntry> entries;
    for (const std::vector<int>& lead :
         characters.subgroups(candidate.character, candidate.division, group)) {
      // Each entry is copied before its cost is raised, because outcome returns a reference to
      // remembered entries that other candidates may read again.
      for (tEntry entry : outcome(lead, levels - 1, used)) {
        entry.cost += cost[candidate.character];
        entries.push_back(entry);
      }
    }
    const double value = objective(entries, static_cast<int>(group.size()));
    // The small margin keeps the better-ranked candidate when two values differ only by rounding.
    if (value < lowest - 1e-12) {
      lowest = value;
      chosen = &candidate;
    }
  }
  return chosen;
}

// Results are remembered by levels and group, but not by used. That holds only while used stays
// the same, which is why look_ahead_from clears both maps around each group. The reference
// returned stays valid while deeper calls add results, since a map does not move its elements.
const std::vector<tKeyBuilder::tEntry>& tKeyBuilder::tRun::outcome(const std::vector<int>& group,
                                                                   int levels,
                                                                   const std::vector<bool>& used) {
  const auto known = outcomes.find({levels, group});
  if (known != outcomes.end()) return known->second;
  std::vector<tEntry> entries;
  if (group.size() < 2) {
    for (const int item : group) entries.push_back({item, 0});
  } else {
    auto known_ranking = rankings.find(group);
    if (known_ranking == rankings.end()) {
      known_ranking = rankings.emplace(group, rank(group, used, unlimited)).first;
    }
    // A ranking does not depend on the levels, so the same group met at another depth takes it
    // from the map. chosen points into this list, which stays in place while the recursion adds
    // others.
    const std::vector<tCandidate>& ranked = known_ranking->second;
    const tCandidate* chosen = choose(group, levels, ranked, used);
    if (chosen == nullptr) {
      const double rest = cheapest * std::log2(static_cast<double>(group.size()));
      for (const int item : group) entries.push_back({item, rest});
    } else {
      const int character = chosen->character;
      for (const std::vector<int>& lead :
           characters.subgroups(character, chosen->division, group)) {
        // The same levels go down again, as each group of a real subkey would have its own full
        // look-ahead; only choose counts them down. The recursion ends because the leads are
        // smaller than their group.
        for (tEntry entry : outcome(lead, levels, used)) {
          entry.cost += cost[character];
          entries.push_back(entry);
        }
      }
    }
  }
  return outcomes.emplace(std::make_pair(levels, group), std::move(entries)).first->second;
}

// Unlike outcome, it adds real nodes and ranks within the extra entries of each node, so it may
// choose other characters than the estimate did. The flags in used stay those of the starting
// column at all depths.
void tKeyBuilder::tRun::grow(int node, int levels, const std::vector<bool>& used) {
  if (nodes[node].items.size() < 2) return;
  const std::vector<tCandidate> ranked =
      rank(nodes[node].items, used, nodes[node].extra_most, nodes[node].spent);
  const tCandidate* chosen = choose(nodes[node].items, levels, ranked, used);
  if (chosen == nullptr) return;
  divide(node, *chosen, ranked);
  // A copy of the indexes, since the recursive calls append to nodes and may move the node that
  // owns the list.
  const std::vector<int> children = nodes[node].children;
  for (const int child : children) grow(child, levels, used);
}

bool tKeyBuilder::tRun::look_ahead_from(int& node) {
  const std::vector<int> group = nodes[node].items;
  const int n = static_cast<int>(group.size());
  const double now = objective(entries_of(node), n);
  // A subkey of the cheapest characters at the lower bound, with no item
  // twice, cannot be bettered (when the items weigh the same).
  bool even = true;
  for (const int item : group) even = even && frequency[item - 1] == frequency[group[0] - 1];
  // Four items of equal weight have the bound 2, so a subkey that costs 2 with cheapest 1 is left
  // alone and not counted as tried.
  if (even && now <= cheapest * lower_bound_of(n) + 1e-9) return false;
  ++look_ahead_groups;
  const std::vector<bool>& used =
      used_before[std::min<size_t>(nodes[node].column, used_before.size() - 1)];
  outcomes.clear();
  rankings.clear();
  // The estimate adds no nodes, so a group without a promising subkey is given up before anything
  // is built.
  const double estimate = objective(outcome(group, settings.look_ahead, used), n);
  if (!(estimate < now - 1e-9)) {
    outcomes.clear();
    rankings.clear();
    return false;
  }
  const size_t nodes_nb = nodes.size();
  tNode root;
  root.items = group;
  root.column = nodes[node].column;
  root.extra_most = nodes[node].extra_most;
  nodes.push_back(std::move(root));
  const int grown = static_cast<int>(nodes.size()) - 1;
  grow(grown, settings.look_ahead, used);
  outcomes.clear();
  rankings.clear();
  // Measured again on the subkey as built, because the estimate was made without a limit on extra
  // entries. The old subkey stays unless the new one is cheaper by more than rounding.
  if (!(objective(entries_of(grown), n) < now - 1e-9)) {
    // All nodes grown here were appended after nodes_nb, so cutting the vector back removes just
    // them.
    nodes.resize(nodes_nb);
    return false;
  }
  // Only the caller's index changes here; the caller has to link the new subkey into the tree.
  node = grown;
  return true;
}

void tKeyBuilder::tRun::look_ahead() {
  // Improper leads would make a subkey tried hold its own group again.
  if (settings.look_ahead <= 0 || settings.allow_improper) return;
  const size_t most = static_cast<size_t>(settings.look_ahead_items);
  // Groups up to the last preset column are left as they are, because replacing one of them could
  // drop a division that a preset asked for or shift the groups that presets count.
  auto eligible = [&](int node) {
    return nodes[node].items.size() >= 2 && nodes[node].items.size() <= most &&
           nodes[node].column > last_preset_column;
  };
  if (eligible(0)) {
    int root = 0;
    if (look_ahead_from(root)) {
      ++look_ahead_shorter;
      // The walks start at index 0, so the new root has to move there. Its children are held by
      // index and stay right after the swap.
      std::swap(nodes[0], nodes[root]);
    }
    return;
  }
  // The largest groups small enough: children of groups too large.
  const size_t parents_nb = nodes.size();
  std::vector<std::pair<size_t, size_t>> groups;  // parent, lead
  for (size_t p = 0; p < parents_nb; ++p) {
    // Taking only small children of large parents gives subkeys that do not lie inside one
    // another, so replacing one leaves the others in place. They are listed before any is tried,
    // as the trials append nodes.
    if (nodes[p].items.size() <= most || nodes[p].character < 0) continue;
    for (size_t j = 0; j < nodes[p].children.size(); ++j) {
      const int child = nodes[p].children[j];
      if (eligible(child) && nodes[child].character >= 0) groups.emplace_back(p, j);
    }
  }
  work.add_total(static_cast<long long>(groups.size()));
  for (const auto& [p, j] : groups) {
    int child = nodes[p].children[j];
    if (look_ahead_from(child)) {
      ++look_ahead_shorter;
      nodes[p].children[j] = child;
    }
    work.advance(1);
    work.check();
  }
}

// An item may end on several leads, but it moves the progress on only once. The steps then cannot
// exceed the number of items that build added to the total.
void tKeyBuilder::tRun::count_keyed_out(const std::vector<int>& ended) {
  long long first = 0;
  for (const int item : ended) {
    if (keyed_out[item - 1]) continue;
    keyed_out[item - 1] = true;
    ++first;
  }
  work.advance(first);
}

void tKeyBuilder::tRun::build() {
  // With fewer than two items nodes stays empty, and result then returns a key without leads that
  // holds only the counts of the data.
  if (items.size() < 2) return;
  keyed_out.assign(builder.matrix.get_items_nb(), false);
  work.add_total(static_cast<long long>(items.size()));
  build_columns();
  look_ahead();
}

tKey tKeyBuilder::tRun::result() const {
  tKey key;
  tKey::tStatistics& statistics = key.statistics;
  statistics.chars_in_data = builder.matrix.get_chars_nb();
  statistics.chars_included = chars_included;
  statistics.items_in_data = builder.matrix.get_items_nb();
  statistics.items_included = static_cast<int>(items.size());
  statistics.lower_bound = lower_bound_of(static_cast<int>(items.size()));
  key.presets_unused = presets_unused;
  if (nodes.empty() || nodes[0].character < 0) return key;

  // Couplets numbered depth first: each lead's couplet before the next lead's.
  std::vector<int> couplet_of(nodes.size(), 0);
  std::vector<int> order;
  std::vector<int> todo = {0};
  while (!todo.empty()) {
    const int node = todo.back();
    todo.pop_back();
    if (nodes[node].character < 0) continue;
    order.push_back(node);
    couplet_of[node] = static_cast<int>(order.size());
    const std::vector<int>& children = nodes[node].children;
    // Pushed in reverse so that the first lead is taken from the stack first. If both leads of
    // couplet 1 go on, the first leads to couplet 2, and the second gets the number after the last
    // couplet below 2.
    for (auto child = children.rbegin(); child != children.rend(); ++child) todo.push_back(*child);
  }

  auto test_of = [&](int character, const tKeyCharacters::tDivision& division, size_t j) {
    tKey::tTest test;
    test.char_number = characters.char_number(character);
    test.keyed = characters.is_keyed(character);
    if (characters.is_split(character)) {
      // A split has its low side on the first lead and its high side on the next; the split value
      // itself belongs to the high side.
      test.low = j == 0 ? -infinity : division.split;
      test.high = j == 0 ? division.split : infinity;
      return test;
    }
    test.low = test.high = not_a_number;
    // Bit b stands for state b + 1, and each step clears the lowest bit set, so the states come
    // out ascending: binary 1010 gives 2 and 4.
    for (std::uint64_t units = division.units[j]; units != 0; units &= units - 1) {
      test.states.push_back(__builtin_ctzll(units) + 1);
    }
    return test;
  };

  std::vector<bool> in_key(characters.get_count(), false),
      confirming(characters.get_count(), false);
  for (const int node : order) {
    const tNode& here = nodes[node];
    in_key[here.character] = true;
    for (const int other : here.confirming) confirming[other] = true;
    for (size_t j = 0; j < here.children.size(); ++j) {
      tKey::tLead lead;
      lead.couplet = couplet_of[node];
      lead.lead = static_cast<int>(j) + 1;
      lead.tests.push_back(test_of(here.character, here.division, j));
      for (size_t k = 0; k < here.confirming.size(); ++k) {
        lead.tests.push_back(test_of(here.confirming[k], here.confirmations[k], j));
      }
      const tNode& child = nodes[here.children[j]];
      if (child.character >= 0) {
        // All couplets were numbered in the walk above, so the number of one further down is
        // already known.
        lead.to_couplet = couplet_of[here.children[j]];
      } else {
        lead.to_items = child.items;
        if (child.items.size() > 1) ++statistics.unresolved_leads;
      }
      key.leads.push_back(std::move(lead));
    }
  }
  statistics.couplets = static_cast<int>(order.size());
  for (int k = 0; k < characters.get_count(); ++k) {
    if (in_key[k]) statistics.characters_used.push_back(characters.char_number(k));
    // A character that divides one group and confirms in another counts as a character of the key,
    // not as a confirmatory one.
    if (confirming[k] && !in_key[k]) ++statistics.confirmatory_chars;
  }
  statistics.chars_in_key = static_cast<int>(statistics.characters_used.size());

  // Paths: couplets passed and costs, averaged over each item's entries.
  struct tPath {
    int node;
    int couplets;
    double cost;
  };
  std::map<int, std::pair<double, int>> path_sum, entries_nb;
  std::map<int, double> cost_sum;
  std::vector<tPath> paths = {{0, 0, 0}};
  while (!paths.empty()) {
    const tPath path = paths.back();
    paths.pop_back();
    const tNode& here = nodes[path.node];
    // Items that end together are charged just the couplets they passed. The estimated rest that
    // entries_of adds for comparing subkeys is left out of the statistics.
    if (here.character < 0) {
      for (const int item : here.items) {
        path_sum[item].first += path.couplets;
        ++path_sum[item].second;
        cost_sum[item] += path.cost;
        ++statistics.items_in_key;
        statistics.longest_path = std::max(statistics.longest_path, path.couplets);
        statistics.highest_cost = std::max(statistics.highest_cost, path.cost);
      }
      continue;
    }
    for (const int child : here.children) {
      paths.push_back({child, path.couplets + 1, path.cost + cost[here.character]});
    }
  }
  double total_f = 0;
  for (const auto& [item, sum] : path_sum) {
    const double f = frequency[item - 1];
    total_f += f;
    // An item reached after 2 and after 3 couplets adds 2.5 times its frequency, so repeated
    // entries do not give it more weight.
    statistics.mean_path += f * sum.first / sum.second;
    statistics.mean_cost += f * cost_sum[item] / sum.second;
  }
  if (total_f > 0) {
    statistics.mean_path /= total_f;
    statistics.mean_cost /= total_f;
  }
  statistics.look_ahead_groups = look_ahead_groups;
  statistics.look_ahead_shorter = look_ahead_shorter;
  return key;
}

tKey tKeyBuilder::build(const std::vector<int>& items, const std::vector<int>& characters,
                        tWork& work) const {
  // Each call gets a fresh tRun, so no groups, flags or remembered results pass from one key to
  // the next.
  tRun run(*this, items, characters, work);
  run.build();
  return run.result();
}
