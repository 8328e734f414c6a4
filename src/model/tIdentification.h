#ifndef PELLUX_MODEL_TIDENTIFICATION_H
#define PELLUX_MODEL_TIDENTIFICATION_H

#include <cstdint>
#include <vector>

#include "model/tCodedMatrix.h"

// Identification on the coded matrix, as interactive keys do it: which items
// agree with observed values of several characters, and which characters
// tell given items apart. An item's value is its cell in the coded matrix,
// implicit values and dependency rules applied. Numbers are 1-based.
class tIdentification {
 public:
  // How an item's value must agree with an observation.
  enum tMatch {
    match_overlap,  // they share a state, or their ranges intersect
    match_subset,   // every observed state is the item's, or the observed range lies in the item's
    match_exact     // the same states, or the same range
  };
  struct tOptions {
    tMatch match = match_overlap;
    bool unknown = true;        // an unknown value agrees
    bool inapplicable = true;   // an inapplicable value agrees
    bool use_extremes = false;  // a numeric range reaches its extreme values
  };
  // What was observed of one character: states of a multistate character
  // (any order, repeats allowed), or the range low to high of a numeric one.
  struct tObservation {
    int char_number = 0;
    std::vector<int> states;
    double low = 0;
    double high = 0;
  };
  // An item kept by identify, with the characters of the observations it
  // disagrees with, ascending.
  struct tCandidate {
    int item;
    std::vector<int> disagreeing;
  };

  explicit tIdentification(const tCodedMatrix& matrix) : matrix(matrix) {}

  // The items that agree with the observation, as words of 64 items (item n
  // at bit (n - 1) % 64 of word (n - 1) / 64), no bit past the last item.
  // States the character does not have agree with no item; an observation of
  // a character that is neither multistate nor numeric, or out of range,
  // agrees with every item.
  std::vector<std::uint64_t> find_agreeing(const tObservation& observation,
                                           const tOptions& options) const;
  // The items that disagree with at most tolerance of the observations,
  // ordered by their number of disagreements, then by item number; every
  // item when there is no observation.
  std::vector<tCandidate> identify(const std::vector<tObservation>& observations,
                                   const tOptions& options, int tolerance) const;
  // The characters, ascending, for which at least two of the items have
  // known, applicable values that do not overlap: states of a multistate
  // character, normal ranges of a numeric one (implicit values count;
  // unknown, inapplicable and variable values, extremes and values naming
  // no state do not). Items out of range are ignored; none for fewer than two.
  std::vector<int> find_differences(const std::vector<int>& items) const;

 private:
  // The item's range for options, ends included; false when it has none.
  bool find_range(int item, int char_number, bool use_extremes, double& low, double& high) const;

  const tCodedMatrix& matrix;
};

#endif
