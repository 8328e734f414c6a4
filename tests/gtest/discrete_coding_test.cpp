// The discrete coding of the exports: the states of multistate characters,
// as they are or regrouped by key states, and numeric characters cut into
// key states by their normal ranges.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tDiscreteCoding.h"

namespace {

// 1 unordered, 2 ordered, 3 and 5 numeric, 4 text.
const char* const export_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/\n"
    "#2. size/ 1. small/ 2. medium/ 3. large/ 4. huge/\n"
    "#3. length/ mm/\n"
    "#4. notes/\n"
    "#5. width/ mm/\n";
// Character 1 has its four states regrouped into two key states, 1-2 and 3&4. Character 3 is cut
// into three, with gaps between them such as 4.9 to 5. Characters 2 and 5 get no key states, so 2
// keeps its own states and 5 has none to show.
const char* const export_specs =
    "*CHARACTER TYPES 2,OM 3,RN 4,TE 5,RN\n"
    "*IMPLICIT VALUES 2,2\n"
    "*KEY STATES 3,~1.9/2-4.9/5~ 1,1-2/3&4\n";

// The states of a cell as a list of numbers.
std::vector<int> states_of(std::uint64_t cell) {
  std::vector<int> states;
  for (int s = 1; s <= 64; ++s) {
    // Bit s - 1 stands for state s, and the shift binds tighter than the mask: a cell of 6 gives
    // {2, 3}, a cell of 0 gives an empty list.
    if (cell >> (s - 1) & 1u) states.push_back(s);
  }
  return states;
}

// code_column gets only a pointer, so the buffer must hold one word for each item before the call.
// Items count from 1, the words from 0.
std::vector<int> coded(const CodedDataSet& data, const tKeyStates& keys, int char_num, int item) {
  const tDiscreteCoding coding(data.matrix, keys);
  std::vector<std::uint64_t> cells(static_cast<size_t>(coding.get_items_nb()));
  coding.code_column(char_num, cells.data());
  return states_of(cells[static_cast<size_t>(item - 1)]);
}

struct tCellRow {
  const char* name;
  const char* attributes;  // of the only item
  int char_num;
  std::vector<int> keyed;    // with the specifications' key states
  std::vector<int> unkeyed;  // without key states
};

class DiscreteCells : public testing::TestWithParam<tCellRow> {};

// Each row builds a data set of one item and codes the same cell twice, so a row shows both what
// the key states change and what the plain states give.
TEST_P(DiscreteCells, AreTheStatesOrKeyStatesTheValuesShow) {
  const tCellRow& row = GetParam();
  const CodedDataSet data(export_chars, std::string("# A/ ") + row.attributes + "\n", export_specs);
  EXPECT_EQ(coded(data, data.key_states, row.char_num, 1), row.keyed);
  // The temporary key states live to the end of the full expression, so they outlast the coding
  // that coded() makes from them.
  EXPECT_EQ(coded(data, tKeyStates(), row.char_num, 1), row.unkeyed);
}

// The range 1-3 gives only its ends for unordered character 1, but also state 2 for ordered
// character 2. The alternatives 4/6 of a numeric character count as the range 4-6, which meets
// 2-4.9 and 5~, hence {2, 3}. The value 4.95 lies between these two and gives nothing. The row
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, DiscreteCells,
    testing::Values(tCellRow{"StateRegrouped", "1,2", 1, {1}, {2}},
                    tCellRow{"AlternativesInTwoKeyStates", "1,3/1", 1, {1, 2}, {1, 3}},
                    tCellRow{"CombinationInOneKeyState", "1,3&4", 1, {2}, {3, 4}},
                    tCellRow{"UnorderedRangeEnds", "1,1-3", 1, {1, 2}, {1, 3}},
                    tCellRow{"VariableIsEveryState", "1,V", 1, {1, 2}, {1, 2, 3, 4}},
                    tCellRow{"UnknownIsNone", "1,U", 1, {}, {}},
                    tCellRow{"InapplicableIsNone", "1,-", 1, {}, {}},
                    tCellRow{"StateOutsideIsNone", "1,7", 1, {}, {}},
                    tCellRow{"OrderedRangeEveryStateBetween", "2,1-3", 2, {1, 2, 3}, {1, 2, 3}},
                    tCellRow{"ImplicitValue", "1,1", 2, {2}, {2}},
                    tCellRow{"RangeInsideOneKeyState", "3,2-4", 3, {2}, {}},
                    tCellRow{"RangeOverTwoKeyStates", "3,1-2", 3, {1, 2}, {}},
                    tCellRow{"RangeOverEveryKeyState", "3,1.5-7", 3, {1, 2, 3}, {}},
                    tCellRow{"ExtremesLeftOut", "3,(1-)3(-7)", 3, {2}, {}},
                    tCellRow{"AlternativesSpanTheirRange", "3,4/6", 3, {2, 3}, {}},
                    tCellRow{"OpenEndAbove", "3,500", 3, {3}, {}},
                    tCellRow{"ValueInAGapOfTheKeyStates", "3,4.95", 3, {}, {}},
                    tCellRow{"NumericVariable", "3,V", 3, {1, 2, 3}, {}},
                    tCellRow{"NumericUnknown", "3,U", 3, {}, {}},
                    tCellRow{"OnlyExtremes", "3,(1-)", 3, {}, {}},
                    tCellRow{"NumericWithoutKeyStates", "5,3", 5, {}, {}},
                    tCellRow{"Text", "4<long>", 4, {}, {}}),
    [](const testing::TestParamInfo<tCellRow>& info) { return info.param.name; });

TEST(DiscreteStates, AreKeyStatesWhereAnyAreGiven) {
  const CodedDataSet data(export_chars, "# A/ 1,1\n", export_specs);
  const tDiscreteCoding keyed(data.matrix, data.key_states);
  const tKeyStates none;
  const tDiscreteCoding unkeyed(data.matrix, none);
  const std::vector<int> expected_keyed{2, 4, 3, 0, 0, 0, 0};
  const std::vector<int> expected_unkeyed{4, 4, 0, 0, 0, 0, 0};
  // Characters run from 1 to 5. The numbers 0 and 6 lie just outside and must answer 0, which is
  // also why the vectors are read only for 1 to 5.
  for (int c = 0; c <= 6; ++c) {
    EXPECT_EQ(keyed.get_states_nb(c), c >= 1 && c <= 5 ? expected_keyed[c - 1] : 0) << c;
    EXPECT_EQ(unkeyed.get_states_nb(c), c >= 1 && c <= 5 ? expected_unkeyed[c - 1] : 0) << c;
  }
}

TEST(DiscreteCells, OfManyItemsFillEveryWord) {
  // 130 items over three words of the sets; a dependency rule makes 2
  // inapplicable where 1 is 4.
  std::string items;
  for (int i = 1; i <= 130; ++i) {
    // Character 1 cycles through states 2, 3, 4, 1 and character 3 through the values 0 to 6.
    // Character 2 is left out, so that its implicit value 2 shows.
    items += "# I" + std::to_string(i) + "/ 1," + std::to_string(i % 4 + 1) + " 3," +
             std::to_string(i % 7) + "\n";
  }
  const CodedDataSet data(export_chars, items,
                          std::string(export_specs) + "*DEPENDENT CHARACTERS 1,4:2\n");
  const tKeyStates none;
  const tDiscreteCoding coding(data.matrix, none);
  std::vector<std::uint64_t> shape(130), size(130);
  coding.code_column(1, shape.data());
  coding.code_column(2, size.data());
  const tDiscreteCoding keyed(data.matrix, data.key_states);
  std::vector<std::uint64_t> length(130);
  keyed.code_column(3, length.data());
  for (int i = 1; i <= 130; ++i) {
    // State i % 4 + 1 sits at bit i % 4: item 5 has state 2, so its word is 2.
    const std::uint64_t state = std::uint64_t{1} << (i % 4);
    EXPECT_EQ(shape[i - 1], state) << i;
    // The implicit state 2 is the word 2, except where shape is 4 and the rule empties the cell.
    EXPECT_EQ(size[i - 1], i % 4 + 1 == 4 ? 0u : 2u) << i;
    const int value = i % 7;
    // The values 0 and 1 fall under ~1.9, 2 to 4 under 2-4.9, and 5 and 6 under 5~, which are bits
    // 0, 1 and 2.
    EXPECT_EQ(length[i - 1], value < 2 ? 1u : value < 5 ? 2u : 4u) << i;
  }
}

TEST(DiscreteCells, OfACharacterOfMoreStatesThanAWordHoldAreNone) {
  std::string chars = "#1. pattern/\n";
  for (int s = 1; s <= 65; ++s) chars += std::to_string(s) + ". p" + std::to_string(s) + "/\n";
  const CodedDataSet data(chars, "# A/ 1,65\n# B/ 1,1\n", "*NUMBER OF CHARACTERS 1\n");
  const tDiscreteCoding coding(data.matrix, data.key_states);
  EXPECT_EQ(coding.get_states_nb(1), 65);
  // The words start as 7 so that the zeros prove code_column wrote them. Item B is emptied too,
  // although its state 1 would fit in a word.
  std::vector<std::uint64_t> cells{7, 7};
  coding.code_column(1, cells.data());
  EXPECT_EQ(cells, (std::vector<std::uint64_t>{0, 0}));
}

}  // namespace
