/*
 * Builds the key by recursion over bit sets of items. build turns the item numbers into such a set
 * and the allowed characters into a list of skipped ones; add_couplet then asks find_split for a
 * character, makes one lead per group of states and calls itself on leads that still hold several
 * items. find_split has split_by_states say which items each state holds, bounds the work each
 * character could leave, and calls group_units only while that bound can still win. The leads and
 * the couplet counter are shared through the whole recursion, and build sorts the leads by couplet
 * at the end.
 */
#include "model/tKey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Up to this number of states, every division of an unordered character's
// states in two leads is tried; above it, they are divided greedily.
constexpr size_t max_tried_units = 10;

int count_of(const std::vector<std::uint64_t>& set) {
  int n = 0;
  for (const std::uint64_t word : set) n += __builtin_popcountll(word);
  return n;
}

bool is_empty(const std::vector<std::uint64_t>& set) {
  for (const std::uint64_t word : set) {
    if (word != 0) return false;
  }
  return true;
}

void add_to(std::vector<std::uint64_t>& set, const std::vector<std::uint64_t>& more) {
  for (size_t w = 0; w < set.size(); ++w) set[w] |= more[w];
}

// The items of words whose word j is at place places[j].
std::vector<int> items_of(const std::vector<size_t>& places,
                          const std::vector<std::uint64_t>& words) {
  std::vector<int> items;
  for (size_t j = 0; j < words.size(); ++j) {
    // Clearing the lowest set bit each turn visits only the bits present, in ascending order. At
    // place 1, bit 5 is item 64 * 1 + 5 + 1 = 70.
    for (std::uint64_t word = words[j]; word != 0; word &= word - 1) {
      items.push_back(static_cast<int>(64 * places[j]) + __builtin_ctzll(word) + 1);
    }
  }
  return items;
}

// The couplets m items would pass through in an even key: m log2 m.
double work_of(double items_nb) {
  // One item or none needs no couplet below and costs 0, which also keeps log2 away from 0; 8
  // items cost 8 * 3 = 24.
  return items_nb > 1 ? items_nb * std::log2(items_nb) : 0;
}

}  // namespace

// Each item of set ends up either in one or more of held or in everywhere, never in both. The
// items of a lead are therefore everywhere joined with the held sets of its group, which is how
// the callers build them.
void tKey::split_by_states(int c, bool keyed, const tItems& set, std::vector<tSet>& held,
                           tSet& everywhere) const {
  const size_t words_nb = set.words.size();
  const std::vector<tKeyStates::tKeyState>& keys = key_states.of(c);
  everywhere.assign(words_nb, 0);
  if (matrix.is_numeric(c)) {
    held.assign(keys.size(), tSet(words_nb, 0));
    for (size_t j = 0; j < words_nb; ++j) {
      for (std::uint64_t word = set.words[j]; word != 0; word &= word - 1) {
        const std::uint64_t bit = word & -word;
        const int item = static_cast<int>(64 * set.places[j]) + __builtin_ctzll(word) + 1;
        const tCodedMatrix::tRange range = matrix.get_range(item, c);
        bool met = false;
        // Only a coded cell with both ends of its range known is compared with the key states. A
        // range that overlaps several is held by each of them; one that overlaps none leaves met
        // false and goes down every lead.
        if (matrix.get_kind(item, c) == tCodedMatrix::cell_coded && !std::isnan(range.min) &&
            !std::isnan(range.max)) {
          for (size_t k = 0; k < keys.size(); ++k) {
            if (tKeyStates::overlaps(keys[k], range.min, range.max)) {
              held[k][j] |= bit;
              met = true;
            }
          }
        }
        if (!met) everywhere[j] |= bit;
      }
    }
    return;
  }
  const std::uint64_t* unknown = matrix.get_unknown_items(c).words();
  const std::uint64_t* inapplicable = matrix.get_inapplicable_items(c).words();
  // A unit is a key state, which may gather several states, or a single state, unit u being state
  // u + 1. Units are 0-based until find_split numbers them for the leads.
  const int units_nb = keyed ? static_cast<int>(keys.size()) : matrix.get_states_nb(c);
  held.assign(units_nb, tSet(words_nb, 0));
  tSet shown(words_nb, 0);
  for (int u = 0; u < units_nb; ++u) {
    const std::vector<int> states = keyed ? keys[u].states : std::vector<int>{u + 1};
    for (const int s : states) {
      const std::uint64_t* items = matrix.get_state_items(c, s).words();
      if (items == nullptr) continue;
      // The matrix's words cover the whole data set, while those of set are only the ones in use,
      // so places[j] finds the matching word and the mask drops items outside the couplet.
      for (size_t j = 0; j < words_nb; ++j) held[u][j] |= items[set.places[j]] & set.words[j];
    }
    add_to(shown, held[u]);
  }
  for (size_t j = 0; j < words_nb; ++j) {
    const size_t w = set.places[j];
    everywhere[j] = set.words[j] & (~shown[j] | unknown[w] | inapplicable[w]);
  }
  // Items that go down every lead are taken out of the single states, so that a state shown by
  // none but them is seen as empty by find_split.
  for (tSet& items : held) {
    for (size_t j = 0; j < words_nb; ++j) items[j] &= ~everywhere[j];
  }
}

std::vector<std::vector<int>> tKey::group_units(int c, bool keyed, const std::vector<tSet>& held,
                                                const tSet& everywhere,
                                                const std::vector<int>& units,
                                                int max_states) const {
  const size_t groups_nb = std::min(units.size(), static_cast<size_t>(max_states));
  std::vector<std::vector<int>> groups;
  // With room for all the units, each gets a lead of its own and nothing has to be weighed.
  if (groups_nb == units.size()) {
    for (const int u : units) groups.push_back({u});
  } else if (keyed || matrix.is_ordered(c)) {
    // Neighbouring states together, the groups chosen for the smallest
    // sum of squared lead sizes.
    const size_t n = units.size();
    // cost[i][j] is the squared size of a lead taking units i to j, both included, with the
    // everywhere items counted in each lead. For separate units of 5, 1 and 1 items in two groups,
    // 5 | 1 1 costs 25 + 4 = 29 and 5 1 | 1 costs 36 + 1 = 37, so the first is chosen.
    std::vector<std::vector<long long>> cost(n, std::vector<long long>(n, 0));
    for (size_t i = 0; i < n; ++i) {
      tSet lead = everywhere;
      for (size_t j = i; j < n; ++j) {
        add_to(lead, held[units[j]]);
        const long long size = count_of(lead);
        cost[i][j] = size * size;
      }
    }
    const long long none = std::numeric_limits<long long>::max();
    // best[g][j]: units [0, j) in g groups; cut[g][j]: where the last group starts.
    std::vector<std::vector<long long>> best(groups_nb + 1, std::vector<long long>(n + 1, none));
    std::vector<std::vector<size_t>> cut(groups_nb + 1, std::vector<size_t>(n + 1, 0));
    best[0][0] = 0;
    for (size_t g = 1; g <= groups_nb; ++g) {
      for (size_t j = g; j <= n; ++j) {
        for (size_t i = g - 1; i < j; ++i) {
          // An unreachable state holds the largest long long, and adding a cost to it would
          // overflow.
          if (best[g - 1][i] == none) continue;
          const long long total = best[g - 1][i] + cost[i][j - 1];
          if (total < best[g][j]) {
            best[g][j] = total;
            cut[g][j] = i;
          }
        }
      }
    }
    groups.assign(groups_nb, {});
    // The groups are read back from the last one. j must take its cut before g goes down, since
    // the cut belongs to the current group.
    for (size_t g = groups_nb, j = n; g > 0; j = cut[g][j], --g) {
      for (size_t k = cut[g][j]; k < j; ++k) groups[g - 1].push_back(units[k]);
    }
  } else if (groups_nb == 2 && units.size() <= max_tried_units) {
    // Every way of putting the states in two groups (the first state in
    // the first), for the smallest sum of squared lead sizes.
    const size_t n = units.size();
    long long best = -1;
    std::uint32_t chosen = 0;
    // Bit k - 1 of mask sends unit k to the second group. Starting at 1 keeps that group from
    // being empty, and fixing unit 0 in the first avoids trying mirror images: 3 units give 3
    // divisions, 10 give 511.
    for (std::uint32_t mask = 1; mask < (std::uint32_t{1} << (n - 1)); ++mask) {
      tSet first = everywhere;
      tSet second = everywhere;
      add_to(first, held[units[0]]);
      for (size_t k = 1; k < n; ++k) add_to(mask >> (k - 1) & 1u ? second : first, held[units[k]]);
      const long long a = count_of(first);
      const long long b = count_of(second);
      if (best < 0 || a * a + b * b < best) {
        best = a * a + b * b;
        chosen = mask;
      }
    }
    groups.assign(2, {});
    groups[0].push_back(units[0]);
    for (size_t k = 1; k < n; ++k) groups[chosen >> (k - 1) & 1u].push_back(units[k]);
  } else {
    // The states that hold most items first, each to the group left smallest.
    std::vector<int> order = units;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return count_of(held[a]) > count_of(held[b]); });
    groups.assign(groups_nb, {});
    std::vector<tSet> leads(groups_nb, everywhere);
    for (const int u : order) {
      size_t smallest = 0;
      for (size_t g = 1; g < groups_nb; ++g) {
        // An empty group goes before any filled one, whatever the sizes, so that each group gets a
        // unit. Sizes alone would not ensure it: a unit that holds no items leaves its lead as
        // small as before.
        if (groups[g].empty() && !groups[smallest].empty()) {
          smallest = g;
        } else if (groups[g].empty() == groups[smallest].empty() &&
                   count_of(leads[g]) < count_of(leads[smallest])) {
          smallest = g;
        }
      }
      groups[smallest].push_back(u);
      add_to(leads[smallest], held[u]);
    }
    // The greedy order is undone: units ascend within a group, and groups follow their lowest
    // unit.
    for (std::vector<int>& group : groups) std::sort(group.begin(), group.end());
    std::sort(groups.begin(), groups.end());
  }
  return groups;
}

tKey::tSplit tKey::find_split(const tItems& set, const std::vector<int>& skipped,
                              int max_states) const {
  const int set_size = count_of(set.words);
  // Every character that splits the items left, with the least work its
  // leads could leave: its unknown items in each of as many even leads.
  struct tCandidate {
    // Points into ranked below, which must stay unchanged while the candidates are in use.
    const tBestCharacters::tRanked* ranked;
    std::vector<tSet> held;
    tSet everywhere;
    std::vector<int> units;  // the states or key states that lead somewhere, in order
    double least_work;
  };
  const std::vector<tBestCharacters::tRanked> ranked =
      ranking.rank(items_of(set.places, set.words), skipped);
  std::vector<tCandidate> candidates;
  for (const tBestCharacters::tRanked& character : ranked) {
    tCandidate candidate{&character, {}, {}, {}, 0};
    split_by_states(character.char_number, character.keyed, set, candidate.held,
                    candidate.everywhere);
    for (size_t u = 0; u < candidate.held.size(); ++u) {
      if (!is_empty(candidate.held[u])) candidate.units.push_back(static_cast<int>(u));
    }
    const int everywhere_nb = count_of(candidate.everywhere);
    // With 3 items showing state 1 and 2 unknown, state 2 holds nothing, yet its lead takes the 2
    // unknown items and the other takes all 5, which still narrows the set.
    if (candidate.units.size() < 2 && everywhere_nb > 0) {
      // A state that none but the unknown items may show still leads to them.
      candidate.units.clear();
      for (size_t u = 0; u < candidate.held.size(); ++u) {
        candidate.units.push_back(static_cast<int>(u));
      }
    }
    if (candidate.units.size() < 2) continue;
    const double groups_nb =
        static_cast<double>(std::min(candidate.units.size(), static_cast<size_t>(max_states)));
    // Even leads give the lowest sum because m log2 m is convex, and items held by several states
    // only add to it. For 10 items, 2 of them everywhere, and 2 leads, each has at least 2 + 8 / 2
    // = 6 items, a bound of 2 * 6 * log2 6, about 31.
    candidate.least_work =
        groups_nb * work_of(everywhere_nb + (set_size - everywhere_nb) / groups_nb);
    candidates.push_back(std::move(candidate));
  }
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const tCandidate& a, const tCandidate& b) { return a.least_work < b.least_work; });
  // Once the least work a character could leave is no less than the best
  // split's, none after it does better.
  tSplit best;
  double best_work = std::numeric_limits<double>::infinity();
  for (tCandidate& candidate : candidates) {
    if (candidate.least_work >= best_work) break;
    const int c = candidate.ranked->char_number;
    std::vector<std::vector<int>> groups =
        group_units(c, candidate.ranked->keyed, candidate.held, candidate.everywhere,
                    candidate.units, max_states);
    tSplit split;
    split.char_number = c;
    split.keyed = candidate.ranked->keyed;
    bool narrows = false;
    double work = 0;
    for (std::vector<int>& group : groups) {
      tSet lead = candidate.everywhere;
      // This must come before the units are renumbered below, as held is indexed from 0.
      for (const int u : group) add_to(lead, candidate.held[u]);
      const int left = count_of(lead);
      if (left < set_size) narrows = true;
      work += work_of(left);
      split.leads.push_back(std::move(lead));
      for (int& u : group) ++u;  // states and key states are numbered from 1
      split.groups.push_back(std::move(group));
    }
    // A split whose leads all keep the full set tells nothing apart, so it is refused however
    // little work it shows.
    if (narrows && work < best_work) {
      best_work = work;
      best = std::move(split);
    }
  }
  return best;
}

int tKey::add_couplet(const tItems& set, const std::vector<int>& skipped, int max_states,
                      std::vector<tLead>& leads, int& couplets_nb, tWork& work) const {
  work.check();
  tSplit split = find_split(set, skipped, max_states);
  if (split.char_number == 0) return 0;
  // The number is taken only once a split is found, so failed attempts leave no gap, and before
  // the recursion, so a couplet is numbered ahead of those below it.
  const int couplet = ++couplets_nb;
  const int set_size = count_of(set.words);
  for (size_t g = 0; g < split.leads.size(); ++g) {
    tLead lead{couplet,     static_cast<int>(g) + 1,    split.char_number,
               split.keyed, std::move(split.groups[g]), 0,
               {}};
    // A lead of one state has said all the character says; a lead that
    // leaves every item has said nothing of them, and goes on by the others.
    const tSet& words = split.leads[g];
    const int left = count_of(words);
    if (left > 1) {
      std::vector<int> below = skipped;
      // This is what ends the recursion: each call below has either fewer items or one character
      // less. A lead of several states that narrows the set keeps its character, which may be
      // asked again to part those states.
      if (lead.states.size() == 1 || left == set_size) below.push_back(split.char_number);
      tItems lead_items;
      for (size_t j = 0; j < words.size(); ++j) {
        // Words left without items are dropped, while places keeps the position of the others in
        // the full set, so item numbers still come out right at any depth.
        if (words[j] == 0) continue;
        lead_items.places.push_back(set.places[j]);
        lead_items.words.push_back(words[j]);
      }
      lead.to_couplet = add_couplet(lead_items, below, max_states, leads, couplets_nb, work);
    }
    // Reached with 0 either because a single item is left or because no character splits the rest;
    // the lead then lists its items.
    if (lead.to_couplet == 0) {
      lead.to_items = items_of(set.places, words);
      work.advance(static_cast<long long>(lead.to_items.size()));
    }
    // A lead is added after everything below it, so leads is not in couplet order until build
    // sorts it.
    leads.push_back(std::move(lead));
  }
  return couplet;
}

std::vector<tKey::tLead> tKey::build(const std::vector<int>& items,
                                     const std::vector<int>& characters, int max_states) const {
  tWork work;
  return build(items, characters, max_states, work);
}

std::vector<tKey::tLead> tKey::build(const std::vector<int>& items,
                                     const std::vector<int>& characters, int max_states,
                                     tWork& work) const {
  const int items_nb = matrix.get_items_nb();
  // Rounded up to whole words: 64 items take 1 word and 65 take 2, item 65 being bit 0 of word 1.
  // Setting bits also merges repeated items.
  tSet every_word((static_cast<size_t>(items_nb) + 63) / 64, 0);
  for (const int item : items) {
    if (item >= 1 && item <= items_nb) {
      every_word[(item - 1) / 64] |= std::uint64_t{1} << ((item - 1) % 64);
    }
  }
  tItems set;
  for (size_t w = 0; w < every_word.size(); ++w) {
    if (every_word[w] == 0) continue;
    set.places.push_back(w);
    set.words.push_back(every_word[w]);
  }
  std::vector<bool> used(static_cast<size_t>(matrix.get_chars_nb()) + 1, false);
  for (const int c : characters) {
    if (c >= 1 && c <= matrix.get_chars_nb()) used[c] = true;
  }
  // The ranking is told which characters to leave out, so the list of allowed ones is turned into
  // its complement.
  std::vector<int> skipped;
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    if (!used[c]) skipped.push_back(c);
  }
  std::vector<tLead> leads;
  int couplets_nb = 0;
  if (count_of(set.words) >= 2) {
    work.add_total(count_of(set.words));
    // Fewer than 2 leads could not split anything, so a smaller max_states is raised to 2, which
    // also keeps a negative one from becoming a huge size_t in group_units.
    add_couplet(set, skipped, std::max(max_states, 2), leads, couplets_nb, work);
  }
  // The sort has to be stable: the leads of one couplet were added in lead order and only couplet
  // is compared.
  std::stable_sort(leads.begin(), leads.end(),
                   [](const tLead& a, const tLead& b) { return a.couplet < b.couplet; });
  return leads;
}
