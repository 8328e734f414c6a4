/*
 * Feeds small characters files to tDeltaCharList and compares what its queries report with the
 * expected records, directives or error message. Text goes into a temporary file, the list parses
 * it either in its constructor (second argument 1) or in a separate parse_characters() call (0),
 * and reported() turns the result into Char values that compare and print as a whole. Further
 * tests cover files that end too early, lists that are parsed again or given another file, queries
 * with odd numbers or type codes, and real data sets where these are present.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "test_files.h"

namespace {

// One character as the queries report it.
struct Char {
  std::string feature;
  std::string unit;
  std::vector<std::string> states;
  int type;
  bool operator==(const Char& other) const {
    return feature == other.feature && unit == other.unit && states == other.states &&
           type == other.type;
  }
};

// GoogleTest finds this operator through the namespace of Char and prints a failed comparison with
// it; without it the values would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Char& c) {
  out << "{feature \"" << c.feature << "\", unit \"" << c.unit << "\", states [";
  for (const std::string& s : c.states) out << '"' << s << "\" ";
  return out << "], type " << c.type << '}';
}

// Reads through the public queries, so the type code filters the result: a record that holds both
// states and a unit but is typed as numeric comes back with the unit and no states.
Char reported(const tDeltaCharList& list, int char_num) {
  Char c{std::string(list.get_char_feature(char_num)),
         std::string(list.get_char_unit(char_num)),
         {},
         list.get_char_type(char_num)};
  for (int s = 1; s <= list.get_states_nb(char_num); ++s) {
    c.states.emplace_back(list.get_state(char_num, s));
  }
  return c;
}

std::vector<Char> reported(const tDeltaCharList& list) {
  std::vector<Char> chars;
  for (int c = 1; c <= list.get_chars_nb(); ++c) chars.push_back(reported(list, c));
  return chars;
}

// The records of a characters file holding text.
std::vector<Char> parse(const std::string& text) {
  TempFile file(text);
  // With 0 the constructor does not parse, which lets the return value of parse_characters() be
  // checked by itself.
  tDeltaCharList list(file.path(), 0);
  EXPECT_EQ(list.parse_characters(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  return reported(list);
}

// The message of the error the parse of text raises; empty when it raises none.
std::string parse_error(const std::string& text, std::string* path = nullptr) {
  TempFile file(text);
  // The file gets its name in this call, so a caller that expects the name in the message receives
  // a copy here.
  if (path) *path = file.path();
  tDeltaCharList list(file.path(), 0);
  try {
    list.parse_characters();
  } catch (const tDeltaError& e) {
    EXPECT_EQ(list.is_parsed(), 0);
    return e.what();
  }
  return "";
}

Char text_char(const std::string& feature) {
  return {feature, "", {}, char_text};
}
// A characters file does not say whether states are ordered or whether numbers are integers, so
// the expected types are the ones the parse assigns by itself: unordered multistate here and
// integer numeric in numeric().
Char multistate(const std::string& feature, std::vector<std::string> states) {
  return {feature, "", std::move(states), char_unordered_multistate};
}
Char numeric(const std::string& feature, const std::string& unit) {
  return {feature, unit, {}, char_integer_numeric};
}

// A parse case: the characters file and the characters it holds.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Char> chars;
};

void expect_parses(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    // Adds the row's name to a failure message, since all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse(c.text), c.chars);
  }
}

}  // namespace

TEST(CharListParse, ReadsDirectivesHeadersStatesAndUnits) {
  TempFile file(
      "*SHOW: test characters\n"
      "\n"
      "*CHARACTER LIST\n"
      "#1. leaf <shape>/\n"
      "   1. round/\n"
      "   2. oval <longer than wide>/\n"
      "#2. leaf length/\n"
      "\tmm/\n"
      "#3. notes/\n");
  tDeltaCharList list(file.path(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_filename(), file.path());
  EXPECT_EQ(list.get_directives(),
            (std::vector<std::string>{"*SHOW: test characters", "*CHARACTER LIST"}));
  EXPECT_EQ(reported(list), (std::vector<Char>{
                                multistate("leaf <shape>", {"round", "oval <longer than wide>"}),
                                numeric("leaf length", "mm"),
                                text_char("notes"),
                            }));
}

TEST(CharListParse, EntriesReadTheSameOnOneLineOrOnSeveral) {
  const std::vector<Char> expected = {multistate("shape", {"round", "oval"}),
                                      numeric("length", "cm")};
  expect_parses({
      {"OneEntryPerLine", "#1. shape/\n1. round/\n2. oval/\n#2. length/\ncm/\n", expected},
      {"AllOnOneLine", "#1. shape/ 1. round/ 2. oval/ #2. length/ cm/\n", expected},
      {"BlanksAndTabsBetween", "#1. shape/  1. round/ \t 2. oval/\n #2. length/ \t cm/   \n",
       expected},
      {"CrLfLines", "#1. shape/\r\n 1. round/ 2. oval/\r\n\r\n#2. length/\r\n cm/\r\n", expected},
      {"NoFinalLineFeed", "#1. shape/\n1. round/\n2. oval/\n#2. length/\ncm/", expected},
  });
}

TEST(CharListParse, TextsSplitOverLinesAreJoinedByOneBlank) {
  // Blanks at the start of a continuation line are dropped and those at the end of the line before
  // are kept. "leaf" with two trailing blanks, the joining blank and "shape" therefore make three
  // blanks in a row. Blank lines in between add nothing, and a continuation that is just the slash
  // still leaves the joining blank, as in "leaf ".
  expect_parses({
      {"Feature", "#1. leaf\n     shape/\n", {text_char("leaf shape")}},
      {"StateOverThreeLines",
       "#1. a/\n1. round\n\tand\n  smooth/\n",
       {multistate("a", {"round and smooth"})}},
      {"UnitWithBlankLinesBetween",
       "#1. a/\nmilli\n\n  \nmetres/\n",
       {numeric("a", "milli metres")}},
      {"TrailingBlanksKept", "#1. leaf  \nshape/\n", {text_char("leaf   shape")}},
      {"ContinuationStartsWithTheSlash", "#1. leaf\n/ 1. s/\n", {multistate("leaf ", {"s"})}},
  });
}

TEST(CharListParse, SlashEndsATextOnlyBeforeABlankOrTheLineEnd) {
  // The character after the slash decides, and a tab does not count as a blank. In "a// 1. s/" the
  // first slash is followed by another slash and stays in the text, while the second ends it,
  // giving "a/". Angle brackets protect nothing: "x <a/ b>/" splits into the feature "x <a" and
  // the unit "b>". Without a closing slash even "#2." is plain text of the running feature.
  expect_parses({
      {"SlashBeforeALetter", "#1. speed/\nkm/h/\n", {numeric("speed", "km/h")}},
      {"SlashBeforeATab", "#1. a/\tb/\n", {text_char("a/\tb")}},
      {"DoubleSlash", "#1. a// 1. s/\n", {multistate("a/", {"s"})}},
      {"SlashAndBlankInsideAngleBrackets", "#1. x <a/ b>/\n", {numeric("x <a", "b>")}},
      {"AngleBracketsKept", "#1. shape <of the leaf>/\n", {text_char("shape <of the leaf>")}},
      {"SlashBeforeCarriageReturnLineFeed", "#1. a/\r\n1. s/\r\n", {multistate("a", {"s"})}},
      {"MissingSlashRunsOverRecords",
       "#1. feature\n#2. next/\n1. s/\n",
       {multistate("feature #2. next", {"s"})}},
  });
}

TEST(CharListParse, TypeTellsTheKindOfTheLastEntryOfTheRecord) {
  // States are kept when a unit follows them, but the type becomes numeric and the queries then
  // hide them, which is why "StatesThenUnit" expects only the unit.
  expect_parses({
      {"HeaderOnly", "#1. a/\n", {text_char("a")}},
      {"StatesThenUnit", "#1. a/\n1. s/\n2. t/\nmm/\n", {numeric("a", "mm")}},
      {"UnitThenStates", "#1. a/\nmm/\n1. s/\n", {multistate("a", {"s"})}},
      {"LaterUnitReplacesEarlier", "#1. a/\nmm/\ncm/\n", {numeric("a", "cm")}},
      {"EachRecordOnItsOwn",
       "#1. a/\n1. s/\n#2. b/\n#3. c/\nmm/\n",
       {multistate("a", {"s"}), text_char("b"), numeric("c", "mm")}},
  });
}

TEST(CharListParse, StatesAndUnitOfARecordDoNotCarryOverToTheNext) {
  TempFile file("#1. a/\n1. s/\nmm/\n#2. b/\n#3. c/\n");
  tDeltaCharList list(file.path(), 1);
  // Character 1 was typed as numeric by its unit, so its type is set back to see the state.
  // Characters 2 and 3 were parsed as text, which would hide anything carried over from character
  // 1; the code 6 makes it visible.
  list.set_char_type(1, char_unordered_multistate);
  list.set_char_type(2, 6);  // both bits: states and unit reported
  list.set_char_type(3, 6);
  EXPECT_EQ(reported(list, 1), multistate("a", {"s"}));
  EXPECT_EQ(reported(list, 2), (Char{"b", "", {}, 6}));
  EXPECT_EQ(reported(list, 3), (Char{"c", "", {}, 6}));
}

TEST(CharListParse, OnlyTheNumberItsFullStopAndTheBlanksAfterAreSkipped) {
  // An entry that begins with a digit is a state and one that begins with anything else, even
  // "+1." or ".5", is a unit. After the number at most one full stop goes, so "1.. round" gives ".
  // round" and "#1.5 mm" gives character 1 with the feature "5 mm".
  expect_parses({
      {"StateBeginningWithDigits", "#1. a/\n1. 0.5-1.1mm/\n", {multistate("a", {"0.5-1.1mm"})}},
      {"StateOfOneDigit", "#1. a/\n1. 0/\n2. 1/\n", {multistate("a", {"0", "1"})}},
      {"StateWithoutFullStop", "#1. a/\n1 round/\n", {multistate("a", {"round"})}},
      {"StateWithoutBlank", "#1. a/\n1.round/\n", {multistate("a", {"round"})}},
      {"StateAfterTabs", "#1. a/\n1.\t\tround/\n", {multistate("a", {"round"})}},
      {"SecondFullStopKept", "#1. a/\n1.. round/\n", {multistate("a", {". round"})}},
      {"FeatureBeginningWithDigits", "#1. 12 stamens/\n", {text_char("12 stamens")}},
      {"FeatureRightAfterTheFullStop", "#1.5 mm/\n", {text_char("5 mm")}},
      {"HeaderNumberAfterABlank", "# 1. a/\n", {text_char("a")}},
      {"HeaderNumberWithSign", "#+1. a/\n", {text_char("a")}},
      {"UnitBeginningWithAFullStop", "#1. a/\n.5 mm/\n", {numeric("a", ".5 mm")}},
      {"UnitBeginningWithASign", "#1. a/\n+1. x/\n", {numeric("a", "+1. x")}},
      {"UnitAfterBlanksOnTheHeaderLine", "#1. a/   mm/\n", {numeric("a", "mm")}},
  });
}

TEST(CharListParse, TextsHaveNoLengthCap) {
  // Each part is 200 characters, so every line stays within the length limit of a line while the
  // joined texts grow past 4096: 200 + 30 * 201 = 6230 for the feature and 25 * 201 = 5025 for the
  // state.
  const std::string part(200, 'f');
  std::string text = "#1. " + part;
  std::string feature = part;
  for (int i = 0; i < 30; ++i) {
    text += "\n" + part;
    feature += " " + part;
  }
  text += "/\n1. ";
  std::string state;
  for (int i = 0; i < 25; ++i) {
    text += part + "\n";
    // The blank after the last part is expected too, because the closing slash stands on a line of
    // its own and is joined like any other continuation.
    state += part + " ";
  }
  text += "/\n";
  ASSERT_GT(feature.size(), 4096u);
  ASSERT_GT(state.size(), 4096u);
  EXPECT_EQ(parse(text), (std::vector<Char>{multistate(feature, {state})}));
}

TEST(CharListParse, DirectivesOnlyOrNothingParseToNoCharacters) {
  // Blanks before the star are dropped and those at the end of the line are kept. The last row
  // also ends without a line feed.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> directives;
  } cases[] = {
      {"EmptyFile", "", {}},
      {"BlankLines", "\n  \n\t\r\n", {}},
      {"DirectivesOnly",
       "*SHOW: x\n\n  *CHARACTER LIST  \n*NUMBER OF CHARACTERS 0",
       {"*SHOW: x", "*CHARACTER LIST  ", "*NUMBER OF CHARACTERS 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.text);
    tDeltaCharList list(file.path(), 0);
    EXPECT_EQ(list.parse_characters(), 1);
    EXPECT_EQ(list.is_parsed(), 1);
    EXPECT_EQ(list.get_chars_nb(), 0);
    EXPECT_EQ(list.get_directives(), c.directives);
  }
}

TEST(CharListParse, DirectiveTakesItsWholeLine) {
  TempFile file("#1. a/ *KEY 1\n*SHOW 2 #2. b/\n1. s/\n");
  tDeltaCharList list(file.path(), 1);
  EXPECT_EQ(list.get_directives(), (std::vector<std::string>{"#1. a/ *KEY 1", "*SHOW 2 #2. b/"}));
  EXPECT_EQ(reported(list), (std::vector<Char>{multistate("a", {"s"})}));
}

// Each row: a characters file, its directives and its characters.
TEST(CharListParse, HeadDirectivesRunOnOverLines) {
  // Before the first header, a line without a star continues the directive above it, even if it
  // looks like a state ("1. edition"). Once a character has been read, the line after a directive
  // is an entry again. A byte order mark is skipped and does not count towards the line length: 4
  // + 250 + 1 = 255 characters still pass.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> directives;
    std::vector<Char> chars;
  } cases[] = {
      {"ShowWrapped",
       "*SHOW ~ Oaks of Europe, Asia and North\nAmerica - character list.\n\n*CHARACTER LIST\n"
       "#1. leaf/ 1. entire/ 2. lobed/\n",
       {"*SHOW ~ Oaks of Europe, Asia and North America - character list.", "*CHARACTER LIST"},
       {multistate("leaf", {"entire", "lobed"})}},
      {"ContinuationBeginningWithDigitsOrASlash",
       "*SHOW ~ Flora of\n  2 continents/\n\t1. edition\n#1. a/\n",
       {"*SHOW ~ Flora of 2 continents/ 1. edition"},
       {text_char("a")}},
      {"ContinuationWithoutLineFeedEndsTheFile", "*SHOW a\nb", {"*SHOW a b"}, {}},
      {"AfterTheFirstCharacterALineIsAStateAgain",
       "*CHARACTER LIST\n#1. a/\n*COMMENT x\n1. s/\n2. t/\n",
       {"*CHARACTER LIST", "*COMMENT x"},
       {multistate("a", {"s", "t"})}},
      {"ByteOrderMarkBeforeADirective",
       "\xEF\xBB\xBF*CHARACTER LIST\n#1. a/\n",
       {"*CHARACTER LIST"},
       {text_char("a")}},
      {"ByteOrderMarkBeforeAHeader", "\xEF\xBB\xBF#1. a/ 1. s/\n", {}, {multistate("a", {"s"})}},
      {"ByteOrderMarkThenTheLongestLine",
       "\xEF\xBB\xBF#1. " + std::string(250, 'f') + "/\n",  // 255 characters after the mark
       {},
       {text_char(std::string(250, 'f'))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.text);
    tDeltaCharList list(file.path(), 0);
    EXPECT_EQ(list.parse_characters(), 1);
    EXPECT_EQ(list.get_directives(), c.directives);
    EXPECT_EQ(reported(list), c.chars);
  }
}

// Each row: the characters file and the message its parse raises (%s stands for its name).
TEST(CharListErrors, MessagesNameTheLineOrTheFile) {
  // One character more than the longest line that is accepted.
  const std::string long_line(256, 'x');
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"FirstHeaderNotOne", "*SHOW x\n#2. a/\n", "Parse error line 2 : character sequence break"},
      {"FirstHeaderZero", "#0. a/\n", "Parse error line 1 : character sequence break"},
      {"HeaderWithoutNumber", "#. a/\n", "Parse error line 1 : character sequence break"},
      {"HeaderSkipsOne", "#1. a/\n\n#3. c/\n", "Parse error line 3 : character sequence break"},
      {"HeaderGoesBack", "#1. a/\n#2. b/\n#3. c/\n#2. d/\n",
       "Parse error line 4 : character sequence break"},
      {"HeaderRepeated", "#1. a/ #1. b/\n", "Parse error line 1 : character sequence break"},
      {"HeaderAfterAFeatureOverLines", "#1. a\nb\n\nc/\n#3. d/\n",
       "Parse error line 5 : character sequence break"},
      {"NegativeHeader", "#-1. a/\n", "Parse error line 1 : character sequence break"},
      {"FirstStateNotOne", "#1. a/\n2. s/\n", "Parse error line 2 : state sequence break"},
      {"StatesOneTwoFour", "#1. a/\n1. s/\n2. t/\n\n4. u/\n",
       "Parse error line 5 : state sequence break"},
      {"StateRepeatedOnOneLine", "#1. a/ 1. s/ 1. t/\n",
       "Parse error line 1 : state sequence break"},
      {"StatesRestartAtEachHeader", "#1. a/\n1. s/\n2. t/\n#2. b/\n3. u/\n",
       "Parse error line 5 : state sequence break"},
      {"UnitBeginningWithADigit", "#1. a/\n5 mm/\n", "Parse error line 2 : state sequence break"},
      {"LineTooLongBetweenEntries", "#1. a/\n" + long_line + "\n", "Error reading %s"},
      {"LineTooLongInsideAText", "#1. a\n" + long_line + "/\n", "Error reading %s"},
      {"LineTooLongAfterCrLf", "#1. a/\r\n" + long_line + "\r\n", "Error reading %s"},
      {"LineTooLongInAHeadDirective", "*SHOW a\n" + long_line + "\n#1. a/\n", "Error reading %s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    const std::string raised = parse_error(c.text, &path);
    EXPECT_EQ(raised, with_file_name(c.message, path));
  }
}

TEST(CharListErrors, FileThatCannotBeOpenedIsNamed) {
  const std::string tmp = temp_folder();
  // The name with "%s", "%d" and "%n" must come back unchanged, which fails if it is ever used as
  // a format string. A directory has to be refused although Linux lets one be opened for reading,
  // and 300 characters exceed the 255 that common file systems allow for a name.
  const std::string names[] = {
      tmp + "/pellux-no-such-file",
      tmp + "/pellux-no-such-%s-%d-%n-file",
      tmp,  // a directory
      tmp + "/" + std::string(300, 'n'),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    try {
      tDeltaCharList list(name.c_str(), 1);
      ADD_FAILURE() << "no error raised";
    } catch (const tDeltaError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to open " + name);
    }
  }
}

TEST(CharListUnfinished, EndInsideATextReturnsZeroAndKeepsTheFinishedRecords) {
  // A record joins the list when the next header or a proper end of the file closes it, so the one
  // being read at the break is lost even if its feature and first states were complete:
  // "InFirstState" keeps 0 characters. In the last row the tab after the slash keeps the feature
  // open.
  const struct {
    const char* name;
    std::string text;
    int chars_kept;
  } cases[] = {
      {"InFirstFeature", "#1. a feature without end\n", 0},
      {"InFirstState", "#1. a/\n1. s/\n2. t", 0},
      {"InUnit", "#1. a/\n#2. b/\nmm\n", 1},
      {"InLaterFeature", "#1. a/\n1. s/\n#2. b/\n#3. c\n\n  \n", 2},
      {"SlashFollowedByATabAtTheEnd", "#1. a/\t", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.text);
    tDeltaCharList list(file.path(), 0);
    EXPECT_EQ(list.parse_characters(), 0);
    EXPECT_EQ(list.is_parsed(), 0);
    EXPECT_EQ(list.get_chars_nb(), c.chars_kept);

    tDeltaCharList at_once(file.path(), 1);  // no error either
    EXPECT_EQ(at_once.is_parsed(), 0);
  }
}

TEST(CharListLifecycle, ListWithoutAFileParsesToZero) {
  tDeltaCharList list;
  EXPECT_EQ(list.get_filename(), "");
  // Having no file name gives 0 like an unfinished file, not an error.
  EXPECT_EQ(list.parse_characters(), 0);
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_chars_nb(), 0);
}

TEST(CharListLifecycle, ConstructionWithoutParseLeavesTheListEmpty) {
  TempFile file("#1. a/\n");
  tDeltaCharList list(file.path(), 0);
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_chars_nb(), 0);
  EXPECT_EQ(list.get_filename(), file.path());
}

TEST(CharListLifecycle, ReparseReadsTheFileAgainIntoEmptyLists) {
  TempFile file("*SHOW x\n#1. a/\n1. s/\n#2. b/\n");
  tDeltaCharList list(file.path(), 1);
  const std::vector<Char> first = reported(list);
  ASSERT_EQ(first.size(), 2u);
  // Changed by hand so that the second parse has to set the type afresh; a list that kept old
  // records or types would differ from first.
  list.set_char_type(1, char_text);
  EXPECT_EQ(list.parse_characters(), 1);
  EXPECT_EQ(reported(list), first);
  EXPECT_EQ(list.get_directives(), std::vector<std::string>{"*SHOW x"});
}

TEST(CharListLifecycle, SetFilenameSwitchesToTheNewFile) {
  TempFile first("*SHOW one\n#1. a/\n#2. b/\n");
  TempFile second("#1. c/\nmm/\n");
  tDeltaCharList list(first.path(), 1);

  list.set_filename(second.path(), 0);
  EXPECT_EQ(list.get_filename(), second.path());
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_chars_nb(), 2);  // the old records stay until the next parse

  EXPECT_EQ(list.parse_characters(), 1);
  EXPECT_EQ(reported(list), (std::vector<Char>{numeric("c", "mm")}));
  // The second file has no directives, so the "*SHOW one" of the first must have gone with the old
  // records.
  EXPECT_TRUE(list.get_directives().empty());

  list.set_filename(first.path(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(reported(list), (std::vector<Char>{text_char("a"), text_char("b")}));
}

TEST(CharListLifecycle, FailedParseLeavesTheRecordsBeforeTheError) {
  TempFile good("#1. a/\n");
  TempFile bad("#1. a/\n#2. b/\n1. s/\n#4. d/\n");
  tDeltaCharList list(good.path(), 1);
  ASSERT_EQ(list.is_parsed(), 1);
  list.set_filename(bad.path(), 0);
  EXPECT_THROW(list.parse_characters(), tDeltaError);
  // The earlier success with the good file must not outlast the failed parse.
  EXPECT_EQ(list.is_parsed(), 0);
  // The header "#4." closes character 2 before its number is found to be wrong, so b is kept
  // together with its state.
  EXPECT_EQ(reported(list), (std::vector<Char>{text_char("a"), multistate("b", {"s"})}));

  EXPECT_THROW(list.set_filename(bad.path(), 1), tDeltaError);
  // The new name is taken before the parse raises, and the list remains usable: the next call
  // gives it a good file again.
  EXPECT_EQ(list.get_filename(), bad.path());
  list.set_filename(good.path(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_chars_nb(), 1);
}

TEST(CharListLifecycle, FileIsClosedWhenAParseEnds) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Parsed", "#1. a/\n"},
      {"Unfinished", "#1. a\n"},
      {"SequenceError", "#2. a/\n"},
      {"ReadError", std::string(300, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.text);
    // A negative count means that the descriptors cannot be listed on this system.
    if (open_descriptors_on(file.path()) < 0) GTEST_SKIP() << "no /proc/self/fd";
    tDeltaCharList list(file.path(), 0);
    try {
      list.parse_characters();
    } catch (const tDeltaError&) {
    }
    // list is still alive here, so it is the end of the parse that has to close the file and not
    // the destructor.
    EXPECT_EQ(open_descriptors_on(file.path()), 0);
    try {
      tDeltaCharList at_once(file.path(), 1);
      EXPECT_EQ(open_descriptors_on(file.path()), 0);
    } catch (const tDeltaError&) {
    }
    // When the constructor raises, the destructor of tDeltaCharList does not run, so the file must
    // be closed on the way out of the constructor.
    EXPECT_EQ(open_descriptors_on(file.path()), 0);
  }
}

TEST(CharListQueries, NumbersOutOfRangeGiveNeutralAnswers) {
  TempFile file("#1. a/\n1. s/\n2. t/\n#2. b/\nmm/\n");
  tDeltaCharList list(file.path(), 1);
  ASSERT_EQ(list.get_chars_nb(), 2);
  // The two extremes catch a range check that first computes with the number, since INT_MIN - 1
  // overflows. 0 and 3 are the nearest numbers outside the range 1 to 2.
  for (int c : {0, -1, 3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(list.get_char_type(c), 0);
    EXPECT_EQ(list.get_char_feature(c), "");
    EXPECT_EQ(list.get_char_unit(c), "");
    EXPECT_EQ(list.get_states_nb(c), 0);
    EXPECT_EQ(list.get_state(c, 1), "");
    list.set_char_type(c, char_text);  // ignored
  }
  for (int s : {0, -1, 3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(list.get_state(1, s), "");
  }
  EXPECT_EQ(list.get_state(1, 2), "t");
  EXPECT_EQ(list.get_state(2, 1), "");
  // Also shows that the set_char_type() calls with numbers out of range changed neither record.
  EXPECT_EQ(reported(list), (std::vector<Char>{multistate("a", {"s", "t"}), numeric("b", "mm")}));
}

TEST(CharListQueries, TypeCodeDecidesWhetherStatesAndUnitAreReported) {
  TempFile file("#1. a/\n1. s/\n2. t/\n#2. b/\nmm/\n#3. c/\n");
  tDeltaCharList list(file.path(), 1);
  // The code works as a set of bits: one kind of bit lets states through and another the unit. 6
  // and -1 have both, 0 and text have neither. What the parse stored is not altered, so each row
  // can retype the same list.
  const struct {
    int type;
    int states_nb;     // of character 1
    const char* unit;  // of character 2
  } cases[] = {
      {char_unordered_multistate, 2, ""},
      {char_ordered_multistate, 2, ""},
      {char_integer_numeric, 0, "mm"},
      {char_real_numeric, 0, "mm"},
      {char_text, 0, ""},
      {0, 0, ""},
      {6, 2, "mm"},
      {-1, 2, "mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    for (int char_num = 1; char_num <= 3; ++char_num) list.set_char_type(char_num, c.type);
    EXPECT_EQ(list.get_char_type(1), c.type);
    EXPECT_EQ(list.get_states_nb(1), c.states_nb);
    EXPECT_EQ(list.get_state(1, 2), c.states_nb ? "t" : "");
    EXPECT_EQ(list.get_char_unit(2), c.unit);
    EXPECT_EQ(list.get_char_unit(3), "");  // declared no unit
    EXPECT_EQ(list.get_states_nb(3), 0);
  }
}

namespace {

// "8,7 11-12,3": characters 8, 11 and 12 with 7, 3 and 3 states.
std::map<int, int> states_declared(const std::string& text) {
  std::map<int, int> counts;
  std::istringstream in(text);
  std::string entry;
  while (in >> entry) {
    const size_t comma = entry.find(',');
    const size_t dash = entry.find('-');
    const int first = std::stoi(entry.substr(0, std::min(comma, dash)));
    // A dash counts only before the comma; when there is none, npos is greater than comma and the
    // range is one character. For "11-12,3" the dash is at 2 and the comma at 5, so first is "11",
    // last is the 5 - 2 - 1 = 2 characters "12", and the count is "3".
    const int last = dash < comma ? std::stoi(entry.substr(dash + 1, comma - dash - 1)) : first;
    for (int c = first; c <= last; ++c) counts[c] = std::stoi(entry.substr(comma + 1));
  }
  return counts;
}

}  // namespace

// The real data sets against their authors' own counts: the number of characters and the
// "*NUMBERS OF STATES" of their specifications files (a multistate character not listed has 2).
TEST(CharListRealData, CountsMatchTheAuthorsDeclarations) {
  const struct {
    const char* set;
    int chars_nb;
    const char* states;
  } cases[] = {
      {"sample", 89,
       "8,7 11,4 12,3 13,5 18,3 23-24,4 27,3 28,4 33,3 40,3 47,3 49,3 51,3 56,3 63-64,3 67,3 "
       "69,3 74,3 78,5 79,6 80,7 81,15 82,12 83,4 84,6 86,6"},
      {"ponerini", 53,
       "1,5 2,6 3,3 4,8 6,3 7,4 8-10,3 11-12,5 13,4 15-16,4 18,4 22-23,4 24,6 27,7 35,3 39,3 "
       "45,5 48-49,3 52,5"},
      {"simple", 5, "4,2 5,3"},
      {"inapplicable", 9, "4,2 5,3 6,3 7,3 8,3 9,3"},
      {"linked", 9, "4,2 5,3 6,3 7,3 8,3 9,3"},
  };
  if (!std::filesystem::is_directory(shared_data_folder())) GTEST_SKIP() << "no shared data";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    const std::string name = shared_data_folder() + "/" + c.set + "/chars";
    // A set that is not there is passed over without a failure, so a partial copy of the shared
    // data can still be tested.
    if (!std::filesystem::exists(name)) continue;
    tDeltaCharList list(name.c_str(), 1);
    ASSERT_EQ(list.is_parsed(), 1);
    ASSERT_EQ(list.get_chars_nb(), c.chars_nb);
    const std::map<int, int> declared = states_declared(c.states);
    for (int char_num = 1; char_num <= list.get_chars_nb(); ++char_num) {
      SCOPED_TRACE(char_num);
      const auto listed = declared.find(char_num);
      const int states_nb = list.get_states_nb(char_num);
      // A listed character must match its count exactly. An unlisted one may report 0 states, as
      // numeric and text characters do, or else the default of 2.
      if (listed != declared.end()) {
        EXPECT_EQ(states_nb, listed->second);
      } else if (states_nb != 0) {
        EXPECT_EQ(states_nb, 2);
      }
      const Char ch = reported(list, char_num);
      EXPECT_FALSE(ch.feature.empty());
      for (const std::string& text : ch.states) {
        // A carriage return left in a text would mean that a CR LF line end was not fully removed.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_FALSE(text.empty());
      }
      EXPECT_EQ(ch.feature.find('\r'), std::string::npos);
      EXPECT_EQ(ch.unit.find('\r'), std::string::npos);
    }
  }
}
