/*
 * Ranks characters by how far each would narrow a given set of items. rank turns the set into a
 * bit mask and has count_states or count_key_ranges find, for each state of a character, how many
 * items would be left if that state were chosen. From these counts it works out the expected
 * number left and orders the characters by the items removed, times their weight. Unknown and
 * inapplicable items count under every state. Both counters visit only the mask words listed in
 * places, so those must cover the whole set.
 */
#include "model/tBestCharacters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int count_bits(std::uint64_t word) {
  return __builtin_popcountll(word);
}

}  // namespace

// Each step of reliability multiplies the weight by base, with 5 neutral: base 2 gives 4 for
// reliability 7 and 0.25 for 3. A reliability of 0 or less gives 0, and rank skips a character of
// that weight.
double tBestCharacters::weight_of(double reliability, double base) {
  return reliability > 0 ? std::pow(base, reliability - 5) : 0;
}

std::vector<int> tBestCharacters::count_states(int c, const std::vector<std::uint64_t>& in_set,
                                               const std::vector<size_t>& places) const {
  const std::uint64_t* unknown = matrix.get_unknown_items(c).words();
  const std::uint64_t* inapplicable = matrix.get_inapplicable_items(c).words();
  const std::vector<tKeyStates::tKeyState>& keys = key_states.of(c);
  std::vector<int> left;
  if (keys.empty()) {
    for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
      const std::uint64_t* shown = matrix.get_state_items(c, s).words();
      int n = 0;
      for (const size_t w : places) {
        // The masks are merged before counting, so an item in several counts once; a state without
        // a mask still keeps the unknown and inapplicable items.
        n += count_bits(((shown ? shown[w] : 0) | unknown[w] | inapplicable[w]) & in_set[w]);
      }
      left.push_back(n);
    }
    return left;
  }
  // The items of each key state, then those that no key state holds, word
  // j of each at place j.
  const size_t places_nb = places.size();
  std::vector<std::vector<std::uint64_t>> key_items(keys.size(),
                                                    std::vector<std::uint64_t>(places_nb, 0));
  std::vector<std::uint64_t> everywhere(places_nb, 0);
  for (size_t k = 0; k < keys.size(); ++k) {
    for (const int s : keys[k].states) {
      const std::uint64_t* shown = matrix.get_state_items(c, s).words();
      if (shown == nullptr) continue;
      // States of one key state are merged by OR, so an item that shows two of them counts once.
      for (size_t j = 0; j < places_nb; ++j) key_items[k][j] |= shown[places[j]];
    }
    for (size_t j = 0; j < places_nb; ++j) everywhere[j] |= key_items[k][j];
  }
  for (size_t j = 0; j < places_nb; ++j) {
    // The complement also sets bits of items outside the set; the AND with in_set below clears
    // them.
    everywhere[j] = ~everywhere[j] | unknown[places[j]] | inapplicable[places[j]];
  }
  for (const std::vector<std::uint64_t>& items : key_items) {
    int n = 0;
    for (size_t j = 0; j < places_nb; ++j) {
      n += count_bits((items[j] | everywhere[j]) & in_set[places[j]]);
    }
    left.push_back(n);
  }
  return left;
}

std::vector<int> tBestCharacters::count_key_ranges(int c, const std::vector<std::uint64_t>& in_set,
                                                   const std::vector<size_t>& places) const {
  const std::vector<tKeyStates::tKeyState>& keys = key_states.of(c);
  std::vector<int> left(keys.size(), 0);
  int everywhere = 0;
  const std::uint8_t* cells = matrix.get_column(c);
  for (const size_t w : places) {
    // word & (word - 1) clears the lowest set bit, so binary 1100 visits bit 2, then bit 3, and
    // ends.
    for (std::uint64_t word = in_set[w]; word != 0; word &= word - 1) {
      const int i = static_cast<int>(64 * w) + __builtin_ctzll(word);
      if ((cells[i] & tCodedMatrix::kind_bits) != tCodedMatrix::cell_coded) {
        ++everywhere;  // unknown, inapplicable, variable
        continue;
      }
      const tCodedMatrix::tRange range = matrix.get_range(i + 1, c);
      bool met = false;
      if (!std::isnan(range.min) && !std::isnan(range.max)) {
        for (size_t k = 0; k < keys.size(); ++k) {
          if (tKeyStates::overlaps(keys[k], range.min, range.max)) {
            ++left[k];
            met = true;
          }
        }
      }
      // An item whose range meets no key state, or has no usable bounds, cannot be ruled out and
      // is kept under each. Three such items turn counts of 4 and 5 into 7 and 8.
      if (!met) ++everywhere;
    }
  }
  for (int& n : left) n += everywhere;
  return left;
}

std::vector<tBestCharacters::tRanked> tBestCharacters::rank(const std::vector<int>& items,
                                                            const std::vector<int>& skipped) const {
  return rank(items, skipped, {});
}

std::vector<tBestCharacters::tRanked> tBestCharacters::rank(
    const std::vector<int>& items, const std::vector<int>& skipped,
    const std::vector<double>& weights) const {
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();
  std::vector<std::uint64_t> in_set((static_cast<size_t>(items_nb) + 63) / 64, 0);
  for (const int item : items) {
    if (item >= 1 && item <= items_nb)
      in_set[(item - 1) / 64] |= std::uint64_t{1} << ((item - 1) % 64);
  }
  // Counted from the mask and not from items, where numbers may repeat or be out of range.
  long long set_size = 0;
  std::vector<size_t> places;  // the words that hold items
  for (size_t w = 0; w < in_set.size(); ++w) {
    if (in_set[w] == 0) continue;
    set_size += count_bits(in_set[w]);
    places.push_back(w);
  }
  std::vector<bool> skip(static_cast<size_t>(chars_nb) + 1, false);
  for (const int c : skipped) {
    if (c >= 1 && c <= chars_nb) skip[c] = true;
  }

  // A character past the end of weights has weight 1, so an empty list weighs all alike.
  auto weight_of = [&](int c) {
    return static_cast<size_t>(c) <= weights.size() ? weights[static_cast<size_t>(c) - 1] : 1.0;
  };
  std::vector<tRanked> ranked;
  for (int c = 1; c <= chars_nb; ++c) {
    // Written as a negation so that a NaN weight is skipped as well.
    if (skip[c] || !(weight_of(c) > 0)) continue;
    const bool keyed = !key_states.of(c).empty();
    std::vector<int> left;
    if (matrix.get_states_nb(c) > 0) {
      left = count_states(c, in_set, places);
    } else if (matrix.is_numeric(c) && keyed) {
      left = count_key_ranges(c, in_set, places);
    } else {
      continue;
    }
    // With 10 items and two states that leave 6 and 4, sum is 10 and squares 52: 5.2 items are
    // expected to be left, so 4.8 are removed.
    long long sum = 0;
    long long squares = 0;
    for (const int n : left) {
      sum += n;
      squares += static_cast<long long>(n) * n;
    }
    // Every state leaving every item (or none) splits nothing.
    if (sum == 0 || squares == set_size * sum) continue;
    // Sums below 2^53: equal ratios give equal doubles, so ties stay ties.
    ranked.push_back(
        {c, keyed, std::move(left), static_cast<double>(squares) / static_cast<double>(sum)});
  }
  // The items removed, weighed; the smaller E first among equals, which
  // with equal weights is the order of E alone.
  const double items_in = static_cast<double>(set_size);
  // Indexed by character number, as the sort moves the entries. Full ties keep the order of the
  // characters, because the sort is stable.
  std::vector<double> score(static_cast<size_t>(chars_nb) + 1, 0);
  for (const tRanked& entry : ranked) {
    score[entry.char_number] = (items_in - entry.expected_left) * weight_of(entry.char_number);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [&](const tRanked& a, const tRanked& b) {
    if (score[a.char_number] != score[b.char_number]) {
      return score[a.char_number] > score[b.char_number];
    }
    return a.expected_left < b.expected_left;
  });
  return ranked;
}
