/*
 * Checks that tables of characters, states, items, cells and rules either become three DELTA files
 * or are refused as a whole with a list of problems. The tests start from the same small set of
 * tables, change it where needed and write into a fresh temporary folder. Good sets are read back
 * through tDelta, which tests the writer against the reader. Bad sets and a stopped run must leave
 * the folder empty.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "exchange/tTableWriter.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"
#include "work/tWork.h"

namespace {

namespace fs = std::filesystem;

// Three characters (multistate, numeric, text) and two items.
tTableWriter::tTables small_tables() {
  tTableWriter::tTables tables;
  tables.characters = {{"leaf shape", "unordered_multistate", "", 1, 0},
                       {"leaf length", "RN", "mm", 0, 0},
                       {"notes", "text", "", 0, 0}};
  // The fields are character, state number and text. The rows are out of state order, so a row
  // number is not a state number: state 1 stands in row 2.
  tables.states = {{1, 2, "lanceolate"}, {1, 1, "ovate"}, {1, 3, "linear\n<narrow>"}};
  tables.item_names = {"Carex <sedge>", "Poa annua"};
  // The cells run character by character, with the items inside: item i of character c, both from
  // 1, is at (c - 1) * 2 + i - 1. So cells[3] is item 2, character 2, and the empty cells[1]
  // leaves Poa annua without a leaf shape.
  tables.cells = {"1/3<rarely>", "", "2-4(-7)", "<approx>,5", "tufted <in wet places>", "-"};
  // A rule is character, state, dependent character: {1, 3, 2} ties character 2 to state 3 of
  // character 1. The rows are unsorted, yet get_all_depchar is expected to list the dependent
  // characters in ascending order.
  tables.rules = {{1, 3, 2}, {1, 2, 2}, {1, 3, 3}, {1, 1, 3}, {1, 2, 3}};
  return tables;
}

// An empty result means that the files were written; otherwise it holds the problems found. The
// tWork is new on each call, so no stop is pending.
std::vector<tTableWriter::tProblem> write(const tTableWriter::tTables& tables,
                                          const TempDir& folder) {
  tTableWriter writer(tables);
  tWork work;
  return writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work);
}

}  // namespace

TEST(TableWriter, TablesBecomeADataSetTheReadersRead) {
  TempDir folder;
  // tDelta needs the files, so a reported problem ends the test here.
  ASSERT_TRUE(write(small_tables(), folder).empty());
  const tDelta d(folder.file("chars").c_str(), folder.file("items").c_str(),
                 folder.file("specs").c_str(), 1);
  ASSERT_EQ(d.chars->get_chars_nb(), 3);
  EXPECT_EQ(d.chars->get_state(1, 1), "ovate");
  // The line break in the state's text comes back as a blank, and its comment is kept.
  EXPECT_EQ(d.chars->get_state(1, 3), "linear <narrow>");
  EXPECT_EQ(d.chars->get_char_type(2), char_real_numeric);
  EXPECT_EQ(d.chars->get_char_unit(2), "mm");
  EXPECT_EQ(d.chars->get_char_type(3), char_text);
  ASSERT_EQ(d.items->get_items_nb(), 2);
  EXPECT_EQ(d.items->get_item_name(1, 1), "Carex <sedge>");
  // The second index counts the attributes an item has, not the characters. The text is the
  // character number, a comma and the cell.
  EXPECT_EQ(d.items->get_attribute(1, 1), "1,1/3<rarely>");
  EXPECT_EQ(d.items->get_attribute(1, 2), "2,2-4(-7)");
  // The text cell is wrapped whole in angle brackets, so its own comment becomes a nested one.
  EXPECT_EQ(d.items->get_attribute(1, 3), "3<tufted <in wet places>>,");
  // Poa annua's first attribute belongs to character 2, as its leaf shape is empty. The cell opens
  // with a comment and brings its own comma, so none follows the character number.
  EXPECT_EQ(d.items->get_attribute(2, 1), "2<approx>,5");
  EXPECT_EQ(d.items->get_attribute(2, 2), "3,-");
  EXPECT_EQ(d.specs->get_implicit_value(1, 1), 1);
  EXPECT_EQ(d.specs->get_all_depchar(1, 1), std::vector<int>{3});
  EXPECT_EQ(d.specs->get_all_depchar(1, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(d.specs->get_all_depchar(1, 3), (std::vector<int>{2, 3}));
  // Poa annua codes no leaf shape: the implicit value applies.
  const tCodedMatrix matrix(*d.chars, *d.items, d.specs.get());
  EXPECT_EQ(matrix.get_kind(2, 1), tCodedMatrix::cell_implicit);
}

// Bad tables: each problem names its table, row and column; nothing is written.
TEST(TableWriter, EachBadTextOrCellIsReportedAndNothingWritten) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*spoil)(tTableWriter::tTables&);
    tTableWriter::tTable table;
    int row;
    int column;
    const char* problem;
  };
  // Rows and columns count from 1, and column 0 stands for tables other than the matrix. Spoiling
  // cells[3] must thus give row 2, column 2. In the state gap case the states become 4, 1, 3: in
  // order, 3 is the first one past the gap, so its row 3 is named, not the changed row 1.
  const Case cases[] = {
      {"unknown type", [](auto& t) { t.characters[1].type = "numeric"; },
       tTableWriter::table_characters, 2, 0,
       "the type is none of unordered_multistate, ordered_multistate, integer_numeric, "
       "real_numeric and text (or UM, OM, IN, RN, TE)"},
      {"unit beginning with a digit", [](auto& t) { t.characters[1].unit = "10 mm"; },
       tTableWriter::table_characters, 2, 0,
       "a unit cannot begin with a digit: the characters file would read it as a state"},
      {"slash and blank in a feature", [](auto& t) { t.characters[0].feature = "leaf/ blade"; },
       tTableWriter::table_characters, 1, 0,
       "feature: a '/' followed by a blank ends a DELTA text there: leave out the blank"},
      {"state gap", [](auto& t) { t.states[0].state = 4; }, tTableWriter::table_states, 3, 0,
       "the states of character 1 are numbered 1, 2, ... without a gap: state 2 is missing"},
      {"implicit value outside", [](auto& t) { t.characters[0].implicit_value = 4; },
       tTableWriter::table_characters, 1, 0,
       "the implicit value 4 is no state of the character, which has 3"},
      {"rule state outside", [](auto& t) { t.rules[0].state = 7; }, tTableWriter::table_rules, 1, 0,
       "state 7 is no state of character 1"},
      {"blank outside a comment", [](auto& t) { t.cells[0] = "1 3"; }, tTableWriter::table_matrix,
       1, 1, "a blank outside comments would make two attributes of the cell"},
      {"unclosed comment", [](auto& t) { t.cells[2] = "2-4<approx"; }, tTableWriter::table_matrix,
       1, 2, "a '<' opens a comment that no '>' closes"},
      {"comment without comma", [](auto& t) { t.cells[3] = "<approx>5"; },
       tTableWriter::table_matrix, 2, 2,
       "a comment before the values is followed by ',' and the values"},
      {"no state", [](auto& t) { t.cells[0] = "1/5"; }, tTableWriter::table_matrix, 1, 1,
       "\"5\" names no state of character 1, which has states 1 to 3"},
      {"not a number", [](auto& t) { t.cells[3] = "5x"; }, tTableWriter::table_matrix, 2, 2,
       "\"5x\" is not a number: character 2 is numeric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh tables keep the fault of one case out of the next, so exactly one problem is expected.
    tTableWriter::tTables tables = small_tables();
    c.spoil(tables);
    TempDir folder;
    const std::vector<tTableWriter::tProblem> problems = write(tables, folder);
    // The message is built only when the size is not 1. The list is then empty or has a second
    // entry, so index 1 exists.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[1].problem);
    EXPECT_EQ(problems[0].table, c.table);
    EXPECT_EQ(problems[0].row, c.row);
    EXPECT_EQ(problems[0].column, c.column);
    EXPECT_EQ(problems[0].problem, c.problem);
    EXPECT_TRUE(fs::is_empty(folder.path));
  }
}

TEST(TableWriter, TheProblemsOfEveryTableAreFoundAtOnce) {
  tTableWriter::tTables tables = small_tables();
  tables.states[0].text = "lance/ olate";
  tables.cells[0] = "1 3";
  tables.cells[4] = "<unclosed";
  TempDir folder;
  const std::vector<tTableWriter::tProblem> problems = write(tables, folder);
  // The order is part of the check: the state text comes first, then the cells by column. cells[0]
  // and cells[4] both belong to item 1, in columns 1 and 3.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].table, tTableWriter::table_states);
  EXPECT_EQ(problems[1].column, 1);
  EXPECT_EQ(problems[2].column, 3);
  EXPECT_EQ(problems[2].text, "<unclosed");
  EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST(TableWriter, AnItemWithoutCellsMayComeLast) {
  tTableWriter::tTables tables = small_tables();
  // Only item 1 has a value, for character 1. Item 2 must still be read back as an item, with no
  // attributes.
  tables.cells = {"1", "", "", "", "", ""};
  TempDir folder;
  ASSERT_TRUE(write(tables, folder).empty());
  const tDelta d(folder.file("chars").c_str(), folder.file("items").c_str(),
                 folder.file("specs").c_str(), 1);
  EXPECT_EQ(d.items->get_items_nb(), 2);
  EXPECT_EQ(d.items->get_attributes_nb(2), 0);
}

TEST(TableWriter, AStoppedWriteLeavesNoFile) {
  TempDir folder;
  const tTableWriter::tTables tables = small_tables();
  tTableWriter writer(tables);
  tWork work;
  // The stop is asked for before the write begins, so even good tables must end in tWorkStopped.
  work.stop();
  EXPECT_THROW(writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work),
               tWorkStopped);
  EXPECT_TRUE(fs::is_empty(folder.path));
}
