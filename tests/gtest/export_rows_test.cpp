// The rows of the exports: discrete symbols with polymorphisms and gaps,
// phyDat's site patterns and contrast, numeric ranges in any locale; and the
// counts of a data set's summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tDataCounts.h"
#include "model/tExportRows.h"

namespace {

// 1 unordered of three states, 2 numeric, 3 ordered of two, controlled by 1.
const char* const export_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. flat/\n#2. length/ mm/\n#3. hairs/ 1. few/ 2. many/\n";
const char* const export_specs =
    "*CHARACTER TYPES 2,RN 3,OM\n*DEPENDENT CHARACTERS 1,3:3\n*KEY STATES 2,~2/3~\n";
const char* const export_items =
    "# A/ 1,1 2,1.5 3,1\n"
    "# B/ 1,1/2 2,2-4.25 3,2\n"
    "# C/ 1,3 2,U\n"
    "# D/ 1,V 2,V 3,-\n"
    "# E/ 1,U 2,1e3\n";

TEST(ExportRows, WriteStatesPolymorphismsUnknownAndGaps) {
  const CodedDataSet data(export_chars, export_items, export_specs);
  const tExportRows rows(data.matrix, data.key_states, {1, 2, 3}, tExportRows::symbols_nb);
  // Character 2 through its key states: 2-4.25 overlaps both; 'V' is unknown.
  EXPECT_EQ(rows.discrete_rows('(', ')'),
            (std::vector<std::string>{"000", "(01)(01)1", "2?-", "??-", "?1?"}));
  EXPECT_EQ(rows.discrete_rows('[', ']')[1], "[01][01]1");
}

TEST(ExportRows, RefuseACharacterOfMoreStatesThanTheSymbols) {
  const CodedDataSet data(export_chars, export_items, export_specs);
  EXPECT_EQ(error_of([&] { tExportRows(data.matrix, data.key_states, {1}, 2); }),
            "Character 1 has more than 2 states");
}

TEST(ExportRows, PatternsAreTheDistinctColumnsWithTheirWeights) {
  const CodedDataSet data(export_chars, "# A/ 1,1 3,1\n# B/ 1,2 3,2\n# C/ 1,1/2\n", "");
  const tExportRows rows(data.matrix, data.key_states, {1, 3, 1}, 64);
  for (const bool gap : {false, true}) {
    SCOPED_TRACE(gap);
    const tExportRows::tPatterns patterns = rows.patterns(gap);
    EXPECT_EQ(patterns.index, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(patterns.weight, (std::vector<int>{2, 1}));
    const std::vector<std::string> levels = gap ? std::vector<std::string>{"0", "1", "2", "-"}
                                                : std::vector<std::string>{"0", "1", "2"};
    EXPECT_EQ(patterns.levels, levels);
    // The levels, then "-" with a gap level, "?", then the sets met.
    std::vector<std::string> all = {"0", "1", "2"};
    if (gap) all.push_back("-");
    all.insert(all.end(), {"?", "0/1"});
    EXPECT_EQ(patterns.all_levels, all);
    const int unknown = gap ? 5 : 4;
    const int both = unknown + 1;
    // Item C: states 1 and 2 of character 1, unknown for character 3.
    ASSERT_EQ(patterns.columns.size(), 2u);
    EXPECT_EQ(patterns.columns[0][2], both);
    EXPECT_EQ(patterns.columns[1][2], unknown);
    const size_t width = levels.size();
    const std::vector<double> both_row(patterns.contrast.begin() + (both - 1) * width,
                                       patterns.contrast.begin() + both * width);
    std::vector<double> expected_row = {1, 1, 0};
    if (gap) expected_row.push_back(0);
    EXPECT_EQ(both_row, expected_row);
  }
}

TEST(ExportRows, ContinuousRowsAreNormalRanges) {
  const CodedDataSet data(export_chars, export_items, export_specs);
  EXPECT_EQ(tExportRows::continuous_rows(data.matrix, {2, 2}),
            (std::vector<std::string>{"1.5 1.5", "2-4.25 2-4.25", "? ?", "? ?", "1000 1000"}));
  DecimalCommaLocale comma;
  EXPECT_EQ(tExportRows::continuous_rows(data.matrix, {2})[1], "2-4.25");
}

TEST(DataCounts, CountAttributesCodedCellsAndRules) {
  const CodedDataSet data(export_chars, export_items,
                          "*CHARACTER TYPES 2,RN 3,OM\n*IMPLICIT VALUES 3,1\n"
                          "*DEPENDENT CHARACTERS 1,3:3 1,2:3\n");
  const tDataCounts counts(data.delta, data.matrix);
  EXPECT_EQ(counts.attributes, 13);
  // Item C's character 3 is inapplicable by rule, item E's implicit.
  EXPECT_EQ(counts.coded_cells, 13);
  EXPECT_EQ(counts.implicit_values, 1);
  EXPECT_EQ(counts.dependency_rules, 1);  // one rule for states 2 and 3
  EXPECT_EQ(counts.directives, 3);
}

}  // namespace
