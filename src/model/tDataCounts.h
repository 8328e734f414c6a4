#ifndef PELLUX_MODEL_TDATACOUNTS_H
#define PELLUX_MODEL_TDATACOUNTS_H

#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"

// The counts of a data set as parsed, that its summary shows.
struct tDataCounts {
  // Counts the data set and its coded matrix (built from it).
  tDataCounts(const tDelta& data, const tCodedMatrix& matrix);

  double attributes = 0;
  // The items x characters cells for which the item gives an attribute:
  // every kind of cell but not coded, implicit and inapplicable by rule.
  double coded_cells = 0;
  // 0 without specifications: characters with a primary implicit value,
  // distinct pairs of a controlling character and its dependents (a rule
  // written for several states counts once), directives of the file.
  int implicit_values = 0;
  int dependency_rules = 0;
  int directives = 0;
};

#endif
