// The data check: a data set with a fault of every kind planted in it,
// tables of attribute values and of specifications counts, the rules that
// make a coded character inapplicable, item names, and the real data sets,
// which are clean.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"
#include "model/tDataCheck.h"
#include "test_files.h"

namespace {

using tProblem = tDataCheck::tProblem;
using tSeverity = tDataCheck::tSeverity;

// A finding as the tests spell it: the attribute as written, "" when none.
struct Found {
  // Severity and problem are held as the text that severity_name and problem_name give, so an
  // expected list reads like a report and a renamed severity or problem fails the tests.
  std::string severity;
  std::string problem;
  // Items count from 1 in file order; 0 marks a finding that concerns no item, such as a directive
  // in the specifications.
  int item;
  // 0 when the finding concerns no single character, as with a duplicated item name or the
  // declared number of characters.
  int char_num;
  std::string attribute;
  std::string sentence;

  // Lets EXPECT_EQ compare whole vectors of findings. Every field takes part, so a change of
  // wording alone makes the full comparisons fail.
  bool operator==(const Found& other) const {
    return severity == other.severity && problem == other.problem && item == other.item &&
           char_num == other.char_num && attribute == other.attribute && sentence == other.sentence;
  }
};

// GoogleTest finds this operator by argument-dependent lookup and prints a failed comparison with
// it. It has to stay in the namespace of Found, or failures would show raw bytes instead of the
// text.
std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << "{" << found.severity << ", " << found.problem << ", item " << found.item
             << ", character " << found.char_num << ", \"" << found.attribute << "\", \""
             << found.sentence << "\"}";
}

// A data set written to temporary files (specs empty for none), parsed, and
// its findings; with inseparable, those of the pairs no character separates too.
std::vector<Found> check(const std::string& chars, const std::string& items,
                         const std::string& specs, bool inseparable = false) {
  // The three files are named locals declared before delta. Locals are destroyed in reverse order,
  // so the files outlast the data set and everything built from it.
  const TempFile chars_file(chars);
  const TempFile items_file(items);
  const TempFile specs_file(specs);
  // Empty specs choose the constructor that takes no specifications path at all, which is a
  // different case from passing an empty specifications file.
  const std::unique_ptr<tDelta> delta =
      specs.empty()
          ? std::make_unique<tDelta>(chars_file.path(), items_file.path(), 1)
          : std::make_unique<tDelta>(chars_file.path(), items_file.path(), specs_file.path(), 1);
  // The matrix is built from the same characters, items and specifications that the check
  // receives. Both must describe one data set, since the check is handed the two side by side.
  const tCodedMatrix matrix(*delta->chars, *delta->items, delta->specs.get());
  // Only its address matters here: passing it asks for the pairs that no character separates, and
  // passing null leaves that part out. It is declared before the check so that it outlives it.
  tWork work;
  const tDataCheck data_check(*delta->chars, *delta->items, delta->specs.get(), matrix,
                              inseparable ? &work : nullptr);
  std::vector<Found> found;
  // The findings are copied in the order the check returns them, without sorting, so the expected
  // lists of the tests pin that order as well as the content.
  for (const tDataCheck::tFinding& finding : data_check.get_findings()) {
    found.push_back({tDataCheck::severity_name(finding.severity),
                     tDataCheck::problem_name(finding.problem), finding.item, finding.char_num,
                     finding.text, finding.sentence});
  }
  return found;
}

// The sentences of the findings alone.
std::vector<std::string> sentences(const std::vector<Found>& found) {
  // Keeps the order of the findings, so tests that compare only sentences still notice when two of
  // them change places.
  std::vector<std::string> texts;
  for (const Found& finding : found) texts.push_back(finding.sentence);
  return texts;
}

// Characters of every kind: unordered multistate (1, 2, 5), numeric (3),
// text (4), ordered multistate (6).
const char* const planted_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. square/\n"
    "#2. size/ 1. small/ 2. large/\n"
    "#3. length/ mm/\n"
    "#4. notes/\n"
    "#5. hairs <presence>/ 1. present/ 2. absent/\n"
    "#6. hair length/ 1. short/ 2. long/ 3. very long/\n";
// The characters file alone makes character 3 IN, character 4 TE and the multistate ones UM. This
// directive turns 3 into RN and 6 into OM; the tests that leave it out see the types of the
// characters file.
const char* const planted_types = "*CHARACTER TYPES 3,RN 6,OM\n";

// ---------------------------------------------------------------------------
// A fault of every kind

TEST(DataCheck, FindsAFaultOfEveryKindInOrder) {
  // Each directive is off by a known amount: 7 characters against 6, 5 states against 3, 2 items
  // against 4. "6,4" gives character 6 a state too many and leaves out character 1, which then
  // counts as having 2 states; characters 2 and 5 are left out too, but do have 2. The rule 5,2:6
  // is sound and is there to make character 6 inapplicable in the first item.
  const std::string specs = std::string(
                                "*NUMBER OF CHARACTERS 7\n"
                                "*MAXIMUM NUMBER OF STATES 5\n"
                                "*MAXIMUM NUMBER OF ITEMS 2\n") +
                            planted_types +
                            "*NUMBERS OF STATES 6,4\n"
                            "*IMPLICIT VALUES 2,3 3,1\n"
                            "*DEPENDENT CHARACTERS 5,2:6 2,4:1\n";
  // Gamma has no "/", so its name runs on through "# Delta" and the five "#" lines make four
  // items, the count the specifications finding quotes. "Alpha " with its trailing blank still
  // matches the first name. In the first item character 1 is coded twice, and character 6 is coded
  // although 5,2 rules it out. In Beta the tab glues "5,1" to "2,2", so character 5 gets no
  // attribute there.
  const std::string items =
      "*ITEM DESCRIPTIONS\n"
      "# Alpha/ 1,4 2,1.5 3,several 5,2 6,1 1,2 9,1 <loose remark>\n"
      "# Beta/ 2,2\t5,1 4<hairy>\n"
      "# Alpha / 1,1\n"
      "# Gamma\n"
      "# Delta/ 1,2\n";
  // The order is part of the test. Findings on the specifications, with item 0, come first, sorted
  // by character; then those of each item, again by character and not by place in the line. So
  // "1,2", written sixth in Alpha, is reported right after "1,4", and the loose comment, with
  // character 0, comes before both.
  const std::vector<Found> expected = {
      {"warning", "declared count disagrees", 0, 0, "",
       "*NUMBER OF CHARACTERS says 7, but the characters file has 6 characters"},
      {"note", "declared count disagrees", 0, 0, "",
       "*MAXIMUM NUMBER OF STATES says 5, but no character has more than 3 states"},
      {"warning", "declared count disagrees", 0, 0, "",
       "*MAXIMUM NUMBER OF ITEMS says 2, but the items file has 4 items"},
      {"warning", "declared count disagrees", 0, 1, "",
       "*NUMBERS OF STATES does not list character 1, which then has 2 states, but the "
       "characters file gives it 3"},
      {"error", "implicit value not a state", 0, 2, "",
       "implicit value 3 is not a state of character 2, which has states 1 and 2"},
      {"error", "dependency rule out of range", 0, 2, "",
       "a dependency rule names state 4 of character 2, which has states 1 and 2"},
      {"error", "implicit value not a state", 0, 3, "",
       "character 3 has an implicit value, but it is a numeric character: only a multistate "
       "character takes one"},
      {"warning", "declared count disagrees", 0, 6, "",
       "*NUMBERS OF STATES gives character 6 4 states, but the characters file gives it 3"},
      {"warning", "character number out of range", 1, 0, "0<loose remark>,",
       "a comment stands alone between attributes and belongs to no character: an attribute "
       "begins with a character number"},
      {"error", "state the character lacks", 1, 1, "1,4",
       "\"4\" names no state of character 1, which has states 1 to 3"},
      {"error", "character coded twice", 1, 1, "1,2",
       "character 1 is coded again: only the item's first attribute for it, \"1,4\", counts"},
      {"error", "state not a whole number", 1, 2, "2,1.5",
       "\"1.5\" is not a whole number: character 2 has states 1 and 2"},
      {"error", "numeric value not a number", 1, 3, "3,several",
       "\"several\" is not a number: character 3 is numeric"},
      {"warning", "value of an inapplicable character", 1, 6, "6,1",
       "character 6 is coded, but a dependency rule makes it inapplicable where character 5 "
       "has state 2, as here: no value was expected"},
      {"error", "character number out of range", 1, 9, "9,1",
       "character 9 does not exist: the characters file has 6 characters"},
      {"warning", "tab in an attribute", 2, 2, "2,2\t5,1",
       "the attribute holds a tab, which this reader keeps as part of it but other readers "
       "take as a blank between attributes: a blank was expected"},
      {"warning", "duplicated item name", 3, 0, "",
       "the name \"Alpha\" is also the name of item 1"},
      {"error", "item name runs on", 4, 0, "",
       "the name \"Gamma # Delta\" holds \" #\": the \"/\" that ends an item name is missing, and "
       "the next item was read into this one"},
  };
  // The lists are compared whole, so a finding too many fails the test just as one that is absent
  // does.
  EXPECT_EQ(check(planted_chars, items, specs), expected);
}

TEST(DataCheck, CleanDataSetHasNoFindings) {
  // The item limit of 10 lies above the 3 items and is no disagreement, because it is a maximum.
  // *NUMBERS OF STATES may leave out characters 2 and 5, since an unlisted character counts as
  // having 2 states and these do.
  const std::string specs = std::string(
                                "*NUMBER OF CHARACTERS 6\n"
                                "*MAXIMUM NUMBER OF STATES 3\n"
                                "*MAXIMUM NUMBER OF ITEMS 10\n") +
                            planted_types +
                            "*NUMBERS OF STATES 1,3 6,3\n"
                            "*IMPLICIT VALUES 2,1\n"
                            "*DEPENDENT CHARACTERS 5,2:6\n";
  // Each item comes close to a fault. The first has state 2 of character 5, which rules out
  // character 6, but "6,-" is no value. The two Alphas differ in their comments and so are
  // different names. In Beta character 5 is unknown, which does not trigger the rule, so "6,2"
  // stands.
  const std::string items =
      "*ITEM DESCRIPTIONS\n"
      "# Alpha <L.>/ 1,1/3 2,2 3,(1-)2-4.5(-9)/U 4<hairy, \"short\"> 5,2 6,-\n"
      "# Alpha <Mill.>/ 1,V 3,- 5,1 6,1-3<rarely>\n"
      "# Beta/ 1<not seen> 2,1&2 5,U 6,2\n";
  EXPECT_EQ(check(planted_chars, items, specs), std::vector<Found>());
}

TEST(DataCheck, WithoutSpecificationsChecksTheItemsAlone) {
  // "5,2 6,1" would break the rule 5,2:6 used elsewhere, but with no specifications there is no
  // rule, and only the state beyond the last is left to report.
  const std::string items =
      "*ITEM DESCRIPTIONS\n"
      "# Alpha/ 1,4 5,2 6,1\n";
  EXPECT_EQ(
      sentences(check(planted_chars, items, "")),
      std::vector<std::string>{"\"4\" names no state of character 1, which has states 1 to 3"});
}

TEST(DataCheck, UnparsedSpecificationsCountAsNone) {
  const TempFile chars_file(planted_chars);
  const TempFile items_file("*ITEM DESCRIPTIONS\n# Alpha/ 5,2 6,1\n");
  // Either directive would give a finding if it were used: 9 characters against 6, and character 6
  // coded where character 5 has state 2.
  const TempFile specs_file("*NUMBER OF CHARACTERS 9\n*DEPENDENT CHARACTERS 5,2:6\n");
  tDelta delta(chars_file.path(), items_file.path(), specs_file.path(), 1);
  // The data set was loaded with its specifications, so they are set again here with 0, which
  // leaves them unparsed. This must come before the matrix and the check are built, or both would
  // see the rule and the count.
  delta.specs->set_filename(specs_file.path(), 0);
  const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get());
  EXPECT_TRUE(
      tDataCheck(*delta.chars, *delta.items, delta.specs.get(), matrix).get_findings().empty());
}

// ---------------------------------------------------------------------------
// Values of one attribute

struct ValuesRow {
  // Becomes the end of the test's name, so GoogleTest requires it to be unique within the table
  // and made of letters and digits only.
  const char* name;
  const char* attribute;  // the only attribute of the only item
  // The expected sentences in order; empty when the attribute must be accepted without a finding.
  std::vector<std::string> sentences;
};

// GoogleTest calls this for each row. Without it the tests would be numbered, and a failure would
// not say which value it concerns.
std::string values_row_name(const testing::TestParamInfo<ValuesRow>& info) {
  return info.param.name;
}

class AttributeValues : public testing::TestWithParam<ValuesRow> {};

TEST_P(AttributeValues, AreCheckedAgainstTheirCharacter) {
  const ValuesRow& row = GetParam();
  // The row's attribute goes in as it stands: "1,4" gives the item line "# A/ 1,4". With one item
  // and one attribute, no other value can add a finding.
  const std::string items = std::string("*ITEM DESCRIPTIONS\n# A/ ") + row.attribute + "\n";
  EXPECT_EQ(sentences(check(planted_chars, items, planted_types)), row.sentences);
}

// Only the common tail of the sentence. The rows put the verb before it themselves, because one
// bad value takes "names" and several take "name".
const char* const no_state_of_1 = " no state of character 1, which has states 1 to 3";
// The longer ending is used when a value holds a sign; a plain word such as "several" gets the
// short sentence without the explanation.
const char* const unsigned_numbers =
    " is not a number: character 3 is numeric, and DELTA numbers have no sign (a leading \"-\" is "
    "the pseudo-value inapplicable, a \"-\" between values a range)";

// Bad alternatives of one kind share a sentence, and good ones are not named: "1,4/2/5" reports
// "4" and "5". Different kinds get a sentence each in a fixed order, whatever the order in the
// attribute: states out of range before fractions ("1.5/7" names 7 first), and words before signed
// numbers ("1--5/few" names few first). A range or combination is quoted whole, as in "1-4" or
// "1&4". A lone "-" is the pseudo-value inapplicable, while "-5" is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeValues,
    testing::Values(
        ValuesRow{"State", "1,2", {}}, ValuesRow{"Alternatives", "1,1/3<rarely>", {}},
        ValuesRow{"Combination", "1,1&3", {}}, ValuesRow{"PseudoValues", "1,V", {}},
        ValuesRow{"UnknownBesideAState", "1,2/U", {}}, ValuesRow{"Inapplicable", "1,-", {}},
        ValuesRow{"CommentAlone", "1<not seen>", {}},
        ValuesRow{"StateBeyondTheLast", "1,4", {std::string("\"4\" names") + no_state_of_1}},
        ValuesRow{"StateZero", "1,0", {std::string("\"0\" names") + no_state_of_1}},
        ValuesRow{"Word", "1,round", {std::string("\"round\" names") + no_state_of_1}},
        ValuesRow{"TwoAlternativesBeyond",
                  "1,4/2/5",
                  {std::string("\"4\" and \"5\" name") + no_state_of_1}},
        ValuesRow{"CombinationBeyond", "1,1&4", {std::string("\"1&4\" names") + no_state_of_1}},
        ValuesRow{"UnorderedRangeBeyond", "1,1-4", {std::string("\"1-4\" names") + no_state_of_1}},
        ValuesRow{"StateWithASign", "1,-2/3", {std::string("\"-2\" names") + no_state_of_1}},
        ValuesRow{"OrderedRangeBeyond",
                  "6,2-5",
                  {"\"2-5\" names no state of character 6, which has states 1 to 3"}},
        ValuesRow{"OrderedRangeWrittenBackwards", "6,3-1", {}},
        ValuesRow{
            "Fraction", "2,1.5", {"\"1.5\" is not a whole number: character 2 has states 1 and 2"}},
        ValuesRow{"FractionAndStateBeyond",
                  "6,1.5/7",
                  {"\"7\" names no state of character 6, which has states 1 to 3",
                   "\"1.5\" is not a whole number: character 6 has states 1 to 3"}},
        ValuesRow{"OrderedRangeFromAFraction",
                  "6,1.5-3",
                  {"\"1.5-3\" is not a whole number: character 6 has states 1 to 3"}},
        ValuesRow{"Numbers", "3,(1-)2.5-7(-9)/1e3", {}},
        ValuesRow{"NumbersAndPseudoValues", "3,U/-", {}},
        ValuesRow{"NumberWithUnit", "3,2mm", {"\"2mm\" is not a number: character 3 is numeric"}},
        ValuesRow{"TwoWords",
                  "3,1/few/many",
                  {"\"few\" and \"many\" are not numbers: character 3 is numeric"}},
        ValuesRow{"MinusSign", "3,-5", {std::string("\"-5\"") + unsigned_numbers}},
        ValuesRow{"RangeOfSignedNumbers", "3,-2--1", {std::string("\"-2--1\"") + unsigned_numbers}},
        ValuesRow{"SignedNumberAndWord",
                  "3,1--5/few",
                  {"\"few\" is not a number: character 3 is numeric",
                   std::string("\"1--5\"") + unsigned_numbers}},
        ValuesRow{"SignedExponent", "3,1.5e-3", {std::string("\"1.5e-3\"") + unsigned_numbers}},
        ValuesRow{"TextCharacterTakesAnything", "4,round", {}},
        ValuesRow{"CharacterZero", "x,1", {"the attribute does not begin with a character number"}},
        ValuesRow{"CharacterBeyondTheLast",
                  "12,1",
                  {"character 12 does not exist: the characters file has 6 characters"}}),
    values_row_name);

// ---------------------------------------------------------------------------
// Counts the specifications declare

struct CountsRow {
  // Used as the end of the test's name, under the same GoogleTest rules as the name of a values
  // row.
  const char* name;
  const char* specs;  // beside the character types
  std::vector<std::string> sentences;
};

std::string counts_row_name(const testing::TestParamInfo<CountsRow>& info) {
  return info.param.name;
}

class DeclaredCounts : public testing::TestWithParam<CountsRow> {};

TEST_P(DeclaredCounts, AreComparedWithTheFiles) {
  const CountsRow& row = GetParam();
  // Three items, each with a valid state of character 1 and a name of its own. Nothing in them can
  // be reported, so the findings come from the row's directives alone.
  const char* const items = "*ITEM DESCRIPTIONS\n# A/ 1,1\n# B/ 1,2\n# C/ 1,3\n";
  // The cast to std::string is needed because both operands are C strings, and two pointers cannot
  // be added. The types come first, so that character 3 is numeric and 6 ordered in every row.
  const std::vector<Found> found =
      check(planted_chars, items, std::string(planted_types) + row.specs);
  EXPECT_EQ(sentences(found), row.sentences);
  // The sentences do not show the kind of problem, so it is checked apart. For a row that expects
  // nothing, the loop does not run.
  for (const Found& finding : found) EXPECT_EQ(finding.problem, "declared count disagrees");
}

// The maximum of items is only an upper limit: 500 passes for 3 items and 2 does not. The maximum
// of states is compared both ways: 2 gives one sentence for each character that exceeds it (1 and
// 6), while 4 gives a single one for the whole file. An unlisted character counts as having 2
// states, so "1,3" alone is wrong for character 6 but not for 2 or 5. Of the range 6-8 only its
// end, 8, is named. A directive in small letters is not recognised, so its 5 is compared with
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredCounts,
    testing::Values(
        CountsRow{"AllAgree",
                  "*NUMBER OF CHARACTERS 6\n*MAXIMUM NUMBER OF STATES 3\n"
                  "*MAXIMUM NUMBER OF ITEMS 3\n*NUMBERS OF STATES 1,3 2,2 5,2 6,3\n",
                  {}},
        CountsRow{"MoreItemsAllowed", "*MAXIMUM NUMBER OF ITEMS 500\n", {}},
        CountsRow{"CharactersDiffer",
                  "*NUMBER OF CHARACTERS 5\n",
                  {"*NUMBER OF CHARACTERS says 5, but the characters file has 6 characters"}},
        CountsRow{
            "NoNumber", "*NUMBER OF CHARACTERS many\n", {"*NUMBER OF CHARACTERS gives no number"}},
        CountsRow{"MaximumOfStatesBelow",
                  "*MAXIMUM NUMBER OF STATES 2\n",
                  {"character 1 has 3 states, more than the 2 that *MAXIMUM NUMBER OF STATES "
                   "allows",
                   "character 6 has 3 states, more than the 2 that *MAXIMUM NUMBER OF STATES "
                   "allows"}},
        CountsRow{"MaximumOfStatesAbove",
                  "*MAXIMUM NUMBER OF STATES 4\n",
                  {"*MAXIMUM NUMBER OF STATES says 4, but no character has more than 3 states"}},
        CountsRow{"FewerItemsAllowed",
                  "*MAXIMUM NUMBER OF ITEMS 2\n",
                  {"*MAXIMUM NUMBER OF ITEMS says 2, but the items file has 3 items"}},
        CountsRow{"StatesOfARange",
                  "*NUMBERS OF STATES 1-2,3 6,3\n",
                  {"*NUMBERS OF STATES gives character 2 3 states, but the characters file "
                   "gives it 2"}},
        CountsRow{"StatesOfACharacterLeftOut",
                  "*NUMBERS OF STATES 1,3\n",
                  {"*NUMBERS OF STATES does not list character 6, which then has 2 states, but "
                   "the characters file gives it 3"}},
        CountsRow{
            "StatesOverTwoDirectives", "*NUMBERS OF STATES 1,3\n*NUMBERS OF STATES 6,3\n", {}},
        CountsRow{"StatesOfANumericCharacter",
                  "*NUMBERS OF STATES 1,3 3,2 6,3\n",
                  {"*NUMBERS OF STATES gives character 3 2 states, but it is a numeric character"}},
        CountsRow{"StatesOfACharacterBeyond",
                  "*NUMBERS OF STATES 1,3 6-8,3\n",
                  {"*NUMBERS OF STATES names character 8, but the characters file has 6 "
                   "characters"}},
        CountsRow{"StatesEntryMisspelt",
                  "*NUMBERS OF STATES 1,3 6;3 6,3\n",
                  {"*NUMBERS OF STATES holds \"6;3\", which is not an entry such as 12,3 or "
                   "4-6,2"}},
        CountsRow{"NamesAreCaseSensitive", "*number of characters 5\n", {}}),
    counts_row_name);

// ---------------------------------------------------------------------------
// Implicit values and rules

TEST(DataCheck, ReportsImplicitValuesAndRulesThatNameNothing) {
  // Sound entries are mixed with bad ones to show that only the bad are reported. In "1,2:4" the
  // first implicit value, 2, exists and the second, 4, does not. "6,3:1" and the rule "6,1/2/3:1"
  // name existing states and give nothing. The two bad states of "6,4/6:2" share one sentence.
  const std::string specs = std::string(planted_types) +
                            "*IMPLICIT VALUES 1,2:4 4,1 6,3:1\n"
                            "*DEPENDENT CHARACTERS 9,1:2 3,1:2 6,1/2/3:1 6,4/6:2\n";
  // There are no items, so everything found comes from the specifications. The sentences follow
  // the character number (1, 3, 4, 6, 9), not the order of the directives, where the rule for 9 is
  // written first. The extra parentheses keep the macro from splitting the braced list at its
  // commas.
  EXPECT_EQ(sentences(check(planted_chars, "*ITEM DESCRIPTIONS\n", specs)),
            (std::vector<std::string>{
                "second implicit value 4 is not a state of character 1, which has states 1 to 3",
                "a dependency rule names character 3 as controlling, but it is a numeric "
                "character, without states",
                "character 4 has an implicit value, but it is a text character: only a "
                "multistate character takes one",
                "a dependency rule names states 4 and 6 of character 6, which has states 1 to 3",
                "a dependency rule names character 9 as controlling, but the characters file "
                "has 6 characters"}));
}

// ---------------------------------------------------------------------------
// Values of inapplicable characters

struct InapplicableRow {
  const char* name;
  const char* specs;  // beside the character types
  // Several attributes are parted by blanks: one for the controlling character, unless its
  // implicit value is under test, and one for the dependent character 6.
  const char* item;   // the attributes of the only item
  std::vector<std::string> sentences;
};

std::string inapplicable_row_name(const testing::TestParamInfo<InapplicableRow>& info) {
  return info.param.name;
}

class InapplicableCharacter : public testing::TestWithParam<InapplicableRow> {};

TEST_P(InapplicableCharacter, CodedSaysWhichRule) {
  const InapplicableRow& row = GetParam();
  // The item has to be valid apart from the dependency, since the test expects no sentence beyond
  // those of the row.
  const std::string items = std::string("*ITEM DESCRIPTIONS\n# A/ ") + row.item + "\n";
  const std::vector<Found> found =
      check(planted_chars, items, std::string(planted_types) + row.specs);
  EXPECT_EQ(sentences(found), row.sentences);
  // A value for an inapplicable character is a warning, not an error, whichever way the character
  // became inapplicable.
  for (const Found& finding : found) EXPECT_EQ(finding.severity, "warning");
}

// A rule applies only when all the coded states of the controlling character are covered. "1,2/3"
// under states 2/3 makes 6 inapplicable; "1,1/2" under state 2 does not, since state 1 still
// allows it. Two rules for the same pair are joined first, so 1,1:6 and 1,2:6 together cover
// "1,1/2". An uncoded controlling character counts with its implicit value. Inapplicability passes
// on: 2,1 rules out 5, and 6 falls with it, with a sentence naming 5 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Table, InapplicableCharacter,
    testing::Values(
        InapplicableRow{"ControllingStateCoded",
                        "*DEPENDENT CHARACTERS 1,2/3:6\n",
                        "1,2/3 6,1",
                        {"character 6 is coded, but a dependency rule makes it inapplicable "
                         "where character 1 has state 2 or 3, as here: no value was expected"}},
        InapplicableRow{
            "ControllingStateOutsideTheRule", "*DEPENDENT CHARACTERS 1,2:6\n", "1,1/2 6,1", {}},
        InapplicableRow{"StatesOfTwoRulesJoined",
                        "*DEPENDENT CHARACTERS 1,1:6 1,2:6\n",
                        "1,1/2 6,1",
                        {"character 6 is coded, but a dependency rule makes it inapplicable "
                         "where character 1 has state 1 or 2, as here: no value was expected"}},
        InapplicableRow{"ImplicitValueOfTheControlling",
                        "*IMPLICIT VALUES 5,1\n*DEPENDENT CHARACTERS 5,1:6\n",
                        "6,2",
                        {"character 6 is coded, but a dependency rule makes it inapplicable "
                         "where character 5 has state 1, as here: no value was expected"}},
        InapplicableRow{"ControllingCodedInapplicable",
                        "*DEPENDENT CHARACTERS 5,1:6\n",
                        "5,- 6,2",
                        {"character 6 is coded, but it depends on character 5, which is "
                         "inapplicable here: no value was expected"}},
        InapplicableRow{"DownAChain",
                        "*DEPENDENT CHARACTERS 2,1:5 5,1:6\n",
                        "2,1 6,2",
                        {"character 6 is coded, but it depends on character 5, which is "
                         "inapplicable here: no value was expected"}},
        InapplicableRow{
            "CodedInapplicableIsNoValue", "*DEPENDENT CHARACTERS 5,1:6\n", "5,1 6,-", {}}),
    inapplicable_row_name);

// ---------------------------------------------------------------------------
// Item names

TEST(DataCheck, ReportsKeyStatesEntriesThatDoNotRead) {
  // The first entry, "3,~2/3~", reads well for the numeric character 3 and gives nothing. The
  // other two fail for different reasons: a state that character 1 lacks, and a text character,
  // which can have no key states.
  const std::vector<Found> found =
      check(planted_chars, "# A/ 1,1\n", "*KEY STATES 3,~2/3~ 1,1/7 4,1\n");
  // Both findings carry character 0, although each entry names a character; the number is given
  // only in the sentence.
  EXPECT_EQ(found,
            (std::vector<Found>{
                {"error", "key states entry that does not read", 0, 0, "",
                 "*KEY STATES holds \"1,1/7\", which does not read: Key states of character 1: "
                 "the character has no state 7"},
                {"error", "key states entry that does not read", 0, 0, "",
                 "*KEY STATES holds \"4,1\", which does not read: Key states: character 4 is "
                 "neither multistate nor numeric"}}));
}

TEST(DataCheck, NamesDifferingInBlanksAreTheSameNotThoseDifferingInComments) {
  // Runs of blanks count as one and blanks at the end are dropped, so items 1, 3 and 4 have the
  // same name. <Victoria> keeps item 2 apart.
  const std::string items =
      "*ITEM DESCRIPTIONS\n"
      "# Poa  annua <Tasmania>/ 1,1\n"
      "# Poa annua <Victoria>/ 1,1\n"
      "# Poa annua  <Tasmania> / 1,1\n"
      "# Poa annua <Tasmania>/ 1,1\n";
  // Each repeat points to the first item with the name: item 4 is matched with item 1, not with
  // item 3. The sentences quote the name with its blanks already reduced.
  EXPECT_EQ(
      sentences(check(planted_chars, items, planted_types)),
      (std::vector<std::string>{"the name \"Poa annua <Tasmania>\" is also the name of item 1",
                                "the name \"Poa annua <Tasmania>\" is also the name of item 1"}));
}

TEST(DataCheck, NameWithoutItsSlashSwallowsTheNextItem) {
  // "A" lacks its "/", so its name runs on to the one after B and takes in that line. C is then
  // item 2 and gives no finding.
  const std::vector<Found> found =
      check(planted_chars, "*ITEM DESCRIPTIONS\n# A\n# B/ 1,1\n# C/ 1,2\n", planted_types);
  // ASSERT rather than EXPECT, because the lines below read found[0], which does not exist in an
  // empty list.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].item, 1);
  EXPECT_EQ(found[0].severity, "error");
  EXPECT_EQ(found[0].problem, "item name runs on");
}

TEST(DataCheck, AVariantWithoutItsMainItemIsReported) {
  // The first item begins with "+" and has nothing before it, so it is reported. The last one
  // follows A, its main item, and must stay unreported; the size of 1 below shows that.
  const std::vector<Found> found = check(
      planted_chars, "*ITEM DESCRIPTIONS\n#+ Early/ 1,1\n# A/ 1,2\n#+ A var/ 1,3\n", planted_types);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0],
            (Found{"warning", "variant without main item", 1, 0, "",
                   "the name \"+ Early\" begins with \"+\", which makes the item a variant of the "
                   "item before it, but no main item comes before it: it is read as an item of its "
                   "own"}));
}

TEST(DataCheck, AVariantDoesNotRepeatItsMainItemsFindings) {
  // A's value names no state: A is reported, not the variant that inherits it.
  const std::vector<Found> found =
      check(planted_chars, "*ITEM DESCRIPTIONS\n# A/ 1,7 2,1\n#+ A var/ 2,2\n", planted_types);
  // A single finding also shows that recoding an inherited character is no fault: the variant's
  // "2,2" replaces the "2,1" of A and does not count as coding character 2 twice.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].item, 1);
  EXPECT_EQ(found[0].problem, "state the character lacks");
}

// ---------------------------------------------------------------------------
// Character types the characters file contradicts

TEST(DataCheck, ReportsEachTypeEntryACharacterCannotTake) {
  // The usual types directive is left out, so the characters still have the types of the
  // characters file: UM, IN and TE. Each entry asks for a change across kinds, which is refused,
  // and the sentence names the type that stays.
  const std::vector<Found> found =
      check(planted_chars, "*ITEM DESCRIPTIONS\n# A/ 1,1\n", "*CHARACTER TYPES 1,IN 3,UM 4,OM\n");
  EXPECT_EQ(found,
            (std::vector<Found>{
                {"warning", "character type not applied", 0, 1, "",
                 "*CHARACTER TYPES gives character 1 type IN, which its type UM cannot become (a "
                 "multistate character stays multistate): it stays UM"},
                {"warning", "character type not applied", 0, 3, "",
                 "*CHARACTER TYPES gives character 3 type UM, which its type IN cannot become (a "
                 "numeric character stays numeric): it stays IN"},
                {"warning", "character type not applied", 0, 4, "",
                 "*CHARACTER TYPES gives character 4 type OM, which its type TE cannot become (a "
                 "text character becomes numeric or stays text): it stays TE"}}));
}

TEST(DataCheck, NotesThePairsNoCharacterSeparatesWhenAsked) {
  // Character 1 splits the items into three pairs, since its states 1, 2 and 3 differ between
  // them. Within a pair nothing differs: Beta lacks character 5, Gamma lacks 2 and 5, and Epsilon
  // and Zeta are coded alike.
  const std::string items =
      "*ITEM DESCRIPTIONS\n"
      "# Alpha/ 1,1 2,1 5,1\n"
      "# Beta/ 1,1 2,1\n"
      "# Gamma/ 1,2\n"
      "# Delta/ 1,2 2,2 5,1/2\n"
      "# Epsilon/ 1,3\n"
      "# Zeta/ 1,3\n";
  // The same data gives no finding when the pairs are not asked for, so the notes below come from
  // that option alone.
  EXPECT_TRUE(check(planted_chars, items, planted_types).empty());
  // Each pair is noted once, at its earlier item. Advice to code a character appears only where
  // one item of the pair has it uncoded and the other's value leaves room for a difference, so
  // Epsilon and Zeta get none.
  const std::vector<Found> found = check(planted_chars, items, planted_types, true);
  // Delta's hairs may be either state: coding Gamma's would not tell them apart.
  const std::vector<Found> expected{
      {"note", "items no character separates", 1, 0, "",
       "no character separates it from item 2, \"Beta\"; coding character 5 of item 2 might"},
      {"note", "items no character separates", 3, 0, "",
       "no character separates it from item 4, \"Delta\"; coding character 2 here might"},
      {"note", "items no character separates", 5, 0, "",
       "no character separates it from item 6, \"Zeta\""},
  };
  EXPECT_EQ(found, expected);
}

// ---------------------------------------------------------------------------
// Real data sets

bool exists(const std::string& path) {
  // stat gives 0 for a directory as well as for a file, so this tells only that the path can be
  // reached, not that it can be read as data.
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

TEST(DataCheck, RealDataSetsAreClean) {
  for (const char* set : {"sample", "ponerini", "simple", "inapplicable", "linked"}) {
    const std::string dir = shared_data_folder() + "/" + set + "/";
    // GTEST_SKIP returns from the test at once, so the first set without a chars file ends the
    // loop and the sets after it are not checked. Only chars is looked for; items and specs are
    // taken to be beside it.
    if (!exists(dir + "chars")) GTEST_SKIP() << "no real data sets in " << shared_data_folder();
    const tDelta delta((dir + "chars").c_str(), (dir + "items").c_str(), (dir + "specs").c_str(),
                       1);
    const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get());
    // The last argument is left off, so pairs of items that no character separates are not looked
    // for here and cannot make a real set fail.
    const tDataCheck data_check(*delta.chars, *delta.items, delta.specs.get(), matrix);
    // The streamed text is evaluated only when the expectation fails, that is, when there is at
    // least one finding. That is why front() can be called here without a test for an empty list.
    EXPECT_TRUE(data_check.get_findings().empty())
        << set << ": " << data_check.get_findings().front().sentence;
  }
}

}  // namespace
