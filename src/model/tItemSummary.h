#ifndef PELLUX_MODEL_TITEMSUMMARY_H
#define PELLUX_MODEL_TITEMSUMMARY_H

#include <vector>

#include "model/tCodedMatrix.h"

// What a set of items records of each character, by the kinds of their
// cells in the coded matrix: how many have a value, how many are unknown,
// inapplicable or not coded at all (and which), the items that may show
// each state of a multistate character and the values of a numeric one.
// Numbers are 1-based.
class tItemSummary {
 public:
  struct tCharacter {
    int char_number = 0;
    int recorded = 0;      // a value: coded, by the implicit value, or 'V'
    int implicit = 0;      // of them, by the implicit value
    int unknown = 0;       // coded 'U', or an attribute comment without a value
    int inapplicable = 0;  // coded '-', or by a dependency rule
    int not_coded = 0;     // no attribute, implicit value or rule
    std::vector<int>
        state_counts;    // per state, the items that may show it; empty unless multistate
    double minimum = 0;  // the lowest and highest ends of the normal ranges, and the
    double maximum = 0;  // mean of their midpoints; NaN without numeric values
    double mean = 0;
    std::vector<int> not_coded_items;  // ascending
  };

  explicit tItemSummary(const tCodedMatrix& matrix) : matrix(matrix) {}

  // The summary of the items (repeats and numbers out of range ignored) for
  // each character in the order given; a number out of range has a row of
  // zeros and NaN.
  std::vector<tCharacter> summarize(const std::vector<int>& items,
                                    const std::vector<int>& characters) const;

 private:
  const tCodedMatrix& matrix;
};

#endif
