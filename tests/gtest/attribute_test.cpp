// Attribute values: the reading of one attribute and of its alternatives,
// and the compact storage they use.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "delta/tAltDescr.h"
#include "delta/tAttrDescr.h"
#include "delta/tCompactText.h"
#include "delta/tDeltaError.h"
#include "delta/tSmallVector.h"
#include "test_files.h"

namespace {

// Short names for the table rows. The rows compare them with ==, so a pseudo value that was a NaN
// would fail even when stored properly.
constexpr double V = tAltDescr::pseudo_variable;
constexpr double U = tAltDescr::pseudo_unknown;
constexpr double NA = tAltDescr::pseudo_inapplicable;
constexpr int low = tAltDescr::extreme_low;
constexpr int high = tAltDescr::extreme_high;

// The whole message is compared, so a change of its wording in the parser has to be made here too.
const std::string comment_end_missing = "Parse error : end of comment character '>' missing";

// Copies the values into a std::vector, which gtest can compare with the expected list and print
// when they differ.
std::vector<double> values_of(const tAltDescr& alternative) {
  return std::vector<double>(alternative.values().begin(), alternative.values().end());
}

// Names each table case after its row. It works for any row type with a name member; gtest wants
// these names unique within a suite and made of letters and digits only.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// ---------------------------------------------------------------------------
// parse_alternative

struct AlternativeRow {
  // Becomes part of the test's name, so it may hold no blanks or punctuation.
  const char* name;
  const char* text;
  // The return value of parse_alternative; 0 in the rows where an extreme minimum has no value
  // after it.
  int result;
  // In written order, the extremes among them: "(1-)2-4(-7)" gives 1, 2, 4, 7.
  std::vector<double> values;
  // 0 when the text holds a single value without extremes.
  char separator;
  // The bits low and high, which tell whether the first and the last of the values are extremes.
  int extremes;
};

class ParseAlternative : public testing::TestWithParam<AlternativeRow> {};

// Each row starts from a fresh alternative, so nothing here depends on an earlier parse; reuse has
// its own test below.
TEST_P(ParseAlternative, StoresValuesSeparatorAndExtremes) {
  const AlternativeRow& row = GetParam();
  tAltDescr alternative;
  EXPECT_EQ(alternative.parse_alternative(row.text), row.result);
  // Exact equality of doubles is meant: the expected literals have to be the nearest doubles to
  // the text.
  EXPECT_EQ(values_of(alternative), row.values);
  EXPECT_EQ(alternative.separator(), row.separator);
  EXPECT_EQ(alternative.extremes(), row.extremes);
}

// The rows fix what the parser makes of irregular text as well. A missing number is stored as 0:
// "(1-)(-5)" gives 1, 0, 5. The first separator decides and what follows the other kind is
// skipped: "1-3&5" keeps 1 and 3. An extreme minimum alone sets '-', yet a later '&' replaces it,
// as in "(1-)2&3". A minus in an exponent also counts as a separator, so "1.5e-3" gives 0.0015 and
// then 3, while "1.5e+3" is one value, 1500.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseAlternative,
    testing::Values(
        AlternativeRow{"Single", "3", 1, {3}, 0, 0},
        AlternativeRow{"SingleDecimal", "2.75", 1, {2.75}, 0, 0},
        AlternativeRow{"Range", "2.5-4", 1, {2.5, 4}, '-', 0},
        AlternativeRow{"RangeOfThree", "1-2-3", 1, {1, 2, 3}, '-', 0},
        AlternativeRow{"Combination", "1&3&4", 1, {1, 3, 4}, '&', 0},
        AlternativeRow{"ExtremeMaximum", "2-4(-7)", 1, {2, 4, 7}, '-', high},
        AlternativeRow{"BothExtremes", "(1-)2-4(-7)", 1, {1, 2, 4, 7}, '-', low | high},
        AlternativeRow{"ExtremeMinimum", "(1-)2-4", 1, {1, 2, 4}, '-', low},
        AlternativeRow{"SingleWithExtremeMaximum", "5(-9)", 1, {5, 9}, '-', high},
        AlternativeRow{"ExtremeMinimumAlone", "(1-)", 0, {1}, '-', low},
        AlternativeRow{"ExtremeMinimumUnclosed", "(1", 0, {1}, '-', low},
        AlternativeRow{"ExtremeMinimumThenCombination", "(1-)2&3", 1, {1, 2, 3}, '&', low},
        AlternativeRow{
            "ExtremeMinimumThenExtremeMaximum", "(1-)(-5)", 1, {1, 0, 5}, '-', low | high},
        AlternativeRow{"CombinationEndingInExtremeMaximum", "1&(-5)", 1, {1, 5}, '-', high},
        AlternativeRow{"ExtremeMaximumWithoutNumber", "2-4(-", 1, {2, 4, 0}, '-', high},
        AlternativeRow{"ExtremeMaximumCutShort", "2-4(", 1, {2, 4, 0}, '-', high},
        AlternativeRow{"AmpersandInsideRangeSkipped", "1-3&5", 1, {1, 3}, '-', 0},
        AlternativeRow{"MinusInsideCombinationSkipped", "1&2-3", 1, {1, 2}, '&', 0},
        AlternativeRow{"ExponentMinusIsSeparator", "1.5e-3", 1, {1.5e-3, 3}, '-', 0},
        AlternativeRow{"ExponentPlus", "1.5e+3", 1, {1500}, 0, 0},
        AlternativeRow{"TrailingSeparator", "2-", 1, {2}, '-', 0},
        AlternativeRow{"Variable", "V", 1, {V}, 0, 0}, AlternativeRow{"Unknown", "U", 1, {U}, 0, 0},
        AlternativeRow{"UnknownSpelledOut", "Unknown", 1, {U}, 0, 0},
        AlternativeRow{"Inapplicable", "-", 1, {NA}, 0, 0},
        AlternativeRow{"NegativeNumberIsInapplicable", "-2", 1, {NA}, 0, 0},
        AlternativeRow{"LowerCaseIsNoPseudoValue", "u", 1, {0}, 0, 0},
        AlternativeRow{"Empty", "", 1, {0}, 0, 0},
        AlternativeRow{"NotANumber", "abc", 1, {0}, 0, 0},
        AlternativeRow{"LeadingNumericPart", "4mm", 1, {4}, 0, 0},
        AlternativeRow{"LeadingBlank", " 3", 1, {3}, 0, 0},
        AlternativeRow{"CommaIsNoDecimalPoint", "1,5", 1, {1}, 0, 0}),
    row_name<AlternativeRow>);

// One object is parsed twice, first into seven values with both extremes, then into a single
// value, so that anything left from the first parse would show.
TEST(ParseAlternativeReuse, ReplacesEveryFieldButTheComment) {
  tAltDescr alternative;
  alternative.parse_alternative("(1-)2-3-4-5-6(-9)");
  // Set between the two parses: parse_alternative must leave the comment alone, since the text it
  // reads does not contain it.
  alternative.set_comment("kept");
  EXPECT_EQ(alternative.values().size(), 7u);
  EXPECT_EQ(alternative.parse_alternative("8"), 1);
  EXPECT_EQ(values_of(alternative), std::vector<double>{8});
  EXPECT_EQ(alternative.separator(), 0);
  EXPECT_EQ(alternative.extremes(), 0);
  EXPECT_EQ(alternative.comment(), "kept");
}

// ---------------------------------------------------------------------------
// parse_attr

struct ExpectedAlternative {
  // What one alternative should hold after parse_attr; unlike AlternativeRow it has a comment,
  // which parse_attr reads from the brackets after the values.
  std::vector<double> values;
  char separator;
  int extremes;
  std::string comment;
};

struct AttributeRow {
  const char* name;
  std::string text;
  // The return value of parse_attr: 0 when the text ends after the number or its comment, 1 when a
  // values part follows, even an empty one as in "12,".
  int result;
  // 0 when the text has no number, as in "<c>,3".
  int char_number;
  std::string comment;
  // The values part as written, comments included, without the character that separates it from
  // the number.
  std::string values_text;
  // In the rows, the braces go from the list to one alternative to its values, so {{{3}, 0, 0,
  // ""}} is one alternative with the single value 3.
  std::vector<ExpectedAlternative> alternatives;
};

class ParseAttr : public testing::TestWithParam<AttributeRow> {};

// Checks the parts of the attribute first, then each alternative, so a failure tells whether the
// split or the reading of the values went wrong.
TEST_P(ParseAttr, StoresNumberCommentValuesAndAlternatives) {
  const AttributeRow& row = GetParam();
  tAttrDescr attribute;
  EXPECT_EQ(attribute.parse_attr(row.text.c_str()), row.result);
  EXPECT_EQ(attribute.char_number(), row.char_number);
  EXPECT_EQ(attribute.comment(), row.comment);
  EXPECT_EQ(attribute.values_text(), row.values_text);
  const tAttrDescr::tAlternatives alternatives = attribute.alternatives();
  // Fatal on purpose of the loop below, which indexes both lists by the same i and would run past
  // the shorter one.
  ASSERT_EQ(alternatives.size(), row.alternatives.size());
  for (size_t i = 0; i < row.alternatives.size(); ++i) {
    // Adds the alternative's position, counted from 1, to the failure messages of this round.
    SCOPED_TRACE("alternative " + std::to_string(i + 1));
    const tAltDescr& got = alternatives[i];
    const ExpectedAlternative& want = row.alternatives[i];
    EXPECT_EQ(values_of(got), want.values);
    EXPECT_EQ(got.separator(), want.separator);
    EXPECT_EQ(got.extremes(), want.extremes);
    EXPECT_EQ(got.comment(), want.comment);
  }
}

// The rows show how the text is cut. An empty alternative before or between slashes counts and
// holds 0, so "1//2" gives three, but a slash at the end adds none. Slashes inside a comment do
// not cut, and nested brackets stay in the comment's text. One character after a comment is
// stepped over whatever it is: "12<c>x3" gives the values "3", while in "1<a>2" the 2 is lost to
// the alternative but stays in the values text. "(1-)" alone still counts as an alternative here,
// although parse_alternative returns 0 for it.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseAttr,
    testing::Values(
        AttributeRow{"OneValue", "12,3", 1, 12, "", "3", {{{3}, 0, 0, ""}}},
        AttributeRow{"CommentThenTwoValues",
                     "12<note>,1/2",
                     1,
                     12,
                     "note",
                     "1/2",
                     {{{1}, 0, 0, ""}, {{2}, 0, 0, ""}}},
        AttributeRow{"AlternativeComments",
                     "12,1<rare>/2<common>",
                     1,
                     12,
                     "",
                     "1<rare>/2<common>",
                     {{{1}, 0, 0, "rare"}, {{2}, 0, 0, "common"}}},
        AttributeRow{"CommentOnly", "12<text only>", 0, 12, "text only", "", {}},
        AttributeRow{"NumberOnly", "12", 0, 12, "", "", {}},
        AttributeRow{"EmptyValuesPart", "12,", 1, 12, "", "", {}},
        AttributeRow{"CommentThenSlashOnly", "12<c>/", 1, 12, "c", "", {}},
        AttributeRow{"NoNumber", "<c>,3", 1, 0, "c", "3", {{{3}, 0, 0, ""}}},
        AttributeRow{"NegativeNumber", "-3,1", 1, -3, "", "1", {{{1}, 0, 0, ""}}},
        AttributeRow{"LeadingZeros", "012,3", 1, 12, "", "3", {{{3}, 0, 0, ""}}},
        AttributeRow{"BlankBeforeComma", "12 ,3", 1, 12, "", "3", {{{3}, 0, 0, ""}}},
        AttributeRow{"EmptyMiddleAlternative",
                     "12,1//2",
                     1,
                     12,
                     "",
                     "1//2",
                     {{{1}, 0, 0, ""}, {{0}, 0, 0, ""}, {{2}, 0, 0, ""}}},
        AttributeRow{"LeadingSlash", "12,/3", 1, 12, "", "/3", {{{0}, 0, 0, ""}, {{3}, 0, 0, ""}}},
        AttributeRow{"TrailingSlash", "12,3/", 1, 12, "", "3/", {{{3}, 0, 0, ""}}},
        AttributeRow{"CommentWithoutValue", "12,<x>", 1, 12, "", "<x>", {{{0}, 0, 0, "x"}}},
        AttributeRow{
            "CharacterAfterCommentIsStepped", "12,1<a>2", 1, 12, "", "1<a>2", {{{1}, 0, 0, "a"}}},
        AttributeRow{"CharacterAfterAttributeCommentIsStepped",
                     "12<c>x3",
                     1,
                     12,
                     "c",
                     "3",
                     {{{3}, 0, 0, ""}}},
        AttributeRow{
            "RangeThenSkippedCombination", "12,1-3&5", 1, 12, "", "1-3&5", {{{1, 3}, '-', 0, ""}}},
        AttributeRow{
            "ExponentAsRange", "12,1.5e-3", 1, 12, "", "1.5e-3", {{{1.5e-3, 3}, '-', 0, ""}}},
        AttributeRow{"NegativeValue", "12,-2", 1, 12, "", "-2", {{{NA}, 0, 0, ""}}},
        AttributeRow{"ExtremeMinimumThenCombination",
                     "12,(1-)2&3",
                     1,
                     12,
                     "",
                     "(1-)2&3",
                     {{{1, 2, 3}, '&', low, ""}}},
        AttributeRow{"ExtremeMinimumAlone", "12,(1-)", 1, 12, "", "(1-)", {{{1}, '-', low, ""}}},
        AttributeRow{"ExtremesWithComment",
                     "12,(1-)2-4(-7)<rare>/9",
                     1,
                     12,
                     "",
                     "(1-)2-4(-7)<rare>/9",
                     {{{1, 2, 4, 7}, '-', low | high, "rare"}, {{9}, 0, 0, ""}}},
        AttributeRow{"PseudoValues",
                     "5,V/U/-",
                     1,
                     5,
                     "",
                     "V/U/-",
                     {{{V}, 0, 0, ""}, {{U}, 0, 0, ""}, {{NA}, 0, 0, ""}}},
        AttributeRow{
            "NestedAttributeComment", "12<a <b> c>,1", 1, 12, "a <b> c", "1", {{{1}, 0, 0, ""}}},
        AttributeRow{"NestedAlternativeComment",
                     "12,1<a<b>>/2",
                     1,
                     12,
                     "",
                     "1<a<b>>/2",
                     {{{1}, 0, 0, "a<b>"}, {{2}, 0, 0, ""}}},
        AttributeRow{"SlashInsideComment",
                     "12,1<a/b>/2",
                     1,
                     12,
                     "",
                     "1<a/b>/2",
                     {{{1}, 0, 0, "a/b"}, {{2}, 0, 0, ""}}},
        AttributeRow{"EmptyComment", "12<>,3", 1, 12, "", "3", {{{3}, 0, 0, ""}}},
        AttributeRow{"Empty", "", 0, 0, "", "", {}},
        AttributeRow{"LongComment",
                     "1<" + std::string(10000, 'c') + ">,2",
                     1,
                     1,
                     std::string(10000, 'c'),
                     "2",
                     {{{2}, 0, 0, ""}}}),
    row_name<AttributeRow>);

// The second text has neither comment nor values, so each field filled by the first parse has to
// be emptied, not merely overwritten.
TEST(ParseAttrReuse, ReplacesThePreviousContent) {
  tAttrDescr attribute;
  attribute.parse_attr("12<c>,1/2/3/4<d>");
  EXPECT_EQ(attribute.parse_attr("5"), 0);
  EXPECT_EQ(attribute.char_number(), 5);
  EXPECT_EQ(attribute.comment(), "");
  EXPECT_EQ(attribute.values_text(), "");
  EXPECT_TRUE(attribute.alternatives().empty());
}

// The view ends after "12,3/4", while the string behind it goes on. A parser that looked for a
// terminating NUL would take " 9,9" into the values text.
TEST(ParseAttrReuse, TakesAViewThatIsNotTerminated) {
  const std::string text = "12,3/4 9,9";
  tAttrDescr attribute;
  EXPECT_EQ(attribute.parse_attr(std::string_view(text).substr(0, 6)), 1);
  EXPECT_EQ(attribute.values_text(), "3/4");
  ASSERT_EQ(attribute.alternatives().size(), 2u);
  EXPECT_EQ(values_of(attribute.alternatives()[1]), std::vector<double>{4});
}

// ---------------------------------------------------------------------------
// Comments

struct UnterminatedRow {
  // Only a name and a text are needed, because all rows expect the same message.
  const char* name;
  const char* text;
};

class UnterminatedComment : public testing::TestWithParam<UnterminatedRow> {};

// parse_attr has to raise the error rather than return 0, which stands for an attribute without
// values.
TEST_P(UnterminatedComment, RaisesTheCommentError) {
  tAttrDescr attribute;
  EXPECT_EQ(error_of([&] { attribute.parse_attr(GetParam().text); }), comment_end_missing);
}

// The bracket may be left open after the number, after a value, or in a later alternative. In
// "12<a <b> c,1" the one closing bracket ends the inner comment, so the outer one is still open at
// the end of the text.
INSTANTIATE_TEST_SUITE_P(Table, UnterminatedComment,
                         testing::Values(UnterminatedRow{"AttributeComment", "12<open,1"},
                                         UnterminatedRow{"AlternativeComment", "12,1<open"},
                                         UnterminatedRow{"NestedNotClosed", "12<a <b> c,1"},
                                         UnterminatedRow{"SecondAlternative", "12,1<a>/2<b"},
                                         UnterminatedRow{"BracketAlone", "<"}),
                         row_name<UnterminatedRow>);

// Three brackets open and three close, and only the third closing one ends the comment. The outer
// pair is not part of the result.
TEST(ExtractComment, ReturnsTheNestedTextAndMovesPastTheClosingBracket) {
  const std::string text = "<a <b <c>> d>rest";
  const char* cursor = text.data();
  std::string_view comment;
  EXPECT_EQ(tAttrDescr::extract_comment(cursor, text.data() + text.size(), comment), 1);
  EXPECT_EQ(comment, "a <b <c>> d");
  // The cursor is passed by reference and now points just past the comment. Building a view from
  // the bare pointer works because the std::string ends in a NUL.
  EXPECT_EQ(std::string_view(cursor), "rest");
}

// The closing bracket is at index 3, exactly where the given range ends, so it must not be seen
// although it is there in memory.
TEST(ExtractComment, StopsAtTheGivenEnd) {
  const std::string text = "<ab>";
  const char* cursor = text.data();
  std::string_view comment;
  EXPECT_EQ(error_of([&] { tAttrDescr::extract_comment(cursor, text.data() + 3, comment); }),
            comment_end_missing);
}

// ---------------------------------------------------------------------------
// to_text

struct ToTextRow {
  const char* name;
  // The attribute as parsed; expected differs from it where parsing drops or normalises something.
  std::string text;
  std::string expected;
};

class ToText : public testing::TestWithParam<ToTextRow> {};

// The number is written from its integer, so "012" becomes "12", whereas the values are the stored
// text: "2.50-3.0e0" keeps its zeros and exponent.
TEST_P(ToText, WritesNumberCommentCommaAndStoredValues) {
  tAttrDescr attribute;
  attribute.parse_attr(GetParam().text.c_str());
  EXPECT_EQ(attribute.to_text(), GetParam().expected);
}

// The comma is written even without values, so "7<text only>" gains one, and a missing number
// comes out as 0. An empty comment leaves no brackets. The row with 3000 digits is far beyond the
// range of a double, so it can only pass when the text itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, ToText,
    testing::Values(ToTextRow{"CommentsKept", "12<note>,1<a>/2", "12<note>,1<a>/2"},
                    ToTextRow{"Range", "5,2-3", "5,2-3"},
                    ToTextRow{"ValuesNotFormattedAnew", "5,2.50-3.0e0", "5,2.50-3.0e0"},
                    ToTextRow{"NoValuesPart", "7<text only>", "7<text only>,"},
                    ToTextRow{"NumberWrittenAnew", "012,3", "12,3"},
                    ToTextRow{"NegativeNumber", "-3,1", "-3,1"},
                    ToTextRow{"CommentAlone", "<general remark>", "0<general remark>,"},
                    ToTextRow{"EmptyCommentDropped", "12<>,3", "12,3"},
                    ToTextRow{"SteppedCharacterDropped", "12<c>x3", "12<c>,3"},
                    ToTextRow{"LongValues", "4," + std::string(3000, '1'),
                              "4," + std::string(3000, '1')}),
    row_name<ToTextRow>);

// ---------------------------------------------------------------------------
// Copies

TEST(RecordCopies, AreDeepAndSurviveTheOriginal) {
  // 300 characters fit in none of the tCompactText sizes tested below.
  const std::string long_comment(300, 'k');
  // Four alternatives of different shape: a short comment, seven values with a long comment, both
  // extremes, and a pseudo value. The text is already in the form to_text writes, so it can be
  // compared with the output as it stands.
  const std::string text =
      "9<" + long_comment + ">,1<a>/2-3-4-5-6-7-8<" + long_comment + ">/(1-)2-4(-7)/U";
  // Held by pointer so that it can be destroyed while its copies are still in use.
  auto original = std::make_unique<tAttrDescr>();
  original->parse_attr(text.c_str());
  tAttrDescr copy(*original);
  tAttrDescr assigned;
  // Gives the target some content first, so that the assignment has something to replace.
  assigned.parse_attr("1,1");
  assigned = *original;
  // Parsing anew and then destroying the original would change or free any storage that a copy
  // still shared with it.
  original->parse_attr("3,3");
  original.reset();

  for (const tAttrDescr* attribute : {&copy, &assigned}) {
    EXPECT_EQ(attribute->to_text(), text);
    EXPECT_EQ(attribute->comment(), long_comment);
    ASSERT_EQ(attribute->alternatives().size(), 4u);
    EXPECT_EQ(values_of(attribute->alternatives()[1]), (std::vector<double>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(attribute->alternatives()[1].comment(), long_comment);
    EXPECT_EQ(attribute->alternatives()[2].extremes(), low | high);
  }

  // Comes after the loop, which still reads copy; nothing reads it once it is moved from.
  tAttrDescr moved(std::move(copy));
  EXPECT_EQ(moved.to_text(), text);
  EXPECT_EQ(moved.alternatives().size(), 4u);
}

// ---------------------------------------------------------------------------
// Values in a locale whose decimal point is a comma

TEST(AttributeValues, DecimalCommaLocaleChangesNothing) {
  DecimalCommaLocale locale;
  // Without such a locale the checks below would pass whatever the parser does, so the test is
  // skipped rather than counted as passed.
  if (!locale.active) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  tAttrDescr attribute;
  // A conversion that followed the locale would stop at the point and read 2.5 as 2, and would
  // take "1,5" as 1.5 instead of 1.
  attribute.parse_attr("3,2.5-4.75/1,5");
  ASSERT_EQ(attribute.alternatives().size(), 2u);
  EXPECT_EQ(values_of(attribute.alternatives()[0]), (std::vector<double>{2.5, 4.75}));
  EXPECT_EQ(values_of(attribute.alternatives()[1]), std::vector<double>{1});
}

// ---------------------------------------------------------------------------
// tCompactText

template <typename Text>
class CompactText : public testing::Test {};
using CompactTextSizes = testing::Types<tCompactText<8>, tCompactText<12>, tCompactText<16>>;
// Runs each TYPED_TEST below once per size, with TypeParam as the text type.
TYPED_TEST_SUITE(CompactText, CompactTextSizes);

// Texts around the inline limit of both sizes, and far beyond it.
std::vector<std::string> compact_samples() {
  // The lengths 7, 8, 15 and 16 lie on both sides of 8 and 16 bytes. The last sample is given its
  // length, as the constructor would otherwise stop at the NUL inside it.
  return {"",
          "a",
          std::string(7, 'b'),
          std::string(8, 'c'),
          std::string(15, 'd'),
          std::string(16, 'e'),
          std::string(5000, 'f'),
          std::string("n\0ul", 4)};
}

// The same object takes one sample after the other, so it has to grow to 5000 characters and then
// come back to 4 without keeping anything of the longer text.
TYPED_TEST(CompactText, HoldsInlineAndHeapTexts) {
  TypeParam text;
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.view(), "");
  for (const std::string& sample : compact_samples()) {
    text.assign(sample);  // every form over every earlier form
    EXPECT_EQ(text.view(), sample);
    EXPECT_EQ(text.size(), sample.size());
    EXPECT_EQ(text.empty(), sample.empty());
    // Also covers construction from a text and the copy out to a std::string.
    EXPECT_EQ(TypeParam(sample).str(), sample);
  }
  text.clear();
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.view(), "");
}

// Each step is followed by a look at the source: a copy must leave it as it was, a move must leave
// it empty.
TYPED_TEST(CompactText, CopiesAndMovesEachForm) {
  for (const std::string& sample : compact_samples()) {
    SCOPED_TRACE(sample.size());
    TypeParam original(sample);
    TypeParam copy(original);
    EXPECT_EQ(copy.view(), sample);
    EXPECT_EQ(original.view(), sample);

    TypeParam moved(std::move(copy));
    EXPECT_EQ(moved.view(), sample);
    EXPECT_TRUE(copy.empty());  // NOLINT: the moved-from text is empty

    // 35 characters cannot lie inside an object of at most 16 bytes, so the assignment starts from
    // a target with storage outside itself.
    TypeParam assigned("something longer than sixteen bytes");
    assigned = original;
    EXPECT_EQ(assigned.view(), sample);
    TypeParam move_assigned("x");
    move_assigned = std::move(assigned);
    EXPECT_EQ(move_assigned.view(), sample);
    EXPECT_TRUE(assigned.empty());  // NOLINT
    // Clearing the first text shows that the one reached by a copy and a move has storage of its
    // own.
    original.clear();
    EXPECT_EQ(move_assigned.view(), sample);
  }
}

TYPED_TEST(CompactText, SurvivesSelfAssignmentAndAssigningItsOwnText) {
  for (const std::string& sample : compact_samples()) {
    SCOPED_TRACE(sample.size());
    TypeParam text(sample);
    // Assigning through a reference makes source and target the same object without the
    // self-assignment that compilers may warn about.
    TypeParam& same = text;
    text = same;
    EXPECT_EQ(text.view(), sample);
    // A move that emptied its source without checking for itself would lose the text here.
    text = std::move(same);
    EXPECT_EQ(text.view(), sample);
    // The source is the object's own storage, so it must not be released or overwritten before it
    // has been copied.
    text.assign(text.view());
    EXPECT_EQ(text.view(), sample);
    // substr(1) would throw std::out_of_range on an empty view.
    if (!sample.empty()) {
      // Source and target overlap, shifted by one byte, which a plain memcpy may not be used for.
      text.assign(text.view().substr(1));
      EXPECT_EQ(text.view(), sample.substr(1));
    }
  }
}

// A further member or padding that made one of the objects larger than its parameter would show
// here.
TEST(CompactTextSize, TakesItsByteCount) {
  EXPECT_EQ(sizeof(tCompactText<8>), 8u);
  EXPECT_EQ(sizeof(tCompactText<12>), 12u);
  EXPECT_EQ(sizeof(tCompactText<16>), 16u);
}

// ---------------------------------------------------------------------------
// tSmallVector

using Strings = tSmallVector<std::string, 2>;

// Strings long enough to live on the heap, so that a lost or doubled one shows.
std::string element(int i) {
  // The number in the text makes each element distinct, so a wrong order shows as well.
  return "element number " + std::to_string(i) + " of the vector";
}

// Fills by push_back from empty, so a larger n has gone through growth before the test starts.
Strings strings_of(int n) {
  Strings strings;
  for (int i = 0; i < n; ++i) strings.push_back(element(i));
  return strings;
}

// The ASSERT leaves only this function, not the test that called it; it keeps the loop from
// running over a vector of the wrong size.
void expect_elements(const Strings& strings, int n) {
  ASSERT_EQ(strings.size(), static_cast<size_t>(n));
  EXPECT_EQ(strings.empty(), n == 0);
  int i = 0;
  for (const std::string& s : strings) EXPECT_EQ(s, element(i++));
}

// All elements are checked after each append, so a fault in growing shows at the very size where
// it happens, the first time when the third element no longer fits inline.
TEST(SmallVector, GrowsFromInlineToHeapKeepingOrder) {
  Strings strings;
  for (int i = 0; i < 100; ++i) {
    strings.emplace_back(element(i));
    expect_elements(strings, i + 1);
  }
  EXPECT_EQ(strings.front(), element(0));
  EXPECT_EQ(strings.back(), element(99));
  strings.clear();
  expect_elements(strings, 0);
  // A cleared vector must take elements again.
  strings.push_back(element(0));
  expect_elements(strings, 1);
}

TEST(SmallVector, CopiesAndMovesInlineAndHeapForms) {
  // 0 to 2 elements fit inline; 3 and 40 need the heap.
  for (int n : {0, 1, 2, 3, 40}) {
    SCOPED_TRACE(n);
    const Strings original = strings_of(n);
    Strings copy(original);
    expect_elements(copy, n);
    expect_elements(original, n);

    Strings moved(std::move(copy));
    expect_elements(moved, n);
    EXPECT_TRUE(copy.empty());   // NOLINT: the moved-from vector is empty
    // Pushing into the moved-from vector would show storage that it still shared with moved, whose
    // elements were checked before.
    copy.push_back(element(0));  // and still usable
    expect_elements(copy, 1);

    // Each source size meets empty, inline and heap targets, so old elements have to be destroyed
    // and old storage replaced or reused in every combination of forms.
    for (int previous : {0, 1, 3, 50}) {
      Strings assigned = strings_of(previous);
      assigned = original;
      expect_elements(assigned, n);
      Strings move_assigned = strings_of(previous);
      move_assigned = std::move(assigned);
      expect_elements(move_assigned, n);
      EXPECT_TRUE(assigned.empty());  // NOLINT
    }
  }
}

// Stricter than what the standard library promises for its own containers: after a move to itself
// the elements must still be there, not just a valid state.
TEST(SmallVector, SurvivesSelfAssignment) {
  for (int n : {0, 2, 5}) {
    Strings strings = strings_of(n);
    Strings& same = strings;
    strings = same;
    expect_elements(strings, n);
    strings = std::move(same);
    expect_elements(strings, n);
  }
}

TEST(SmallVector, PushesItsOwnElementWhileGrowing) {
  for (int n : {2, 4}) {  // full inline, full on the heap
    SCOPED_TRACE(n);
    Strings strings = strings_of(n);
    // The argument refers to an element in the storage that this append has to replace, so the new
    // element must be built before the old ones are moved or destroyed.
    strings.push_back(strings[0]);
    // The same through emplace_back, now with one element more in the vector.
    strings.emplace_back(strings[1]);
    ASSERT_EQ(strings.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(strings[n], element(0));
    EXPECT_EQ(strings[n + 1], element(1));
  }
}

TEST(SmallVector, ReserveKeepsTheElements) {
  Strings strings = strings_of(2);
  // Less than the present size: the request must neither shrink the vector nor drop an element.
  strings.reserve(1);
  expect_elements(strings, 2);
  strings.reserve(64);
  expect_elements(strings, 2);
  // Fills the reserved room up to its last place, after the two elements have moved from inline
  // storage.
  for (int i = 2; i < 64; ++i) strings.push_back(element(i));
  expect_elements(strings, 64);
}

}  // namespace
