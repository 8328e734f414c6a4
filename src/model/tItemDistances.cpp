/*
 * Turns the compared items' cells into flat rows of state bits and number ranges, then computes
 * from those rows the distance between each pair of items. The constructor does all the reading of
 * the matrix; distance walks two rows in step, with the unordered characters first, then the
 * ordered and then the numeric ones, so both must keep the same layout. Results form the upper
 * triangle of the distance matrix, row after row, without the diagonal. compute shares the rows
 * among tasks, while compute_from_first fills only the first row.
 */
#include "model/tItemDistances.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "delta/tDeltaError.h"
#include "work/task_runner.h"

namespace {

// Marks a numeric cell without a range, and a distance between items that no character could
// compare.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

bool is_empty(const std::uint64_t* set, int words_nb) {
  for (int w = 0; w < words_nb; ++w) {
    if (set[w] != 0) return false;
  }
  return true;
}

// The smallest distance between a state of a and a state of b, two
// disjoint, non-empty sets of one word.
int smallest_gap(std::uint64_t a, std::uint64_t b) {
  // Looping over the smaller set saves steps; the gap is the same either way round.
  if (__builtin_popcountll(a) > __builtin_popcountll(b)) std::swap(a, b);
  int best = 64;
  for (std::uint64_t rest = a; rest != 0; rest &= rest - 1) {
    const int p = __builtin_ctzll(rest);
    // The nearest state of b at or above p, then the nearest below it. With p = 5 and b holding
    // bits 1 and 3, below gives 5 - 3 = 2.
    const std::uint64_t above = b >> p;
    if (above != 0) best = std::min(best, __builtin_ctzll(above));
    const std::uint64_t below = b & ((std::uint64_t{1} << p) - 1);
    if (below != 0) best = std::min(best, p - (63 - __builtin_clzll(below)));
  }
  return best;
}

// The same for sets of several words: state positions compared one by one,
// for the rare characters of more than 64 states.
long smallest_gap(const std::uint64_t* a, const std::uint64_t* b, int words_nb) {
  long best = std::numeric_limits<long>::max();
  for (int wa = 0; wa < words_nb; ++wa) {
    for (std::uint64_t ra = a[wa]; ra != 0; ra &= ra - 1) {
      const long pa = 64L * wa + __builtin_ctzll(ra);
      for (int wb = 0; wb < words_nb; ++wb) {
        for (std::uint64_t rb = b[wb]; rb != 0; rb &= rb - 1) {
          best = std::min(best, std::labs(64L * wb + __builtin_ctzll(rb) - pa));
        }
      }
    }
  }
  return best;
}

}  // namespace

tItemDistances::tItemDistances(const tCodedMatrix& matrix, const std::vector<int>& characters,
                               const std::vector<int>& items)
    : items_nb(static_cast<int>(items.size())) {
  std::vector<int> unordered_chars, ordered_chars, numeric_chars;
  for (const int c : characters) {
    // Characters that are neither multistate nor numeric are dropped here and take no part in the
    // distances.
    if (matrix.get_states_nb(c) > 0) {
      (matrix.is_ordered(c) ? ordered_chars : unordered_chars).push_back(c);
    } else if (matrix.is_numeric(c)) {
      numeric_chars.push_back(c);
    }
  }
  std::vector<int> multistate_chars = unordered_chars;
  multistate_chars.insert(multistate_chars.end(), ordered_chars.begin(), ordered_chars.end());
  for (const int c : multistate_chars) {
    const int states_nb = matrix.get_states_nb(c);
    // The scale brings the widest gap between states to 1: with 5 states, a gap of 3 counts 3 / 4.
    // A single state leaves no gap to scale, and 0 avoids dividing by zero. 65 states take 2
    // words.
    const tMultistate character{(states_nb + 63) / 64, states_nb > 1 ? 1.0 / (states_nb - 1) : 0.0};
    (matrix.is_ordered(c) ? ordered : unordered).push_back(character);
    row_words += static_cast<size_t>(character.words_nb);
  }

  // All bits start at 0 because states are only added below; a character whose words stay 0 for an
  // item is skipped by distance.
  words.assign(row_words * items.size(), 0);
  size_t at = 0;
  for (const int c : multistate_chars) {
    const int states_nb = matrix.get_states_nb(c);
    for (int s = 1; s <= states_nb; ++s) {
      const tItemBits shown = matrix.get_state_items(c, s);
      const std::uint64_t bit = std::uint64_t{1} << ((s - 1) % 64);
      const size_t word = at + static_cast<size_t>(s - 1) / 64;
      // Rows follow the positions in items, not the item numbers.
      for (size_t r = 0; r < items.size(); ++r) {
        if (shown.contains(items[r])) words[r * row_words + word] |= bit;
      }
    }
    at += static_cast<size_t>((states_nb + 63) / 64);
  }

  const size_t numeric_nb = numeric_chars.size();
  ranges.assign(2 * numeric_nb * items.size(), not_a_number);
  for (size_t k = 0; k < numeric_nb; ++k) {
    const int c = numeric_chars[k];
    // The character's range over every item, whichever items are compared.
    double low = infinity;
    double high = -infinity;
    const tItemBits ranged = matrix.get_ranged_items(c);
    for (size_t w = 0; w < ranged.words_nb(); ++w) {
      // The ranges of a word's items lie one after another.
      const double* range = matrix.get_word_ranges(c, w);
      for (int k = __builtin_popcountll(ranged.words()[w]); k > 0; --k, range += 2) {
        // A NaN range must not reach the limits of the character.
        if (std::isnan(range[0])) continue;
        low = std::min(low, range[0]);
        high = std::max(high, range[1]);
      }
    }
    // 0 when every range is the same single number, or when there is none: the character then adds
    // nothing to the sum but still counts as compared.
    numeric_scales.push_back(high > low ? 1.0 / (high - low) : 0.0);
    for (size_t r = 0; r < items.size(); ++r) {
      double* cell = &ranges[(r * numeric_nb + k) * 2];
      // An endless range overlaps any other, so a variable cell is compared at distance 0 rather
      // than skipped.
      if (matrix.get_kind(items[r], c) == tCodedMatrix::cell_variable) {
        cell[0] = -infinity;
        cell[1] = infinity;
        continue;
      }
      const tCodedMatrix::tRange range = matrix.get_range(items[r], c);
      cell[0] = range.min;
      cell[1] = range.max;
    }
  }
}

// A memory of 0 or less turns the check off.
void tItemDistances::refuse_beyond(double items_nb, double memory) {
  const double bytes = bytes_needed(items_nb);
  if (memory > 0 && bytes > memory) {
    raise_error(msg::distances_too_large, items_nb, bytes / 1e9, bytes / 8, memory / 1e9);
  }
}

size_t tItemDistances::get_pairs_nb() const {
  const size_t n = static_cast<size_t>(items_nb);
  return n < 2 ? 0 : n * (n - 1) / 2;
}

// The mean, over the characters coded in both items, of a distance per character; NaN when there
// is none. Each character moves the pointers on even when it is skipped, or the later ones would
// read the wrong cells.
double tItemDistances::distance(const std::uint64_t* a_words, const double* a_ranges,
                                const std::uint64_t* b_words, const double* b_ranges) const {
  double sum = 0;
  int compared = 0;
  for (const tMultistate& character : unordered) {
    const int n = character.words_nb;
    if (n == 1) {
      const std::uint64_t a = *a_words, b = *b_words;
      if (a != 0 && b != 0) {
        // The share of the states shown by either item that they do not have in common: {1, 2}
        // against {2, 3} gives 1 - 1/3. Both sets being non-empty keeps the divisor above 0.
        sum += 1.0 - static_cast<double>(__builtin_popcountll(a & b)) / __builtin_popcountll(a | b);
        ++compared;
      }
    } else if (!is_empty(a_words, n) && !is_empty(b_words, n)) {
      int common = 0, either = 0;
      for (int w = 0; w < n; ++w) {
        common += __builtin_popcountll(a_words[w] & b_words[w]);
        either += __builtin_popcountll(a_words[w] | b_words[w]);
      }
      sum += 1.0 - static_cast<double>(common) / either;
      ++compared;
    }
    a_words += n;
    b_words += n;
  }
  for (const tMultistate& character : ordered) {
    const int n = character.words_nb;
    if (n == 1) {
      const std::uint64_t a = *a_words, b = *b_words;
      if (a != 0 && b != 0) {
        // One shared state is enough for distance 0, unlike for unordered characters.
        if ((a & b) == 0) sum += smallest_gap(a, b) * character.scale;
        ++compared;
      }
    } else if (!is_empty(a_words, n) && !is_empty(b_words, n)) {
      int common = 0;
      for (int w = 0; w < n; ++w) common += __builtin_popcountll(a_words[w] & b_words[w]);
      if (common == 0)
        sum += static_cast<double>(smallest_gap(a_words, b_words, n)) * character.scale;
      ++compared;
    }
    a_words += n;
    b_words += n;
  }
  for (const double scale : numeric_scales) {
    const double a_low = a_ranges[0], a_high = a_ranges[1];
    const double b_low = b_ranges[0], b_high = b_ranges[1];
    a_ranges += 2;
    b_ranges += 2;
    if (std::isnan(a_low) || std::isnan(b_low)) continue;
    // Negative or 0 when the ranges overlap or touch. Ranges 2-4 and 7-9 of a character that spans
    // 0-10 give 7 - 4 = 3, scaled to 0.3.
    const double gap = std::max(a_low, b_low) - std::min(a_high, b_high);
    if (gap > 0) sum += gap * scale;
    ++compared;
  }
  return compared > 0 ? sum / compared : not_a_number;
}

// Fills the rows first to last - 1, each at its own place in distances, so that tasks with
// different rows never write to the same element. With 5 items, row 2 starts at 2 * 4 - 1 = 7,
// after the 4 + 3 pairs of rows 0 and 1.
void tItemDistances::compute_rows(int first, int last, double* distances, tWork& work) const {
  const size_t n = static_cast<size_t>(items_nb);
  const size_t numeric_nb = numeric_scales.size();
  for (int i = first; i < last; ++i) {
    const size_t row = static_cast<size_t>(i);
    // The pairs of the rows before: (n - 1) + (n - 2) + ... + (n - i).
    double* out = distances + row * (n - 1) - row * (row - 1) / 2;
    const std::uint64_t* a_words = words.data() + row * row_words;
    const double* a_ranges = ranges.data() + row * numeric_nb * 2;
    for (size_t j = row + 1; j < n; ++j) {
      *out++ = distance(a_words, a_ranges, words.data() + j * row_words,
                        ranges.data() + j * numeric_nb * 2);
    }
    // Progress counts pairs, the unit of the total that compute announces.
    work.advance(static_cast<long long>(n - 1 - row));
    work.check();
  }
}

void tItemDistances::compute(double* distances) const {
  tWork work;
  compute(distances, work);
}

void tItemDistances::compute(double* distances, tWork& work) const {
  // Tasks of consecutive rows of about the same work, whatever the threads:
  // the first rows hold the most pairs.
  const double row_work = static_cast<double>(row_words + numeric_scales.size()) + 1;
  std::vector<int> firsts{0};
  double work_in_task = 0;
  for (int i = 0; i < items_nb; ++i) {
    work_in_task += static_cast<double>(items_nb - 1 - i) * row_work;
    // The last row never opens a new task, as nothing would be left for it.
    if (work_in_task >= task_size::distance_work && i + 1 < items_nb) {
      firsts.push_back(i + 1);
      work_in_task = 0;
    }
  }
  // Closes the last task: task k covers the rows from firsts[k] up to, not including, firsts[k +
  // 1].
  firsts.push_back(items_nb);
  work.add_total(static_cast<long long>(get_pairs_nb()));
  run_tasks(work, firsts.size() - 1,
            [&](size_t k) { compute_rows(firsts[k], firsts[k + 1], distances, work); });
}

// Writes items_nb - 1 distances, from the first item to each later one in order; nothing for fewer
// than two items.
void tItemDistances::compute_from_first(double* distances) const {
  tWork work;
  if (items_nb > 0) compute_rows(0, 1, distances, work);
}
