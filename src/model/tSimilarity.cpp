/*
 * Counts, 64 items at a time, how many characters separate one item from others and how many
 * agree, then sorts the best to the front. The constructor settles the list of characters;
 * find_nearest feeds one word of items per character into two tBitCounters and reads the counts
 * back item by item. The tSeparation passed in is held by reference and has to outlive the object.
 */
#include "model/tSimilarity.h"

#include <algorithm>
#include <cstdint>

namespace {

// Counts per item kept as bit planes: plane k holds bit k of every item's
// count, so that adding a set of items costs a few operations a word.
class tBitCounters {
 public:
  tBitCounters(size_t words_nb, int most) : words_nb(words_nb) {
    // Enough planes to hold most: for 5, three planes, since 1 << 3 is 8. A bit added at most that
    // many times cannot carry out of the top plane.
    int planes_nb = 1;
    while ((1 << planes_nb) <= most) ++planes_nb;
    planes.assign(static_cast<size_t>(planes_nb) * words_nb, 0);
  }
  void add(size_t w, std::uint64_t set) {
    // A ripple-carry addition on 64 counters at once, stopping when no carry is left: a count of 3
    // (planes 1, 1, 0) plus 1 clears two planes and sets the third, giving 4.
    for (size_t at = w; set != 0 && at < planes.size(); at += words_nb) {
      const std::uint64_t carry = planes[at] & set;
      planes[at] ^= set;
      set = carry;
    }
  }
  int count(size_t bit) const {
    int total = 0;
    const size_t w = bit / 64;
    for (size_t at = w, k = 0; at < planes.size(); at += words_nb, ++k) {
      total |= static_cast<int>((planes[at] >> (bit % 64)) & 1u) << k;
    }
    return total;
  }

 private:
  size_t words_nb;
  std::vector<std::uint64_t> planes;
};

}  // namespace

tSimilarity::tSimilarity(const tSeparation& separation, const std::vector<int>& chosen)
    : separation(separation) {
  const tCodedMatrix& matrix = separation.get_matrix();
  std::vector<bool> seen(static_cast<size_t>(matrix.get_chars_nb()) + 1, false);
  for (const int c : chosen) {
    // The range tests come before seen[c], which they keep within bounds.
    if (c < 1 || c > matrix.get_chars_nb() || seen[c]) continue;
    seen[c] = true;
    if (matrix.get_states_nb(c) > 0 || matrix.is_numeric(c)) characters.push_back(c);
  }
}

std::vector<tSimilarity::tNeighbour> tSimilarity::find_nearest(int item,
                                                               const std::vector<int>& among,
                                                               int n) const {
  const tCodedMatrix& matrix = separation.get_matrix();
  if (item < 1 || item > matrix.get_items_nb() || n <= 0) return {};
  std::vector<std::uint64_t> set = separation.make_set(among);
  set[static_cast<size_t>(item - 1) / 64] &= ~(std::uint64_t{1} << ((item - 1) % 64));
  const size_t words_nb = separation.get_words_nb();
  const int most = static_cast<int>(characters.size());
  tBitCounters differences(words_nb, most), agreements(words_nb, most);
  tSeparation::tValue value;
  for (const int c : characters) {
    separation.read_value(item, c, value);
    const bool known = value.standing == tSeparation::standing_value;
    for (size_t w = 0; w < words_nb; ++w) {
      if (set[w] == 0) continue;
      const std::uint64_t separated = separation.separated_word(value, w) & set[w];
      differences.add(w, separated);
      // Leaving out the separated items keeps differences + agreements within characters.size(),
      // the limit the planes were sized for.
      if (known) agreements.add(w, separation.known_word(value, w) & set[w] & ~separated);
    }
  }

  std::vector<tNeighbour> compared;
  for (size_t w = 0; w < words_nb; ++w) {
    for (std::uint64_t rest = set[w]; rest != 0; rest &= rest - 1) {
      const size_t bit = 64 * w + static_cast<size_t>(__builtin_ctzll(rest));
      compared.push_back(
          {static_cast<int>(bit) + 1, differences.count(bit), agreements.count(bit)});
    }
  }
  auto nearer = [](const tNeighbour& a, const tNeighbour& b) {
    const long a_total = a.differences + a.agreements;
    const long b_total = b.differences + b.agreements;
    // Without this, a total of 0 would make both products 0 and tie with everything, which is no
    // consistent order for the sort.
    if ((a_total == 0) != (b_total == 0)) return b_total == 0;
    // a.d / a.total < b.d / b.total, without division.
    const long left = static_cast<long>(a.differences) * b_total;
    const long right = static_cast<long>(b.differences) * a_total;
    // For 1 of 4 against 2 of 10, left is 10 and right is 8, so the second is nearer.
    if (left != right) return left < right;
    if (a_total != b_total) return a_total > b_total;
    return a.item < b.item;
  };
  const size_t kept = std::min(compared.size(), static_cast<size_t>(n));
  std::partial_sort(compared.begin(), compared.begin() + static_cast<long>(kept), compared.end(),
                    nearer);
  compared.resize(kept);
  return compared;
}
