// The tables' columns of texts: each distinct text once, UTF-8 as the tables
// read it, parts of the items taken over in order; the attribute table and
// the value matrix, the same on any number of threads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "table/tAttributeTable.h"
#include "table/tTextColumn.h"
#include "table/tTextIndex.h"
#include "table/tValueMatrix.h"
#include "work/tWork.h"
#include "work/task_runner.h"

namespace {

// The text of a cell, "NA" for NA.
std::string text_of(const tTextColumn& column, size_t at) {
  const tTextColumn::tNumber number = column.cell(at);
  return number == tTextColumn::na ? "NA" : std::string(column.text(number));
}

std::vector<std::string> texts_of(const tTextColumn& column) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < column.size(); ++at) texts.push_back(text_of(column, at));
  return texts;
}

// Each case goes through a fresh one-cell column, so the undefined-byte flag of one case can't
// leak into the next. With utf8 on, bytes that aren't valid UTF-8 are read as Windows-1252: E9
// becomes C3 A9, and the overlong pair C0 AF becomes two characters rather than a slash. 81 has no
// character there, so it is written out as <81> and sets the flag. The NUL case passes its length,
// 5, because a plain literal would already end at the NUL.
TEST(TextColumn, KeepsTextsAsTheTablesReadThem) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    std::string kept;
    bool undefined;
  };
  const Case cases[] = {
      {"ASCII", "leaf", true, "leaf", false},
      {"valid UTF-8 kept", "p\xC3\xA9tale", true, "p\xC3\xA9tale", false},
      {"Windows-1252 read", "p\xE9tale \x93x\x94", true, "p\xC3\xA9tale \xE2\x80\x9Cx\xE2\x80\x9D",
       false},
      {"an undefined byte shown", "a\x81z", true, "a<81>z", true},
      {"an overlong form is no UTF-8", "\xC0\xAF", true, "\xC3\x80\xC2\xAF", false},
      {"bytes kept without utf8", "p\xE9tale", false, "p\xE9tale", false},
      {"cut at a NUL", std::string("ab\0cd", 5), true, "ab", false},
  };
  for (const Case& c : cases) {
    tTextColumn column(1, c.utf8);
    column.set_cell(0, column.add_text(c.bytes));
    EXPECT_EQ(text_of(column, 0), c.kept) << c.name;
    EXPECT_EQ(column.met_undefined_bytes(), c.undefined) << c.name;
  }
  // Adding a text only returns its number; no cell is set here, so both cells are still NA, which
  // differs from blank, the number of the empty text.
  tTextColumn column(2, true);
  EXPECT_EQ(column.add_text(""), tTextColumn::blank);
  EXPECT_EQ(text_of(column, 1), "NA");
}

TEST(TextColumn, TakesOverTheTextsOfAnotherAndRenumbersItsCells) {
  tTextColumn column(4, true);
  column.set_cell(0, column.add_text("a"));
  column.set_cell(1, tTextColumn::blank);
  tTextColumn part(0, true);
  const tTextColumn::tNumber b = part.add_text("b");
  const tTextColumn::tNumber c = part.add_text("c");
  // These cells hold numbers that count within part, so they mean nothing in column until the
  // shift. They are set in the order c, b to show that the numbers decide the text, not the
  // positions.
  column.set_cell(2, c);
  column.set_cell(3, b);
  const tTextColumn::tNumber shift = column.adopt_texts(part);
  // The range is half open: cells 2 and 3 move by the shift, while 0 and 1 already hold column's
  // own numbers and must stay as they are.
  column.shift_cells(2, 4, shift);
  EXPECT_EQ(texts_of(column), (std::vector<std::string>{"a", "", "c", "b"}));
  EXPECT_EQ(part.texts_nb(), 1u);  // its blank only
}

TEST(TextIndex, AddsEachTextOfAGroupOnce) {
  tTextColumn column(0, false);
  tTextIndex index(2, column);
  const tTextColumn::tNumber one = index.get(0, "1");
  EXPECT_EQ(index.get(0, "1"), one);
  EXPECT_NE(index.get(1, "1"), one);   // another group
  EXPECT_NE(index.get(-1, "1"), one);  // outside the groups: added every time
  EXPECT_EQ(index.get(0, ""), tTextColumn::blank);
  // The blank, "1" for group 0, "1" for group 1 and "1" from outside the groups make four; the
  // repeated get and the empty text add nothing.
  EXPECT_EQ(column.texts_nb(), 4u);
}

// Items enough for several parts, coding characters of every kind, some
// twice, some outside the list, with comments.
std::string many_items(int items_nb) {
  const char* const values[] = {"1", "2/3", "U", "<alone>", "-", "2<rare>", "V", "1-3"};
  std::string text;
  for (int i = 1; i <= items_nb; ++i) {
    // Item 3, for example, becomes "1,<alone> 2,3.0 3<3>": the remainders 3, 0 and 3 of 3 by 17, 3
    // and 5 follow its entry in values.
    text += "# Item " + std::to_string(i) + "/ 1," + values[i % 8] + " 2," +
            std::to_string(i % 17) + "." + std::to_string(i % 3) + " 3<" + std::to_string(i % 5) +
            ">";
    if (i % 7 == 0) text += " 1,2";   // coded again
    if (i % 11 == 0) text += " 9,1";  // no such character
    text += "\n";
  }
  return text;
}

const char* const table_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. flat/\n#2. length/ mm/\n#3. notes/\n";
const char* const table_specs = "*CHARACTER TYPES 2,RN 3,TE\n*IMPLICIT VALUES 1,3\n";

TEST(AttributeTable, HoldsEveryAttributeInFileOrderOnAnyNumberOfThreads) {
  const int items_nb = 2 * task_size::table_items + 77;
  const CodedDataSet data(table_chars, many_items(items_nb), table_specs);
  const tDeltaItemList& items = *data.delta.items;
  // The rows are counted first because the table writes the item and character numbers through
  // bare pointers into vectors that must already have their full size. A row stands for an
  // attribute, so repeated codings and character 9 have rows too.
  const size_t rows = tAttributeTable::count_rows(items);
  std::vector<std::vector<std::string>> first;
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::vector<int> item_at(rows), character_at(rows);
    tWork work(threads, nullptr);
    const tAttributeTable table(items, 3, true, item_at.data(), character_at.data(), work);
    // Progress is counted in items, not in rows.
    EXPECT_EQ(work.get_done(), items_nb);
    // Row by row, what the list's own queries say.
    size_t row = 0;
    for (int i = 1; i <= items_nb; ++i) {
      // The row runs on across items. Attributes count from 1 in the list's queries but from 0 in
      // the item's own vector, hence a - 1.
      for (int a = 1; a <= items.get_attributes_nb(i); ++a, ++row) {
        const tAttrDescr& attribute = items.get_item(i)->attributes[a - 1];
        ASSERT_EQ(item_at[row], i);
        ASSERT_EQ(character_at[row], attribute.char_number());
        ASSERT_EQ(text_of(*table.attribute, row), items.get_attribute(i, a));
        ASSERT_EQ(text_of(*table.comment, row), std::string(attribute.comment()));
      }
    }
    const std::vector<std::vector<std::string>> columns = {
        texts_of(*table.attribute), texts_of(*table.comment), texts_of(*table.values)};
    // The single-thread run comes first and sets the reference for the runs with 2 and 8 threads.
    if (first.empty()) first = columns;
    EXPECT_EQ(columns, first);
  }
  EXPECT_EQ(first[2][0], "2/3");
}

TEST(ValueMatrix, HoldsEachItemsFirstAttributeOnAnyNumberOfThreads) {
  const int items_nb = 2 * task_size::table_items + 77;
  const CodedDataSet data(table_chars, many_items(items_nb), table_specs);
  std::vector<std::string> first;
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    tWork work(threads, nullptr);
    tValueMatrix values(*data.delta.items, 3, true, work);
    const std::vector<std::string> cells = texts_of(*values.cells);
    ASSERT_EQ(cells.size(), 3u * items_nb);
    if (first.empty()) first = cells;
    EXPECT_EQ(cells, first);
  }
  // Item 7 codes character 1 twice: its first attribute counts. Item 3's
  // notes are the comment of an attribute without values, its text.
  EXPECT_EQ(first[7 - 1], "1-3");
  // Written as "1,<alone>", with a comma, the cell keeps its angle brackets; "3<3>", without one,
  // gives the bare text.
  EXPECT_EQ(first[3 - 1], "<alone>");
  // Cells run character by character, so 2 * items_nb skips the first two characters and 3 - 1 is
  // the third item.
  EXPECT_EQ(first[2 * items_nb + 3 - 1], "3");
}

TEST(ValueMatrix, GivesAVariantTheTextsItTakesFromItsMainItem) {
  const CodedDataSet data(table_chars, "# A/ 1,2 2,5 3<tall>\n#+ A var/ 2,7\n# B/ 1,1\n", "");
  tWork work;
  tValueMatrix values(*data.delta.items, 3, false, work);
  values.add_inherited_values(data.matrix, *data.delta.items);
  // Three cells per character, in the order A, A var, B. The variant takes "2" and "tall" from A
  // but keeps its own 7; B is no variant, so its gaps stay NA.
  EXPECT_EQ(texts_of(*values.cells),
            (std::vector<std::string>{"2", "2", "1", "5", "7", "NA", "tall", "tall", "NA"}));
}

TEST(ValueMatrix, TakesTheImplicitValuesWhereTheyApply) {
  const CodedDataSet data(table_chars, "# A/ 2,1\n# B/ 1,2 2,U\n", table_specs);
  tWork work;
  tValueMatrix values(*data.delta.items, 3, false, work);
  values.add_implicit_values(data.matrix);
  // Only character 1 has an implicit value, 3. It fills A's gap, while B's coded 2 stays;
  // character 3 has none and remains NA for both.
  EXPECT_EQ(texts_of(*values.cells), (std::vector<std::string>{"3", "2", "1", "U", "NA", "NA"}));
}

}  // namespace
