#ifndef PELLUX_TABLE_TVALUEMATRIX_H
#define PELLUX_TABLE_TVALUEMATRIX_H

#include <memory>

#include "delta/tDeltaItemList.h"
#include "model/tCodedMatrix.h"
#include "table/tTextColumn.h"
#include "work/tWork.h"

// The values texts of an item by character matrix, as one column of texts
// (tTextColumn) in R's order, character after character: the cell of item i
// and character c at (c - 1) * items + i - 1 holds the values text of the
// item's first attribute for the character (its comment when it has no
// values), NA where it has none.
class tValueMatrix {
 public:
  // The matrix of items by chars_nb characters, UTF-8 with utf8
  // (tTextColumn), on the threads of work, the same for any number of
  // threads. Reports an item as a unit of progress; throws tWorkStopped
  // when the work is stopped.
  tValueMatrix(const tDeltaItemList& items, int chars_nb, bool utf8, tWork& work);

  // Gives every cell that a variant item takes from its main item (the coded
  // matrix of the same items says which) the main item's text.
  void add_inherited_values(const tCodedMatrix& coded, const tDeltaItemList& items);
  // Puts the number of its implicit value into every cell the coded matrix
  // of the same items codes as implicit.
  void add_implicit_values(const tCodedMatrix& coded);

  // The cells.
  std::shared_ptr<tTextColumn> cells;

 private:
  int items_nb;
  int chars_nb;
};

#endif
