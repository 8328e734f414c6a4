/*
 * Fills an item by character matrix of text numbers on several threads, which two later passes
 * complete from a coded matrix. Each part of the items keeps its texts in a column of its own but
 * writes their numbers straight into the shared cells. Those numbers hold only within the part
 * until its texts are adopted, in part order, and its cells shifted to match. The later passes
 * need the merged column, since they copy its numbers or add to its texts.
 */
#include "table/tValueMatrix.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "table/tAttributeGroups.h"
#include "table/tAttributeTable.h"
#include "table/tTextIndex.h"
#include "work/task_runner.h"

tValueMatrix::tValueMatrix(const tDeltaItemList& items, int chars_nb, bool utf8, tWork& work)
    : items_nb(items.get_items_nb()), chars_nb(chars_nb) {
  const size_t cells_nb = static_cast<size_t>(items_nb) * static_cast<size_t>(chars_nb);
  cells = std::make_shared<tTextColumn>(cells_nb, utf8);
  work.add_total(items_nb);

  // A part of the items per thread, as the attribute table's, each with
  // texts of its own taken over in part order once all are done.
  const std::vector<int> firsts = tAttributeTable::part_firsts(items_nb, work.threads());
  const size_t parts_nb = firsts.size() - 1;
  std::vector<std::unique_ptr<tTextColumn>> parts(parts_nb);
  run_tasks(work, parts_nb, [&](size_t k) {
    parts[k] = std::make_unique<tTextColumn>(0, utf8);
    tTextIndex index(chars_nb, *parts[k]);
    // The first row is given as 0 because no entry's row is read here: a cell's place comes from
    // character and item alone.
    tAttributeGroups::for_each_by_character(
        items, chars_nb, true, firsts[k], firsts[k + 1], 0, work,
        [&](int c, const tAttributeGroups::tEntry& entry) {
          cells->set_cell(static_cast<size_t>(c) * items_nb + entry.item,
                          index.get(c, entry.attribute->shown_text()));
        });
  });
  std::vector<tTextColumn::tNumber> shifts(parts_nb);
  for (size_t k = 0; k < parts_nb; ++k) {
    shifts[k] = cells->adopt_texts(*parts[k]);
    parts[k].reset();
  }
  run_tasks(work, parts_nb, [&](size_t k) {
    const auto first = static_cast<size_t>(firsts[k]);
    const auto last = static_cast<size_t>(firsts[k + 1]);
    // A part is a stretch of every column, not one range of cells: with 1000 items, the part of
    // items 500 to 999 (0-based) has cells 1500 to 1999 for c = 1.
    for (int c = 0; c < chars_nb; ++c) {
      const size_t column = static_cast<size_t>(c) * items_nb;
      cells->shift_cells(column + first, column + last, shifts[k]);
    }
  });
}

void tValueMatrix::add_inherited_values(const tCodedMatrix& coded, const tDeltaItemList& items) {
  if (coded.get_items_nb() != items_nb) return;
  const int chars_shared = std::min(chars_nb, coded.get_chars_nb());
  for (int c = 1; c <= chars_shared; ++c) {
    const tItemBits variants = coded.get_inherited_items(c);
    const size_t column = static_cast<size_t>(c - 1) * items_nb;
    for (size_t w = 0; w < variants.words_nb(); ++w) {
      // Each turn clears the lowest set bit, so only set bits are visited: bit 3 of word 1 gives i
      // = 67, item 68.
      for (std::uint64_t word = variants.words()[w]; word != 0; word &= word - 1) {
        const int i = static_cast<int>(w * 64) + __builtin_ctzll(word);
        cells->set_cell(column + i, cells->cell(column + items.get_main_item(i + 1) - 1));
      }
    }
  }
}

void tValueMatrix::add_implicit_values(const tCodedMatrix& coded) {
  const int chars_shared = std::min(chars_nb, coded.get_chars_nb());
  for (int c = 1; c <= chars_shared; ++c) {
    const int value = coded.get_implicit_value(c);
    const std::uint8_t* column = coded.get_column(c);
    if (value == 0 || coded.get_items_nb() != items_nb) continue;
    // The text is added once per character, and its implicit cells share the number.
    const tTextColumn::tNumber number = cells->add_text(std::to_string(value));
    for (int i = 0; i < items_nb; ++i) {
      if ((column[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_implicit) {
        cells->set_cell(static_cast<size_t>(c - 1) * items_nb + i, number);
      }
    }
  }
}
