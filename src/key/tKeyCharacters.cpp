/*
 * Turns the data matrix into one in-memory column per usable character, then uses those columns to
 * cut a group of items into leads. The constructor fills the columns once. After that the other
 * methods read them without changing them, so a character's index k stays valid for the life of
 * the object. Work flows from divide, which picks the best-scoring cut, to subgroups, which lists
 * the items of each lead, and to confirm, which looks for another character giving the same lists.
 * The counts made while dividing and the lists made by subgroups must follow the same membership
 * rule, or the sizes of a division would not match its leads.
 */
#include "key/tKeyCharacters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Units of two leads tried one by one up to this many units (2^11 groupings);
// above it, and for more leads, units are grouped greedily.
constexpr int max_units_tried = 12;
// Groupings of neighbouring units tried at most for one character.
constexpr long max_neighbour_groupings = 20000;

// The lowest units_nb bits set, for example 3 gives binary 111. Shifting a 64-bit value by 64 is
// undefined in C++, so a full set of 64 units is written out directly.
std::uint64_t every_unit(int units_nb) {
  return units_nb >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << units_nb) - 1;
}

// 10^k, exactly for the powers a double holds exactly.
double power_of_ten(int k) {
  // Multiplies up from 1 instead of calling pow, so that no rounding enters while the power is
  // still exactly representable. A negative k gives a reciprocal, which is generally inexact.
  double p = 1;
  for (int i = 0; i < std::abs(k); ++i) p *= 10;
  return k < 0 ? 1 / p : p;
}

// q 10^k as the double nearest that decimal number.
double decimal(long long q, int k) {
  // Divides by a positive power instead of multiplying by a negative one: 3 / 10 gives the double
  // nearest 0.3, while 3 * 0.1 gives 0.30000000000000004.
  return k >= 0 ? static_cast<double>(q) * power_of_ten(k)
                : static_cast<double>(q) / power_of_ten(-k);
}

// A split point above low and at most high, as round as possible (fewest
// significant digits) and, among those, nearest the middle; a whole number
// for an integer character.
double round_split(double low, double high, bool integer) {
  // Values too large to be told apart by a rounder number ("1e999" reads as infinity).
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) return high;
  const double middle = low + (high - low) / 2;
  // The first step tried is a power of ten larger than the gap, so that a very round number lying
  // inside it is found first. The logarithm needs high > low, which callers ensure by passing
  // neighbouring distinct values.
  const int coarsest = static_cast<int>(std::floor(std::log10(high - low))) + 1;
  const int finest = integer ? 0 : -15;
  // Goes from coarse to fine and stops at the first step with a multiple in the gap. For low 2.3
  // and high 4.1 it starts at k = 1, where the candidates 10 and 0 fall outside; at k = 0 the
  // multiples are 3 and 4, the middle 3.2 rounds to 3, and 3 is returned.
  for (int k = std::max(coarsest, finest); k >= finest; --k) {
    const double step = power_of_ten(k);
    // The first multiple strictly above low: floor plus one skips low itself when low is a
    // multiple, since an item whose value equals low must stay below the split.
    const long long first = static_cast<long long>(std::floor(low / step)) + 1;
    const long long last = static_cast<long long>(std::floor(high / step));
    if (first > last + 1) continue;
    const long long nearest = std::clamp(static_cast<long long>(std::llround(middle / step)), first,
                                         std::max(first, last));
    // The multiple nearest the middle is preferred, with the two end ones as fallback. Each is
    // tested again as a real double, because the divisions by step can round across a bound.
    for (const long long q : {nearest, first, last}) {
      const double split = decimal(q, k);
      if (split > low && split <= high) return split;
    }
  }
  // No rounder number lies in the gap, so high itself serves: it is still above low and at most
  // high. An integer character gets here when its gap contains no whole number.
  return high;
}

}  // namespace

// Counts of one group's items by the units they hold, gathered once so that each trial grouping
// can be scored from the counts without going through the items again. Items of a single unit sit
// in arrays indexed by unit; the others are kept by mask, because they may go down several leads.
struct tKeyCharacters::tTally {
  int n = 0;
  std::array<int, max_units> single_n{};  // items of one unit, by unit
  std::array<double, max_units> single_f{};
  struct tShared {
    std::uint64_t mask;
    int n;
    double f;
  };
  std::vector<tShared> shared;  // items of several units, by their units
  std::uint64_t shown = 0;      // units that some item holds alone or with others, not all
};

tKeyCharacters::tKeyCharacters(const tCodedMatrix& matrix, const tDeltaCharList& chars,
                               const tDeltaSpecs* specs, const tKeyStates& key_states,
                               const tKeySettings& settings, const std::vector<int>& characters) {
  // Both vectors are indexed by the 1-based character number, so place 0 is unused.
  std::vector<bool> taken(static_cast<size_t>(matrix.get_chars_nb()) + 1, false);
  std::vector<bool> dependent(taken.size(), false);
  if (specs != nullptr && specs->is_parsed()) {
    for (const tDeltaSpecs::tCharDep& rule : specs->get_char_deps()) {
      for (const tDeltaSpecs::tCharDep::tRange& range : rule.dep_ranges) {
        // Ranges are inclusive and are clipped to the matrix's characters, so a rule reaching past
        // the last one does not index outside the vector.
        for (int c = std::max(range.first, 1); c <= range.last && c <= matrix.get_chars_nb(); ++c) {
          dependent[c] = true;
        }
      }
    }
  }
  for (const int c : characters) {
    if (c < 1 || c > matrix.get_chars_nb() || taken[c]) continue;
    taken[c] = true;
    tColumn column = read_column(matrix, chars, key_states, settings, c, dependent[c]);
    // read_column leaves char_number at 0 for a character it cannot use, and such a column is
    // dropped here.
    if (column.char_number != 0) columns.push_back(std::move(column));
  }
  // Index order follows character number, whatever order the caller listed the characters in.
  std::sort(columns.begin(), columns.end(),
            [](const tColumn& a, const tColumn& b) { return a.char_number < b.char_number; });
}

// Builds one column. Split characters fill low, high and kinds; the others fill masks, so a reader
// must look at split before touching either set. char_number is set only after the tests that
// reject a character, which makes 0 the mark of rejection.
tKeyCharacters::tColumn tKeyCharacters::read_column(const tCodedMatrix& matrix,
                                                    const tDeltaCharList& chars,
                                                    const tKeyStates& key_states,
                                                    const tKeySettings& settings, int c,
                                                    bool dependent) const {
  tColumn column;
  const int items_nb = matrix.get_items_nb();
  const std::vector<tKeyStates::tKeyState>& keys = key_states.of(c);
  const bool numeric = matrix.is_numeric(c);
  if (!numeric && matrix.get_states_nb(c) == 0) return column;
  column.keyed = !keys.empty();
  column.units_nb = column.keyed ? static_cast<int>(keys.size()) : matrix.get_states_nb(c);
  if (column.units_nb > max_units) return column;
  column.char_number = c;
  column.ordered = column.keyed || matrix.is_ordered(c);
  column.split = numeric && !column.keyed;
  column.integer = chars.get_char_type(c) == char_integer_numeric;

  // Marks the items for which the settings declare this character variable, by 1-based item
  // number. Entries naming items outside the matrix are ignored.
  std::vector<bool> variable(static_cast<size_t>(items_nb) + 1, false);
  for (const auto& [item, char_number] : settings.variable) {
    if (char_number == c && item >= 1 && item <= items_nb) variable[item] = true;
  }
  const bool normal_only = std::find(settings.normal_values.begin(), settings.normal_values.end(),
                                     c) != settings.normal_values.end();
  const std::uint64_t all = every_unit(column.units_nb);
  const std::uint8_t* cells = matrix.get_column(c);
  // An item of no value the units hold: every unit, or none when unknown
  // values count as inapplicable.
  const std::uint64_t unknown = settings.unknown_as_inapplicable ? 0 : all;

  if (numeric) {
    if (column.split) {
      // Every item starts as value_any with a NaN range. An unknown value that does not count as
      // inapplicable keeps this start, as no branch below touches it.
      column.low.assign(items_nb, not_a_number);
      column.high.assign(items_nb, not_a_number);
      column.kinds.assign(items_nb, value_any);
    } else {
      column.masks.assign(items_nb, 0);
    }
    for (int i = 1; i <= items_nb; ++i) {
      const int kind = cells[i - 1] & tCodedMatrix::kind_bits;
      const bool inapplicable = kind == tCodedMatrix::cell_inapplicable_by_rule ||
                                (kind == tCodedMatrix::cell_inapplicable && dependent);
      const bool ranged = kind == tCodedMatrix::cell_coded || kind == tCodedMatrix::cell_implicit;
      tCodedMatrix::tRange range = matrix.get_range(i, c);
      // Extreme values widen the range unless the character is listed among the normal values. A
      // missing (NaN) min or max stays NaN through std::min and std::max here, so extremes alone
      // do not make a range: has_range is then false.
      if (!normal_only) {
        if (!std::isnan(range.extreme_min)) range.min = std::min(range.min, range.extreme_min);
        if (!std::isnan(range.extreme_max)) range.max = std::max(range.max, range.extreme_max);
      }
      const bool has_range = ranged && !std::isnan(range.min) && !std::isnan(range.max);
      const bool is_unknown = !inapplicable && !has_range && kind != tCodedMatrix::cell_variable;
      if (column.split) {
        // The variable test comes first, so a cell set as variable goes down both leads even when
        // it is also inapplicable.
        if (variable[i] || kind == tCodedMatrix::cell_variable) {
          column.kinds[i - 1] = value_any;
        } else if (inapplicable || (is_unknown && settings.unknown_as_inapplicable)) {
          column.kinds[i - 1] = value_inapplicable;
        } else if (has_range) {
          column.kinds[i - 1] = value_ranged;
          column.low[i - 1] = range.min;
          column.high[i - 1] = range.max;
        }
        continue;
      }
      std::uint64_t mask = 0;
      if (has_range) {
        // A range may overlap several key states and then sets a bit for each: one touching the
        // first and second gives binary 11, and the item can go down both their leads.
        for (size_t k = 0; k < keys.size(); ++k) {
          if (tKeyStates::overlaps(keys[k], range.min, range.max)) mask |= std::uint64_t{1} << k;
        }
      }
      if (variable[i] || kind == tCodedMatrix::cell_variable) {
        mask = all;
      } else if (inapplicable) {
        mask = 0;
      } else if (mask == 0) {
        mask = unknown;
      }
      column.masks[i - 1] = mask;
    }
    return column;
  }

  // The units of each state: the state itself, or the key states holding it.
  std::vector<std::uint64_t> state_units(static_cast<size_t>(matrix.get_states_nb(c)) + 1, 0);
  for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
    if (!column.keyed) {
      state_units[s] = std::uint64_t{1} << (s - 1);
      continue;
    }
    // Key states may share a state, so one state can map to several units. A state in no key state
    // maps to none, and an item showing only such states ends with an empty mask, which the last
    // pass replaces with unknown.
    for (size_t k = 0; k < keys.size(); ++k) {
      if (tKeyStates::holds(keys[k], s)) state_units[s] |= std::uint64_t{1} << k;
    }
  }
  column.masks.assign(items_nb, 0);
  for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
    const tItemBits items = matrix.get_state_items(c, s);
    if (items.words() == nullptr || state_units[s] == 0) continue;
    for (size_t w = 0; w < items.words_nb(); ++w) {
      // Walks the set bits of each word: word &= word - 1 clears the lowest one. Bit 3 of word 1
      // is index 64 + 3 = 67, that is item 68. Masks are combined by OR because an item may show
      // several states.
      for (std::uint64_t word = items.words()[w]; word != 0; word &= word - 1) {
        column.masks[64 * w + __builtin_ctzll(word)] |= state_units[s];
      }
    }
  }
  // The kind of cell overrides the states gathered above, so this pass has to come after them.
  // Order matters here too: variable wins over inapplicable, and inapplicable over unknown.
  for (int i = 1; i <= items_nb; ++i) {
    const int kind = cells[i - 1] & tCodedMatrix::kind_bits;
    std::uint64_t& mask = column.masks[i - 1];
    if (variable[i] || kind == tCodedMatrix::cell_variable) {
      mask = all;
    } else if (kind == tCodedMatrix::cell_inapplicable_by_rule ||
               (kind == tCodedMatrix::cell_inapplicable && dependent)) {
      mask = 0;
    } else if (kind == tCodedMatrix::cell_not_coded || kind == tCodedMatrix::cell_unknown ||
               kind == tCodedMatrix::cell_inapplicable || mask == 0) {
      mask = unknown;
    }
  }
  return column;
}

// The frequency-weighted mean of log2 of the subgroup sizes, plus a charge for items sent down
// several leads; lower is better. With equal item frequencies, 8 items cut 4 and 4 score 2, while
// 2 and 6 score (2 * 1 + 6 * 2.585) / 8, about 2.19, so even cuts win. Each size must be at least
// 1, as log2 of 0 is infinite.
double tKeyCharacters::score(int n, const std::vector<int>& sizes,
                             const std::vector<double>& frequencies, const tKeySettings& settings) {
  double total_f = 0, weighted = 0;
  int total_n = 0, improper = 0;
  for (size_t j = 0; j < sizes.size(); ++j) {
    total_f += frequencies[j];
    weighted += frequencies[j] * std::log2(static_cast<double>(sizes[j]));
    total_n += sizes[j];
    if (sizes[j] >= n) ++improper;
  }
  double divided = total_f > 0 ? weighted / total_f : 0;
  const int extra = total_n - n;
  // The charge divides by varywt and by log2(n), so it needs varywt above 0 and n of at least 2.
  // Both divide methods refuse extra items under a varywt of 0 or less before calling. With varywt
  // 0.8, n = 8 and one extra item it is 0.25 * 16 / (8 * 3), about 0.17; one improper lead
  // multiplies that by 101.
  if (extra > 0 && settings.varywt < 1) {
    const double v = settings.varywt;
    double varied = (1 - v) / v * (n + 8) / (n * std::log2(static_cast<double>(n))) * extra;
    if (settings.allow_improper) varied *= 1 + 100.0 * improper;
    divided += varied;
  }
  return divided;
}

tKeyCharacters::tDivision tKeyCharacters::divide(int k, const std::vector<int>& items,
                                                 const std::vector<double>& frequencies,
                                                 long long extra_most,
                                                 const tKeySettings& settings) const {
  const tColumn& column = columns[k];
  return column.split ? divide_at_split(column, items, frequencies, extra_most, settings)
                      : divide_by_units(column, items, frequencies, extra_most, settings);
}

tKeyCharacters::tDivision tKeyCharacters::divide_by_units(const tColumn& column,
                                                          const std::vector<int>& items,
                                                          const std::vector<double>& frequencies,
                                                          long long extra_most,
                                                          const tKeySettings& settings) const {
  // Stays with char_number 0 until a grouping is accepted, so returning it early means that the
  // character does not divide the group.
  tDivision best;
  const std::uint64_t all = every_unit(column.units_nb);
  tTally tally;
  tally.n = static_cast<int>(items.size());
  int any_n = 0;
  double any_f = 0;
  for (size_t m = 0; m < items.size(); ++m) {
    const std::uint64_t mask = column.masks[items[m] - 1];
    if (mask == 0) return best;
    // Items holding every unit go down every lead whatever the grouping, so they are counted apart
    // and do not add to shown. Otherwise a single unknown item would make each unit look present
    // in the group.
    if (mask == all) {
      ++any_n;
      any_f += frequencies[m];
    } else if ((mask & (mask - 1)) == 0) {
      const int u = __builtin_ctzll(mask);
      ++tally.single_n[u];
      tally.single_f[u] += frequencies[m];
      tally.shown |= mask;
    } else {
      tally.shared.push_back({mask, 1, frequencies[m]});
      tally.shown |= mask;
    }
  }
  // At least two units must be shown by items with some real information; otherwise there is
  // nothing to tell the items apart.
  if (__builtin_popcountll(tally.shown) < 2) return best;
  // Items of the same units counted once.
  std::sort(tally.shared.begin(), tally.shared.end(),
            [](const tTally::tShared& a, const tTally::tShared& b) { return a.mask < b.mask; });
  std::vector<tTally::tShared> merged;
  for (const tTally::tShared& s : tally.shared) {
    if (!merged.empty() && merged.back().mask == s.mask) {
      ++merged.back().n;
      merged.back().f += s.f;
    } else {
      merged.push_back(s);
    }
  }
  if (any_n > 0) merged.push_back({all, any_n, any_f});
  tally.shared = std::move(merged);

  std::vector<int> units;  // shown units, ascending
  for (std::uint64_t shown = tally.shown; shown != 0; shown &= shown - 1) {
    units.push_back(__builtin_ctzll(shown));
  }
  const int units_nb = static_cast<int>(units.size());
  // At least two leads are allowed even when max_states is lower, since one lead would not divide
  // anything.
  const int leads_most = std::min(units_nb, std::max(settings.max_states, 2));

  std::vector<int> sizes;
  std::vector<double> freqs;
  // The score of one grouping, its sizes and frequencies in sizes and
  // freqs; infinite when it is not allowed.
  const double never = std::numeric_limits<double>::infinity();
  // Each lead is a set of units, and a shared item counts once in a lead however many of its units
  // are there: an item of units 1 and 2 adds one to the lead {1, 2}, but one to each of the leads
  // {1} and {2}. The order of the results follows leads.
  auto evaluate = [&](const std::vector<std::uint64_t>& leads) {
    sizes.assign(leads.size(), 0);
    freqs.assign(leads.size(), 0);
    int total = 0;
    for (size_t j = 0; j < leads.size(); ++j) {
      for (std::uint64_t g = leads[j]; g != 0; g &= g - 1) {
        const int u = __builtin_ctzll(g);
        sizes[j] += tally.single_n[u];
        freqs[j] += tally.single_f[u];
      }
      for (const tTally::tShared& s : tally.shared) {
        if (s.mask & leads[j]) {
          sizes[j] += s.n;
          freqs[j] += s.f;
        }
      }
      if (sizes[j] >= tally.n && !settings.allow_improper) return never;
      total += sizes[j];
    }
    // An item in several leads is counted in each, so total minus n is the number of extra entries
    // this cut would spend. It must fit in what the group has left.
    if (total - tally.n > extra_most) return never;
    if (settings.varywt <= 0 && total > tally.n) return never;
    return score(tally.n, sizes, freqs, settings);
  };
  double best_score = never;
  auto consider = [&](const std::vector<std::uint64_t>& leads) {
    const double value = evaluate(leads);
    // The strict comparison keeps the first of several equal groupings and rejects refused ones,
    // whose score is infinite. sizes and freqs still hold the values of this very evaluation, so
    // they can be copied.
    if (value < best_score) {
      best_score = value;
      best.units = leads;
      best.sizes = sizes;
      best.frequencies = freqs;
    }
  };

  // When the units fit, one lead for each is the only grouping tried.
  if (units_nb <= leads_most) {
    std::vector<std::uint64_t> leads;
    for (const int u : units) leads.push_back(std::uint64_t{1} << u);
    consider(leads);
  } else if (column.ordered) {
    // Neighbouring units together: every choice of 1 to leads_most - 1 cuts
    // among the units_nb - 1 places between them, while they are few.
    std::vector<int> cuts;
    long tried = 0;
    // Recursive choice of ascending cut places; the lambda receives itself as self because it
    // cannot name itself. A cut at place p starts a new lead at units[p]. With 4 units and at most
    // 3 leads it tries {1}, {1,2}, {1,3}, {2}, {2,3} and {3}; the cuts {1,3} give leads of 1, 2
    // and 1 units.
    auto cut_at = [&](auto&& self, int from) -> void {
      if (!cuts.empty()) {
        std::vector<std::uint64_t> leads;
        int start = 0;
        for (size_t k = 0; k <= cuts.size(); ++k) {
          const int end = k < cuts.size() ? cuts[k] : units_nb;
          std::uint64_t lead = 0;
          for (int u = start; u < end; ++u) lead |= std::uint64_t{1} << units[u];
          leads.push_back(lead);
          start = end;
        }
        consider(leads);
        ++tried;
      }
      if (static_cast<int>(cuts.size()) + 1 >= leads_most) return;
      // The limit on tried ends the search at each depth. Places are taken in ascending order, so
      // groupings whose first cut comes early are tried first when the limit is reached.
      for (int at = from; at < units_nb && tried < max_neighbour_groupings; ++at) {
        cuts.push_back(at);
        self(self, at + 1);
        cuts.pop_back();
      }
    };
    cut_at(cut_at, 1);
  } else {
    if (units_nb <= max_units_tried) {
      // Every way of putting the units in two leads, the first unit in the first.
      for (std::uint32_t choice = 1; choice < (std::uint32_t{1} << (units_nb - 1)); ++choice) {
        // Each bit of choice sends one of the remaining units to the second lead. Starting at 1
        // keeps that lead from being empty, and fixing the first unit avoids trying each pair
        // again with its leads swapped. Three units give 3 choices, twelve give 2047.
        std::uint64_t first = std::uint64_t{1} << units[0], second = 0;
        for (int k = 1; k < units_nb; ++k) {
          (choice >> (k - 1) & 1u ? second : first) |= std::uint64_t{1} << units[k];
        }
        consider({first, second});
      }
    }
    if (leads_most > 2 || units_nb > max_units_tried) {
      // The units that most items hold alone first, each to the lead whose
      // grouping then scores best.
      std::vector<int> order = units;
      std::stable_sort(order.begin(), order.end(),
                       [&](int a, int b) { return tally.single_n[a] > tally.single_n[b]; });
      std::vector<std::uint64_t> leads;
      // The leads_most units with the most single items each open a lead, and the rest are placed
      // one by one.
      for (int k = 0; k < leads_most; ++k) leads.push_back(std::uint64_t{1} << order[k]);
      for (size_t k = leads_most; k < order.size(); ++k) {
        size_t chosen = 0;
        double chosen_score = never;
        for (size_t j = 0; j < leads.size(); ++j) {
          std::vector<std::uint64_t> trial = leads;
          trial[j] |= std::uint64_t{1} << order[k];
          // Partial groupings leave out items whose units are not placed yet, so total may be
          // below n; the charge for extra items then starts only once total exceeds n. If each
          // trial is refused, the unit goes to the first lead and the final consider decides.
          const double value = evaluate(trial);
          if (value < chosen_score) {
            chosen_score = value;
            chosen = j;
          }
        }
        leads[chosen] |= std::uint64_t{1} << order[k];
      }
      std::sort(leads.begin(), leads.end(), [](std::uint64_t a, std::uint64_t b) {
        return __builtin_ctzll(a) < __builtin_ctzll(b);
      });
      // Competes with the two-lead groupings already tried, if there were any, and replaces them
      // only when it scores better.
      consider(leads);
    }
  }
  if (best.units.empty()) return best;
  // Leads in the order of their first units.
  std::vector<size_t> order(best.units.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return __builtin_ctzll(best.units[a]) < __builtin_ctzll(best.units[b]);
  });
  tDivision sorted;
  sorted.char_number = column.char_number;
  sorted.split = not_a_number;
  sorted.score = best_score;
  for (const size_t j : order) {
    sorted.units.push_back(best.units[j]);
    sorted.sizes.push_back(best.sizes[j]);
    sorted.frequencies.push_back(best.frequencies[j]);
  }
  return sorted;
}

tKeyCharacters::tDivision tKeyCharacters::divide_at_split(const tColumn& column,
                                                          const std::vector<int>& items,
                                                          const std::vector<double>& frequencies,
                                                          long long extra_most,
                                                          const tKeySettings& settings) const {
  // The result keeps an empty units list: a split division is described by split and by its two
  // sizes.
  tDivision best;
  const int n = static_cast<int>(items.size());
  struct tValue {
    double value;
    double f;
  };
  std::vector<tValue> lows, highs;
  int any_n = 0;
  double any_f = 0;
  for (size_t m = 0; m < items.size(); ++m) {
    const int i = items[m] - 1;
    switch (column.kinds[i]) {
      case value_inapplicable:
        return best;
      case value_any:
        ++any_n;
        any_f += frequencies[m];
        break;
      case value_ranged:
        lows.push_back({column.low[i], frequencies[m]});
        highs.push_back({column.high[i], frequencies[m]});
        break;
    }
  }
  // Items of any value go down both leads, so at least two items with ranges are needed to tell
  // some apart.
  if (lows.size() < 2) return best;
  auto by_value = [](const tValue& a, const tValue& b) { return a.value < b.value; };
  std::sort(lows.begin(), lows.end(), by_value);
  std::sort(highs.begin(), highs.end(), by_value);
  double total_f = any_f;
  for (const tValue& v : lows) total_f += v.f;

  // Each gap between two neighbouring values (below, above]: the first lead
  // holds the items whose lowest value is at most below, the second those
  // whose highest is at least above.
  std::vector<double> values;
  values.reserve(2 * lows.size());
  for (const tValue& v : lows) values.push_back(v.value);
  for (const tValue& v : highs) values.push_back(v.value);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  // One sweep over the sorted ends, with both positions moving only forward. first_n starts with
  // the items of any value, which are in the first lead at each gap; they stay in the second
  // because only ranged items are subtracted from n.
  size_t low_at = 0, high_at = 0;
  int first_n = any_n, below_high_n = 0;
  double first_f = any_f, below_high_f = 0;
  double best_score = std::numeric_limits<double>::infinity();
  double best_width = 0;
  std::vector<int> sizes(2);
  std::vector<double> freqs(2);
  for (size_t k = 0; k + 1 < values.size(); ++k) {
    while (low_at < lows.size() && lows[low_at].value <= values[k]) {
      ++first_n;
      first_f += lows[low_at++].f;
    }
    while (high_at < highs.size() && highs[high_at].value <= values[k]) {
      ++below_high_n;
      below_high_f += highs[high_at++].f;
    }
    // For ranges 1-2, 3-5 and 4-6 the gap from 2 to 3 has one low and one high at most 2, so the
    // sizes are 1 and 3 - 1 = 2. In the gap from 3 to 4 two lows and one high are at most 3, so
    // the sizes are 2 and 2, with the item 3-5 in both.
    sizes[0] = first_n;
    freqs[0] = first_f;
    sizes[1] = n - below_high_n;
    freqs[1] = total_f - below_high_f;
    if ((sizes[0] >= n || sizes[1] >= n) && !settings.allow_improper) continue;
    if (settings.varywt <= 0 && sizes[0] + sizes[1] > n) continue;
    if (sizes[0] + sizes[1] - n > extra_most) continue;
    const double value = score(n, sizes, freqs, settings);
    const double width = values[k + 1] - values[k];
    // Between equal scores the wider gap wins, which separates the two sets of values more
    // clearly. No item's end lies strictly inside the gap, so any split point chosen there gives
    // the sizes just counted.
    if (value < best_score || (value == best_score && width > best_width)) {
      best_score = value;
      best_width = width;
      best.split = round_split(values[k], values[k + 1], column.integer);
      best.sizes = sizes;
      best.frequencies = freqs;
    }
  }
  if (best.sizes.empty()) return best;
  best.char_number = column.char_number;
  best.score = best_score;
  return best;
}

std::vector<std::vector<int>> tKeyCharacters::subgroups(int k, const tDivision& division,
                                                        const std::vector<int>& items) const {
  const tColumn& column = columns[k];
  // A split division has two leads though its units are empty, so the count depends on the kind of
  // column. Items are visited in the order given, so each lead is ascending when items is.
  std::vector<std::vector<int>> leads(column.split ? 2 : division.units.size());
  for (const int item : items) {
    if (column.split) {
      const tValueKind kind = column.kinds[item - 1];
      // A range goes first when it starts below the split and second when it reaches it: with
      // split 4, the range 3-5 goes down both leads and 4-6 only the second. An inapplicable item
      // has NaN ends, fails both comparisons and goes nowhere.
      if (kind == value_any || column.low[item - 1] < division.split) leads[0].push_back(item);
      if (kind == value_any || column.high[item - 1] >= division.split) leads[1].push_back(item);
      continue;
    }
    const std::uint64_t mask = column.masks[item - 1];
    for (size_t j = 0; j < leads.size(); ++j) {
      if (mask & division.units[j]) leads[j].push_back(item);
    }
  }
  return leads;
}

tKeyCharacters::tDivision tKeyCharacters::confirm(
    int k, const std::vector<int>& items, const std::vector<std::vector<int>>& leads) const {
  tDivision none;
  const tColumn& column = columns[k];
  // The leads each item goes down, as bits.
  std::vector<std::uint64_t> item_leads(items.size(), 0);
  // The binary search needs items in ascending order. An item sent down leads 0 and 2 gets binary
  // 101.
  for (size_t j = 0; j < leads.size() && j < 64; ++j) {
    for (const int item : leads[j]) {
      const size_t m = std::lower_bound(items.begin(), items.end(), item) - items.begin();
      if (m < items.size() && items[m] == item) item_leads[m] |= std::uint64_t{1} << j;
    }
  }
  tDivision found;
  found.char_number = column.char_number;
  if (column.split) {
    if (leads.size() != 2) return none;
    // A split point whose two leads are these, in this order.
    std::vector<double> values;
    for (const int item : items) {
      if (column.kinds[item - 1] == value_inapplicable) return none;
      if (column.kinds[item - 1] != value_ranged) continue;
      values.push_back(column.low[item - 1]);
      values.push_back(column.high[item - 1]);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (size_t v = 0; v + 1 < values.size(); ++v) {
      found.split = round_split(values[v], values[v + 1], column.integer);
      // Compares whole lists, so the same subgroups in the opposite order do not count as a match.
      // The first gap that matches is taken, and each trial divides all the items again.
      if (subgroups(k, found, items) == leads) {
        found.sizes = {static_cast<int>(leads[0].size()), static_cast<int>(leads[1].size())};
        return found;
      }
    }
    return none;
  }
  // Each unit goes to the one lead that the items holding it alone go down.
  std::vector<std::uint64_t> unit_lead(column.units_nb, 0);
  for (size_t m = 0; m < items.size(); ++m) {
    const std::uint64_t mask = column.masks[items[m] - 1];
    if (mask == 0) return none;
    // Items of several units say nothing certain about where one unit belongs, so they are passed
    // over here and checked by the full comparison at the end.
    if ((mask & (mask - 1)) != 0) continue;
    const int u = __builtin_ctzll(mask);
    // Two items showing the same single unit must go down the same lead, and that must be one lead
    // only, because each unit is given to a single lead.
    if (unit_lead[u] != 0 && unit_lead[u] != item_leads[m]) return none;
    if ((item_leads[m] & (item_leads[m] - 1)) != 0) return none;
    unit_lead[u] = item_leads[m];
  }
  found.units.assign(leads.size(), 0);
  found.split = not_a_number;
  for (int u = 0; u < column.units_nb; ++u) {
    // A unit that no item holds alone is left out of the leads. An item of units 2 and 3, with 3
    // never held alone, then follows unit 2.
    if (unit_lead[u] != 0) found.units[__builtin_ctzll(unit_lead[u])] |= std::uint64_t{1} << u;
  }
  for (const std::uint64_t units : found.units) {
    if (units == 0) return none;
  }
  // The units were derived from single-unit items alone, so the division is carried out and
  // compared as a whole. This rejects the character when an item of several units lands in other
  // leads than those asked for.
  if (subgroups(k, found, items) != leads) return none;
  // Only the sizes are filled in; frequencies stay empty and score stays 0, so a confirming
  // division should not be ranked against those from divide.
  for (const std::vector<int>& lead : leads) found.sizes.push_back(static_cast<int>(lead.size()));
  return found;
}
