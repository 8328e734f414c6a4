// The summary of a set of items: the kinds of their cells counted per
// character, the states they may show, the values of a numeric character,
// the items not coded, and characters out of range.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tItemSummary.h"
#include "plant_characters.h"

namespace {

using plant_characters::chars;
using plant_characters::specs;
// Summarises the cells of four small items with tItemSummary, one table row per character, and
// compares the result with the row. The item list asked for is the same throughout and holds a
// duplicate and two numbers, 0 and 9, that belong to no item. Item D is coded but not asked for,
// so its state 2 must not show up in the counts of character 1.
const char* const items =
    "# A/ 1,4 3,U\n"
    "# B/ 1,1/2 3,2-4 5,1 6,2 7,3\n"
    "# C/ 1,- 3,6-8 6,V 7,1 4<long>\n"
    "# D/ 1,2\n";

// For a character in range, recorded, unknown, inapplicable and not_coded add up to the three
// items asked for. implicit is a share of recorded: character 5 has one coded cell and two
// implicit ones, so 3 and 2.
struct SummaryRow {
  const char* name;
  int char_number;
  int recorded, implicit, unknown, inapplicable, not_coded;
  std::vector<int> state_counts;
  double minimum, maximum, mean;  // NaN for none
  std::vector<int> not_coded_items;
};

std::string summary_row_name(const testing::TestParamInfo<SummaryRow>& info) {
  return info.param.name;
}

class Summary : public testing::TestWithParam<SummaryRow> {};

// NaN stands for no value and equals nothing, itself included, so it needs isnan instead of a
// comparison.
void expect_same_number(double found, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(found)) << what;
  } else {
    EXPECT_DOUBLE_EQ(found, expected) << what;
  }
}

TEST_P(Summary, CountsTheCellsOfTheItems) {
  const SummaryRow& row = GetParam();
  const CodedDataSet data(chars, items, specs);
  const std::vector<tItemSummary::tCharacter> rows =
      tItemSummary(data.matrix).summarize({3, 1, 2, 1, 0, 9}, {row.char_number});
  // Character 99 gets a row as well, filled with zeros, so rows[0] exists in that case too.
  ASSERT_EQ(rows.size(), 1u);
  const tItemSummary::tCharacter& found = rows[0];
  EXPECT_EQ(found.char_number, row.char_number);
  EXPECT_EQ(found.recorded, row.recorded);
  EXPECT_EQ(found.implicit, row.implicit);
  EXPECT_EQ(found.unknown, row.unknown);
  EXPECT_EQ(found.inapplicable, row.inapplicable);
  EXPECT_EQ(found.not_coded, row.not_coded);
  EXPECT_EQ(found.state_counts, row.state_counts);
  expect_same_number(found.minimum, row.minimum, "minimum");
  expect_same_number(found.maximum, row.maximum, "maximum");
  expect_same_number(found.mean, row.mean, "mean");
  EXPECT_EQ(found.not_coded_items, row.not_coded_items);
}

const double none = NAN;

INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    testing::Values(
        SummaryRow{"StatesAndInapplicable", 1, 2, 0, 0, 1, 0, {1, 1, 0, 1}, none, none, none, {}},
        SummaryRow{"NotCodedAtAll", 2, 0, 0, 0, 0, 3, {0, 0, 0, 0}, none, none, none, {1, 2, 3}},
        SummaryRow{"NumericValuesAndUnknown", 3, 2, 0, 1, 0, 0, {}, 2, 8, 5, {}},
        SummaryRow{"TextCharacter", 4, 1, 0, 0, 0, 2, {}, none, none, none, {1, 2}},
        SummaryRow{"ImplicitValues", 5, 3, 2, 0, 0, 0, {1, 2, 0}, none, none, none, {}},
        // A flat shape makes A's hairs inapplicable; C's 'V' shows both states.
        SummaryRow{"RuleAndVariable", 6, 2, 0, 0, 1, 0, {1, 2}, none, none, none, {}},
        SummaryRow{"ChainOfRules", 7, 2, 0, 0, 1, 0, {}, 1, 3, 2, {}},
        SummaryRow{"CharacterOutOfRange", 99, 0, 0, 0, 0, 0, {}, none, none, none, {}}),
    summary_row_name);

}  // namespace
