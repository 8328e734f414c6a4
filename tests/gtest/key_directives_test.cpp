// The controls of a key that a directive file gives: each directive of the
// Key program and of a tokey file, what adds up and what the last one says,
// and values out of their range.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tDeltaError.h"
#include "key/tKeyDirectives.h"
#include "test_files.h"

namespace {

// Writes directive text to a temporary file, parses it against a data set of four characters and
// three items, and checks what tKeyDirectives makes of it. One table looks at the settings that
// apply() puts into a fresh tKeySettings and at the characters, items and key states read from the
// directives object itself. A second table expects the constructor to fail, and compares the whole
// message. The counts 4 and 3 handed to tKeyDirectives have to agree with chars and items, since
// lists are filled up to them.
const char* const chars =
    "#1. leaves/ 1. lobed/ 2. entire/\n#2. fruit/ 1. red/ 2. black/\n#3. length/ mm/\n"
    "#4. notes/\n";
const char* const items = "# A/ 1,1 2,1 3,2\n# B/ 1,2 2,2 3,5\n# C/ 1,1 2,2 3,8\n";
const char* const specs = "*CHARACTER TYPES 3,RN 4,TE\n";

// check takes both objects because the chosen characters and items and the key states are read
// from tKeyDirectives, while numbers, flags and presets reach the settings through apply().
struct DirectivesRow {
  const char* name;
  const char* directives;
  std::function<void(const tKeyDirectives&, const tKeySettings&)> check;
};

class KeyDirectives : public testing::TestWithParam<DirectivesRow> {};

TEST_P(KeyDirectives, SetTheKeysControls) {
  const CodedDataSet data(chars, items, specs);
  const TempFile file(GetParam().directives);
  const tKeyDirectives read(tDirectiveFile(file.path(), &data.delta), 4, 3);
  tKeySettings settings;
  read.apply(settings);
  GetParam().check(read, settings);
}

INSTANTIATE_TEST_SUITE_P(
    Directives, KeyDirectives,
    testing::Values(
        DirectivesRow{"ReliabilitiesAddUpOthersFive",
                      "*CHARACTER RELIABILITIES 1-2,7\n*CHAR RELIAB 2,9.5\n",
                      [](const tKeyDirectives&, const tKeySettings& s) {
                        // The first directive gives 7 to characters 1 and 2, the second, under a
                        // shortened name, replaces the value of character 2 alone. Characters 3
                        // and 4, named by neither, are filled in with 5.
                        EXPECT_EQ(s.reliabilities, (std::vector<double>{7, 9.5, 5, 5}));
                      }},
        DirectivesRow{"Abundances", "*ITEM ABUNDANCES 3,10\n",
                      [](const tKeyDirectives&, const tKeySettings& s) {
                        EXPECT_EQ(s.abundances, (std::vector<double>{5, 5, 10}));
                      }},
        DirectivesRow{"ExcludeCharacters", "*EXCLUDE CHARACTERS 2 4\n",
                      [](const tKeyDirectives& d, const tKeySettings&) {
                        // The exclusion is turned into the list of characters that remain; the
                        // items, which no directive names, stay an empty list.
                        EXPECT_EQ(d.get_characters(), (std::vector<int>{1, 3}));
                        EXPECT_TRUE(d.get_items().empty());
                      }},
        DirectivesRow{"TheLastOfIncludeAndExcludeSays",
                      "*INCLUDE ITEMS 1-2\n*EXCLUDE ITEMS 1\n*INCLUDE CHARACTERS 3 1\n",
                      [](const tKeyDirectives& d, const tKeySettings&) {
                        // The exclusion starts again from the three items and not from the 1-2
                        // included before it, hence {2, 3} and not {2}.
                        EXPECT_EQ(d.get_items(), (std::vector<int>{2, 3}));
                        // Numbers come back in ascending order, although the directive says 3 1.
                        EXPECT_EQ(d.get_characters(), (std::vector<int>{1, 3}));
                      }},
        DirectivesRow{"Bases", "*RBASE 1.2\n*ABASE 1\n*REUSE 1.5\n*VARYWT .3\n",
                      [](const tKeyDirectives&, const tKeySettings& s) {
                        EXPECT_DOUBLE_EQ(s.rbase, 1.2);
                        EXPECT_DOUBLE_EQ(s.abase, 1);
                        EXPECT_DOUBLE_EQ(s.reuse, 1.5);
                        EXPECT_DOUBLE_EQ(s.varywt, 0.3);
                      }},
        DirectivesRow{"PresetsAndConfirmatory",
                      "*PRESET CHARACTERS 2,1:1 1,2:3\n*NUMBER OF CONFIRMATORY CHARACTERS 2\n",
                      [](const tKeyDirectives&, const tKeySettings& s) {
                        // The entries are read by index below, so a wrong count has to end the
                        // test here.
                        ASSERT_EQ(s.presets.size(), 2u);
                        // 1,2:3 reads as character 1, column 2, group 3. It stays second, as in
                        // the directive, though its character number is the lower one.
                        EXPECT_EQ(s.presets[1].char_number, 1);
                        EXPECT_EQ(s.presets[1].column, 2);
                        EXPECT_EQ(s.presets[1].group, 3);
                        EXPECT_EQ(s.confirmatory, 2);
                      }},
        DirectivesRow{
            "FlagsAndVariableAndNormalValues",
            "*TREAT UNKNOWN AS INAPPLICABLE\n*ALLOW IMPROPER SUBGROUPS\n"
            "*TREAT CHARACTERS AS VARIABLE\n#1. 1-2\n#3. 2\n*USE NORMAL VALUES 3\n",
            [](const tKeyDirectives&, const tKeySettings& s) {
              EXPECT_TRUE(s.unknown_as_inapplicable);
              EXPECT_TRUE(s.allow_improper);
              // A range is spread out into one pair per value, so 1-2 under character 1 gives {1,
              // 1} and {1, 2}.
              EXPECT_EQ(s.variable, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {3, 2}}));
              EXPECT_EQ(s.normal_values, (std::vector<int>{3}));
            }},
        DirectivesRow{"KeyStatesJoined", "*KEY STATES 3,~3/4~\n*KEY STATES 1,1/2\n",
                      [](const tKeyDirectives& d, const tKeySettings&) {
                        // A second *KEY STATES adds to the first, joined by one space, with the
                        // tildes kept as written.
                        EXPECT_EQ(d.get_key_states(), "3,~3/4~ 1,1/2");
                      }},
        DirectivesRow{"CommentsAndOtherDirectivesChangeNothing",
                      "*COMMENT : RBASE 3\n*HEADING A key\n*PRINT WIDTH 100\n",
                      [](const tKeyDirectives& d, const tKeySettings& s) {
                        // 1.4 is the base when no *RBASE is read; the one inside the comment's
                        // text must not count.
                        EXPECT_DOUBLE_EQ(s.rbase, 1.4);
                        EXPECT_TRUE(s.reliabilities.empty());
                        EXPECT_TRUE(d.get_characters().empty());
                        EXPECT_TRUE(d.get_key_states().empty());
                      }}),
    [](const testing::TestParamInfo<DirectivesRow>& info) { return info.param.name; });

struct ValueErrorRow {
  const char* name;
  const char* directives;
  const char* detail;
};

class KeyDirectiveValues : public testing::TestWithParam<ValueErrorRow> {};

TEST_P(KeyDirectiveValues, OutOfTheirRangeAreRefused) {
  const CodedDataSet data(chars, items, specs);
  const TempFile file(GetParam().directives);
  const tDirectiveFile read(file.path(), &data.delta);
  const std::string message = error_of([&] { tKeyDirectives(read, 4, 3); });
  EXPECT_EQ(message,
            std::string("Error parsing ") + file.path() + ", line 1, *" + GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeyDirectiveValues,
    testing::Values(
        ValueErrorRow{"Rbase", "*RBASE 6\n", "RBASE: 6 is not a number from 1 to 5"},
        ValueErrorRow{"Varywt", "*VARYWT 1.5\n", "VARYWT: 1.5 is not a number from 0 to 1"},
        ValueErrorRow{"Reliability", "*CHARACTER RELIABILITIES 1,11\n",
                      "CHARACTER RELIABILITIES: 11 is not a number from 0 to 10"},
        ValueErrorRow{"Confirmatory", "*NUMBER OF CONFIRMATORY CHARACTERS 5\n",
                      "NUMBER OF CONFIRMATORY CHARACTERS: 5 is not a number from 0 to 4"}),
    [](const testing::TestParamInfo<ValueErrorRow>& info) { return info.param.name; });

}  // namespace
