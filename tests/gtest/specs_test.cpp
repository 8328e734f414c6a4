// The specifications file: reading and joining its directives, the three
// interpreted directives, the errors and the state they leave, the queries.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaSpecs.h"
#include "rule_flags.h"
#include "test_files.h"

namespace {

// Twelve characters: 1 text, 2 and 3 multistate, 4 numeric, 5 to 12 multistate.
const char* const twelve_chars =
    "*CHARACTER LIST\n"
    "#1. notes on colour/\n"
    "#2. leaf shape/ 1. linear/ 2. ovate/ 3. round/\n"
    "#3. hairs/\n"
    "  1. absent/\n"
    "  2. present/\n"
    "#4. plant height/ cm/\n"
    "#5. flowers/ 1. white/ 2. red/\n"
    "#6. c6/ 1. a/ 2. b/\n"
    "#7. c7/ 1. a/ 2. b/\n"
    "#8. c8/ 1. a/ 2. b/\n"
    "#9. c9/ 1. a/ 2. b/\n"
    "#10. c10/ 1. a/ 2. b/\n"
    "#11. c11/ 1. a/ 2. b/\n"
    "#12. c12/ 1. a/ 2. b/\n";
// The types the characters parser gives them, one digit per character.
const char* const twelve_types = "822422222222";

// n multistate characters of two states each.
std::string multistate_chars(int n) {
  std::string text;
  for (int c = 1; c <= n; ++c) {
    // For c = 1 this adds "#1. character 1/ 1. yes/ 2. no/". The text starts at the first
    // character, with no *CHARACTER LIST line before it, and n = 0 gives an empty text.
    text += "#" + std::to_string(c) + ". character " + std::to_string(c) + "/ 1. yes/ 2. no/\n";
  }
  return text;
}

// A character list parsed from an inline text, and the specifications made
// on it from a second text.
struct tDataSet {
  // The character list is read while it is being constructed, so the file must exist by then.
  // Members are initialised in the order of their declaration, which is why chars_file is declared
  // before chars.
  explicit tDataSet(const std::string& chars_text = twelve_chars)
      : chars_file(chars_text), chars(chars_file.path(), 1) {}

  // Specifications on the text, parsed at once; returns the error message or "".
  std::string parse(const std::string& specs_text) {
    specs_file = std::make_unique<TempFile>(specs_text);
    // Drops the earlier specifications first, so that specs is null, not stale, if the constructor
    // below raises.
    specs.reset();
    return error_of([&] {
      // The 0 puts off the parse to the next statement. The object is then already held in specs
      // when parse_specs raises, and a test can look at the state that the error left behind.
      specs = std::make_unique<tDeltaSpecs>(specs_file->path(), &chars, 0);
      specs->parse_specs();
    });
  }
  std::string specs_name() const { return specs_file->path(); }

  // The type codes of the characters, one digit each (a code above 9 as '?').
  std::string types() const {
    std::string digits;
    for (int c = 1; c <= chars.get_chars_nb(); ++c) {
      const int type = chars.get_char_type(c);
      // One character of text for each character of the list keeps the positions aligned: position
      // c - 1 belongs to character c. Type 16, for instance, has two digits and would shift the
      // rest, so it becomes '?'.
      digits += type >= 0 && type <= 9 ? static_cast<char>('0' + type) : '?';
    }
    return digits;
  }
  // The characters with nonzero implicit values and their (primary, secondary) pairs.
  std::map<int, std::pair<int, int>> implicit_values() const {
    // Goes through the public query, so it needs specs to be set, and it gives an empty map while
    // the specifications are unparsed. A stored pair of two zeros cannot be told from no value at
    // all.
    std::map<int, std::pair<int, int>> values;
    for (int c = 1; c <= chars.get_chars_nb(); ++c) {
      const int primary = specs->get_implicit_value(c, 1);
      const int secondary = specs->get_implicit_value(c, 2);
      if (primary != 0 || secondary != 0) values[c] = {primary, secondary};
    }
    return values;
  }
  // The dependent characters that get_depchar lists for (c, s), in order.
  std::vector<int> dependents(int c, int s) const {
    std::vector<int> listed;
    // The bound is the declared count, in which repeats count, while get_depchar goes by marked
    // characters. A rule such as 10,1:3:3 therefore lists {3, 0}: the zeros at the end are the
    // entries that no mark fills.
    for (int index = 1; index <= specs->get_depchar_nb(c, s); ++index) {
      listed.push_back(specs->get_depchar(c, s, index));
    }
    return listed;
  }

  // The order of these four members matters. The specifications hold a pointer to chars and the
  // name of specs_file, and members are destroyed from last to first, so specs goes before the
  // things it refers to.
  TempFile chars_file;
  tDeltaCharList chars;
  std::unique_ptr<TempFile> specs_file;
  std::unique_ptr<tDeltaSpecs> specs;
};

using tPairs = std::map<int, std::pair<int, int>>;
using tTexts = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Reading the directives

struct tDirectivesCase {
  const char* name;
  const char* text;
  // The expected texts have no leading star and no line breaks. They come in file order, one for
  // each directive kept.
  tTexts directives;
};
// GoogleTest finds this overload by its argument type and shows the row's name where it would
// otherwise print the bytes of the struct. The other case types below have one for the same
// reason.
void PrintTo(const tDirectivesCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsDirectiveTexts : public testing::TestWithParam<tDirectivesCase> {};

TEST_P(SpecsDirectiveTexts, AreReadAndJoined) {
  tDataSet data;
  // An ASSERT, because the lines below use data.specs and mean nothing after a failed parse.
  ASSERT_EQ(data.parse(GetParam().text), "");
  EXPECT_EQ(data.specs->get_directives(), GetParam().directives);
  // A file that was read counts as parsed even when it holds no directive, as in EmptyFile and
  // NoStarLine.
  EXPECT_EQ(data.specs->is_parsed(), 1);
}

// A continuation loses its leading blanks and is joined by one blank, but the blanks at the end of
// a line stay. In StarAloneWithBlanksIsKept, the two blanks after the star plus the joining blank
// give the three before "next". A star with nothing behind it, by contrast, opens no directive,
// and the lines up to the next star are dropped with it. A carriage return goes before the join,
// so it leaves no trace in the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpecsDirectiveTexts,
    testing::Values(
        tDirectivesCase{"EmptyFile", "", {}},
        tDirectivesCase{"NoStarLine", "a remark\nanother one\n", {}},
        tDirectivesCase{"LinesBeforeFirstDirectiveIgnored",
                        "intro\nmore intro\n*SHOW Grasses\n",
                        {"SHOW Grasses"}},
        tDirectivesCase{"ContinuationsJoinedByOneBlank",
                        "*NUMBERS OF STATES 2,3\n   3,2\n\t5,2 6,2\n",
                        {"NUMBERS OF STATES 2,3 3,2 5,2 6,2"}},
        tDirectivesCase{"EmptyAndBlankLinesAddNothing", "*SHOW a\n\n   \n\t\nb\n", {"SHOW a b"}},
        tDirectivesCase{"StarAloneDropsTheLinesAfterIt",
                        "*SHOW a\n*\norphan line\n*SHOW b\n",
                        {"SHOW a", "SHOW b"}},
        tDirectivesCase{"StarAloneWithBlanksIsKept", "*  \nnext\n", {"   next"}},
        tDirectivesCase{
            "CarriageReturnsDropped", "*SHOW a\r\nb\r\n*SHOW c\r\n", {"SHOW a b", "SHOW c"}},
        tDirectivesCase{"LastLineWithoutLineFeed", "*SHOW a\n*SHOW b", {"SHOW a", "SHOW b"}},
        tDirectivesCase{"ContinuationWithoutLineFeed", "*SHOW a\nb", {"SHOW a b"}},
        tDirectivesCase{"StarInsideALineContinues", "*SHOW a\nx *y\n", {"SHOW a x *y"}},
        tDirectivesCase{
            "IndentedStarLineIsADirective", "*SHOW a\n   *SHOW b\n", {"SHOW a", "SHOW b"}},
        tDirectivesCase{"TrailingBlanksKept", "*SHOW a  \n", {"SHOW a  "}},
        tDirectivesCase{"ByteOrderMarkAtTheStart",
                        "\xEF\xBB\xBF*CHARACTER TYPES 1,TE\n",
                        {"CHARACTER TYPES 1,TE"}},
        tDirectivesCase{"ByteOrderMarkOnlyCountsAtTheStart",
                        "*SHOW a\n\xEF\xBB\xBF*SHOW b\n",
                        {"SHOW a \xEF\xBB\xBF*SHOW b"}},
        tDirectivesCase{"LowerCaseAndBlankAfterStarStored",
                        "*character types 1,OM\n* CHARACTER TYPES 1,OM\n",
                        {"character types 1,OM", " CHARACTER TYPES 1,OM"}}),
    [](const testing::TestParamInfo<tDirectivesCase>& info) { return info.param.name; });

TEST(SpecsDirectives, LowerCaseAndBlankAfterStarAreNotInterpreted) {
  tDataSet data;
  // Each of these would raise or change something if it were interpreted.
  ASSERT_EQ(data.parse("*character types 2,IN\n"
                       "* CHARACTER TYPES 2,IN\n"
                       "*implicit values 3,1\n"
                       "* IMPLICIT VALUES 3,1\n"
                       "*Dependent Characters 2,1:3\n"
                       "* DEPENDENT CHARACTERS 2,1:3\n"
                       "*COMMENT CHARACTER TYPES 2,IN\n"),
            "");
  // The seven texts are stored as written. Only their interpretation depends on the name, which
  // must be in capitals and start right after the star, so the COMMENT in front of a known name
  // also turns it into a plain text.
  EXPECT_EQ(data.specs->get_directives().size(), 7u);
  EXPECT_EQ(data.types(), twelve_types);
  EXPECT_EQ(data.implicit_values(), tPairs());
  EXPECT_TRUE(data.specs->get_char_deps().empty());
}

// A line break inside a directive must read like a blank between two entries. The same entries are
// therefore parsed once over several lines and once on one line, and the two results are compared.
TEST(SpecsDirectives, SplitDirectiveReadsLikeOneLine) {
  tDataSet split, whole;
  ASSERT_EQ(split.parse("*CHARACTER TYPES 2,OM\n  3,OM\n"
                        "*IMPLICIT VALUES 5,1\n6-7,2:1\n"
                        "*DEPENDENT CHARACTERS 2,1:3\n   5,2:6-8\n"),
            "");
  ASSERT_EQ(whole.parse("*CHARACTER TYPES 2,OM 3,OM\n"
                        "*IMPLICIT VALUES 5,1 6-7,2:1\n"
                        "*DEPENDENT CHARACTERS 2,1:3 5,2:6-8\n"),
            "");
  // Checked against a fixed value as well as against the other data set, since two results that
  // are wrong in the same way would still be equal. Characters 2 and 3 go from 2 to 3 (OM).
  EXPECT_EQ(split.types(), "833422222222");
  EXPECT_EQ(split.types(), whole.types());
  // The first entry has no secondary value and gives {1, 0}. The range 6-7 gives both of its
  // characters the pair {2, 1}.
  EXPECT_EQ(split.implicit_values(), (tPairs{{5, {1, 0}}, {6, {2, 1}}, {7, {2, 1}}}));
  EXPECT_EQ(split.implicit_values(), whole.implicit_values());
  EXPECT_EQ(split.dependents(5, 2), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(split.dependents(2, 1), whole.dependents(2, 1));
  EXPECT_EQ(split.dependents(5, 2), whole.dependents(5, 2));
}

TEST(SpecsDirectives, DirectiveOverLineBufferJoinsWhole) {
  // Many lines of entries joined far beyond 4095 characters; the last entry still counts.
  std::string text = "*IMPLICIT VALUES";
  // A line has 35 characters and the joining blank makes 36, so 300 lines give 10800 characters,
  // well above 4095, although no single line is long.
  for (int line = 0; line < 300; ++line) text += "\n1,1 2,2:1 3-4,3 5,4 6,5 7,6 8,7 9,8";
  // Character 10 occurs in this last entry alone. Its values can only be right if the directive
  // was joined and read to its very end.
  text += "\n10,42:7\n";
  tDataSet data;
  ASSERT_EQ(data.parse(text), "");
  ASSERT_EQ(data.specs->get_directives().size(), 1u);
  EXPECT_GT(data.specs->get_directives()[0].size(), 4095u);
  EXPECT_EQ(data.specs->get_implicit_value(10, 1), 42);
  EXPECT_EQ(data.specs->get_implicit_value(10, 2), 7);
  EXPECT_EQ(data.specs->get_implicit_value(2, 2), 1);
}

TEST(SpecsDirectives, InterpretedInFileOrderAroundOthers) {
  tDataSet data;
  ASSERT_EQ(data.parse("*REMARK not interpreted\n"
                       "*CHARACTER TYPES 2,OM\n"
                       "*IMPLICIT VALUES 3,1 4-5,2:1\n"
                       "*DEPENDENT CHARACTERS 1,2:3-5\n"),
            "");
  // The directives that are not interpreted are kept too, in their place among the others.
  EXPECT_EQ(data.specs->get_directives(),
            (tTexts{"REMARK not interpreted", "CHARACTER TYPES 2,OM", "IMPLICIT VALUES 3,1 4-5,2:1",
                    "DEPENDENT CHARACTERS 1,2:3-5"}));
  EXPECT_EQ(data.types(), "832422222222");
  EXPECT_EQ(data.implicit_values(), (tPairs{{3, {1, 0}}, {4, {2, 1}}, {5, {2, 1}}}));
  ASSERT_EQ(data.specs->get_char_deps().size(), 1u);
  const tDeltaSpecs::tCharDep& rule = data.specs->get_char_deps()[0];
  EXPECT_EQ(rule.char_number, 1);
  // State s is held in bit s - 1, so state 2 alone gives binary 10, which is 2.
  EXPECT_EQ(rule.state_mask, 2u);
  EXPECT_EQ(rule.dep_count, 3);
  // One flag for each character of the list, starting with character 1: the range 3-5 sets the
  // third to the fifth of twelve.
  EXPECT_EQ(dep_flags_of(rule), "001110000000");
}

// ---------------------------------------------------------------------------
// CHARACTER TYPES

// One row of the compatibility table: the character's current type and
// whether it accepts UM, OM, IN, RN and TE.
struct tCompatibilityCase {
  const char* name;
  int current;
  // In the order UM, OM, IN, RN, TE. The test reads it with the index of its own codes table, so
  // the two orders must stay the same.
  bool accepts[5];
};
void PrintTo(const tCompatibilityCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsCharacterTypes : public testing::TestWithParam<tCompatibilityCase> {};

// Tries the five codes against one current type. The outcome is read from three places: the error
// text, the type in the character list and the list of conflicts.
TEST_P(SpecsCharacterTypes, FollowTheCompatibilityTable) {
  static const struct {
    const char* code;
    int type;
  } codes[] = {{"UM", 2}, {"OM", 3}, {"IN", 4}, {"RN", 5}, {"TE", 8}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(codes[k].code);
    // A fresh data set for each code: an accepted code changes the type of character 2, and the
    // next code would then be checked against that and not against the row's current type.
    tDataSet data;
    // Must come before the parse, which compares the written type with the one the character list
    // holds at that moment.
    data.chars.set_char_type(2, GetParam().current);
    const std::string error = data.parse(std::string("*CHARACTER TYPES 2,") + codes[k].code);
    if (GetParam().accepts[k]) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(data.chars.get_char_type(2), codes[k].type);
    } else {
      // The character keeps its type, and the conflict is kept to be reported.
      EXPECT_EQ(error, "");
      EXPECT_EQ(data.chars.get_char_type(2), GetParam().current);
      // Stops here unless there is exactly one conflict, as the next lines index the list.
      ASSERT_EQ(data.specs->get_type_conflicts().size(), 1u);
      EXPECT_EQ(data.specs->get_type_conflicts()[0].char_number, 2);
      EXPECT_EQ(data.specs->get_type_conflicts()[0].kept_type, GetParam().current);
      EXPECT_EQ(data.specs->get_type_conflicts()[0].written_type, codes[k].type);
    }
  }
}

// Multistate types change among themselves, and so do numeric types. The table is not symmetric:
// text may become numeric, but a numeric character does not go back to text. The codes 0, 1 and 16
// stand for no known type here and accept whatever is written.
INSTANTIATE_TEST_SUITE_P(
    CurrentTypes, SpecsCharacterTypes,
    testing::Values(
        //                                            UM     OM     IN     RN     TE
        tCompatibilityCase{"UnorderedMultistate", 2, {true, true, false, false, false}},
        tCompatibilityCase{"OrderedMultistate", 3, {true, true, false, false, false}},
        tCompatibilityCase{"IntegerNumeric", 4, {false, false, true, true, false}},
        tCompatibilityCase{"RealNumeric", 5, {false, false, true, true, false}},
        tCompatibilityCase{"Text", 8, {false, false, true, true, true}},
        tCompatibilityCase{"Unknown0", 0, {true, true, true, true, true}},
        tCompatibilityCase{"Unknown1", 1, {true, true, true, true, true}},
        tCompatibilityCase{"Unknown16", 16, {true, true, true, true, true}}),
    [](const testing::TestParamInfo<tCompatibilityCase>& info) { return info.param.name; });

struct tTypesCase {
  const char* name;
  const char* text;
  // The types of the twelve characters after the parse, so a row also shows that the characters it
  // does not name were left alone.
  const char* types;
};
void PrintTo(const tTypesCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsCharacterTypesEntries : public testing::TestWithParam<tTypesCase> {};

TEST_P(SpecsCharacterTypesEntries, SetTheTypes) {
  tDataSet data;
  // An empty message does not prove that the types were taken, because a type conflict raises no
  // error. The comparison of the types below is what decides.
  ASSERT_EQ(data.parse(GetParam().text), "");
  EXPECT_EQ(data.types(), GetParam().types);
}

// A code is exactly two letters, so in 2,OM3,OM the next entry can start without a blank. A
// reversed range covers no character, which is why even 30-20, with both ends above the list,
// raises nothing. Each entry is checked against the type left by the one before: 1,RN 1,IN takes
// character 1 from 8 to 5 and then to 4.
INSTANTIATE_TEST_SUITE_P(
    Entries, SpecsCharacterTypesEntries,
    testing::Values(
        tTypesCase{"Single", "*CHARACTER TYPES 2,OM", "832422222222"},
        tTypesCase{"Range", "*CHARACTER TYPES 5-8,OM", "822433332222"},
        tTypesCase{"ReversedRangeChangesNothing", "*CHARACTER TYPES 8-5,OM", twelve_types},
        tTypesCase{"ReversedRangeOutOfListChangesNothing", "*CHARACTER TYPES 30-20,OM",
                   twelve_types},
        tTypesCase{"SeveralKinds", "*CHARACTER TYPES 1,TE 2-3,OM 4,RN 12,UM", "833522222222"},
        tTypesCase{"TabsAndRunsOfBlanks", "*CHARACTER TYPES \t2,OM  \t 3,OM\t", "833422222222"},
        tTypesCase{"NameDirectlyFollowedByData", "*CHARACTER TYPES2,OM", "832422222222"},
        tTypesCase{"EntryFollowingAtOnce", "*CHARACTER TYPES 2,OM3,OM", "833422222222"},
        tTypesCase{"TextBecomesNumeric", "*CHARACTER TYPES 1,IN", "422422222222"},
        tTypesCase{"LaterEntryOverridesEarlier", "*CHARACTER TYPES 1,RN 1,IN", "422422222222"},
        tTypesCase{"DirectivesApplyInTurn", "*CHARACTER TYPES 1,TE\n*CHARACTER TYPES 1,RN",
                   "522422222222"},
        tTypesCase{"NoEntries", "*CHARACTER TYPES   ", twelve_types}),
    [](const testing::TestParamInfo<tTypesCase>& info) { return info.param.name; });

// parse_specs does not put the types back to those of the characters file. In the first parse
// character 1 goes from text to TE, which changes nothing, and then to IN. The second parse starts
// from IN, so the same text now gives a conflict.
TEST(SpecsCharacterTypesLife, SecondParseChecksAgainstTheTypesOfTheFirst) {
  tDataSet data;
  ASSERT_EQ(data.parse("*CHARACTER TYPES 1,TE 1,IN"), "");
  EXPECT_EQ(data.chars.get_char_type(1), char_integer_numeric);
  EXPECT_TRUE(data.specs->get_type_conflicts().empty());
  // The second parse finds the numeric type of the first: TE no longer fits.
  EXPECT_EQ(error_of([&] { data.specs->parse_specs(); }), "");
  EXPECT_EQ(data.chars.get_char_type(1), char_integer_numeric);
  // The conflict comes from the TE entry. The IN entry after it fits the type already there and
  // adds nothing.
  ASSERT_EQ(data.specs->get_type_conflicts().size(), 1u);
  EXPECT_EQ(data.specs->get_type_conflicts()[0].written_type, char_text);
}

struct tConflictsCase {
  const char* name;
  const char* text;
  const char* types;
  const char* conflicts;  // "character:kept>written" each
};
void PrintTo(const tConflictsCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsTypeConflicts : public testing::TestWithParam<tConflictsCase> {};

TEST_P(SpecsTypeConflicts, LeaveTheTypeAndGoOn) {
  tDataSet data;
  ASSERT_EQ(data.parse(GetParam().text), "");
  EXPECT_EQ(data.types(), GetParam().types);
  // Puts the conflicts into one string, so that a single comparison covers their number, their
  // order and their three fields. The blank is added before every conflict but the first, and no
  // conflicts give "".
  std::string conflicts;
  for (const tDeltaSpecs::tTypeConflict& conflict : data.specs->get_type_conflicts()) {
    if (!conflicts.empty()) conflicts += ' ';
    conflicts += std::to_string(conflict.char_number) + ":" + std::to_string(conflict.kept_type) +
                 ">" + std::to_string(conflict.written_type);
  }
  EXPECT_EQ(conflicts, GetParam().conflicts);
  // The implicit values after the conflicts are read as well.
  EXPECT_EQ(data.specs->get_implicit_value(5, 1), 2);
}

// In InsideARange, 2-5,OM sets characters 2, 3 and 5, while the numeric character 4 stays 4 and
// gives "4:4>3": a conflict does not end the range. In AgainstAnEarlierEntry the kept type is 5,
// the RN of the first directive, and not the 8 of the characters file. Each text ends with the
// same implicit value, which the test looks for last.
INSTANTIATE_TEST_SUITE_P(
    Entries, SpecsTypeConflicts,
    testing::Values(
        tConflictsCase{"OneAmongOthers", "*CHARACTER TYPES 2,OM 4,OM 3,OM\n*IMPLICIT VALUES 5,2",
                       "833422222222", "4:4>3"},
        tConflictsCase{"InsideARange", "*CHARACTER TYPES 2-5,OM\n*IMPLICIT VALUES 5,2",
                       "833432222222", "4:4>3"},
        tConflictsCase{"EveryOneKept", "*CHARACTER TYPES 2,IN 3,TE 4,UM 1,OM\n*IMPLICIT VALUES 5,2",
                       "822422222222", "2:2>4 3:2>8 4:4>2 1:8>3"},
        tConflictsCase{"AgainstAnEarlierEntry",
                       "*CHARACTER TYPES 1,RN\n*CHARACTER TYPES 1,TE\n*IMPLICIT VALUES 5,2",
                       "522422222222", "1:5>8"}),
    [](const testing::TestParamInfo<tConflictsCase>& info) { return info.param.name; });

// The fields are the character, the type it keeps and the type that was written, in that order.
// The reason in brackets follows the kept type, so the three cases take one kept type from each
// group: multistate, numeric and text.
TEST(SpecsTypeConflicts, AreDescribedInOneSentence) {
  EXPECT_EQ(tDeltaSpecs::describe({390, char_unordered_multistate, char_integer_numeric}),
            "*CHARACTER TYPES gives character 390 type IN, which its type UM cannot become (a "
            "multistate character stays multistate): it stays UM");
  EXPECT_EQ(tDeltaSpecs::describe({4, char_real_numeric, char_text}),
            "*CHARACTER TYPES gives character 4 type TE, which its type RN cannot become (a "
            "numeric character stays numeric): it stays RN");
  EXPECT_EQ(tDeltaSpecs::describe({1, char_text, char_ordered_multistate}),
            "*CHARACTER TYPES gives character 1 type OM, which its type TE cannot become (a text "
            "character becomes numeric or stays text): it stays TE");
}

// The types live in the character list, and the specifications write into it. Reading the
// characters again therefore wipes out what CHARACTER TYPES did, and the specifications must be
// parsed again afterwards to get it back.
TEST(SpecsCharacterTypesLife, NewCharactersParseRestoresTheFileTypes) {
  tDataSet data;
  ASSERT_EQ(data.parse("*CHARACTER TYPES 1,RN 2-3,OM"), "");
  EXPECT_EQ(data.types(), "533422222222");
  ASSERT_EQ(data.chars.parse_characters(), 1);
  EXPECT_EQ(data.types(), twelve_types);
  // This works because character 1 is text again, and text may become RN.
  ASSERT_EQ(data.specs->parse_specs(), 1);
  EXPECT_EQ(data.types(), "533422222222");
}

// ---------------------------------------------------------------------------
// IMPLICIT VALUES

struct tImplicitCase {
  const char* name;
  const char* text;
  // Character number to its primary and secondary value. Characters that are not named must have
  // no value, since the whole map is compared.
  tPairs values;
};
void PrintTo(const tImplicitCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsImplicitValues : public testing::TestWithParam<tImplicitCase> {};

TEST_P(SpecsImplicitValues, AreStored) {
  tDataSet data;
  ASSERT_EQ(data.parse(GetParam().text), "");
  EXPECT_EQ(data.implicit_values(), GetParam().values);
}

// An IMPLICIT VALUES directive first clears the values of the one before it, even if it has no
// entries itself, whereas CHARACTER TYPES directives add up. Within one directive a later entry
// replaces an earlier one: 3-4,1 4,2:2 leaves {1, 0} for 3 and {2, 2} for 4. The values are not
// checked against the states: 5,12:345 is stored although character 5 has two states.
INSTANTIATE_TEST_SUITE_P(
    Entries, SpecsImplicitValues,
    testing::Values(
        tImplicitCase{"PrimaryOnly", "*IMPLICIT VALUES 4,2", {{4, {2, 0}}}},
        tImplicitCase{"PrimaryAndSecondary", "*IMPLICIT VALUES 4,2:1", {{4, {2, 1}}}},
        tImplicitCase{"SeveralDigits", "*IMPLICIT VALUES 5,12:345", {{5, {12, 345}}}},
        tImplicitCase{"Range", "*IMPLICIT VALUES 6-8,1:2", {{6, {1, 2}}, {7, {1, 2}}, {8, {1, 2}}}},
        tImplicitCase{"ReversedRangeStoresNothing", "*IMPLICIT VALUES 8-6,1", {}},
        tImplicitCase{"ReversedRangeOutOfListStoresNothing", "*IMPLICIT VALUES 40-30,1", {}},
        tImplicitCase{"SeveralEntries",
                      "*IMPLICIT VALUES 3,1 7-9,2:1",
                      {{3, {1, 0}}, {7, {2, 1}}, {8, {2, 1}}, {9, {2, 1}}}},
        tImplicitCase{"LaterEntryOverridesEarlier",
                      "*IMPLICIT VALUES 3-4,1 4,2:2",
                      {{3, {1, 0}}, {4, {2, 2}}}},
        tImplicitCase{
            "TabsAndBlanks", "*IMPLICIT VALUES\t 3,1\t\t12,2 ", {{3, {1, 0}}, {12, {2, 0}}}},
        tImplicitCase{"NameDirectlyFollowedByData", "*IMPLICIT VALUES3,1", {{3, {1, 0}}}},
        tImplicitCase{
            "ColonAtTheEndGivesZero", "*IMPLICIT VALUES 4,2 3,1:", {{3, {1, 0}}, {4, {2, 0}}}},
        tImplicitCase{
            "LastDirectiveWins", "*IMPLICIT VALUES 2,1 3,1:1\n*IMPLICIT VALUES 4,2", {{4, {2, 0}}}},
        tImplicitCase{"EmptyLastDirectiveClearsAll", "*IMPLICIT VALUES 2,1\n*IMPLICIT VALUES", {}},
        tImplicitCase{"OtherDirectivesBetweenDoNotClear",
                      "*IMPLICIT VALUES 2,1\n*CHARACTER TYPES 3,OM",
                      {{2, {1, 0}}}}),
    [](const testing::TestParamInfo<tImplicitCase>& info) { return info.param.name; });

TEST(SpecsImplicitValuesQuery, WhichOtherThanOneOrTwoAnswersZero) {
  tDataSet data;
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 3,5:6"), "");
  EXPECT_EQ(data.specs->get_implicit_value(3, 1), 5);
  EXPECT_EQ(data.specs->get_implicit_value(3, 2), 6);
  // The neighbours of the two valid numbers and the limits of int. Character 3 has two nonzero
  // values here, so a zero can only come from the refused number.
  for (int which : {0, 3, -1, INT_MAX, INT_MIN}) {
    EXPECT_EQ(data.specs->get_implicit_value(3, which), 0) << which;
  }
}

// ---------------------------------------------------------------------------
// DEPENDENT CHARACTERS (on twenty characters)

TEST(SpecsDependentCharacters, RuleNamesStatesAndDependents) {
  tDataSet data(multistate_chars(20));
  // A rule is the controlling character, a comma, its states split by '/', then the dependents
  // split by ':', single or as a range. Here states 1 and 3 of character 10 control 11, 14, 15 and
  // 16.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1/3:11:14-16"), "");
  ASSERT_EQ(data.specs->get_char_deps().size(), 1u);
  const tDeltaSpecs::tCharDep& rule = data.specs->get_char_deps()[0];
  EXPECT_EQ(rule.char_number, 10);
  // States 1 and 3 are bits 0 and 2: 1 + 4 = 5.
  EXPECT_EQ(rule.state_mask, 0x5u);
  EXPECT_EQ(rule.dep_count, 4);
  EXPECT_EQ(dep_flags_of(rule), "00000000001001110000");
  EXPECT_EQ(data.dependents(10, 1), (std::vector<int>{11, 14, 15, 16}));
  EXPECT_EQ(data.dependents(10, 3), (std::vector<int>{11, 14, 15, 16}));
  // State 2 lies between the two named states but is not one of them: '/' lists states and does
  // not make a range.
  EXPECT_EQ(data.specs->get_depchar_nb(10, 2), 0);
  // The rule has four dependents, so index 5 is one past the last.
  EXPECT_EQ(data.specs->get_depchar(10, 1, 5), 0);
  EXPECT_EQ(data.specs->is_dependent(14, 10, 3), 1);
  EXPECT_EQ(data.specs->is_dependent(12, 10, 3), 0);
  EXPECT_EQ(data.specs->is_dependent(14, 10, 2), 0);
  EXPECT_EQ(data.specs->is_dependent(10, 14, 1), 0);  // the dependent character comes first
}

TEST(SpecsDependentCharacters, StateMaskHoldsStatesUpTo32) {
  tDataSet data(multistate_chars(20));
  // State 32 takes the highest bit of the mask and is written before state 1, so this also shows
  // that the order of the states in the text does not matter.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,20:3 11,32/1:4"), "");
  EXPECT_EQ(data.specs->get_char_deps()[0].state_mask, 1u << 19);
  EXPECT_EQ(data.specs->get_char_deps()[1].state_mask, 0x80000001u);
  EXPECT_EQ(data.specs->get_depchar_nb(10, 20), 1);
  EXPECT_EQ(data.specs->get_depchar(10, 20, 1), 3);
  EXPECT_EQ(data.specs->is_dependent(3, 10, 20), 1);
  EXPECT_EQ(data.dependents(11, 32), (std::vector<int>{4}));
  EXPECT_EQ(data.dependents(11, 1), (std::vector<int>{4}));
  // States outside 1..32 must not wrap round onto states 1 or 32.
  for (int state : {0, 2, 19, 21, 31, 33, 64, 65, -1, INT_MAX, INT_MIN}) {
    // Character 11 has states 1 and 32, where a shift taken modulo 32 would show: 33 and 65 would
    // land on state 1, 0 and 64 on state 32. Character 10 has state 20, with 19 and 21 as its
    // nearest wrong neighbours.
    for (int c : {10, 11}) {
      SCOPED_TRACE(testing::Message() << "character " << c << " state " << state);
      EXPECT_EQ(data.specs->get_depchar_nb(c, state), 0);
      EXPECT_EQ(data.specs->get_depchar(c, state, 1), 0);
      // Asks for a dependent that the rule really has, 3 for character 10 and 4 for character 11,
      // so that the state alone can make the answer 0.
      EXPECT_EQ(data.specs->is_dependent(c == 10 ? 3 : 4, c, state), 0);
    }
  }
}

TEST(SpecsDependentCharacters, RepeatsAreCountedButMarkedOnce) {
  tDataSet data(multistate_chars(20));
  // The first rule names 3 twice: count 2, one mark. The second names 3, 4, 5 and then 4 again:
  // count 4, three marks.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1:3:3 11,1:3-5:4"), "");
  EXPECT_EQ(data.specs->get_depchar_nb(10, 1), 2);
  EXPECT_EQ(dep_flags_of(data.specs->get_char_deps()[0]), "00100000000000000000");
  EXPECT_EQ(data.specs->get_depchar(10, 1, 1), 3);
  EXPECT_EQ(data.specs->get_depchar(10, 1, 2), 0);
  EXPECT_EQ(data.specs->get_depchar_nb(11, 1), 4);
  // The index goes through the marked characters in ascending order, so the third is 5. The
  // fourth, which the count still allows, has no mark and gives 0.
  EXPECT_EQ(data.specs->get_depchar(11, 1, 3), 5);
  EXPECT_EQ(data.specs->get_depchar(11, 1, 4), 0);
}

TEST(SpecsDependentCharacters, OverlappingRangesMarkEachCharacterOnce) {
  tDataSet data(multistate_chars(20));
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1:5-8:3:7-12:20:4:13 11,1:4:2-3"), "");
  const tDeltaSpecs::tCharDep& rule = data.specs->get_char_deps()[0];
  // The terms follow the text: 5-8, 3, 7-12, 20, 4 and 13, which makes 14. The marks are 3 to 13
  // and 20, which makes 12, so the list below ends in two zeros.
  EXPECT_EQ(rule.dep_count, 4 + 1 + 6 + 1 + 1 + 1);
  EXPECT_EQ(dep_flags_of(rule), "00111111111110000001");
  EXPECT_EQ(data.dependents(10, 1),
            (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 0, 0}));
  // get_all_depchar returns the marked characters alone, without the zeros that the count would
  // add.
  EXPECT_EQ(data.specs->get_all_depchar(10, 1),
            (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20}));
  // The text names 4 before 2-3, yet the answer is ascending: the order of writing is lost once
  // the ranges are combined.
  EXPECT_EQ(data.specs->get_all_depchar(11, 1), (std::vector<int>{2, 3, 4}));
  for (int c = 1; c <= 20; ++c) {
    EXPECT_EQ(data.specs->is_dependent(c, 10, 1), (c >= 3 && c <= 13) || c == 20) << c;
  }
}

// A rule costs what its text does: ten thousand rules naming every one of
// ten thousand characters are read and answered at once.
TEST(SpecsDependentCharacters, ManyRulesOverManyCharactersStayLinear) {
  const int n = 10000;
  tDataSet data(multistate_chars(n));
  std::string specs = "*DEPENDENT CHARACTERS";
  // Each rule has a short text but covers 9999 characters. Ten thousand rules that held one mark
  // for each character would need a hundred million marks.
  for (int rule = 1; rule <= n; ++rule) specs += "\n1,1:2-" + std::to_string(n);
  ASSERT_EQ(data.parse(specs), "");
  ASSERT_EQ(data.specs->get_char_deps().size(), static_cast<size_t>(n));
  EXPECT_EQ(data.specs->get_depchar_nb(1, 1), n - 1);
  // The dependents are 2 to n, so the entry at index k is k + 1 and the last one, at n - 1, is n.
  // Character 1 controls the others but is not its own dependent, which the check after next
  // confirms.
  EXPECT_EQ(data.specs->get_depchar(1, 1, n - 1), n);
  EXPECT_EQ(data.specs->is_dependent(n, 1, 1), 1);
  EXPECT_EQ(data.specs->is_dependent(1, 1, 1), 0);
  EXPECT_EQ(data.specs->get_all_depchar(1, 1).size(), static_cast<size_t>(n - 1));
}

TEST(SpecsDependentCharacters, UnfilledIndexGoesOnToTheNextRuleForTheState) {
  tDataSet data(multistate_chars(20));
  // The first rule counts 2 but marks only character 3: its second entry is
  // looked up in the next rule for (10, 1).
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1:3:3 10,1:7:8"), "");
  // The count is that of the first rule that holds the state. The counts of several rules are not
  // added up.
  EXPECT_EQ(data.specs->get_depchar_nb(10, 1), 2);
  EXPECT_EQ(data.specs->get_depchar(10, 1, 1), 3);
  // The index is not reduced by the marks already found in the first rule. It stays 2, and the
  // second mark of the next rule is 8, so 7 is not listed.
  EXPECT_EQ(data.specs->get_depchar(10, 1, 2), 8);
  // is_dependent stops at the first rule for the state, which marks 3 alone. For such rules it can
  // therefore say no to a character that get_depchar returns.
  EXPECT_EQ(data.specs->is_dependent(8, 10, 1), 0);
}

TEST(SpecsDependentCharacters, IndexAboveTheFirstRuleCountAnswersZero) {
  tDataSet data(multistate_chars(20));
  // The first rule for (10, 1) counts 1: index 2 is refused there, even
  // though the next rule for (10, 1) has a second mark.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1:3 10,1:7:8"), "");
  EXPECT_EQ(data.specs->get_depchar(10, 1, 1), 3);
  // Unlike the case above, the search does not go on: the count of the first rule is checked
  // before its marks are looked at.
  EXPECT_EQ(data.specs->get_depchar(10, 1, 2), 0);
}

TEST(SpecsDependentCharacters, FirstRuleForTheStateAnswers) {
  tDataSet data(multistate_chars(20));
  // Rules from a second DEPENDENT CHARACTERS directive are added to those of the first, whereas
  // IMPLICIT VALUES starts afresh.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 10,1:3 10,1/2:4\n*DEPENDENT CHARACTERS 10,2/3:5"),
            "");
  EXPECT_EQ(data.specs->get_char_deps().size(), 3u);
  // States 1 and 2 each occur in two rules, and the earlier rule in file order answers alone:
  // state 1 gives 3 and not 4. State 3 occurs in the last rule only and gives 5.
  EXPECT_EQ(data.dependents(10, 1), (std::vector<int>{3}));
  EXPECT_EQ(data.dependents(10, 2), (std::vector<int>{4}));
  EXPECT_EQ(data.dependents(10, 3), (std::vector<int>{5}));
  EXPECT_EQ(data.specs->is_dependent(4, 10, 1), 0);
  EXPECT_EQ(data.specs->is_dependent(4, 10, 2), 1);
  EXPECT_EQ(data.specs->is_dependent(5, 10, 2), 0);
}

TEST(SpecsDependentCharacters, RuleWithoutDependentsIsStored) {
  tDataSet data(multistate_chars(20));
  // The colon is what makes 10,1: a complete rule with an empty list. Without it, the same text is
  // an error, as the row RuleEndsAfterStates shows.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 11,2:5 10,1:"), "");
  ASSERT_EQ(data.specs->get_char_deps().size(), 2u);
  EXPECT_EQ(data.specs->get_char_deps()[1].dep_count, 0);
  // The flags still have the length of the list, all unset, so a rule with no dependents needs no
  // special case when it is read back.
  EXPECT_EQ(dep_flags_of(data.specs->get_char_deps()[1]), std::string(20, '0'));
  EXPECT_EQ(data.specs->get_depchar_nb(10, 1), 0);
  EXPECT_EQ(data.specs->get_depchar(10, 1, 1), 0);
  EXPECT_EQ(data.dependents(11, 2), (std::vector<int>{5}));
}

TEST(SpecsDependentCharacters, TrailingBlanksEndTheDirective) {
  const struct {
    const char* text;
    // The number of rules expected. Blanks after a rule, or after an open ':', must not start
    // another rule or count as a dependent. The last text has a name and blanks only, so it gives
    // no rule at all.
    size_t rules;
  } cases[] = {{"*DEPENDENT CHARACTERS 10,1:3   ", 1},
               {"*DEPENDENT CHARACTERS 10,1:3 \t", 1},
               {"*DEPENDENT CHARACTERS 10,1:3 \n*SHOW x", 1},
               {"*DEPENDENT CHARACTERS 10,1:3 \r\n", 1},
               {"*DEPENDENT CHARACTERS 10,1: ", 1},
               {"*DEPENDENT CHARACTERS 10,1:3: \t ", 1},
               {"*DEPENDENT CHARACTERS   ", 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    tDataSet data(multistate_chars(20));
    ASSERT_EQ(data.parse(row.text), "");
    EXPECT_EQ(data.specs->get_char_deps().size(), row.rules);
  }
}

TEST(SpecsDependentCharacters, ControllingCharacterAboveTheListIsStoredButNotAnswered) {
  tDataSet data(multistate_chars(20));
  // The number of the controlling character is not checked against the list while reading, but a
  // dependent above the list raises an error. The queries refuse 25 because the list has twenty
  // characters.
  ASSERT_EQ(data.parse("*DEPENDENT CHARACTERS 25,1:3"), "");
  ASSERT_EQ(data.specs->get_char_deps().size(), 1u);
  EXPECT_EQ(data.specs->get_char_deps()[0].char_number, 25);
  EXPECT_EQ(data.specs->get_depchar_nb(25, 1), 0);
  EXPECT_EQ(data.specs->get_depchar(25, 1, 1), 0);
  EXPECT_EQ(data.specs->is_dependent(3, 25, 1), 0);
}

TEST(SpecsDependentCharacters, RuleDoesNotGoOnPastALineBreak) {
  tDataSet data(multistate_chars(20));
  // The join puts a blank after the last ':', so "3" is still read as a
  // dependent (numbers skip leading blanks) and "3-4" starts a new rule.
  const std::string error = data.parse("*DEPENDENT CHARACTERS 1,1:2:\n3-4\n");
  // The message ends with the text left unread. The 3 has been taken as a dependent, so the next
  // rule would start at "-4", and a negative controlling character is refused.
  EXPECT_EQ(error, with_file_name("Error parsing %s : -4", data.specs_name()));
  // The rule read before the error is complete and stays stored.
  ASSERT_EQ(data.specs->get_char_deps().size(), 1u);
  EXPECT_EQ(data.specs->get_char_deps()[0].dep_count, 2);
  EXPECT_EQ(data.dependents(1, 1), (std::vector<int>{2, 3}));
}

// ---------------------------------------------------------------------------
// Failures and the state they leave behind (on the twelve characters)

struct tFailureCase {
  const char* name;
  const char* text;  // nullptr: the specifications file does not exist
  // The %s stands for the path of the specifications file, which is known only once the file has
  // been made.
  const char* message;
  // The expected is_parsed(): 0 if the file could not be read through, 1 if it was read and an
  // error came up while interpreting its directives.
  int parsed;
  const char* types;
  tPairs values;
  // The number of complete rules stored before the error. The rule in which the error occurs is
  // not among them.
  size_t rules;
  // Directives are stored while the file is read, before any of them is interpreted, so this also
  // counts those after the one that fails.
  size_t directives;
};
void PrintTo(const tFailureCase& row, std::ostream* out) {
  *out << row.name;
}

class SpecsFailures : public testing::TestWithParam<tFailureCase> {};

// Runs a failing parse and then checks what is left: the parsed flag, the types, the values, the
// rules and the directives. What was done before the error is not undone.
TEST_P(SpecsFailures, RaiseAndKeepWhatWasDone) {
  const tFailureCase& row = GetParam();
  tDataSet data;
  std::string error, name;
  if (row.text) {
    error = data.parse(row.text);
    name = data.specs_name();
  } else {
    // A name made from the path of an existing temporary file, with no file created under it.
    name = data.chars.get_filename() + "-missing";
    error = error_of([&] {
      // The constructor with 0 does not open the file, so the error comes from parse_specs and the
      // object remains to be checked.
      data.specs = std::make_unique<tDeltaSpecs>(name.c_str(), &data.chars, 0);
      data.specs->parse_specs();
    });
  }
  EXPECT_EQ(error, with_file_name(row.message, name));
  // The queries below go through this pointer, so the object must have outlived the error.
  ASSERT_TRUE(data.specs);
  EXPECT_EQ(data.specs->is_parsed(), row.parsed);
  EXPECT_EQ(data.types(), row.types);
  // While unparsed, get_implicit_value answers 0 whatever is stored.
  if (row.parsed) {
    EXPECT_EQ(data.implicit_values(), row.values);
  }
  EXPECT_EQ(data.specs->get_char_deps().size(), row.rules);
  EXPECT_EQ(data.specs->get_directives().size(), row.directives);
}

// A single line of 300 characters is refused, whereas many short lines may join to a far longer
// directive: the limit applies to the line as read, not to the joined text.
const std::string overlong_line = std::string(300, 'x');
// The table keeps a pointer into this string, so it must be a namespace constant and not a
// temporary. It is defined after overlong_line because objects in one source file are initialised
// in the order of their definition.
const std::string overlong_text =
    "*IMPLICIT VALUES 3,1\n*CHARACTER TYPES 2,OM\n" + overlong_line + "\n*SHOW after\n";

// Types and values are written one character at a time: 11-14,OM changes 11 and 12 before 13
// raises the error. A rule is stored whole or not at all, so 11-14 as dependents leaves nothing
// behind, and there the message names the range's end, 14. In ImplicitNegativeValue the -1 is
// stored before the error. In LineOverLineBuffer one directive is kept: the second was still
// waiting for its continuation lines. RuleStateTooHigh has a message without a file name.
INSTANTIATE_TEST_SUITE_P(
    Messages, SpecsFailures,
    testing::Values(
        tFailureCase{"UnableToOpen", nullptr, "Unable to open %s", 0, twelve_types, {}, 0, 0},
        tFailureCase{"LineOverLineBuffer",
                     overlong_text.c_str(),
                     "Error reading %s",
                     0,
                     twelve_types,
                     {},
                     0,
                     1},
        // CHARACTER TYPES
        tFailureCase{"TypesMissingComma",
                     "*CHARACTER TYPES 2,OM 3 OM",
                     "Error parsing %s",
                     1,
                     "832422222222",
                     {},
                     0,
                     1},
        tFailureCase{"TypesNoNumber",
                     "*CHARACTER TYPES ,OM",
                     "Error parsing %s : character number 0 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"TypesLetterAfterCode",
                     "*CHARACTER TYPES 2,OMX",
                     "Error parsing %s",
                     1,
                     "832422222222",
                     {},
                     0,
                     1},
        tFailureCase{"TypesCommaAfterCode",
                     "*CHARACTER TYPES 2,OM,3,OM",
                     "Error parsing %s : erroneous character type",
                     1,
                     "832422222222",
                     {},
                     0,
                     1},
        tFailureCase{"TypesUnknownCode",
                     "*CHARACTER TYPES 2,OM 3,XX",
                     "Error parsing %s : erroneous character type",
                     1,
                     "832422222222",
                     {},
                     0,
                     1},
        tFailureCase{"TypesLowerCaseCode",
                     "*CHARACTER TYPES 3,om",
                     "Error parsing %s : erroneous character type",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"TypesCodeCutShort",
                     "*CHARACTER TYPES 3,O",
                     "Error parsing %s : erroneous character type",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"TypesCodeMissing",
                     "*CHARACTER TYPES 3,",
                     "Error parsing %s : erroneous character type",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"TypesRangeAboveList",
                     "*CHARACTER TYPES 11-14,OM",
                     "Error parsing %s : character number 13 out of range",
                     1,
                     "822422222233",
                     {},
                     0,
                     1},
        tFailureCase{"TypesCharacterZero",
                     "*CHARACTER TYPES 0,OM",
                     "Error parsing %s : character number 0 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"TypesNegativeCharacter",
                     "*CHARACTER TYPES -2,OM",
                     "Error parsing %s : character number -2 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        // IMPLICIT VALUES
        tFailureCase{"ImplicitMissingComma",
                     "*IMPLICIT VALUES 2,1 3:1",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {{2, {1, 0}}},
                     0,
                     1},
        tFailureCase{"ImplicitEndsAfterNumber",
                     "*IMPLICIT VALUES 2,1 3",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {{2, {1, 0}}},
                     0,
                     1},
        tFailureCase{"ImplicitNegativeValue",
                     "*IMPLICIT VALUES 2,-1",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {{2, {-1, 0}}},
                     0,
                     1},
        tFailureCase{"ImplicitRangeAboveList",
                     "*IMPLICIT VALUES 2,1 11-13,4",
                     "Error parsing %s : character number 13 out of range",
                     1,
                     twelve_types,
                     {{2, {1, 0}}, {11, {4, 0}}, {12, {4, 0}}},
                     0,
                     1},
        tFailureCase{"ImplicitCharacterZero",
                     "*IMPLICIT VALUES 5,1\n*IMPLICIT VALUES 2,1 0,3",
                     "Error parsing %s : character number 0 out of range",
                     1,
                     twelve_types,
                     {{2, {1, 0}}},
                     0,
                     2},
        tFailureCase{"ImplicitLeadingMinus",
                     "*IMPLICIT VALUES -3,1",
                     "Error parsing %s : character number -3 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        // DEPENDENT CHARACTERS
        tFailureCase{"RuleControllingZero",
                     "*DEPENDENT CHARACTERS 0,1:2",
                     "Error parsing %s : ,1:2",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleControllingNotANumber",
                     "*DEPENDENT CHARACTERS 3,1:2 x,1:2",
                     "Error parsing %s : x,1:2",
                     1,
                     twelve_types,
                     {},
                     1,
                     1},
        tFailureCase{"RuleControllingNegative",
                     "*DEPENDENT CHARACTERS -3,1:2",
                     "Error parsing %s : -3,1:2",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleCommaMissing",
                     "*DEPENDENT CHARACTERS 3:1:2",
                     "Error parsing %s : :1:2",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleControllingAlone",
                     "*DEPENDENT CHARACTERS 3",
                     "Error parsing %s : ",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleEndsAfterComma",
                     "*DEPENDENT CHARACTERS 3,",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleStateZero",
                     "*DEPENDENT CHARACTERS 3,0:2",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleStateMissing",
                     "*DEPENDENT CHARACTERS 3,:2",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleStateTooHigh",
                     "*DEPENDENT CHARACTERS 5,1:6 3,1/33:2",
                     "Too high state number, not considered",
                     1,
                     twelve_types,
                     {},
                     1,
                     1},
        tFailureCase{"RuleEndsAfterSlash",
                     "*DEPENDENT CHARACTERS 3,1/",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleEndsAfterStates",
                     "*DEPENDENT CHARACTERS 3,1",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleColonMissing",
                     "*DEPENDENT CHARACTERS 3,1 5",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleDependentZero",
                     "*DEPENDENT CHARACTERS 3,1:0",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleDependentNotANumber",
                     "*DEPENDENT CHARACTERS 3,1:4:x",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleRangeReversed",
                     "*DEPENDENT CHARACTERS 3,1:6-5",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleRangeFromZero",
                     "*DEPENDENT CHARACTERS 3,1:0-5",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleRangeOpen",
                     "*DEPENDENT CHARACTERS 3,1:5-",
                     "Error parsing %s",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleDependentAboveList",
                     "*DEPENDENT CHARACTERS 2,1:3 3,1:4:13",
                     "Error parsing %s : character number 13 out of range",
                     1,
                     twelve_types,
                     {},
                     1,
                     1},
        tFailureCase{"RuleRangeEndAboveList",
                     "*DEPENDENT CHARACTERS 3,1:11-14",
                     "Error parsing %s : character number 14 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleRangeStartAboveList",
                     "*DEPENDENT CHARACTERS 3,1:13-14",
                     "Error parsing %s : character number 13 out of range",
                     1,
                     twelve_types,
                     {},
                     0,
                     1},
        tFailureCase{"RuleOverLineBreak",
                     "*DEPENDENT CHARACTERS 1,1:2:\n3-4",
                     "Error parsing %s : -4",
                     1,
                     twelve_types,
                     {},
                     1,
                     1},
        // Later directives are not interpreted after a failure.
        tFailureCase{"LaterDirectivesSkipped",
                     "*IMPLICIT VALUES 5,1\n*DEPENDENT CHARACTERS 2,1:3\n*CHARACTER TYPES 2,XX\n"
                     "*CHARACTER TYPES 3,OM\n*IMPLICIT VALUES 6,1\n*DEPENDENT CHARACTERS 2,2:3",
                     "Error parsing %s : erroneous character type",
                     1,
                     twelve_types,
                     {{5, {1, 0}}},
                     1,
                     6}),
    [](const testing::TestParamInfo<tFailureCase>& info) { return info.param.name; });

TEST(SpecsFailuresLife, ReadErrorOnReparseKeepsParsedAndClearsValues) {
  tDataSet data;
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 3,1\n*DEPENDENT CHARACTERS 2,1:3"), "");
  // Writes over the same path, so the specifications object finds new text under the name it
  // already has. The stream is a temporary and closes at the end of this statement, so the text is
  // in the file before the next parse.
  std::ofstream(data.specs_name(), std::ios::binary | std::ios::trunc)
      << "*IMPLICIT VALUES 4,1\n*SHOW x\n"
      << overlong_line << "\n";
  EXPECT_EQ(error_of([&] { data.specs->parse_specs(); }),
            with_file_name("Error reading %s", data.specs_name()));
  // The flag is left from the first parse. A read error does not set it back to 0, whereas the
  // same error in a first parse leaves it at 0.
  EXPECT_EQ(data.specs->is_parsed(), 1);
  // The old values and rules are gone before the file is read, and the new ones are not
  // interpreted after a read error, so neither 3,1 nor 4,1 answers.
  EXPECT_EQ(data.implicit_values(), tPairs());
  EXPECT_TRUE(data.specs->get_char_deps().empty());
  // SHOW x is not here: the overlong line came while this directive could still go on, so it was
  // not stored yet.
  EXPECT_EQ(data.specs->get_directives(), tTexts{"IMPLICIT VALUES 4,1"});
}

TEST(SpecsFailuresLife, ErrorInConstructionPropagates) {
  tDataSet data;
  TempFile specs("*CHARACTER TYPES 4,XX\n");
  // With 1 the constructor parses at once. An exception leaves it before the object exists, so
  // here, unlike with tDataSet::parse, there is no state to look at afterwards.
  EXPECT_EQ(error_of([&] { tDeltaSpecs made(specs.path(), &data.chars, 1); }),
            with_file_name("Error parsing %s : erroneous character type", specs.path()));
}

// ---------------------------------------------------------------------------
// Queries, life cycle and a character list that changed size

TEST(SpecsQueries, NumbersOutOfRangeAnswerZero) {
  tDataSet data;
  // Uses the first and the last character, the highest state and a range over the whole list, so
  // the refused numbers below lie directly beside valid ones. The rule of character 12 includes 12
  // itself, which is accepted.
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 1,7:8 12,9:1\n*DEPENDENT CHARACTERS 1,1:2 12,32:1-12"),
            "");
  // In range, for contrast.
  EXPECT_EQ(data.specs->get_implicit_value(12, 1), 9);
  EXPECT_EQ(data.specs->get_depchar_nb(12, 32), 12);
  EXPECT_EQ(data.specs->get_depchar(12, 32, 12), 12);
  EXPECT_EQ(data.specs->is_dependent(12, 12, 32), 1);
  EXPECT_EQ(data.specs->is_dependent(1, 12, 32), 1);
  // 0 and 13 are just outside the list of twelve, and the limits of int would overflow in careless
  // index arithmetic.
  for (int c : {0, -1, 13, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(data.specs->get_implicit_value(c, 1), 0);
    EXPECT_EQ(data.specs->get_implicit_value(c, 2), 0);
    EXPECT_EQ(data.specs->get_depchar_nb(c, 1), 0);
    EXPECT_EQ(data.specs->get_depchar(c, 1, 1), 0);
    EXPECT_EQ(data.specs->is_dependent(2, c, 1), 0);
    EXPECT_EQ(data.specs->is_dependent(c, 1, 1), 0);
    // The same numbers as the dependent character, against a rule that marks the whole list: any
    // number wrongly let through would have the best chance to find a mark.
    EXPECT_EQ(data.specs->is_dependent(c, 12, 32), 0);
  }
  // The index counts from 1, and 13 is one more than the twelve dependents.
  for (int index : {0, -1, 13, INT_MAX, INT_MIN}) {
    EXPECT_EQ(data.specs->get_depchar(12, 32, index), 0) << index;
  }
}

TEST(SpecsQueries, FileWithoutDirectivesAnswersZero) {
  tDataSet data;
  ASSERT_EQ(data.parse("just a remark\n"), "");
  // The zeros below are therefore answers from a parsed file and not those of an unparsed one.
  EXPECT_EQ(data.specs->is_parsed(), 1);
  EXPECT_TRUE(data.specs->get_directives().empty());
  EXPECT_TRUE(data.specs->get_char_deps().empty());
  EXPECT_EQ(data.implicit_values(), tPairs());
  EXPECT_EQ(data.types(), twelve_types);
}

TEST(SpecsLife, ParsingAgainGivesTheSameResult) {
  tDataSet data;
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 3,1\n*DEPENDENT CHARACTERS 2,1:3 2,2:4\n*SHOW x"), "");
  // The second parse replaces the directives and the rules. If it added to them, the counts below
  // would be 6 and 4.
  ASSERT_EQ(data.specs->parse_specs(), 1);
  EXPECT_EQ(data.specs->get_directives().size(), 3u);
  EXPECT_EQ(data.specs->get_char_deps().size(), 2u);
  EXPECT_EQ(data.implicit_values(), (tPairs{{3, {1, 0}}}));
}

TEST(SpecsLife, NewFileNameKeepsOldRulesUntilTheNextParse) {
  tDataSet data;
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 3,1\n*DEPENDENT CHARACTERS 2,1:3"), "");
  TempFile other("*IMPLICIT VALUES 5,2\n");
  // The 0 stores the new name without reading the file. It clears the parsed flag but leaves the
  // rules in place.
  data.specs->set_filename(other.path(), 0);
  EXPECT_EQ(data.specs->get_filename(), other.path());
  EXPECT_EQ(data.specs->is_parsed(), 0);
  EXPECT_EQ(data.specs->get_implicit_value(3, 1), 0);  // unparsed
  // The two kinds of query differ here: the implicit values depend on the parsed flag, the rules
  // do not.
  EXPECT_EQ(data.specs->get_depchar(2, 1, 1), 3);      // old rules still answer
  data.specs->set_filename(other.path(), 1);
  EXPECT_EQ(data.specs->is_parsed(), 1);
  EXPECT_EQ(data.implicit_values(), (tPairs{{5, {2, 0}}}));
  // The new file has no DEPENDENT CHARACTERS, so nothing takes the place of the old rule.
  EXPECT_EQ(data.specs->get_depchar(2, 1, 1), 0);
}

TEST(SpecsLife, WithoutFileParsesNothing) {
  tDeltaSpecs empty;
  // Without a file name the parse returns 0 and raises nothing, unlike a name that cannot be
  // opened.
  EXPECT_EQ(empty.parse_specs(), 0);
  EXPECT_EQ(empty.is_parsed(), 0);
  EXPECT_EQ(empty.get_filename(), "");
  EXPECT_EQ(empty.get_implicit_value(1, 1), 0);
  EXPECT_EQ(empty.get_depchar_nb(1, 1), 0);
  EXPECT_EQ(empty.get_depchar(1, 1, 1), 0);
  EXPECT_EQ(empty.is_dependent(1, 1, 1), 0);
}

TEST(SpecsLife, WithoutFileOrListsDirectivesRaiseInsteadOfCrashing) {
  tDeltaSpecs empty;
  // The file name is empty, hence the two blanks before the colon. Without a character list no
  // number is in range, not even 1.
  EXPECT_EQ(error_of([&] { empty.parse_char_types("CHARACTER TYPES 1,OM"); }),
            "Error parsing  : character number 1 out of range");
  // The comma after the character number is looked for before the number is checked, so the plain
  // message comes and not the one about the range.
  EXPECT_EQ(error_of([&] { empty.parse_implicit_values("IMPLICIT VALUES 1"); }), "Error parsing ");
  // The error names the dependent 2 and not the controlling 1, which is not compared with the
  // list.
  EXPECT_EQ(error_of([&] { empty.parse_char_dependencies("DEPENDENT CHARACTERS 1,1:2"); }),
            "Error parsing  : character number 2 out of range");
  // A text shorter than the directive's name has no entries to read, so nothing happens.
  EXPECT_EQ(error_of([&] { empty.parse_char_types("CHAR"); }), "");
}

TEST(SpecsCharacterListResized, QueriesNeverReadPastTheStoredLengths) {
  tDataSet data;
  // Stores values and marks for twelve characters. The list is then shrunk and enlarged under the
  // same specifications, which are not told of it, so a query must respect both lengths.
  ASSERT_EQ(data.parse("*IMPLICIT VALUES 3,4 12,5:6\n*DEPENDENT CHARACTERS 3,1:4:12 12,1:3"), "");

  TempFile three(multistate_chars(3));
  data.chars.set_filename(three.path(), 1);
  ASSERT_EQ(data.chars.get_chars_nb(), 3);
  EXPECT_EQ(data.specs->get_implicit_value(3, 1), 4);
  EXPECT_EQ(data.specs->get_implicit_value(12, 1), 0);
  // The count was taken when the rule was read and does not follow the list. It still says 2 when
  // no dependent can be listed.
  EXPECT_EQ(data.specs->get_depchar_nb(3, 1), 2);
  EXPECT_EQ(data.specs->get_depchar(3, 1, 1), 0);  // 4 and 12 lie beyond the 3 characters
  EXPECT_EQ(data.specs->is_dependent(4, 3, 1), 0);
  // Character 12 has a rule, but it is now above the list, so it is refused as a controlling
  // character.
  EXPECT_EQ(data.specs->get_depchar_nb(12, 1), 0);

  TempFile twenty(multistate_chars(20));
  data.chars.set_filename(twenty.path(), 1);
  ASSERT_EQ(data.chars.get_chars_nb(), 20);
  // The stored values were hidden by the shorter list, not deleted, and they answer again as soon
  // as the list reaches character 12.
  EXPECT_EQ(data.specs->get_implicit_value(12, 2), 6);
  // These characters are in the list but were unknown when the specifications were read, so they
  // lie beyond the stored values and marks.
  for (int c = 13; c <= 20; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(data.specs->get_implicit_value(c, 1), 0);
    EXPECT_EQ(data.specs->is_dependent(c, 3, 1), 0);
    EXPECT_EQ(data.specs->get_depchar_nb(c, 1), 0);
  }
  // The marks of 4 and 12 are in reach again, so the two entries agree with the count once more.
  EXPECT_EQ(data.dependents(3, 1), (std::vector<int>{4, 12}));
  EXPECT_EQ(data.dependents(12, 1), (std::vector<int>{3}));
  EXPECT_EQ(data.specs->is_dependent(12, 3, 1), 1);

  // A new parse of the specifications takes the new length.
  ASSERT_EQ(data.specs->parse_specs(), 1);
  // The rules are made anew with one flag for each of the twenty characters. Until this parse they
  // covered twelve.
  EXPECT_EQ(dep_flags_of(data.specs->get_char_deps()[0]).size(), 20u);
  EXPECT_EQ(data.specs->get_implicit_value(12, 1), 5);
  EXPECT_EQ(data.specs->get_implicit_value(20, 1), 0);
}

// ---------------------------------------------------------------------------
// Key states and declared counts

TEST(SpecsKeyStates, ComeFromEveryKeyStatesDirectiveByTheFinalTypes) {
  tDataSet data;
  // The first KEY STATES reads character 1 as numeric: the CHARACTER TYPES after it count.
  EXPECT_EQ(data.parse("*KEY STATES 1,~1/2~\n*CHARACTER TYPES 1,RN\n"
                       "*KEY STATES 1,3-4 2,1&2/3\n*NUMBER OF CHARACTERS 12\n"),
            "");
  const tKeyStates& keys = data.specs->get_key_states();
  // The first directive gives two key states, ~1 and 2~, and the second adds 3-4. The entries of
  // several directives for one character are joined in file order.
  ASSERT_EQ(keys.of(1).size(), 3u);
  EXPECT_EQ(tKeyStates::entry_text(keys.of(1)[2]), "3-4");
  ASSERT_EQ(keys.of(2).size(), 2u);
  // '&' joins states into one key state and '/' starts the next, so 1&2/3 gives {1, 2} and {3}.
  EXPECT_EQ(keys.of(2)[0].states, (std::vector<int>{1, 2}));
  EXPECT_TRUE(data.specs->get_key_states_errors().empty());
  // Without errors, require_key_states returns the same object and not a copy.
  EXPECT_EQ(&data.specs->require_key_states(), &keys);
}

TEST(SpecsKeyStates, AnEntryThatDoesNotReadIsKeptAsAnErrorNamingTheFile) {
  tDataSet data;
  // The file reads; the entries that read keep their key states.
  EXPECT_EQ(data.parse("*KEY STATES 4,~10/11~ 2,1/9 99,1 4,x\n"), "");
  // The later entry 4,x fails, but the two key states that 4 already has are kept.
  EXPECT_EQ(data.specs->get_key_states().of(4).size(), 2u);
  // State 1 exists, but state 9 does not. The entry is dropped as a whole, so state 1 does not
  // remain on its own.
  EXPECT_TRUE(data.specs->get_key_states().of(2).empty());
  const auto& errors = data.specs->get_key_states_errors();
  // One error for each entry that failed, in file order, with the entry as written beside the
  // message.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].entry, "2,1/9");
  EXPECT_EQ(errors[0].message, "Key states of character 2: the character has no state 9");
  EXPECT_EQ(errors[1].message,
            "Key states: character number 99 out of range (the data set has 12 characters)");
  EXPECT_EQ(errors[2].message, "Key states of character 4: \"x\" is not a key state");
  // Code that cannot work without the key states calls this one. It raises the first error only,
  // with the name of the file in front.
  EXPECT_EQ(error_of([&] { data.specs->require_key_states(); }),
            "Error parsing " + data.specs_name() +
                " : Key states of character 2: the character has no state 9");
  // A new parse forgets them.
  EXPECT_EQ(data.parse("*KEY STATES 4,1-2\n"), "");
  EXPECT_TRUE(data.specs->get_key_states_errors().empty());
}

TEST(SpecsKeyStates, AreReadAgainAfterATypeChanges) {
  tDataSet data;
  EXPECT_EQ(data.parse("*KEY STATES 1,~5/6~\n"), "");
  ASSERT_EQ(data.specs->get_key_states_errors().size(), 1u);  // 1 is a text character
  data.chars.set_char_type(1, char_real_numeric);
  // Reads the stored directives again by the present types, without a new parse of the file.
  // Setting the type does not do this by itself, so the call must follow it.
  data.specs->read_key_states();
  EXPECT_TRUE(data.specs->get_key_states_errors().empty());
  EXPECT_EQ(data.specs->get_key_states().of(1).size(), 2u);
}

TEST(SpecsDeclaredCounts, AreReadInFileOrder) {
  tDataSet data;
  EXPECT_EQ(data.parse("*NUMBER OF CHARACTERS 12\n*MAXIMUM NUMBER OF ITEMS\n"
                       "*NUMBERS OF STATES 2,3 5-7,2 x,3 8-6,2 9,\n*MAXIMUM NUMBER OF STATES 3\n"
                       "*IMPLICIT VALUES 2,1\n"),
            "");
  using tCount = tDeltaSpecs::tDeclaredCount;
  const std::vector<tCount>& counts = data.specs->get_declared_counts();
  // One for the characters, one for the items, five for the entries of NUMBERS OF STATES and one
  // for the maximum number of states, which makes 8. The IMPLICIT VALUES directive adds none.
  ASSERT_EQ(counts.size(), 8u);
  EXPECT_EQ(counts[0].kind, tCount::number_of_characters);
  EXPECT_EQ(counts[0].value, 12);
  EXPECT_EQ(counts[1].kind, tCount::maximum_number_of_items);
  EXPECT_EQ(counts[1].value, -1);  // no number
  EXPECT_EQ(counts[2].kind, tCount::numbers_of_states);
  // A single character is a range whose two ends are equal, so 2,3 gives from 2, to 2, value 3.
  EXPECT_EQ(std::make_tuple(counts[2].from, counts[2].to, counts[2].value),
            std::make_tuple(2, 2, 3));
  EXPECT_EQ(std::make_tuple(counts[3].from, counts[3].to, counts[3].value),
            std::make_tuple(5, 7, 2));
  // x,3 has no character number, 8-6,2 is a reversed range and 9, has no count. The value -1 marks
  // them and raises no error. A reversed range is thus recorded here, whereas in CHARACTER TYPES
  // it passes without a trace.
  for (const size_t k : {4u, 5u, 6u}) {
    EXPECT_EQ(counts[k].value, -1) << k;  // entries that do not read, kept as written
  }
  EXPECT_EQ(counts[4].entry, "x,3");
  EXPECT_EQ(counts[5].entry, "8-6,2");
  EXPECT_EQ(counts[6].entry, "9,");
  EXPECT_EQ(counts[7].kind, tCount::maximum_number_of_states);
  EXPECT_EQ(counts[7].value, 3);
  EXPECT_TRUE(data.specs->declares_numbers_of_states());
  // A new parse starts with an empty list, so a file without such directives must also take back
  // the answer that the numbers of states are declared.
  EXPECT_EQ(data.parse("*IMPLICIT VALUES 2,1\n"), "");
  EXPECT_TRUE(data.specs->get_declared_counts().empty());
  EXPECT_FALSE(data.specs->declares_numbers_of_states());
}

}  // namespace
