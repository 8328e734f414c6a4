#include "table/tValueMatrix.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "table/tAttributeGroups.h"
#include "table/tTextIndex.h"
#include "work/task_runner.h"

tValueMatrix::tValueMatrix(const tDeltaItemList& items, int chars_nb, bool utf8, tWork& work)
    : items_nb(items.get_items_nb()), chars_nb(chars_nb) {
  const size_t cells_nb = static_cast<size_t>(items_nb) * static_cast<size_t>(chars_nb);
  cells = std::make_shared<tTextColumn>(cells_nb, utf8);
  work.add_total(items_nb);

  // Parts of a fixed number of items, whatever the threads, each with texts
  // of its own; the parts' texts are then taken over in part order, and
  // their cells numbered anew.
  const int part_items = task_size::table_items;
  const size_t parts_nb = (static_cast<size_t>(items_nb) + part_items - 1) / part_items;
  std::vector<std::unique_ptr<tTextColumn>> parts(parts_nb);
  run_tasks(work, parts_nb, [&](size_t k) {
    parts[k] = std::make_unique<tTextColumn>(0, utf8);
    tTextIndex index(chars_nb, *parts[k]);
    const int first = static_cast<int>(k) * part_items;
    const int last = std::min(items_nb, first + part_items);
    tAttributeGroups::for_each_by_character(
        items, chars_nb, true, first, last, 0, [&](int c, const tAttributeGroups::tEntry& entry) {
          cells->set_cell(static_cast<size_t>(c) * items_nb + entry.item,
                          index.get(c, entry.attribute->shown_text()));
        });
    work.advance(last - first);
  });
  std::vector<tTextColumn::tNumber> shifts(parts_nb);
  for (size_t k = 0; k < parts_nb; ++k) {
    shifts[k] = cells->adopt_texts(*parts[k]);
    parts[k].reset();
  }
  run_tasks(work, parts_nb, [&](size_t k) {
    const size_t first = k * static_cast<size_t>(part_items);
    const size_t last = std::min(static_cast<size_t>(items_nb), first + part_items);
    for (int c = 0; c < chars_nb; ++c) {
      const size_t column = static_cast<size_t>(c) * items_nb;
      cells->shift_cells(column + first, column + last, shifts[k]);
    }
  });
}

void tValueMatrix::add_implicit_values(const tCodedMatrix& coded) {
  const int chars_shared = std::min(chars_nb, coded.get_chars_nb());
  for (int c = 1; c <= chars_shared; ++c) {
    const int value = coded.get_implicit_value(c);
    const std::uint8_t* column = coded.get_column(c);
    if (value == 0 || coded.get_items_nb() != items_nb) continue;
    const tTextColumn::tNumber number = cells->add_text(std::to_string(value));
    for (int i = 0; i < items_nb; ++i) {
      if ((column[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_implicit) {
        cells->set_cell(static_cast<size_t>(c - 1) * items_nb + i, number);
      }
    }
  }
}
