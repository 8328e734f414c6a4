/*
 * Compares observations with the coded matrix, mostly on bit sets that hold 64 items to a word.
 * find_agreeing yields the set of items that fit one observation; identify calls it once for each
 * observation, counts for each item the sets it is absent from, and sorts the items within the
 * tolerance by that count. find_differences works without observations: it goes through the
 * characters and looks for two of the given items whose known values have nothing in common. The
 * matrix is only read, and is held by reference, so it must outlive the object.
 */
#include "model/tIdentification.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace {

// The bits of word w that stand for items of a set of items_nb items.
std::uint64_t items_in_word(size_t w, int items_nb) {
  // For 70 items, word 1 has 6 left and gives the six lowest bits. The word must begin before the
  // last item ends, or the unsigned subtraction wraps.
  const size_t rest = static_cast<size_t>(items_nb) - 64 * w;
  return rest >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rest) - 1;
}

}  // namespace

bool tIdentification::find_range(int item, int char_number, bool use_extremes, double& low,
                                 double& high) const {
  const tCodedMatrix::tRange range = matrix.get_range(item, char_number);
  low = range.min;
  high = range.max;
  if (use_extremes) {
    // fmin and fmax pass over a NaN: a missing end leaves the other.
    low = std::fmin(low, range.extreme_min);
    high = std::fmax(high, range.extreme_max);
  }
  // A NaN end means a missing value. Without use_extremes, an item that has only extreme values
  // ends here and has no range.
  if (std::isnan(low) && std::isnan(high)) return false;
  // An extreme value alone, as "(1-)", is a range of one value.
  if (std::isnan(low)) low = high;
  if (std::isnan(high)) high = low;
  return true;
}

std::vector<std::uint64_t> tIdentification::find_agreeing(const tObservation& observation,
                                                          const tOptions& options) const {
  const int items_nb = matrix.get_items_nb();
  const size_t words_nb = (static_cast<size_t>(items_nb) + 63) / 64;
  std::vector<std::uint64_t> agree(words_nb, 0);
  const int c = observation.char_number;
  const int states_nb = matrix.get_states_nb(c);
  const bool numeric = matrix.is_numeric(c);
  if (states_nb == 0 && !numeric) {
    for (size_t w = 0; w < words_nb; ++w) agree[w] = items_in_word(w, items_nb);
    return agree;
  }

  const std::uint64_t* unknown = matrix.get_unknown_items(c).words();
  const std::uint64_t* inapplicable = matrix.get_inapplicable_items(c).words();
  const std::uint64_t* variable = matrix.get_variable_items(c).words();
  // Variable items agree whatever the options and the match; unknown and inapplicable ones only
  // when their option is set. The later steps add items to these words and take none away.
  for (size_t w = 0; w < words_nb; ++w) {
    agree[w] = variable[w] | (options.unknown ? unknown[w] : 0) |
               (options.inapplicable ? inapplicable[w] : 0);
  }

  if (numeric) {
    // The observed ends may come in either order.
    const double low = std::min(observation.low, observation.high);
    const double high = std::max(observation.low, observation.high);
    const std::uint8_t* cells = matrix.get_column(c);
    for (int i = 0; i < items_nb; ++i) {
      // Cells of other kinds were settled by the words above.
      if ((cells[i] & tCodedMatrix::kind_bits) != tCodedMatrix::cell_coded) continue;
      double item_low, item_high;
      if (!find_range(i + 1, c, options.use_extremes, item_low, item_high)) continue;
      bool agrees;
      switch (options.match) {
        case match_overlap:
          // Ends count as part of a range: 5 to 8 and 8 to 10 overlap.
          agrees = item_low <= high && low <= item_high;
          break;
        case match_subset:
          agrees = item_low <= low && high <= item_high;
          break;
        default:
          agrees = item_low == low && item_high == high;
          break;
      }
      if (agrees) agree[static_cast<size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
    }
    return agree;
  }

  // Indexed by state number, with entry 0 unused; repeated states fall together here.
  std::vector<bool> observed(static_cast<size_t>(states_nb) + 1, false);
  bool state_outside = false;
  for (const int s : observation.states) {
    if (s >= 1 && s <= states_nb) {
      observed[s] = true;
    } else {
      state_outside = true;
    }
  }
  // A state the character does not have is one no item shows.
  if (state_outside && options.match != match_overlap) return agree;
  std::vector<std::uint64_t> shown(words_nb);
  if (options.match == match_overlap) {
    std::fill(shown.begin(), shown.end(), 0);
    for (int s = 1; s <= states_nb; ++s) {
      if (!observed[s]) continue;
      const std::uint64_t* set = matrix.get_state_items(c, s).words();
      for (size_t w = 0; w < words_nb; ++w) shown[w] |= set[w];
    }
  } else {
    // Starts from every item and strikes out. With 1 and 2 observed, an item showing 1, 2 and 3
    // passes a subset match, but an exact match strikes it out at state 3. With no state observed,
    // a subset match strikes out nothing.
    for (size_t w = 0; w < words_nb; ++w) shown[w] = items_in_word(w, items_nb);
    for (int s = 1; s <= states_nb; ++s) {
      const std::uint64_t* set = matrix.get_state_items(c, s).words();
      if (observed[s]) {
        for (size_t w = 0; w < words_nb; ++w) shown[w] &= set[w];
      } else if (options.match == match_exact) {
        for (size_t w = 0; w < words_nb; ++w) shown[w] &= ~set[w];
      }
    }
  }
  for (size_t w = 0; w < words_nb; ++w) agree[w] |= shown[w];
  return agree;
}

std::vector<tIdentification::tCandidate> tIdentification::identify(
    const std::vector<tObservation>& observations, const tOptions& options, int tolerance) const {
  const int items_nb = matrix.get_items_nb();
  const size_t words_nb = (static_cast<size_t>(items_nb) + 63) / 64;
  // The disagreements are listed by character number, whatever the order of the observations.
  std::vector<size_t> order(observations.size());
  std::iota(order.begin(), order.end(), 0);
  // Several observations of one character keep their given order, and each counts on its own.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return observations[a].char_number < observations[b].char_number;
  });

  std::vector<std::vector<std::uint64_t>> agreeing;
  agreeing.reserve(order.size());
  std::vector<int> disagreements(static_cast<size_t>(items_nb), 0);
  for (const size_t k : order) {
    agreeing.push_back(find_agreeing(observations[k], options));
    const std::vector<std::uint64_t>& agree = agreeing.back();
    for (size_t w = 0; w < words_nb; ++w) {
      // The complement also sets the bits past the last item; without the mask they would index
      // beyond disagreements.
      for (std::uint64_t d = ~agree[w] & items_in_word(w, items_nb); d != 0; d &= d - 1) {
        ++disagreements[64 * w + static_cast<size_t>(__builtin_ctzll(d))];
      }
    }
  }

  // The items kept, by their number of disagreements, each count in item order.
  const int most = std::min(tolerance, static_cast<int>(observations.size()));
  if (most < 0) return {};
  // A counting sort: each count is tallied one place up, so that the partial sums give the
  // position where its items start. Counts 0, 2, 1, 0 with most 2 give 0, 2, 3, 4: items 1 and 4
  // go to places 0 and 1, item 3 to 2, item 2 to 3, and the last sum is the number kept.
  std::vector<size_t> first(static_cast<size_t>(most) + 2, 0);
  for (const int count : disagreements) {
    if (count <= most) ++first[static_cast<size_t>(count) + 1];
  }
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<tCandidate> kept(first.back());
  for (int i = 0; i < items_nb; ++i) {
    const int count = disagreements[i];
    if (count > most) continue;
    // Moving the start on after each item keeps items of equal count in item order.
    tCandidate& candidate = kept[first[count]++];
    candidate.item = i + 1;
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    for (size_t k = 0; k < order.size() && count > 0; ++k) {
      if (!(agreeing[k][static_cast<size_t>(i) / 64] & bit)) {
        candidate.disagreeing.push_back(observations[order[k]].char_number);
      }
    }
  }
  return kept;
}

std::vector<int> tIdentification::find_differences(const std::vector<int>& items) const {
  std::vector<int> known_items;
  std::vector<int> differing;
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    const int states_nb = matrix.get_states_nb(c);
    const bool numeric = matrix.is_numeric(c);
    if (states_nb == 0 && !numeric) continue;
    known_items.clear();
    for (const int item : items) {
      const int kind = matrix.get_kind(item, c);
      if (kind == tCodedMatrix::cell_coded || kind == tCodedMatrix::cell_implicit) {
        known_items.push_back(item);
      }
    }
    bool differs = false;
    if (numeric) {
      // Ranges that meet pairwise all share a value: two do not meet exactly
      // when the highest low end lies above the lowest high end.
      double highest_low = -HUGE_VAL;
      double lowest_high = HUGE_VAL;
      for (const int item : known_items) {
        const tCodedMatrix::tRange range = matrix.get_range(item, c);
        if (std::isnan(range.min) || std::isnan(range.max)) continue;
        highest_low = std::max(highest_low, range.min);
        lowest_high = std::min(lowest_high, range.max);
      }
      differs = highest_low > lowest_high;
    } else {
      // The states of each item, then any pair without a common state.
      std::vector<std::vector<int>> states;
      for (const int item : known_items) {
        std::vector<int> shown;
        // Going up through the states leaves the list sorted, as set_intersection requires.
        for (int s = 1; s <= states_nb; ++s) {
          if (matrix.may_show(item, c, s)) shown.push_back(s);
        }
        // An empty list would share no state with any other and make the character differ by
        // itself.
        if (!shown.empty()) states.push_back(std::move(shown));
      }
      // Unlike ranges, state sets must be compared pair by pair: {1,2}, {2,3} and {1,3} have no
      // state common to all, yet each two share one, so they do not differ.
      for (size_t a = 0; a < states.size() && !differs; ++a) {
        for (size_t b = a + 1; b < states.size() && !differs; ++b) {
          std::vector<int> common;
          std::set_intersection(states[a].begin(), states[a].end(), states[b].begin(),
                                states[b].end(), std::back_inserter(common));
          differs = common.empty();
        }
      }
    }
    if (differs) differing.push_back(c);
  }
  return differing;
}
