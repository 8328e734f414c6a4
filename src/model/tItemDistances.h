#ifndef PELLUX_MODEL_TITEMDISTANCES_H
#define PELLUX_MODEL_TITEMDISTANCES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// The distances between items, for phenetic methods: the mean, over the
// characters coded in both items, of each character's difference, from 0
// to 1. An unordered multistate character differs by 1 - |A n B| / |A u B|
// for the state sets A and B; an ordered one by the smallest distance
// between the two sets over (states - 1); a numeric one by the gap between
// the two normal ranges (0 when they overlap) over the character's range
// over every item of the data set. Unknown and inapplicable cells, values
// that name no state and text characters are left out; 'V' is every state
// (any value, which overlaps every range). Numbers are 1-based.
class tItemDistances {
 public:
  // Reads the cells of the characters for the items from the matrix.
  tItemDistances(const tCodedMatrix& matrix, const std::vector<int>& characters,
                 const std::vector<int>& items);

  // Number of distances: n (n - 1) / 2 for n items.
  size_t get_pairs_nb() const;
  // The bytes of the distances of n items: 8 per pair.
  static double bytes_needed(double items_nb) { return 4 * items_nb * (items_nb - 1); }
  // Raises "The distances between ... more than the ... this machine has"
  // when the distances of items_nb items take more than memory bytes (0:
  // unknown, never refused).
  static void refuse_beyond(double items_nb, double memory);
  // Writes every distance in the order of R's dist objects, (1, 2), (1, 3),
  // ..., (1, n), (2, 3), ... for the items in the order given; NaN for two
  // items that no character compares. On one thread.
  void compute(double* distances) const;
  // The same on the threads of work, the same for any number of threads,
  // reporting a pair as a unit of progress; throws tWorkStopped when the
  // work is stopped.
  void compute(double* distances, tWork& work) const;
  // Writes the distances from the first item to each other one, (1, 2),
  // (1, 3), ..., (1, n): n - 1 of them.
  void compute_from_first(double* distances) const;

 private:
  // The characters of each kind, their cells stored item by item: a row
  // per item holds the words of every multistate character (unordered,
  // then ordered) and the two ends of every numeric range.
  struct tMultistate {
    int words_nb;  // words of a state set: 1 up to 64 states
    double scale;  // 1 / (states - 1) of an ordered character
  };
  // Writes the distances of the pairs whose first item is in [first, last).
  void compute_rows(int first, int last, double* distances, tWork& work) const;
  // The distance between two items' rows; NaN when no character compares them.
  double distance(const std::uint64_t* a_words, const double* a_ranges,
                  const std::uint64_t* b_words, const double* b_ranges) const;

  int items_nb = 0;
  std::vector<tMultistate> unordered;
  std::vector<tMultistate> ordered;
  std::vector<double> numeric_scales;  // 1 / the character's range; 0 when it has none
  size_t row_words = 0;
  std::vector<std::uint64_t> words;  // row_words per item
  std::vector<double> ranges;        // 2 per numeric character per item; NaN when unknown
};

#endif
