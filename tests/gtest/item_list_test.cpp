// The items file: directives, item records, the splitting of attribute
// texts, the parse errors, re-parsing and the item queries.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "delta/tDeltaError.h"
#include "delta/tDeltaItemList.h"
#include "test_files.h"
#include "work/tWork.h"
#include "work/task_runner.h"

namespace {

// What a parse of an items text gave: its result or its error, the
// directives, and each item as its name and its attributes written anew.
struct ParseOutcome {
  // Stays -1 when the parse throws, which keeps a raised error apart from the answers 0 and 1 that
  // the tests expect of a parse that returns.
  int result = -1;
  std::string error;
  int parsed = 0;
  std::vector<std::string> directives;
  std::vector<std::string> names;
  // Runs parallel to names: attributes[i] belongs to names[i], and an item without attributes
  // still gets an empty entry, so the two vectors keep the same length.
  std::vector<std::vector<std::string>> attributes;
};

// What parse() gives list: its answer or error, and the lists.
template <typename Parse>
ParseOutcome outcome_of(Parse parse, tDeltaItemList& list) {
  // The lists are read after the catch, not inside the try, so an outcome with an error also shows
  // the items and directives that the list holds at that point. The error tables depend on this to
  // count the items kept.
  ParseOutcome outcome;
  try {
    outcome.result = parse();
  } catch (const tDeltaError& error) {
    // Only tDeltaError is turned into an outcome. Another exception type leaves this function and
    // makes the calling test fail.
    outcome.error = error.what();
  }
  outcome.parsed = list.is_parsed();
  outcome.directives = list.get_directives();
  // Items and attributes are numbered from 1 in the list's queries, while the vectors filled here
  // start at 0: item 1 ends up in names[0].
  for (int item = 1; item <= list.get_items_nb(); ++item) {
    // The 1 asks for the name with its comments; with 0 the bracketed parts would be missing from
    // the comparison.
    outcome.names.push_back(list.get_item_name(item, 1));
    std::vector<std::string> attributes;
    for (int a = 1; a <= list.get_attributes_nb(item); ++a) {
      attributes.push_back(list.get_attribute(item, a));
    }
    outcome.attributes.push_back(attributes);
  }
  return outcome;
}

// The overload for an ordinary reading from start to end. The template above takes the parse as a
// callable, so that the readings in parts can go through the same capture.
ParseOutcome outcome_of(tDeltaItemList& list) {
  return outcome_of([&] { return list.parse_items(); }, list);
}

// The 0 keeps the constructor from parsing, so the parse runs inside outcome_of, where its error
// is caught. The outcome holds its own strings and outlives both the file and the list.
ParseOutcome parse_text(const std::string& content) {
  TempFile file(content);
  tDeltaItemList list(file.path(), 0);
  return outcome_of(list);
}

// Gives googletest the name of a table row as a std::string. Row names become part of the test
// name, so they must be unique within a table and made of letters, digits or underscores, without
// blanks.
std::string row_name_of(const char* name) {
  return name;
}

// ---------------------------------------------------------------------------
// The file layout

struct LayoutRow {
  // Used only as the test name; the fields after it are the input text and the lists expected from
  // it.
  const char* name;
  std::string text;
  std::vector<std::string> directives;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> attributes;
};

// Carries no state and only ties the table to its test. The table registers as Table/ItemsLayout,
// so the plain TESTs that also use the name ItemsLayout form a separate suite and do not clash
// with this fixture.
class ItemsLayout : public testing::TestWithParam<LayoutRow> {};

// Each row must parse without error and answer 1. Texts that end right after a name answer 0 and
// are tested under ItemsNameThenEnd instead.
TEST_P(ItemsLayout, GivesDirectivesNamesAndAttributes) {
  const LayoutRow& row = GetParam();
  const ParseOutcome outcome = parse_text(row.text);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.parsed, 1);
  EXPECT_EQ(outcome.directives, row.directives);
  EXPECT_EQ(outcome.names, row.names);
  EXPECT_EQ(outcome.attributes, row.attributes);
}

// A slash ends a name only before a blank or at the line end; before a letter or a tab it belongs
// to the name. It does so even inside a comment: "#A <x/ y>/ 1,1" gives the name "A <x" and leaves
// "y>/" and "1,1" as attribute texts, written anew as "0," and "1,1". A text without a value gets
// a closing comma, as in "7<flowers yellow>,". The row with the NUL byte passes the length 17
// because the literal would otherwise end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemsLayout,
    testing::Values(
        LayoutRow{"Empty", "", {}, {}, {}}, LayoutRow{"BlankLinesOnly", "\n   \n\t\n", {}, {}, {}},
        LayoutRow{"DirectivesOnly",
                  "*SHOW ~ items\n\n  *ITEM DESCRIPTIONS  \n",
                  {"*SHOW ~ items", "*ITEM DESCRIPTIONS  "},
                  {},
                  {}},
        LayoutRow{"RecordOverTwoLines",
                  "*ITEM DESCRIPTIONS\n"
                  "#Acacia dealbata <Silver wattle>/ 1,2 2,1<rare> 3,4.5-6\n"
                  "7<flowers yellow>\n",
                  {"*ITEM DESCRIPTIONS"},
                  {"Acacia dealbata <Silver wattle>"},
                  {{"1,2", "2,1<rare>", "3,4.5-6", "7<flowers yellow>,"}}},
        LayoutRow{"TwoItems", "#A/ 1,1\n#B/ 2,2 3,3\n", {}, {"A", "B"}, {{"1,1"}, {"2,2", "3,3"}}},
        LayoutRow{"BlanksAndTabsAfterHash", "# \t A/ 1,1\n", {}, {"A"}, {{"1,1"}}},
        LayoutRow{"SlashBeforeLetterIsPartOfName",
                  "#Acacia /1,2\nmore/ 3,4\n",
                  {},
                  {"Acacia /1,2 more"},
                  {{"3,4"}}},
        LayoutRow{
            "SlashBeforeTabIsPartOfName", "#Acacia/\t1,2/ 3,3\n", {}, {"Acacia/\t1,2"}, {{"3,3"}}},
        LayoutRow{"SlashInsideNameWord", "#km/h and more/ 1,1\n", {}, {"km/h and more"}, {{"1,1"}}},
        LayoutRow{"BlankBeforeSlashKept", "#Acacia / 1,2\n", {}, {"Acacia "}, {{"1,2"}}},
        LayoutRow{
            "SlashAtLineEnd", "#Acacia/\n1,2 3,4\n5,6\n", {}, {"Acacia"}, {{"1,2", "3,4", "5,6"}}},
        LayoutRow{"SlashEndsNameInsideComment", "#A <x/ y>/ 1,1\n", {}, {"A <x"}, {{"0,", "1,1"}}},
        LayoutRow{"NameAbsorbsNextHashLine", "#A\n#B/ 1,1\n", {}, {"A #B"}, {{"1,1"}}},
        LayoutRow{"BlankInsideCommentDoesNotSplit",
                  "#A/ 2,1<very rare> 3,4\n",
                  {},
                  {"A"},
                  {{"2,1<very rare>", "3,4"}}},
        LayoutRow{"CommentStandingAlone",
                  "#A/ 1,2 <general remark> 3,4\n",
                  {},
                  {"A"},
                  {{"1,2", "0<general remark>,", "3,4"}}},
        LayoutRow{"NestedCommentWithBlanks",
                  "#A/ 1,1<<10%> rarely>/2 2,2\n",
                  {},
                  {"A"},
                  {{"1,1<<10%> rarely>/2", "2,2"}}},
        LayoutRow{"StrayClosingBracketIgnored", "#A/ 1,1> 2,2\n", {}, {"A"}, {{"1,1>", "2,2"}}},
        LayoutRow{"TabsDoNotSeparate", "#A/ 1,2\t3,4\n", {}, {"A"}, {{"1,2\t3,4"}}},
        LayoutRow{"RunOfBlanksSeparatesOnce", "#A/ 1,2     3,4   \n", {}, {"A"}, {{"1,2", "3,4"}}},
        LayoutRow{"CommentOverTwoLines",
                  "#A/ 1,1 2<a long\ncomment>,3\n",
                  {},
                  {"A"},
                  {{"1,1", "2<a long comment>,3"}}},
        LayoutRow{"StarLineAfterFirstItemIsADirective",
                  "*ITEM DESCRIPTIONS\n#A/ 1,1\n*2,2\n",
                  {"*ITEM DESCRIPTIONS", "*2,2"},
                  {"A"},
                  {{"1,1"}}},
        LayoutRow{"HeadDirectiveWrapped",
                  "*SHOW ~ Oaks of Europe, Asia and North\n"
                  "America - item descriptions.\n\n"
                  "*ITEM DESCRIPTIONS\n"
                  "#Quercus robur/ 1,1\n",
                  {"*SHOW ~ Oaks of Europe, Asia and North America - item descriptions.",
                   "*ITEM DESCRIPTIONS"},
                  {"Quercus robur"},
                  {{"1,1"}}},
        LayoutRow{"ContinuationLinesJoinedAfterOneBlank",
                  "*SHOW a\n   b\n\n\t2,2 c  \n#A/ 1,1\n",
                  {"*SHOW a b 2,2 c  "},
                  {"A"},
                  {{"1,1"}}},
        LayoutRow{"CommentsEndTheFile",
                  "#A/ 1,1\n#B/ 2,2\n3,1\n*COMMENT checked\n*COMMENT again\n",
                  {"*COMMENT checked", "*COMMENT again"},
                  {"A", "B"},
                  {{"1,1"}, {"2,2", "3,1"}}},
        LayoutRow{"CommentOverLinesEndsTheFile",
                  "#A/ 1,1\n2,2\n*COMMENT checked by\nJ. Smith, 1998,\n  and again 2001\n",
                  {"*COMMENT checked by J. Smith, 1998, and again 2001"},
                  {"A"},
                  {{"1,1", "2,2"}}},
        LayoutRow{"DirectiveBetweenItems",
                  "*ITEM DESCRIPTIONS\n#A/ 1,1\n  *COMMENT x\ny 2,2\n#B/ 3,3\n",
                  {"*ITEM DESCRIPTIONS", "*COMMENT x y 2,2"},
                  {"A", "B"},
                  {{"1,1"}, {"3,3"}}},
        LayoutRow{"DirectiveRightAfterAName",
                  "#A/\n*COMMENT\n#B/ 1,1\n#C/\n*COMMENT last\n",
                  {"*COMMENT", "*COMMENT last"},
                  {"A", "B", "C"},
                  {{}, {"1,1"}, {}}},
        LayoutRow{"DirectiveWithoutLineFeedEndsTheFile",
                  "#A/ 1,1\n*COMMENT\nlast",
                  {"*COMMENT last"},
                  {"A"},
                  {{"1,1"}}},
        LayoutRow{"NameRunsOnOverAStarLine", "#A\n*B/ 1,1\n", {}, {"A *B"}, {{"1,1"}}},
        LayoutRow{
            "StarInsideAnAttributeLine", "#A/ 1,1 2<*x>,2\n", {}, {"A"}, {{"1,1", "2<*x>,2"}}},
        LayoutRow{"ByteOrderMarkBeforeADirective",
                  "\xEF\xBB\xBF*ITEM DESCRIPTIONS\n#A/ 1,1\n",
                  {"*ITEM DESCRIPTIONS"},
                  {"A"},
                  {{"1,1"}}},
        LayoutRow{"ByteOrderMarkBeforeAnItem", "\xEF\xBB\xBF#A/ 1,1\n", {}, {"A"}, {{"1,1"}}},
        LayoutRow{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}, {}, {}},
        LayoutRow{"ByteOrderMarkOnlyCountsAtTheStart",
                  "#A \xEF\xBB\xBF/ 1,1\n",
                  {},
                  {"A \xEF\xBB\xBF"},
                  {{"1,1"}}},
        LayoutRow{"EmptyLinesInsideRecord",
                  "#A\n\n  \t\nB/ 1,1\n\n   \n2,2\n\n",
                  {},
                  {"A B"},
                  {{"1,1", "2,2"}}},
        LayoutRow{
            "ItemWithoutAttributesBeforeAnother", "#A/\n#B/ 1,1\n", {}, {"A", "B"}, {{}, {"1,1"}}},
        LayoutRow{"LeadingBlanksOfLinesRemoved",
                  "  *X\n\t#A/ 1,1\n    2,2\n",
                  {"*X"},
                  {"A"},
                  {{"1,1", "2,2"}}},
        LayoutRow{"CarriageReturnsDropped",
                  "*X\r\n#A\r\nB/\r\n1,1\r\n2,2\r\n",
                  {"*X"},
                  {"A B"},
                  {{"1,1", "2,2"}}},
        LayoutRow{"NulByteEndsTheLine",
                  std::string("#A/ 1,1\0 2,2\n3,3\n", 17),
                  {},
                  {"A"},
                  {{"1,1", "3,3"}}},
        LayoutRow{
            "LastLineWithoutLineFeed", "#A/ 1,1\n#B/ 2,2", {}, {"A", "B"}, {{"1,1"}, {"2,2"}}},
        LayoutRow{"LongestLine",
                  "#A/ 1<" + std::string(248, 'c') + ">\n",  // 255 characters
                  {},
                  {"A"},
                  {{"1<" + std::string(248, 'c') + ">,"}}}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return row_name_of(info.param.name); });

// Lines are limited to 255 characters, so long texts can only be built by continuation; the pieces
// below are sized to stay within that limit.
TEST(ItemsLayout, NoLengthCapOnNamesOrAttributeTexts) {
  // A name of over 40,000 characters on 161 lines, then 2,000 attributes and
  // a comment of over 40,000 characters, each over many lines.
  std::string content = "#";
  // Built alongside content as the expected result: each line feed inside the name becomes a
  // single blank.
  std::string name;
  for (int line = 0; line < 160; ++line) {
    // The letter changes from line to line, so a line that is lost, doubled or swapped changes the
    // name and not just its length. With the leading '#' the first line has 250 characters.
    const std::string piece(249, static_cast<char>('a' + line % 26));
    content += piece + "\n";
    name += (line ? " " : "") + piece;
  }
  content += "end/\n";
  // The 160 pieces of 249 with 159 blanks give 39,999 characters, and these four bring the name to
  // 40,003, just over the bound asserted below.
  name += " end";
  std::vector<std::string> attributes;
  for (int a = 1; a <= 2000; ++a) {
    // a % 7 lies between 0 and 6, so the lower end of each range stays below 9. The texts are
    // already in the form the list writes, so they can be compared as they are.
    attributes.push_back(std::to_string(a) + "," + std::to_string(a % 7) + "-9");
    // Twenty attributes go on a line. Since 2000 is a multiple of 20, the last of them ends with a
    // line feed and the long comment starts on a line of its own.
    content += attributes.back() + (a % 20 ? " " : "\n");
  }
  std::string comment;
  // The opening takes 5 characters, so the first comment line has 254 and still fits into 255.
  content += "2001<";
  for (int line = 0; line < 161; ++line) {
    const std::string piece(249, 'z');
    content += piece + (line < 160 ? "\n" : ">,1\n");
    comment += (line ? " " : "") + piece;
  }
  attributes.push_back("2001<" + comment + ">,1");
  // Checks the test's own data: a change to the piece sizes that made the texts too short would
  // stop here instead of passing without testing long texts.
  ASSERT_GE(name.size(), 40000u);
  ASSERT_GE(comment.size(), 40000u);

  const ParseOutcome outcome = parse_text(content);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.result, 1);
  // An ASSERT, because the next lines index element 0 and must not run on an empty vector.
  ASSERT_EQ(outcome.names.size(), 1u);
  EXPECT_EQ(outcome.names[0], name);
  EXPECT_EQ(outcome.attributes[0], attributes);
}

// Runs only where the shared data folder holds this data set; elsewhere it is skipped, not failed.
TEST(ItemsLayout, RealDataSet) {
  const std::string path = shared_data_folder() + "/sample/items";
  if (!std::ifstream(path).good()) GTEST_SKIP() << "no " << path;
  tDeltaItemList list(path.c_str(), 1);
  ASSERT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_items_nb(), 14);
  EXPECT_EQ(list.get_directives(),
            (std::vector<std::string>{"*SHOW ~ Grass Genera - item descriptions.",
                                      "*ITEM DESCRIPTIONS"}));
  EXPECT_EQ(list.get_item_name(1, 1), "\\i{}Echinochloa\\i0{} <P. Beauv.>");
  // Dropping the comment leaves the blank that stood before it, so the result ends in a blank.
  EXPECT_EQ(list.get_item_name(1, 0), "\\i{}Echinochloa\\i0{} ");
  EXPECT_EQ(list.get_attribute(1, 1),
            "1<\\i{}Ornithospermum\\i0{} Dumoulin, \\i{}Tema\\i0{} Adans.>,");
  EXPECT_EQ(list.get_attribute(1, 2), "2,40-360");
  // Every attribute reads back to itself.
  for (int item = 1; item <= list.get_items_nb(); ++item) {
    for (int a = 1; a <= list.get_attributes_nb(item); ++a) {
      const std::string text = list.get_attribute(item, a);
      // A fresh object for each text, so nothing from the previous attribute can carry over. The
      // check shows that the written form is stable, including texts such as "1<...>," that have a
      // comment but no value.
      tAttrDescr again;
      again.parse_attr(text.c_str());
      EXPECT_EQ(again.to_text(), text);
    }
  }
}

// ---------------------------------------------------------------------------
// Errors

struct ErrorRow {
  const char* name;
  std::string text;
  std::string message;  // %s stands for the file name
  // The number of items that were complete when the error came; the item being read at that moment
  // is not counted.
  int items_kept;
};

class ItemsErrors : public testing::TestWithParam<ErrorRow> {};

// The path is known only once the temporary file exists, so the expected message is completed
// here. Rows without %s expect a message that does not name the file.
TEST_P(ItemsErrors, RaiseTheMessageWithTheFileName) {
  const ErrorRow& row = GetParam();
  TempFile file(row.text);
  tDeltaItemList list(file.path(), 0);
  const ParseOutcome outcome = outcome_of(list);
  EXPECT_EQ(outcome.error, with_file_name(row.message, file.path()));
  EXPECT_EQ(outcome.parsed, 0);
  EXPECT_EQ(static_cast<int>(outcome.names.size()), row.items_kept);
}

// One character more than the 255 of the LongestLine row, so the two tables together fix the limit
// from both sides.
const std::string long_line(256, 'x');

// The counts show when an item is stored. In "#A/ 1,1", "#B/ 1,1" and then a line that is too
// long, B is still open, so only A is kept. With "*COMMENT" before the long line, B was already
// ended and both are kept. A second byte-order mark counts as text before the first record, since
// only one mark at the start is skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemsErrors,
    testing::Values(
        ErrorRow{"TextBeforeAnything", "1,2\n*ITEM DESCRIPTIONS\n#A/ 1,1\n", "Error parsing %s", 0},
        ErrorRow{"ByteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF#A/ 1,1\n", "Error parsing %s", 0},
        ErrorRow{"NameEndsTheFile", "#A/ 1,1\n#B\n",
                 "Error parsing %s : item name without attributes", 1},
        ErrorRow{"NameWithoutLineFeedEndsTheFile", "#A",
                 "Error parsing %s : item name without attributes", 0},
        ErrorRow{"SlashBeforeLetterEndsTheFile", "#Acacia /1,2\n",
                 "Error parsing %s : item name without attributes", 0},
        ErrorRow{"LongLineInHead", "*X\n*" + long_line + "\n#A/ 1,1\n", "Error reading %s", 0},
        ErrorRow{"LongContinuationLine", "*X\n" + long_line + "\n#A/ 1,1\n", "Error reading %s", 0},
        // The directive ends B, which is stored before the line after it fails.
        ErrorRow{"LongLineInATrailingDirective", "#A/ 1,1\n#B/ 2,2\n*COMMENT\n" + long_line + "\n",
                 "Error reading %s", 2},
        ErrorRow{"LongLineInADirectiveBetweenItems",
                 "#A/ 1,1\n*COMMENT x\n" + long_line + "\n#B/ 2,2\n", "Error reading %s", 1},
        ErrorRow{"LongLineInName", "#A\n" + long_line + "/ 1,1\n", "Error reading %s", 0},
        ErrorRow{"LongLineInAttributes", "#A/ 1,1\n#B/ 1,1\n" + long_line + "\n",
                 "Error reading %s", 1},
        ErrorRow{"UnterminatedComment", "#A/ 1,1\n#B/ 1<open\n#C/ 2,2\n",
                 "Parse error : end of comment character '>' missing", 1},
        ErrorRow{"UnterminatedCommentAtEnd", "#A/ 1,1 2<open 3,3\n",
                 "Parse error : end of comment character '>' missing", 0}),
    [](const testing::TestParamInfo<ErrorRow>& info) { return row_name_of(info.param.name); });

TEST(ItemsErrors, UnableToOpenAMissingFileOrAFolder) {
  std::string missing;
  {
    // The inner scope ends the TempFile while its path is kept. The test relies on the file being
    // gone by the time the loop uses the name.
    TempFile file("");
    missing = file.path();
  }
  const TempFolder folder;
  for (const std::string& name : {missing, std::string(folder.path())}) {
    // Giving the name with 0 must not raise, even for a path that cannot be read; the error
    // belongs to the parse. The second half of the loop expects the same message from the
    // constructor that parses at once.
    tDeltaItemList list(name.c_str(), 0);
    EXPECT_EQ(outcome_of(list).error, "Unable to open " + name);
    std::string error;
    try {
      tDeltaItemList at_once(name.c_str(), 1);
    } catch (const tDeltaError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "Unable to open " + name);
  }
}

TEST(ItemsErrors, FileNameKeptWholeInMessages) {
  // A name with a '%' and far beyond 127 characters.
  const std::string name = "/tmp/pellux-items-%s-" + std::string(200, 'n') + "-missing";
  tDeltaItemList list(name.c_str(), 0);
  EXPECT_EQ(list.get_filename(), name);
  EXPECT_EQ(outcome_of(list).error, "Unable to open " + name);
}

TEST(ItemsErrors, ConstructorParsingAtOnceRaises) {
  TempFile file("#A/ 1<open\n");
  std::string error;
  try {
    // The constructor throws, so no list exists afterwards to be asked for its state; the message
    // is all that can be checked.
    tDeltaItemList list(file.path(), 1);
  } catch (const tDeltaError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Parse error : end of comment character '>' missing");
}

// ---------------------------------------------------------------------------
// A name followed only by the end of the file

TEST(ItemsNameThenEnd, ReturnsZeroAndDropsTheItem) {
  // The slash makes the difference: "#B" with no slash at the end of the file is an error, while
  // "#B/" followed by nothing or by blank lines answers 0 without an error. A directive or another
  // item after the slash would keep the item, with no attributes.
  for (const char* text : {"#A/\n", "#A/   \n\n \t \n", "#A/", "*X\n#A/ 1,1\n#B/\n"}) {
    SCOPED_TRACE(text);
    const ParseOutcome outcome = parse_text(text);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.parsed, 0);
    for (const std::string& name : outcome.names) EXPECT_NE(name, "B");
  }
  // The unfinished last item does not cost the ones before it: A stays in the list although the
  // parse answers 0.
  const ParseOutcome kept = parse_text("#A/ 1,1\n#B/\n");
  EXPECT_EQ(kept.names, std::vector<std::string>{"A"});
}

// ---------------------------------------------------------------------------
// Life cycle

TEST(ItemsLife, DefaultListHasNoFile) {
  tDeltaItemList list;
  EXPECT_EQ(list.get_filename(), "");
  // Without a file name a parse answers 0 and raises nothing, unlike a name that cannot be opened.
  EXPECT_EQ(list.parse_items(), 0);
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_items_nb(), 0);
}

// The constructor parses as well, so the list is filled three times in all. A parse that appended
// instead of replacing would show "*X" more than once and the items repeated.
TEST(ItemsLife, ParsingTwiceGivesTheSameItems) {
  TempFile file("*X\n#A/ 1,1 2<c>,2\n#B <b>/ 3,3\n");
  tDeltaItemList list(file.path(), 1);
  const ParseOutcome once = outcome_of(list);  // parses a second time
  const ParseOutcome twice = outcome_of(list);
  EXPECT_EQ(once.result, 1);
  EXPECT_EQ(twice.result, 1);
  EXPECT_EQ(twice.directives, std::vector<std::string>{"*X"});
  EXPECT_EQ(twice.names, (std::vector<std::string>{"A", "B <b>"}));
  EXPECT_EQ(once.attributes, twice.attributes);
  EXPECT_EQ(once.names, twice.names);
}

TEST(ItemsLife, SetFilenameKeepsTheRecordsUntilTheNextParse) {
  TempFile first("*X\n#A/ 1,1\n#B/ 2,2\n");
  TempFile second("#C/ 3,3\n");
  tDeltaItemList list(first.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 2);

  // The 0 changes the name without reading. From here until the next parse, is_parsed() answers 0
  // while the item queries still give the records of the first file.
  list.set_filename(second.path(), 0);
  EXPECT_EQ(list.get_filename(), second.path());
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_items_nb(), 2);
  EXPECT_EQ(list.get_item_name(1, 1), "A");

  EXPECT_EQ(list.parse_items(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_items_nb(), 1);
  EXPECT_EQ(list.get_item_name(1, 1), "C");
  // The second file has no directive, so an empty list shows that a parse also clears the
  // directives of the file before it.
  EXPECT_TRUE(list.get_directives().empty());

  // With 1 the new file is parsed within the call, and no separate parse_items() is needed.
  list.set_filename(first.path(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_items_nb(), 2);
}

TEST(ItemsLife, ListIsUsableAfterAnError) {
  TempFile bad("#A/ 1,1\n#B/ 1<open\n");
  TempFile good("#C/ 3,3\n");
  tDeltaItemList list(good.path(), 1);
  // The list holds C from the good file at this point; the failed parse must replace it with what
  // it read itself, not leave old and new items mixed.
  list.set_filename(bad.path(), 0);
  EXPECT_EQ(outcome_of(list).error, "Parse error : end of comment character '>' missing");
  EXPECT_EQ(list.is_parsed(), 0);
  EXPECT_EQ(list.get_items_nb(), 1);  // A, finished before the error
  EXPECT_EQ(list.get_item_name(1, 1), "A");

  list.set_filename(good.path(), 1);
  EXPECT_EQ(list.is_parsed(), 1);
  EXPECT_EQ(list.get_items_nb(), 1);
  EXPECT_EQ(list.get_item_name(1, 1), "C");
  EXPECT_EQ(list.get_attribute(1, 1), "3,3");
}

TEST(ItemsLife, EveryParseClosesItsFile) {
  // A negative count means that the platform offers no way to count open descriptors.
  if (open_descriptors() < 0) GTEST_SKIP() << "descriptors cannot be counted here";
  TempFile good("#A/ 1,1\n");
  TempFile bad("#A/ 1<open\n");
  TempFile unfinished("#A/\n");
  // Taken after the three files are created, so whatever they hold open themselves is part of the
  // baseline.
  const int before = open_descriptors();
  tDeltaItemList list(good.path(), 1);
  EXPECT_EQ(open_descriptors(), before);
  // Covers the three ways out of a parse: bad raises, unfinished answers 0 and good answers 1.
  // Each must bring the count back to the baseline.
  for (const TempFile* file : {&bad, &unfinished, &good}) {
    list.set_filename(file->path(), 0);
    try {
      list.parse_items();
    } catch (const tDeltaError&) {
    }
    EXPECT_EQ(open_descriptors(), before) << file->path();
  }
  try {
    // The caller gets no list whose destruction could close the file, so the constructor must have
    // released it by the time the error arrives.
    tDeltaItemList failed(bad.path(), 1);
  } catch (const tDeltaError&) {
  }
  EXPECT_EQ(open_descriptors(), before);
}

// ---------------------------------------------------------------------------
// Reading in parts at once

// A file read once from the start, and read in parts at once from the item
// starts after the given fractions of the file (the middle by default).
struct BothReadings {
  ParseOutcome whole;
  ParseOutcome parts;
};

// Both readings use lists of their own, so neither can pass by showing what the other left behind.
BothReadings read_both_ways(const char* path, std::vector<double> fractions = {0.5}) {
  BothReadings both;
  tDeltaItemList whole(path, 0);
  both.whole = outcome_of(whole);
  tDeltaItemList parts(path, 0);
  const auto size = static_cast<double>(std::filesystem::file_size(path));
  std::vector<long> positions;
  // The fractions become byte positions, rounded down: 0.5 of a file of 249 bytes is position 124.
  for (const double fraction : fractions) positions.push_back(static_cast<long>(size * fraction));
  // Turns byte positions into places where an item line begins, since a part cannot start in the
  // middle of a record.
  const std::vector<long> starts = parts.item_starts_after(positions);
  // Cutting a file at n starts gives n + 1 parts, hence one thread more than there are starts.
  tWork work(static_cast<int>(starts.size()) + 1, nullptr);
  both.parts = outcome_of([&] { return parts.parse_items_in_parts(starts, work); }, parts);
  return both;
}

// The reading from the start serves as the expected result, errors included: when it fails, the
// reading in parts must give the same message and the same items kept. EXPECT is used throughout
// so that one run shows every field that differs.
void expect_same_lists(const BothReadings& both) {
  EXPECT_EQ(both.parts.result, both.whole.result);
  EXPECT_EQ(both.parts.error, both.whole.error);
  EXPECT_EQ(both.parts.parsed, both.whole.parsed);
  EXPECT_EQ(both.parts.directives, both.whole.directives);
  EXPECT_EQ(both.parts.names, both.whole.names);
  EXPECT_EQ(both.parts.attributes, both.whole.attributes);
}

// The file "before" then "after", laid out so that the second part would
// start right at "after": the middle of the file falls on the line feed that
// ends "before" (blank lines at the end, which a reading skips, make it so).
std::string split_before(const std::string& before, const std::string& after) {
  // A complete item first, so that the text in before never stands at the very start of the file.
  // The loop then pads this item until head is at least 64 bytes longer than after, which keeps
  // the unsigned count in append() below from going under zero.
  std::string head = "#Filler/ 1,1\n";
  while (head.size() < after.size() + 64) head += "2,2\n";
  head += before;
  std::string file = head + after;
  // Brings the file to 2 * h - 1 bytes, where h is the size of head. With a head of 125 bytes and
  // an after of 50, 74 line feeds are added to reach 249; the middle is then 124, the index of the
  // last byte of head.
  file.append(2 * head.size() - 1 - file.size(), '\n');
  return file;
}

TEST(ItemsInParts, SameListsWhateverTheSplitMeets) {
  struct Case {
    const char* name;
    // The before text must end in a line feed, because the split is meant to fall on that byte.
    std::string before, after;
  };
  // No expected lists are given, since the reading from the start supplies them. The hard cases
  // are those where the '#' line after the split is no item: in "#Long name of B" and "#continued/
  // 3,1" the second line continues the name, so a part that starts there begins at the wrong place
  // and the result must still match. In the cases with 300 characters one part fails, and the
  // items kept must be those of a reading in order.
  const std::vector<Case> cases = {
      {"ItemAfterItem", "#B/ 3,1\n", "#C/ 4,2 5<a b>,1\n#D/ 6,1\n"},
      {"BlanksAndCarriageReturns", "#B/ 3,1\r\n", " \t#C/ 4,2\r\n7,1\r\n"},
      {"AttributeTextRunningOn", "#B/ 3,1\n4,2 5<a\nb>,1\n", "#C/ 1,1\n"},
      {"StarLinesBeforeAndAfter", "*EARLY\n#B/ 3,1\n", "#C/ 4,2\n*LATE\n#D/ 5,1\n"},
      {"DirectivesOverLinesOnBothSides", "#B/ 3,1\n*COMMENT b\nwrapped 1,1\n",
       "#C/ 4,2\n*COMMENT c\n  wrapped too\n"},
      {"DirectiveEndsTheFirstPart", "#B/ 3,1\n*COMMENT b\n", "#C/ 4,2\n"},
      {"DirectiveEndsTheFile", "#B/ 3,1\n", "#C/ 4,2\n*COMMENT c\n*COMMENT d\n"},
      {"ItemWithoutAttributesThenADirective", "#B/\n*COMMENT b\n", "#C/ 4,2\n"},
      {"NameRunningOnOverTheSplit", "#Long name of B\n", "#continued/ 3,1\n"},
      {"CommentInANameOverTheSplit", "#B <a\n", "#b>/ 3,1\n"},
      {"ItemWithoutAttributesBeforeTheSplit", "#B/\n", "#C/ 4,2\n"},
      {"LongLineInTheFirstPart", "#B/ 3," + std::string(300, 'x') + "\n", "#C/ 4,2\n"},
      {"LongLineInTheSecondPart", "#B/ 3,1\n", "#C/ 4," + std::string(300, 'x') + "\n"},
      {"FileEndsInAName", "#B/ 3,1\n", "#C name\n"},
      {"FileEndsRightAfterAName", "#B/ 3,1\n", "#C/\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(split_before(c.before, c.after));
    const BothReadings both = read_both_ways(file.path());
    expect_same_lists(both);
  }
}

TEST(ItemsInParts, SameListsForRandomLines) {
  // Valid lines are mixed with fragments that fail or change meaning depending on their
  // neighbours: names without a slash, a comment opened on one line and closed on another, and a
  // line over the limit. Many of the files therefore end in an error, which both readings must
  // share.
  const std::vector<std::string> pool = {
      "#A/ 1,1 2,2\n",   "#B <x>/\n",     "#C name\n", "more/ 3,1\n", "  #D/ 4,1\r\n",
      "5,1 6<c>\n",      "*DIR\n",        "\n",        "   \n",       "#E/ 7,1<open\n",
      "close> 8,2\n",    "\t#F/\n",       "9,1-2\n",   "#G/ 10,U\n",  std::string(300, 'y') + "\n",
      "*COMMENT over\n", "  lines 1,1\n",
  };
  // The fixed seed makes the engine give the same sequence in each run, so a failing file comes up
  // again.
  std::mt19937 random(20261216);
  // The bounds are inclusive, hence size() - 1 for the last index.
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<int> length(2, 40);
  for (int round = 0; round < 1500; ++round) {
    // Some files begin with a byte-order mark, which only the first part sees.
    std::string content = round % 4 == 0 ? "\xEF\xBB\xBF#Start/ 1,1\n" : "#Start/ 1,1\n";
    for (int n = length(random); n > 0; --n) content += pool[pick(random)];
    // Puts the whole file text into a failure message, so the case can be copied into the table of
    // the test above.
    SCOPED_TRACE(content);
    TempFile file(content);
    // Two parts, or four.
    const BothReadings both = round % 2 == 0 ? read_both_ways(file.path())
                                             : read_both_ways(file.path(), {0.25, 0.5, 0.75});
    expect_same_lists(both);
    // Stops at the first file that differs; otherwise one fault could print hundreds of whole
    // files.
    if (HasFailure()) break;
  }
}

TEST(ItemsInParts, ALargeFileIsReadInPartsOnThreads) {
  // Items enough for several parts of task_size::items_file_bytes.
  std::string content = "*COMMENT start\n";
  // The size is tied to task_size::items_file_bytes, so the file still spans more than three such
  // parts if that constant changes.
  for (int i = 1; content.size() < 3 * task_size::items_file_bytes + 1000; ++i) {
    content += "#Item " + std::to_string(i) + " <of a long list>/ 1,1 2,2/3 3<note>,4-5\n";
    // Directives spread through the file check that those found by different parts are joined in
    // file order.
    if (i % 1000 == 0) content += "*COMMENT between\n";
  }
  TempFile file(content);
  tDeltaItemList whole(file.path(), 0);
  const ParseOutcome expected = outcome_of(whole);
  ASSERT_EQ(expected.result, 1);
  tDeltaItemList list(file.path(), 0);
  // The positions are 0, 1,048,576 and 2,097,152 bytes. Three starts come back only if an item
  // begins after each of them, so the file has to reach beyond the last one.
  EXPECT_EQ(list.item_starts_after({0, 1 << 20, 2 << 20}).size(), 3u);
  // The same list is parsed again for each thread count, so this also checks that a reading in
  // parts replaces the earlier records.
  for (const int threads : {2, 4, 8}) {
    SCOPED_TRACE(threads);
    tWork work(threads, nullptr);
    // Here parse_items() chooses the cuts itself, unlike the tests above, which pass the starts.
    const ParseOutcome outcome = outcome_of([&] { return list.parse_items(work); }, list);
    EXPECT_EQ(outcome.names, expected.names);
    EXPECT_EQ(outcome.attributes, expected.attributes);
    EXPECT_EQ(outcome.directives, expected.directives);
    // Progress is counted in bytes of the file. The sum must equal the file size for each thread
    // count, so no stretch may be counted twice or left out.
    EXPECT_EQ(work.get_done(), static_cast<long long>(content.size()));
  }
}

TEST(ItemsInParts, VariantsAfterTheSplitKeepTheirMainItem) {
  // The second part opens with two variants whose main item B lies in the first part, so their
  // link can only be made across the split.
  TempFile file(split_before("#B/ 3,1\n", "#+ C/ 4,2\n#+ D/ 1,1\n#E/ 2,2\n#+ F/ 1,1\n"));
  tDeltaItemList whole(file.path(), 1);
  tDeltaItemList parts(file.path(), 0);
  const auto size = static_cast<long>(std::filesystem::file_size(file.path()));
  tWork work(2, nullptr);
  ASSERT_EQ(parts.parse_items_in_parts(parts.item_starts_after({size / 2}), work), 1);
  ASSERT_EQ(parts.get_items_nb(), whole.get_items_nb());
  // Five items come from the two texts after the filler: B, C, D, E and F. With six items in all,
  // b is 2, so C and D point to item 2 and F, item 6, points to E, item 5.
  const int b = whole.get_items_nb() - 4;
  for (int item = 1; item <= whole.get_items_nb(); ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(parts.get_main_item(item), whole.get_main_item(item));
  }
  EXPECT_EQ(whole.get_main_item(b + 1), b);
  EXPECT_EQ(whole.get_main_item(b + 2), b);
  EXPECT_EQ(whole.get_main_item(b + 4), b + 3);
}

TEST(ItemsInParts, RealDataSets) {
  if (!std::filesystem::is_directory(shared_data_folder())) GTEST_SKIP() << "no shared data";
  for (const auto& entry : std::filesystem::directory_iterator(shared_data_folder())) {
    const std::string path = entry.path().string() + "/items";
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    const BothReadings both = read_both_ways(path.c_str());
    expect_same_lists(both);
    // Needed beside the comparison, because two readings that failed in the same way would also be
    // equal.
    EXPECT_EQ(both.whole.result, 1);
  }
}

// ---------------------------------------------------------------------------
// Queries

TEST(ItemsQueries, VariantItemsAndTheirMainItems) {
  // Orphan has a '+' but no item before it, so its main item is 0. A3 shows that the blank after
  // '+' is optional, that a directive in between does not break the link, and that a variant after
  // a variant points to A, item 2, and not to A2.
  TempFile file(
      "#+ Orphan/ 1,1\n#A <a>/ 1,1\n#+ A2 <b>/ 2,2\n*COMMENT between\n#+A3/ 3,1\n#B/ 1,2\n");
  tDeltaItemList list(file.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 5);
  const std::vector<int> mains = {0, 0, 2, 2, 0};
  // Needed beside the main items: 0 is the answer for Orphan as well as for the ordinary items A
  // and B, so it cannot tell a variant from a main item.
  const std::vector<bool> variants = {true, false, true, true, false};
  // The plain name loses the mark, the comment and the blanks left around them: "+ A2 <b>" becomes
  // "A2".
  const std::vector<std::string> plain = {"Orphan", "A", "A2", "A3", "B"};
  for (int item = 1; item <= 5; ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(list.get_main_item(item), mains[item - 1]);
    EXPECT_EQ(list.is_variant(item), variants[item - 1]);
    EXPECT_EQ(list.get_plain_name(item), plain[item - 1]);
  }
  // The names as stored keep the mark.
  EXPECT_EQ(list.get_item_name(3, 1), "+ A2 <b>");
  for (const int out : {0, 6}) {
    EXPECT_EQ(list.get_main_item(out), 0);
    EXPECT_FALSE(list.is_variant(out));
    EXPECT_EQ(list.get_plain_name(out), "");
  }
}

TEST(ItemsQueries, NamesWithAndWithoutComments) {
  TempFile file("#Acacia <big> tree/ 1,2\n#<only comment>/ 1,1\n#a <b <c> d> e/ 1,1\n");
  tDeltaItemList list(file.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 3);
  EXPECT_EQ(list.get_item_name(1, 1), "Acacia <big> tree");
  // Both blanks around the removed comment stay, hence two in a row; get_item_name() does not tidy
  // the name as get_plain_name() does.
  EXPECT_EQ(list.get_item_name(1, 0), "Acacia  tree");
  // Tests that the second argument works as a flag: a nonzero value other than 1 keeps the
  // comments too.
  EXPECT_EQ(list.get_item_name(1, 7), "Acacia <big> tree");
  // A stored name may consist of a comment alone, so an empty answer does not by itself mean that
  // the item number is out of range.
  EXPECT_EQ(list.get_item_name(2, 0), "");
  EXPECT_EQ(list.get_item_name(3, 0), "a  e");
}

struct RemoveCommentsRow {
  const char* name;
  std::string text;
  std::string expected;
};

class RemoveComments : public testing::TestWithParam<RemoveCommentsRow> {};

// Calls remove_comments() directly, with no file or list, so texts can be tried that a parse might
// refuse.
TEST_P(RemoveComments, DropsBracketedSpansOnly) {
  EXPECT_EQ(remove_comments(GetParam().text), GetParam().expected);
}

// A stray '>' is dropped and does not count against a later '<': in "a >< b" the '<' still opens a
// comment, which runs to the end and leaves "a ". An unclosed comment drops the rest without an
// error here, whereas an attribute text with one makes the parse raise.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveComments,
    testing::Values(RemoveCommentsRow{"Empty", "", ""},
                    RemoveCommentsRow{"NoComment", "Acacia dealbata", "Acacia dealbata"},
                    RemoveCommentsRow{"BlanksAroundStay", "Acacia <big> tree", "Acacia  tree"},
                    RemoveCommentsRow{"NotTrimmed", " <a> x <b> ", "  x  "},
                    RemoveCommentsRow{"Nested", "a <b <c> d> e", "a  e"},
                    RemoveCommentsRow{"OnlyComment", "<x>", ""},
                    RemoveCommentsRow{"StrayClosingDropped", "a > b", "a  b"},
                    RemoveCommentsRow{"UnclosedDropsTheRest", "a <b c", "a "},
                    RemoveCommentsRow{"ClosingThenOpening", "a >< b", "a "},
                    RemoveCommentsRow{"NoOtherChange", "x/\t1,2&3", "x/\t1,2&3"}),
    [](const testing::TestParamInfo<RemoveCommentsRow>& info) {
      return row_name_of(info.param.name);
    });

TEST(ItemsQueries, AttributesWrittenAnew) {
  // Covers what writing anew changes and what it keeps: "012,3" loses its leading zero, "7<text
  // only>" gains a comma, and the comments stay where they were.
  TempFile file("#A/ 12<note>,1<a>/2 5,2-3 7<text only> 012,3 -4,U\n");
  tDeltaItemList list(file.path(), 1);
  ASSERT_EQ(list.get_attributes_nb(1), 5);
  EXPECT_EQ(list.get_attribute(1, 1), "12<note>,1<a>/2");
  EXPECT_EQ(list.get_attribute(1, 2), "5,2-3");
  EXPECT_EQ(list.get_attribute(1, 3), "7<text only>,");
  EXPECT_EQ(list.get_attribute(1, 4), "12,3");
  EXPECT_EQ(list.get_attribute(1, 5), "-4,U");
  const tDeltaItemList::tItemDescr* item = list.get_item(1);
  ASSERT_NE(item, nullptr);
  // The vector inside the item counts from 0, so attributes[0] is what get_attribute(1, 1) writes.
  // The comment right after the number is held apart from the alternatives, "1<a>" and "2", that
  // the slash separates.
  EXPECT_EQ(item->attributes[0].comment(), "note");
  EXPECT_EQ(item->attributes[0].alternatives().size(), 2u);
  // An attribute with only a comment has no alternatives at all, not a single empty one.
  EXPECT_EQ(item->attributes[2].alternatives().size(), 0u);
}

TEST(ItemsQueries, NumbersOutOfRangeGiveEmptyAnswers) {
  TempFile file("#A/ 1,1 2,2\n#B/\n#C/ 3,3\n");
  tDeltaItemList list(file.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 3);
  // B is a real item with no attributes, kept because another item follows it. Its count of 0 is
  // the same answer that numbers out of range get in the loop below.
  EXPECT_EQ(list.get_attributes_nb(2), 0);
  // The values lie just outside 1 to 3 and at the limits of int, where taking 1 off INT_MIN before
  // checking the range would overflow.
  for (int item : {0, -1, 4, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(list.get_item_name(item, 1), "");
    EXPECT_EQ(list.get_item_name(item, 0), "");
    EXPECT_EQ(list.get_attributes_nb(item), 0);
    EXPECT_EQ(list.get_attribute(item, 1), "");
    EXPECT_EQ(list.get_item(item), nullptr);
  }
  // Item 1 has two attributes, so 3 is the first number past its end.
  for (int attribute : {0, -1, 3, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(attribute);
    EXPECT_EQ(list.get_attribute(1, attribute), "");
  }
  EXPECT_EQ(list.get_attribute(2, 1), "");
  // The last valid attribute still answers, so the range check does not cut off one too early.
  EXPECT_EQ(list.get_attribute(1, 2), "2,2");
}

}  // namespace
