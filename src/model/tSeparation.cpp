/*
 * Decides which items one item's value rules out for a character, by bit operations on sets that
 * hold 64 items to a word. The constructor works out once, per character, which cells are unknown
 * and which agree with every value under the options. A caller then has read_value fill a tValue
 * for one item and character, and passes it to the word methods, which combine its state sets or
 * compare ranges. A tValue borrows pointers into this object's vectors, so it must not outlive the
 * object. Pairwise questions go cell by cell instead, and rank builds on the word methods to order
 * characters.
 */
#include "model/tSeparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/tDiagnosis.h"

namespace {

// Item 1 is bit 0 of word 0, item 64 its bit 63, and item 65 bit 0 of word 1. The item must be at
// least 1, since 0 would wrap around to a huge bit number.
bool contains(const std::uint64_t* words, int item) {
  const size_t bit = static_cast<size_t>(item) - 1;
  return (words[bit / 64] >> (bit % 64)) & 1u;
}

// An item's range reaching its extreme values, as identification reads it:
// false when it has none.
inline bool extend_range(bool use_extremes, double extreme_low, double extreme_high, double& low,
                         double& high) {
  // A normal range 2-4 with an extreme low of 1 and no extreme high becomes 1-4.
  if (use_extremes) {
    // fmin and fmax pass over a NaN: a missing end leaves the other.
    low = std::fmin(low, extreme_low);
    high = std::fmax(high, extreme_high);
  }
  // A range with one end becomes a single value: an extreme low of 1 and nothing else gives 1-1.
  // After a true return neither end is NaN, so callers can compare both without further tests.
  if (std::isnan(low) && std::isnan(high)) return false;
  if (std::isnan(low)) low = high;
  if (std::isnan(high)) high = low;
  return true;
}

}  // namespace

// The ranges are packed: word w has one low-high pair for each bit set in ranged, not one for each
// of its 64 items. The pointer must therefore step on with every ranged bit, even one that is
// skipped, or all later items of the word would read a neighbour's range.
template <typename Found>
void tSeparation::for_each_range(const tValue& value, size_t w, Found found) const {
  const double* normal = matrix.get_word_ranges(value.char_number, w);
  // Each turn takes the lowest set bit, rest & (~rest + 1), and rest &= rest - 1 then clears it:
  // from binary 1100 the bits are 0100, then 1000. Since normal moves in the loop header, the
  // continue below steps over the pair too.
  if (!options.use_extremes) {
    // The normal ranges alone: a cell without one is unknown.
    for (std::uint64_t rest = value.ranged[w]; rest != 0; rest &= rest - 1, normal += 2) {
      double low = normal[0], high = normal[1];
      if (std::isnan(low)) {
        if (std::isnan(high)) continue;
        low = high;
      } else if (std::isnan(high)) {
        high = low;
      }
      found(rest & (~rest + 1), low, high);
    }
    return;
  }
  // The extreme pairs are packed by their own set, so they advance only on its bits. With ranged
  // items at bits 0, 3 and 5 and extremes at bit 3 alone, bit 3 reads the second normal pair and
  // the first extreme pair. This counts on items with extremes being in ranged as well.
  const std::uint64_t extreme = value.extreme[w];
  const double* extremes = matrix.get_word_extremes(value.char_number, w);
  for (std::uint64_t rest = value.ranged[w]; rest != 0; rest &= rest - 1) {
    const std::uint64_t bit = rest & (~rest + 1);
    double low = normal[0], high = normal[1];
    normal += 2;
    double extreme_low = std::numeric_limits<double>::quiet_NaN(), extreme_high = extreme_low;
    if (extreme & bit) {
      extreme_low = extremes[0];
      extreme_high = extremes[1];
      extremes += 2;
    }
    if (extend_range(true, extreme_low, extreme_high, low, high)) found(bit, low, high);
  }
}

// The word count is rounded up: 130 items give (130 + 63) / 64 = 3 words. Both vectors get their
// full size before the loop, because read_sets takes pointers into them that a later resize would
// leave dangling.
tSeparation::tSeparation(const tCodedMatrix& matrix, const tIdentification::tOptions& options)
    : matrix(matrix),
      options(options),
      words_nb((static_cast<size_t>(matrix.get_items_nb()) + 63) / 64) {
  const int chars_nb = matrix.get_chars_nb();
  unknown.assign(static_cast<size_t>(chars_nb) * words_nb, 0);
  agreeing.assign(unknown.size(), 0);
  tValue sets;
  for (int c = 1; c <= chars_nb; ++c) {
    const int states_nb = matrix.get_states_nb(c);
    // The words of a text character stay 0 in both vectors.
    if (!read_sets(c, sets)) continue;
    std::uint64_t* out = unknown.data() + static_cast<size_t>(c - 1) * words_nb;
    // Every cell that is neither inapplicable nor has a value: a multistate
    // 'V' and implicit values are in state sets, a numeric 'V' is apart.
    std::vector<std::uint64_t> valued(words_nb, 0);
    for (int s = 1; s <= states_nb; ++s) {
      const std::uint64_t* set = matrix.get_state_items(c, s).words();
      for (size_t w = 0; w < words_nb; ++w) valued[w] |= set[w];
    }
    const std::uint8_t* cells = matrix.get_column(c);
    for (size_t w = 0; w < words_nb; ++w) {
      if (sets.numeric) {
        valued[w] |= sets.variable[w];
        // A cell of which a value is no number tells nothing sure.
        for_each_range(sets, w, [&](std::uint64_t bit, double, double) {
          // A bit's place in its word plus 64 * w is the item's 0-based row in the column. A cell
          // skipped here still has a range in the matrix, which is why the comparisons further
          // down mask ranges with the unknown cells.
          if (!(cells[64 * w + static_cast<size_t>(__builtin_ctzll(bit))] &
                tCodedMatrix::flag_not_a_number)) {
            valued[w] |= bit;
          }
        });
      }
      // Without live_word the unused bits past the last item would count as unknown cells.
      out[w] = live_word(w) & ~sets.inapplicable[w] & ~valued[w];
    }
    std::uint64_t* agree = agreeing.data() + static_cast<size_t>(c - 1) * words_nb;
    for (size_t w = 0; w < words_nb; ++w) {
      // The options are folded in here for good, so the word methods need not test them again for
      // the cells compared.
      agree[w] = sets.variable[w] | (options.unknown ? out[w] : 0) |
                 (options.inapplicable ? sets.inapplicable[w] : 0);
    }
  }
}

// Fills the parts of value that depend on the character alone; the standing, states and range are
// read_value's work. For a text character the pointers are null, and known_word tests for that.
bool tSeparation::read_sets(int char_number, tValue& value) const {
  value.char_number = char_number;
  value.numeric = matrix.is_numeric(char_number);
  if (matrix.get_states_nb(char_number) == 0 && !value.numeric) {
    value.variable = value.inapplicable = value.unknown = value.agreeing = nullptr;
    value.ranged = value.extreme = nullptr;
    return false;
  }
  value.variable = matrix.get_variable_items(char_number).words();
  value.inapplicable = matrix.get_inapplicable_items(char_number).words();
  value.unknown = unknown_words(char_number);
  value.agreeing = agreeing.data() + static_cast<size_t>(char_number - 1) * words_nb;
  value.ranged = matrix.get_ranged_items(char_number).words();
  value.extreme = matrix.get_extreme_items(char_number).words();
  return true;
}

// With 70 items, word 0 has 70 left and is all ones, while word 1 has 6 left and gives (1 << 6) -
// 1, its low six bits. The case of 64 or more is apart because shifting a 64-bit word by 64 is
// undefined. w must be below words_nb, or the subtraction wraps.
std::uint64_t tSeparation::live_word(size_t w) const {
  const size_t rest = static_cast<size_t>(matrix.get_items_nb()) - 64 * w;
  return rest >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rest) - 1;
}

std::uint64_t tSeparation::agreeing_word(const tValue& value, size_t w) const {
  return value.agreeing[w];
}

std::uint64_t tSeparation::known_word(const tValue& value, size_t w) const {
  if (!value.unknown) return 0;
  std::uint64_t known = live_word(w) & ~value.unknown[w] & ~value.inapplicable[w];
  // A numeric 'V' has no range to compare, so it is not known here. A multistate 'V' stays known,
  // as its states can be compared.
  if (value.numeric) known &= ~value.variable[w];
  return known;
}

// The range check on the item comes first because contains would read outside the words for a bad
// number.
tSeparation::tStanding tSeparation::get_standing(int item, int char_number) const {
  if (item < 1 || item > matrix.get_items_nb()) return standing_agreeing;
  const bool numeric = matrix.is_numeric(char_number);
  if (matrix.get_states_nb(char_number) == 0 && !numeric) return standing_agreeing;
  if (contains(unknown_words(char_number), item)) return standing_unknown;
  if (matrix.get_inapplicable_items(char_number).contains(item)) return standing_inapplicable;
  if (numeric && matrix.get_variable_items(char_number).contains(item)) return standing_agreeing;
  return standing_value;
}

bool tSeparation::find_range(int item, int char_number, double& low, double& high) const {
  const tCodedMatrix::tRange range = matrix.get_range(item, char_number);
  low = range.min;
  high = range.max;
  return extend_range(options.use_extremes, range.extreme_min, range.extreme_max, low, high);
}

// The standing must be right before value is used, as the other methods branch on it. Clearing the
// two vectors keeps their capacity for the next call.
void tSeparation::read_value(int item, int char_number, tValue& value) const {
  value.standing = get_standing(item, char_number);
  value.shown.clear();
  value.other.clear();
  // read_sets runs before the standing is looked at, on purpose: separated_word needs the
  // character's sets even for an item without a value, to find the items whose values rule it out.
  if (!read_sets(char_number, value) || value.standing != standing_value) return;
  if (value.numeric) {
    find_range(item, char_number, value.low, value.high);
    return;
  }
  for (int s = 1; s <= matrix.get_states_nb(char_number); ++s) {
    // The pointers are kept after set goes out of scope, so this relies on tItemBits being a view
    // of words held elsewhere.
    const tItemBits set = matrix.get_state_items(char_number, s);
    (set.contains(item) ? value.shown : value.other).push_back(set.words());
  }
}

// The ends count as part of a range. Observed 2-4 and an item's 4-6 overlap, since 4 <= 4 and 2 <=
// 6, but fail the subset rule, since 4 <= 2 is false. The subset rule is not symmetric: observed
// 2-3 agrees with an item's 1-5, but not the other way round, so the order of arguments matters.
bool tSeparation::range_agrees(double observed_low, double observed_high, double low,
                               double high) const {
  switch (options.match) {
    case tIdentification::match_overlap:
      return low <= observed_high && observed_low <= high;
    case tIdentification::match_subset:
      return low <= observed_low && observed_high <= high;
    default:
      return low == observed_low && high == observed_high;
  }
}

// Collects the items that agree, either whatever is observed or by their own value, and returns
// the live rest. Working from agreement makes a cell with nothing to compare ruled out unless the
// options let it agree.
std::uint64_t tSeparation::ruled_out_word(const tValue& value, size_t w) const {
  if (value.standing != standing_value) return 0;
  std::uint64_t agree = agreeing_word(value, w);
  if (value.numeric && !options.use_extremes) {
    // Normal ranges have both ends or neither, and a NaN compares false: a
    // cell without a range agrees only as an unknown one, in agree already.
    const double* normal = matrix.get_word_ranges(value.char_number, w);
    const double low = value.low, high = value.high;
    std::uint64_t rest = value.ranged[w];
    std::uint64_t by_range = 0;
    switch (options.match) {
      case tIdentification::match_overlap:
        for (; rest != 0; rest &= rest - 1, normal += 2) {
          by_range |= normal[0] <= high && low <= normal[1] ? rest & (~rest + 1) : 0;
        }
        break;
      case tIdentification::match_subset:
        for (; rest != 0; rest &= rest - 1, normal += 2) {
          by_range |= normal[0] <= low && high <= normal[1] ? rest & (~rest + 1) : 0;
        }
        break;
      default:
        for (; rest != 0; rest &= rest - 1, normal += 2) {
          by_range |= normal[0] == low && high == normal[1] ? rest & (~rest + 1) : 0;
        }
        break;
    }
    // A cell of which a value is no number is unknown, whatever its range.
    return live_word(w) & ~(agree | (by_range & ~value.unknown[w]));
  }
  // The same test with extremes applied, which can give a range to a cell that has only extreme
  // values.
  if (value.numeric) {
    std::uint64_t by_range = 0;
    for_each_range(value, w, [&](std::uint64_t bit, double low, double high) {
      if (range_agrees(value.low, value.high, low, high)) by_range |= bit;
    });
    return live_word(w) & ~(agree | (by_range & ~value.unknown[w]));
  }
  // Take an observed item with states 1 and 2 of three. An item showing 2 and 3 is in one of the
  // sets, so it agrees by overlap but not by subset, as it is missing from set 1. An item showing
  // all three passes the subset rule and fails the exact one, because it is in set 3. An item with
  // a value shows at least one state, so the all-ones start is always narrowed.
  std::uint64_t shown;
  switch (options.match) {
    case tIdentification::match_overlap:
      shown = 0;
      for (const std::uint64_t* set : value.shown) shown |= set[w];
      break;
    case tIdentification::match_subset:
      shown = ~std::uint64_t{0};
      for (const std::uint64_t* set : value.shown) shown &= set[w];
      break;
    default:
      shown = ~std::uint64_t{0};
      for (const std::uint64_t* set : value.shown) shown &= set[w];
      for (const std::uint64_t* set : value.other) shown &= ~set[w];
      break;
  }
  return live_word(w) & ~(agree | shown);
}

// within is indexed by the word's number, but out starts at 0 for word begin.
void tSeparation::find_ruled_out_within(const tValue& value, const std::uint64_t* within,
                                        size_t begin, size_t end, std::uint64_t* out) const {
  if (value.standing != standing_value) {
    std::fill(out, out + (end - begin), 0);
    return;
  }
  // Removes the agreeing items one state set at a time, with no call per word. It does not apply
  // live_word, so within must have no bits past the last item; make_set gives none.
  if (!value.numeric && options.match == tIdentification::match_overlap) {
    const std::uint64_t* agree = value.agreeing;
    for (size_t w = begin; w < end; ++w) out[w - begin] = within[w] & ~agree[w];
    for (const std::uint64_t* set : value.shown) {
      for (size_t w = begin; w < end; ++w) out[w - begin] &= ~set[w];
    }
    return;
  }
  for (size_t w = begin; w < end; ++w) {
    // Words with no item of interest skip the comparison, which for ranges goes item by item.
    out[w - begin] = within[w] == 0 ? 0 : ruled_out_word(value, w) & within[w];
  }
}

// left is compact: left[k] belongs to word places[k], so a filter can carry on with only the words
// that still hold items. Each call narrows left further, and a value that rules out nothing leaves
// it as it was.
void tSeparation::keep_not_ruled_out(const tValue& value, const size_t* places, std::uint64_t* left,
                                     size_t count) const {
  if (value.standing != standing_value) return;
  if (!value.numeric && options.match == tIdentification::match_overlap) {
    // The items that agree whatever is observed or show one of the states.
    const std::uint64_t* agree = value.agreeing;
    if (value.shown.size() == 1) {
      const std::uint64_t* set = value.shown[0];
      for (size_t k = 0; k < count; ++k) left[k] &= agree[places[k]] | set[places[k]];
      return;
    }
    for (size_t k = 0; k < count; ++k) {
      std::uint64_t kept = agree[places[k]];
      for (const std::uint64_t* set : value.shown) kept |= set[places[k]];
      left[k] &= kept;
    }
    return;
  }
  for (size_t k = 0; k < count; ++k) left[k] &= ~ruled_out_word(value, places[k]);
}

// Folds the sets in one pass for the match rules to combine. Each field starts at the value that
// changes nothing: 0 for the ORs, all ones for the AND.
tSeparation::tStateWord tSeparation::fold_states(const tValue& value, size_t w) const {
  tStateWord folded{0, ~std::uint64_t{0}, 0};
  for (const std::uint64_t* set : value.shown) {
    folded.shown_any |= set[w];
    folded.shown_all &= set[w];
  }
  for (const std::uint64_t* set : value.other) folded.other_any |= set[w];
  return folded;
}

// The opposite direction to ruled_out_word: the other items are the observers and the item of
// value is tested. If that item is unknown or inapplicable and the options do not let this agree,
// every item with a value rules it out.
std::uint64_t tSeparation::ruling_out_word(const tValue& value, size_t w) const {
  switch (value.standing) {
    case standing_agreeing:
      return 0;
    case standing_unknown:
      return options.unknown ? 0 : known_word(value, w);
    case standing_inapplicable:
      return options.inapplicable ? 0 : known_word(value, w);
    default:
      break;
  }
  const std::uint64_t known = known_word(value, w);
  if (value.numeric) {
    // Each known item's range, observed, against the item's range.
    std::uint64_t ruling = 0;
    for_each_range(value, w, [&](std::uint64_t bit, double low, double high) {
      if (!range_agrees(low, high, value.low, value.high)) ruling |= bit;
    });
    return ruling & known;
  }
  const tStateWord states = fold_states(value, w);
  const std::uint64_t shown_any = states.shown_any, shown_all = states.shown_all,
                      other_any = states.other_any;
  switch (options.match) {
    case tIdentification::match_overlap:
      return known & ~shown_any;
    case tIdentification::match_subset:
      // A state of the observing item that this one lacks rules it out.
      return known & other_any;
    default:
      return known & (other_any | ~shown_all);
  }
}

// Joins both directions in one pass over the word. An item without a value rules nothing out
// itself, so only the opposite direction is left for it.
std::uint64_t tSeparation::separated_word(const tValue& value, size_t w) const {
  if (value.standing != standing_value) return ruling_out_word(value, w);
  const std::uint64_t live = live_word(w);
  const std::uint64_t known = known_word(value, w);
  std::uint64_t agree = agreeing_word(value, w);
  if (value.numeric) {
    std::uint64_t ruling = 0;
    std::uint64_t by_range = 0;
    for_each_range(value, w, [&](std::uint64_t bit, double low, double high) {
      if (range_agrees(value.low, value.high, low, high)) by_range |= bit;
      // The arguments are swapped against the line above, which matters under the subset rule.
      // With value 2-3 and another item's 1-5, value does not rule the item out, but 1-5 does not
      // lie in 2-3, so the item rules value out and the two are separated.
      if (!range_agrees(low, high, value.low, value.high)) ruling |= bit;
    });
    return (live & ~(agree | (by_range & ~value.unknown[w]))) | (ruling & known);
  }
  const tStateWord states = fold_states(value, w);
  const std::uint64_t shown_any = states.shown_any, shown_all = states.shown_all,
                      other_any = states.other_any;
  switch (options.match) {
    case tIdentification::match_overlap:
      // Sharing a state works both ways, so one mask answers for both directions.
      return live & ~(agree | shown_any);
    case tIdentification::match_subset:
      // If value shows state 1 and another item states 1 and 2, the first part leaves that item
      // out as agreeing. It is in the set of state 2, one of the other states, so the second part
      // adds it.
      return (live & ~(agree | shown_all)) | (known & other_any);
    default: {
      const std::uint64_t different = other_any | ~shown_all;
      // A 'V' is dropped from the first part, since it agrees with any observation. As the
      // observer it shows every state, so the second part brings it back when value lacks one of
      // them.
      return (live & ~(agree | (shown_all & ~other_any))) | (known & different);
    }
  }
}

// Gives the answer for one pair without a tValue, testing a as the observer and b as the item
// tested; swapping them can change the result.
bool tSeparation::rules_out(int a, int b, int char_number) const {
  if (a == b || get_standing(a, char_number) != standing_value) return false;
  switch (get_standing(b, char_number)) {
    case standing_agreeing:
      return false;
    case standing_unknown:
      return !options.unknown;
    case standing_inapplicable:
      return !options.inapplicable;
    default:
      break;
  }
  if (matrix.is_numeric(char_number)) {
    double observed_low, observed_high, low, high;
    find_range(a, char_number, observed_low, observed_high);
    find_range(b, char_number, low, high);
    return !range_agrees(observed_low, observed_high, low, high);
  }
  // With a showing 1 and 2 and b showing 2 and 3, state 1 makes all_of_a and same false and state
  // 2 makes any_common true. So b is kept by overlap and ruled out by subset and exact.
  bool any_common = false, all_of_a = true, same = true;
  for (int s = 1; s <= matrix.get_states_nb(char_number); ++s) {
    const tItemBits set = matrix.get_state_items(char_number, s);
    const bool in_a = set.contains(a), in_b = set.contains(b);
    any_common = any_common || (in_a && in_b);
    all_of_a = all_of_a && (!in_a || in_b);
    same = same && in_a == in_b;
  }
  // A 'V' is in every state set, and agrees with every value.
  if (matrix.get_variable_items(char_number).contains(b)) return false;
  switch (options.match) {
    case tIdentification::match_overlap:
      return !any_common;
    case tIdentification::match_subset:
      return !all_of_a;
    default:
      return !same;
  }
}

tIdentification::tObservation tSeparation::observe(int item, int char_number) const {
  tIdentification::tObservation observation;
  observation.char_number = char_number;
  if (get_standing(item, char_number) != standing_value) return observation;
  if (matrix.is_numeric(char_number)) {
    find_range(item, char_number, observation.low, observation.high);
    return observation;
  }
  for (int s = 1; s <= matrix.get_states_nb(char_number); ++s) {
    if (matrix.may_show(item, char_number, s)) observation.states.push_back(s);
  }
  return observation;
}

// A range always leaves out some number, so a numeric value needs no look at its ends. For a
// multistate one the first state it cannot show settles it.
bool tSeparation::is_restrictive(int item, int char_number) const {
  if (get_standing(item, char_number) != standing_value) return false;
  if (matrix.is_numeric(char_number)) return true;
  for (int s = 1; s <= matrix.get_states_nb(char_number); ++s) {
    if (!matrix.may_show(item, char_number, s)) return true;
  }
  return false;
}

// Repeated items only set the same bit again.
std::vector<std::uint64_t> tSeparation::make_set(const std::vector<int>& items) const {
  std::vector<std::uint64_t> set(words_nb, 0);
  for (const int item : items) {
    if (item < 1 || item > matrix.get_items_nb()) continue;
    set[static_cast<size_t>(item - 1) / 64] |= std::uint64_t{1} << ((item - 1) % 64);
  }
  return set;
}

std::vector<tSeparation::tSeparating> tSeparation::rank(
    int item, const std::vector<int>& characters, const std::vector<int>& from,
    const std::vector<double>& reliabilities) const {
  std::vector<std::uint64_t> set = make_set(from);
  if (item >= 1 && item <= matrix.get_items_nb()) {
    set[static_cast<size_t>(item - 1) / 64] &= ~(std::uint64_t{1} << ((item - 1) % 64));
  }
  std::vector<bool> seen(static_cast<size_t>(matrix.get_chars_nb()) + 1, false);
  std::vector<tSeparating> ranked;
  std::vector<double> weights;  // of ranked, at the same places
  std::vector<std::uint64_t> ruled(words_nb);
  tValue value;
  for (const int c : characters) {
    if (c < 1 || c > matrix.get_chars_nb() || seen[c]) continue;
    seen[c] = true;
    const double reliability =
        static_cast<size_t>(c) <= reliabilities.size() ? reliabilities[c - 1] : 5;
    // Written as a negation so that a NaN reliability is passed over too, along with zero and
    // negative ones.
    if (!(reliability > 0)) continue;
    read_value(item, c, value);
    if (value.standing != standing_value) continue;
    find_ruled_out_within(value, set.data(), 0, words_nb, ruled.data());
    int count = 0;
    for (size_t w = 0; w < words_nb; ++w) count += __builtin_popcountll(ruled[w]);
    if (count > 0) ranked.push_back({c, count, reliability});
  }
  // The score multiplies count and weight: if the weights were 2 and 1, 4 items would score 8 and
  // come before 7 items scoring 7. Each character is ranked once, so the last tie-break on its
  // number leaves no two entries equal and the order does not depend on that of characters.
  std::sort(ranked.begin(), ranked.end(), [](const tSeparating& a, const tSeparating& b) {
    const double score_a = a.ruled_out * tDiagnosis::weight_of(a.reliability);
    const double score_b = b.ruled_out * tDiagnosis::weight_of(b.reliability);
    if (score_a != score_b) return score_a > score_b;
    return a.ruled_out != b.ruled_out ? a.ruled_out > b.ruled_out : a.char_number < b.char_number;
  });
  return ranked;
}
