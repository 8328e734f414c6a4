#ifndef PELLUX_MODEL_TBESTCHARACTERS_H
#define PELLUX_MODEL_TBESTCHARACTERS_H

#include <vector>

#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"

// The characters worth observing next to tell a set of items apart, ranked
// by the number of items an observation is expected to leave. A multistate
// character splits the items by its states, or by its key states when it
// has some; a numeric character by its key states. For each state s, n_s
// counts the items that could show it: every item whose value has s (an
// item of several states counts in each), and every unknown or inapplicable
// item, which no observation would remove; an item whose value no key state
// covers counts as unknown. The expected number left is sum(n_s^2) /
// sum(n_s). Reliabilities weigh the characters as the interactive key
// does: a character of weight w ranks by w * (N - E), the number of items
// an observation is expected to remove (N items, E expected left) times its
// weight, the greatest first, ties to the smaller E; a character of weight
// 0 is not ranked. Numbers are 1-based.
class tBestCharacters {
 public:
  struct tRanked {
    int char_number;
    bool keyed;             // split by its key states rather than its states
    std::vector<int> left;  // n_s for each state or key state, in order
    double expected_left;
  };

  // The weight of a character of the reliability (0 to 10) for a base:
  // base^(reliability - 5), 1 for the default reliability 5; 0 for reliability 0.
  static double weight_of(double reliability, double base);

  tBestCharacters(const tCodedMatrix& matrix, const tKeyStates& key_states)
      : matrix(matrix), key_states(key_states) {}

  // The characters that split the items (numbers out of range and repeats
  // ignored), best first, ties by character number; characters in skipped,
  // text characters, numeric characters without key states, and characters
  // that leave every item whatever is observed are not ranked.
  std::vector<tRanked> rank(const std::vector<int>& items, const std::vector<int>& skipped) const;
  // The same with the weight of character c at weights[c - 1] (a character
  // past the end weighs 1); with equal weights the order is rank()'s.
  std::vector<tRanked> rank(const std::vector<int>& items, const std::vector<int>& skipped,
                            const std::vector<double>& weights) const;

 private:
  // The n_s of a multistate character, by its states or its key states
  // (an item of states that no key state holds counts in every one). Only
  // the words of in_set at places (those holding items) are read, so that a
  // few items cost little in a large data set.
  std::vector<int> count_states(int char_number, const std::vector<std::uint64_t>& in_set,
                                const std::vector<size_t>& places) const;
  // The n_s of a numeric character by its key states: an item counts in
  // each key state its normal range meets, or, when it meets none, in every one.
  std::vector<int> count_key_ranges(int char_number, const std::vector<std::uint64_t>& in_set,
                                    const std::vector<size_t>& places) const;

  const tCodedMatrix& matrix;
  const tKeyStates& key_states;
};

#endif
