// Key states: reading KEY STATES entries for numeric and multistate
// characters, adding and replacing them, the errors, and the overlap tests.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "delta/tKeyStates.h"
#include "test_files.h"

namespace {

// 1 text, 2 numeric, 3 multistate of nine states, 4 multistate of three.
const char* const four_chars =
    "*CHARACTER LIST\n"
    "#1. notes/\n"
    "#2. leaf length/ mm/\n"
    "#3. colour/ 1. a/ 2. b/ 3. c/ 4. d/ 5. e/ 6. f/ 7. g/ 8. h/ 9. i/\n"
    "#4. hairs/ 1. none/ 2. few/ 3. many/\n";

// Members are built in declaration order, and chars is handed file.path(), so file has to stay
// above chars. With the two swapped, path() would be called on an object not yet constructed.
struct tCharList {
  tCharList() : file(four_chars), chars(file.path(), 1) {}
  TempFile file;
  tDeltaCharList chars;
};

// A key state written as "low..high" or "{s,s,...}".
std::string describe(const tKeyStates::tKeyState& key) {
  if (!key.states.empty()) {
    std::string text = "{";
    // The opening brace already counts as one character, so the comma is skipped for the first
    // state only: states 1, 2, 3 give "{1,2,3}".
    for (int s : key.states) text += (text.size() > 1 ? "," : "") + std::to_string(s);
    return text + "}";
  }
  auto number = [](double x) {
    // Open ends are held as infinities. They get a fixed spelling here, so ~199 reads "-inf..199"
    // and 500~ reads "500..inf".
    if (std::isinf(x)) return std::string(x < 0 ? "-inf" : "inf");
    // std::to_string writes six decimals, so 199 becomes "199.000000", then "199." and, after the
    // pop, "199"; 1.25 stops at "1.25". The trim cannot reach zeros left of the point, which keeps
    // 500 and 10 whole. Differences beyond the sixth decimal are lost, so this text cannot check
    // full precision.
    std::string text = std::to_string(x);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  return number(key.low) + ".." + number(key.high);
}

// Order and repeats are kept, so comparing two such lists also checks how many key states there
// are and in what sequence.
std::vector<std::string> describe(const std::vector<tKeyStates::tKeyState>& keys) {
  std::vector<std::string> texts;
  for (const auto& key : keys) texts.push_back(describe(key));
  return texts;
}

// The text may name several characters, but only the key states of char_number are compared. An
// empty keys list means that the character must have none.
struct tReadCase {
  const char* name;
  const char* text;
  int char_number;
  std::vector<std::string> keys;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// tReadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const tReadCase& row, std::ostream* out) {
  *out << row.name;
}

class KeyStatesRead : public testing::TestWithParam<tReadCase> {};

TEST_P(KeyStatesRead, GivesTheKeyStatesInWrittenOrder) {
  const tReadCase& row = GetParam();
  tCharList list;
  tKeyStates keys;
  keys.add_entries(row.text, list.chars);
  EXPECT_EQ(describe(keys.of(row.char_number)), row.keys);
}

// A slash parts key states and an ampersand joins states within one, so "2-3&9" is the single key
// {2,3,9}. In "-5--2" the second minus is the separator and the third a sign, giving -5..-2. Row
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, KeyStatesRead,
    testing::Values(
        tReadCase{
            "numeric_open_ends", "2,~199/200-499/500~", 2, {"-inf..199", "200..499", "500..inf"}},
        tReadCase{"numeric_single_and_decimal", "2,0.5/1.25-2", 2, {"0.5..0.5", "1.25..2"}},
        tReadCase{"numeric_negative", "2,-5--2/-1-3", 2, {"-5..-2", "-1..3"}},
        tReadCase{"multistate_regrouped", "3,1-3/4-6/7", 3, {"{1,2,3}", "{4,5,6}", "{7}"}},
        tReadCase{"multistate_combined", "3,1&5/2-3&9", 3, {"{1,5}", "{2,3,9}"}},
        tReadCase{"several_entries_add_up", "4,1/2 4,3", 4, {"{1}", "{2}", "{3}"}},
        tReadCase{"blanks_and_lines_between", "  2,~1\n\t 3,2 ", 3, {"{2}"}},
        tReadCase{"unnamed_character", "2,~1", 3, {}},
        tReadCase{"range_of_characters_first", "3-4,1/2-3", 3, {"{1}", "{2,3}"}},
        tReadCase{"range_of_characters_last", "3-4,1/2-3", 4, {"{1}", "{2,3}"}},
        tReadCase{"range_of_characters_outside", "3-4,1/2-3", 2, {}},
        tReadCase{"range_of_one_character", "4-4,1&3", 4, {"{1,3}"}}),
    [](const auto& info) { return info.param.name; });

struct tErrorCase {
  const char* name;
  const char* text;
  const char* message;
};
void PrintTo(const tErrorCase& row, std::ostream* out) {
  *out << row.name;
}

class KeyStatesErrors : public testing::TestWithParam<tErrorCase> {};

TEST_P(KeyStatesErrors, AreRaisedAndLeaveNothingRead) {
  const tErrorCase& row = GetParam();
  tCharList list;
  tKeyStates keys;
  // Character 4 gets valid key states first, so that the checks below can tell a failed call that
  // leaves the old ones alone from one that clears or extends them.
  keys.add_entries("4,1/2-3", list.chars);
  EXPECT_EQ(error_of([&] { keys.add_entries(row.text, list.chars); }), row.message);
  EXPECT_EQ(describe(keys.of(4)), (std::vector<std::string>{"{1}", "{2,3}"}));
  // This matters most for rows such as "2,1 5,1", where the entry for character 2 is good and the
  // error comes from the later one. The good entry must not be kept either.
  EXPECT_TRUE(keys.of(2).empty());
}

// The messages differ by what fails. A malformed entry is quoted whole, a bad character is named
// by number, and a bad key state is reported with its character. In "3-4,5" state 5 exists among
// the nine of character 3 but not the three of character 4, so the error names 4. Numbers too
// large for an int, such as 99999999999, must be refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Entries, KeyStatesErrors,
    testing::Values(
        tErrorCase{"no_comma", "2",
                   "Key states: \"2\" is not an entry such as 2,~199/200-499/500~ or 8,1-3/4-6/7"},
        tErrorCase{"no_number", "x,1",
                   "Key states: \"x,1\" is not an entry such as 2,~199/200-499/500~ or "
                   "8,1-3/4-6/7"},
        tErrorCase{"nothing_after_comma", "2,",
                   "Key states: \"2,\" is not an entry such as 2,~199/200-499/500~ or "
                   "8,1-3/4-6/7"},
        tErrorCase{"character_range_reversed", "4-3,1",
                   "Key states: \"4-3,1\" is not an entry such as 2,~199/200-499/500~ or "
                   "8,1-3/4-6/7"},
        tErrorCase{"character_range_open", "3-,1",
                   "Key states: \"3-,1\" is not an entry such as 2,~199/200-499/500~ or "
                   "8,1-3/4-6/7"},
        tErrorCase{"character_range_beyond", "3-5,1",
                   "Key states: character number 5 out of range (the data set has 4 characters)"},
        tErrorCase{"character_range_from_zero", "0-2,1",
                   "Key states: character number 0 out of range (the data set has 4 characters)"},
        tErrorCase{"character_range_with_a_text_character", "1-2,1",
                   "Key states: character 1 is neither multistate nor numeric"},
        // A key state that suits one character of the range and not another.
        tErrorCase{"character_range_state_of_one_only", "3-4,5",
                   "Key states of character 4: the character has no state 5"},
        tErrorCase{"character_zero", "0,1",
                   "Key states: character number 0 out of range (the data set has 4 characters)"},
        tErrorCase{"character_beyond", "2,1 5,1",
                   "Key states: character number 5 out of range (the data set has 4 characters)"},
        tErrorCase{"text_character", "1,1",
                   "Key states: character 1 is neither multistate nor numeric"},
        tErrorCase{"numeric_word", "2,1/abc",
                   "Key states of character 2: \"abc\" is not a key state"},
        tErrorCase{"numeric_reversed", "2,5-1",
                   "Key states of character 2: \"5-1\" is not a key state"},
        tErrorCase{"numeric_empty", "2,1//2", "Key states of character 2: \"\" is not a key state"},
        tErrorCase{"numeric_two_tildes", "2,~1~",
                   "Key states of character 2: \"~1~\" is not a key state"},
        tErrorCase{"state_not_whole", "4,1.5",
                   "Key states of character 4: \"1.5\" is not a key state"},
        tErrorCase{"state_huge", "4,1e99",
                   "Key states of character 4: \"1e99\" is not a key state"},
        tErrorCase{"state_beyond_int", "4,1-99999999999",
                   "Key states of character 4: \"1-99999999999\" is not a key state"},
        tErrorCase{"state_range_reversed", "4,3-1",
                   "Key states of character 4: \"3-1\" is not a key state"},
        tErrorCase{"state_open_end", "4,2~",
                   "Key states of character 4: \"2~\" is not a key state"},
        tErrorCase{"state_missing", "4,1/4",
                   "Key states of character 4: the character has no state 4"},
        tErrorCase{"state_zero", "4,0-2",
                   "Key states of character 4: the character has no state 0"}),
    [](const auto& info) { return info.param.name; });

TEST(KeyStates, ReplaceKeepsOnlyTheNewEntriesOfTheCharactersNamed) {
  tCharList list;
  tKeyStates keys;
  keys.add_entries("2,~1/2~ 4,1/2/3", list.chars);
  // Character 2 is named twice, and its second entry must add to the first instead of replacing
  // it, hence three key states. Character 4 is not named and keeps its own.
  keys.replace_entries("2,~5/6~ 2,10", list.chars);
  EXPECT_EQ(describe(keys.of(2)), (std::vector<std::string>{"-inf..5", "6..inf", "10..10"}));
  EXPECT_EQ(describe(keys.of(4)), (std::vector<std::string>{"{1}", "{2}", "{3}"}));
}

TEST(KeyStates, AreWrittenAsKeyStatesWritesThem) {
  tCharList list;
  tKeyStates keys;
  // The values test the writing: equal ends shrink to one number, adjacent states 1, 2, 3 join
  // into "1-3", and 2 and 4 stay apart. 0.30000000000000004 is a different double from 0.3, so it
  // comes back intact only if enough digits are written.
  keys.add_entries("2,~199/200-499.5/500~/7/0.1-0.30000000000000004 3,1-3&5/2&4/1", list.chars);
  std::vector<std::string> written;
  for (const int c : {2, 3}) {
    for (const tKeyStates::tKeyState& key : keys.of(c))
      written.push_back(tKeyStates::entry_text(key));
  }
  EXPECT_EQ(written, (std::vector<std::string>{"~199", "200-499.5", "500~", "7",
                                               "0.1-0.30000000000000004", "1-3&5", "2&4", "1"}));
}

// Callers may ask for a number below 1 or beyond the four characters of the list and get an empty
// result, not an error.
TEST(KeyStates, OutOfRangeNumbersHaveNone) {
  tCharList list;
  tKeyStates keys;
  keys.add_entries("2,1", list.chars);
  EXPECT_TRUE(keys.of(0).empty());
  EXPECT_TRUE(keys.of(-1).empty());
  EXPECT_TRUE(keys.of(99).empty());
}

struct tOverlapCase {
  const char* key;
  double low, high;
  bool overlaps;
};

// Both ends of a key state belong to it: 199 meets ~199, while 199.5 does not. The range 100 to
// 600 meets 200-499 although neither of its ends lies inside, so testing the ends alone would not
// do. A single value is passed as equal low and high.
TEST(KeyStates, NumericKeyStatesHoldTheRangesTheyMeet) {
  tCharList list;
  const tOverlapCase cases[] = {{"2,~199", 150, 150, true},    {"2,~199", 199, 250, true},
                                {"2,~199", 199.5, 250, false}, {"2,200-499", 100, 200, true},
                                {"2,200-499", 499, 499, true}, {"2,200-499", 500, 600, false},
                                {"2,200-499", 100, 600, true}, {"2,500~", 499.9, 499.9, false},
                                {"2,500~", 1e9, 1e9, true},    {"2,3", 3, 3, true},
                                {"2,3", 3.1, 4, false}};
  for (const tOverlapCase& row : cases) {
    // A fresh object for each row leaves exactly one key state for character 2, the one that index
    // 0 picks.
    tKeyStates keys;
    keys.add_entries(row.key, list.chars);
    EXPECT_EQ(tKeyStates::overlaps(keys.of(2)[0], row.low, row.high), row.overlaps)
        << row.key << " with " << row.low << "-" << row.high;
  }
}

TEST(KeyStates, MultistateKeyStatesHoldTheirStatesOnly) {
  tCharList list;
  tKeyStates keys;
  keys.add_entries("3,1-3&7", list.chars);
  const auto& key = keys.of(3)[0];
  std::vector<int> held;
  // The probe runs past both ends of the nine states, and also covers the gap from 4 to 6 between
  // the joined parts.
  for (int s = 0; s <= 10; ++s) {
    if (tKeyStates::holds(key, s)) held.push_back(s);
  }
  EXPECT_EQ(held, (std::vector<int>{1, 2, 3, 7}));
  // States 1 to 3 are all held by this key, yet overlaps answers false, because it compares
  // numeric ranges and a multistate key has none.
  EXPECT_FALSE(tKeyStates::overlaps(key, 1, 3));
}

}  // namespace
