#ifndef PELLUX_MODEL_TITEMBITS_H
#define PELLUX_MODEL_TITEMBITS_H

#include <cstddef>
#include <cstdint>

// A set of items seen as bits, read-only: item n (1-based) is bit (n - 1) %
// 64 of word (n - 1) / 64. The bits past the last item are 0, so that a
// search can combine and count whole words.
class tItemBits {
 public:
  // The empty set.
  tItemBits() = default;
  tItemBits(const std::uint64_t* words, size_t words_nb) : words_(words), words_nb_(words_nb) {}

  // Whether item (1-based) is in the set; false out of range.
  bool contains(int item) const {
    if (item < 1) return false;
    const size_t bit = static_cast<size_t>(item) - 1;
    return bit / 64 < words_nb_ && (words_[bit / 64] >> (bit % 64) & 1u);
  }
  // Number of items in the set.
  int count() const {
    int n = 0;
    for (size_t w = 0; w < words_nb_; ++w) n += __builtin_popcountll(words_[w]);
    return n;
  }
  // The words, 64 items each; nullptr for the empty set.
  const std::uint64_t* words() const { return words_; }
  // Number of words; 0 for the empty set.
  size_t words_nb() const { return words_nb_; }

 private:
  const std::uint64_t* words_ = nullptr;
  size_t words_nb_ = 0;
};

#endif
