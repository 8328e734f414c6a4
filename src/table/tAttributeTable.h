#ifndef PELLUX_TABLE_TATTRIBUTETABLE_H
#define PELLUX_TABLE_TATTRIBUTETABLE_H

#include <cstddef>
#include <memory>
#include <vector>

#include "delta/tDeltaItemList.h"
#include "table/tTextColumn.h"
#include "work/tWork.h"

// One row per attribute of every item, in file order, as the columns of a
// table: the item and character numbers (1-based) and three texts, the
// attribute written anew ("3<rare>,2/3"), its comment and its values. The
// numbers go where the caller wants them (R's own vectors); the texts are
// columns of their own (tTextColumn), each distinct text of a character
// kept once per part of the items.
class tAttributeTable {
 public:
  // The rows of a table of items: their attributes.
  static size_t count_rows(const tDeltaItemList& items);
  // Where the parts of items_nb items for threads threads begin, and the end:
  // one part per thread, of task_size::table_items items at least.
  static std::vector<int> part_firsts(int items_nb, int threads);

  // Writes the item and character numbers of every attribute into item_at
  // and character_at (count_rows of each) and makes the text columns, UTF-8
  // with utf8 (tTextColumn), on the threads of work, the same for any
  // number of threads. Reports an item as a unit of progress; throws
  // tWorkStopped when the work is stopped.
  tAttributeTable(const tDeltaItemList& items, int chars_nb, bool utf8, int* item_at,
                  int* character_at, tWork& work);

  // The attributes written anew, their comments and their values.
  std::shared_ptr<tTextColumn> attribute;
  std::shared_ptr<tTextColumn> comment;
  std::shared_ptr<tTextColumn> values;
};

#endif
