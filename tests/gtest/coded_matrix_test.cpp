// The coded matrix: what a values text codes for each kind of character,
// what an item without attribute gets from the implicit values and the
// dependency rules (chains and cycles included), and the same matrix read
// on one thread or several.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"
#include "work/tWork.h"
#include "work/task_runner.h"

namespace {

using tKind = tCodedMatrix::tCellKind;

// A data set written to temporary files, parsed, and its coded matrix.
class tCodedDataSet {
 public:
  // The members are initialised in the order of their declaration, not of this list: the files
  // must exist before delta parses them, and matrix reads the characters, items and specifications
  // that delta owns. Moving a declaration would break that chain.
  tCodedDataSet(const std::string& chars, const std::string& items, const std::string& specs)
      : chars_file(chars),
        items_file(items),
        specs_file(specs),
        delta(chars_file.path(), items_file.path(), specs_file.path(), 1),
        matrix(*delta.chars, *delta.items, delta.specs.get()) {}

  // Asks the matrix about each state in turn, so the result is in ascending order and holds what
  // the item may show, not what was written: for a four-state character, 'V' gives 1, 2, 3, 4. A
  // state number beyond the last cannot appear here; it shows up in flags() instead.
  std::vector<int> states(int item, int char_num) const {
    std::vector<int> shown;
    // States count from 1. A text character has 0 states, so the loop does not run and the list is
    // empty.
    for (int s = 1; s <= matrix.get_states_nb(char_num); ++s) {
      if (matrix.may_show(item, char_num, s)) shown.push_back(s);
    }
    return shown;
  }
  tKind kind(int item, int char_num) const { return matrix.get_kind(item, char_num); }
  // A cell packs its kind and its flags into one integer. Masking the kind bits out leaves the
  // flags, so an expected 0 means that no flag at all is set, not just that a particular one is
  // missing.
  int flags(int item, int char_num) const {
    return matrix.get_cell(item, char_num) & ~tCodedMatrix::kind_bits;
  }

  // The three files come first because the two members below are built from them, and they are
  // destroyed last, after everything that was read from them.
  TempFile chars_file;
  TempFile items_file;
  TempFile specs_file;
  tDelta delta;
  tCodedMatrix matrix;
};

// Characters of every kind: unordered and ordered multistate, numeric, text.
const char* const kinds_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/\n"
    "#2. size/ 1. small/ 2. medium/ 3. large/ 4. huge/\n"
    "#3. length/ mm/\n"
    "#4. notes/\n";
// Characters 1 and 4 are given no type here. Character 1 is then read as unordered, and character
// 4, which has no states, as text.
const char* const kinds_specs = "*CHARACTER TYPES 2,OM 3,RN\n";

// ---------------------------------------------------------------------------
// Multistate values

struct StatesRow {
  const char* name;
  // Must begin with the character number as a single digit, because the test takes that number
  // from the first letter.
  const char* attribute;  // one attribute of the only item
  tKind kind;
  // In ascending order, as states() lists them, whatever the order in the attribute.
  std::vector<int> states;
  int flags;
};

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores and wants no two alike in a table.
std::string states_row_name(const testing::TestParamInfo<StatesRow>& info) {
  return info.param.name;
}

class MultistateValues : public testing::TestWithParam<StatesRow> {};

TEST_P(MultistateValues, CodeTheirStates) {
  const StatesRow& row = GetParam();
  const tCodedDataSet data(kinds_chars, std::string("# A/ ") + row.attribute + "\n", kinds_specs);
  // Turns the leading digit into the character number: "2,4-2" gives 2, the ordered character, and
  // "1,1-3" gives 1, the unordered one.
  const int c = row.attribute[0] - '0';
  EXPECT_EQ(data.kind(1, c), row.kind);
  EXPECT_EQ(data.states(1, c), row.states);
  EXPECT_EQ(data.flags(1, c), row.flags);
}

constexpr int outside = tCodedMatrix::flag_state_outside;
constexpr int fractional = tCodedMatrix::flag_state_fractional;

// On the unordered character a range codes its ends: 1-3 gives 1 and 3. On the ordered one it
// codes what lies between, in either direction: 4-2 gives 2, 3, 4. States past the last are
// dropped and flagged, so 3-6 of four states leaves 3 and 4 with the outside flag, and 1.5-3
// leaves 2 and 3 with the fractional flag. The cell stays coded even when no state is left, as for
// "1,0". 'V' wins over a state beside it, while 'U' and '-' beside a state change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MultistateValues,
    testing::Values(
        StatesRow{"Single", "1,2", tCodedMatrix::cell_coded, {2}, 0},
        StatesRow{"Alternatives", "1,1/3", tCodedMatrix::cell_coded, {1, 3}, 0},
        StatesRow{"Combination", "1,1&4", tCodedMatrix::cell_coded, {1, 4}, 0},
        StatesRow{"UnorderedRangeGivesItsEnds", "1,1-3", tCodedMatrix::cell_coded, {1, 3}, 0},
        StatesRow{
            "OrderedRangeGivesTheStatesBetween", "2,1-3", tCodedMatrix::cell_coded, {1, 2, 3}, 0},
        StatesRow{"OrderedRangeWrittenBackwards", "2,4-2", tCodedMatrix::cell_coded, {2, 3, 4}, 0},
        StatesRow{"OrderedRangeAndAlternative", "2,1-2/4", tCodedMatrix::cell_coded, {1, 2, 4}, 0},
        StatesRow{
            "ValueWithComments", "1<usually>,2<rarely>/3", tCodedMatrix::cell_coded, {2, 3}, 0},
        StatesRow{"InapplicableBesideValueAddsNothing", "1,1/-", tCodedMatrix::cell_coded, {1}, 0},
        StatesRow{"UnknownBesideValueAddsNothing", "1,2/U", tCodedMatrix::cell_coded, {2}, 0},
        StatesRow{"EmptyAlternativeAddsNothing", "1,1//3", tCodedMatrix::cell_coded, {1, 3}, 0},
        StatesRow{"Variable", "1,V", tCodedMatrix::cell_variable, {1, 2, 3, 4}, 0},
        StatesRow{"VariableBesideValue", "1,1/V", tCodedMatrix::cell_variable, {1, 2, 3, 4}, 0},
        StatesRow{"Unknown", "1,U", tCodedMatrix::cell_unknown, {}, 0},
        StatesRow{"Inapplicable", "1,-", tCodedMatrix::cell_inapplicable, {}, 0},
        StatesRow{"UnknownBesideInapplicable", "1,-/U", tCodedMatrix::cell_unknown, {}, 0},
        StatesRow{"CommentWithoutValues", "1<not seen>", tCodedMatrix::cell_unknown, {}, 0},
        StatesRow{"CommentAsValue", "1,<not seen>", tCodedMatrix::cell_unknown, {}, 0},
        StatesRow{"NoValues", "1,", tCodedMatrix::cell_unknown, {}, 0},
        StatesRow{"StateBeyondTheLast", "1,5/2", tCodedMatrix::cell_coded, {2}, outside},
        StatesRow{"StateZero", "1,0", tCodedMatrix::cell_coded, {}, outside},
        // Not the pseudo-value inapplicable: a state with a sign.
        StatesRow{"StateWithASign", "1,-2", tCodedMatrix::cell_coded, {}, outside},
        StatesRow{"StateWithASignBesideAState", "1,-2/3", tCodedMatrix::cell_coded, {3}, outside},
        StatesRow{"TextReadsAsZero", "1,round", tCodedMatrix::cell_coded, {}, outside},
        StatesRow{"FractionalState", "1,1.5", tCodedMatrix::cell_coded, {}, fractional},
        StatesRow{"OrderedRangeBeyondTheLast", "2,3-6", tCodedMatrix::cell_coded, {3, 4}, outside},
        StatesRow{
            "OrderedRangeFromAFraction", "2,1.5-3", tCodedMatrix::cell_coded, {2, 3}, fractional},
        StatesRow{"UnorderedRangeBeyondTheLast", "1,2-6", tCodedMatrix::cell_coded, {2}, outside},
        StatesRow{
            "OrderedRangeBeyondAnyInt", "2,2147483648-9e99", tCodedMatrix::cell_coded, {}, outside},
        StatesRow{"OrderedRangeFromMinusInfinity",
                  "2,(-1e999-)2",
                  tCodedMatrix::cell_coded,
                  {1, 2},
                  outside}),
    states_row_name);

// ---------------------------------------------------------------------------
// Numeric and text values

struct RangeRow {
  const char* name;
  // Always an attribute of character 3, the one numeric character of the set, since the test reads
  // that column.
  const char* attribute;
  tKind kind;
  // Needs all four entries, because the test indexes 0 to 3 without looking at the size.
  std::vector<double> range;  // min, max, extreme min, extreme max; NaN for none
  int flags;
};

std::string range_row_name(const testing::TestParamInfo<RangeRow>& info) {
  return info.param.name;
}

class NumericValues : public testing::TestWithParam<RangeRow> {};

// NaN compares unequal to everything, itself included, so a plain == would fail wherever no number
// is expected. An expected NaN is therefore matched by isnan, and other numbers must be exactly
// equal.
bool same_number(double expected, double value) {
  return std::isnan(expected) ? std::isnan(value) : expected == value;
}

TEST_P(NumericValues, CodeTheirRange) {
  const RangeRow& row = GetParam();
  const tCodedDataSet data(kinds_chars, std::string("# A/ ") + row.attribute + "\n", kinds_specs);
  EXPECT_EQ(data.kind(1, 3), row.kind);
  EXPECT_EQ(data.flags(1, 3), row.flags);
  const tCodedMatrix::tRange range = data.matrix.get_range(1, 3);
  // Same order as the row's range, so that one index serves both in the loop.
  const std::vector<double> got{range.min, range.max, range.extreme_min, range.extreme_max};
  for (size_t k = 0; k < 4; ++k) {
    // EXPECT_TRUE would report no more than false, so the entry's index and the value found are
    // added to the message.
    EXPECT_TRUE(same_number(row.range[k], got[k])) << "entry " << k << ": " << got[k];
  }
}

// Stands for a bound that the values do not give.
constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr int not_a_number = tCodedMatrix::flag_not_a_number;

// A single value fills both min and max. Alternatives and combinations are merged into one span:
// 2-4/6/1.5 gives 1.5 to 6, with the gap between 4 and 6 not recorded. The bracketed extremes are
// kept apart, so (1-)2-4(-7) has min 2, max 4, extreme min 1 and extreme max 7, and (1-) alone
// leaves min and max without a number. One unreadable value spoils the cell: 4/3&-4 keeps neither
// 4 nor 3.
INSTANTIATE_TEST_SUITE_P(
    Table, NumericValues,
    testing::Values(
        RangeRow{"Single", "3,2.5", tCodedMatrix::cell_coded, {2.5, 2.5, none, none}, 0},
        RangeRow{"Range", "3,2-4", tCodedMatrix::cell_coded, {2, 4, none, none}, 0},
        RangeRow{"Extremes", "3,(1-)2-4(-7)", tCodedMatrix::cell_coded, {2, 4, 1, 7}, 0},
        RangeRow{
            "ExtremeMaximumAfterAValue", "3,5(-9)", tCodedMatrix::cell_coded, {5, 5, none, 9}, 0},
        RangeRow{
            "ExtremeMinimumAlone", "3,(1-)", tCodedMatrix::cell_coded, {none, none, 1, none}, 0},
        RangeRow{"Alternatives",
                 "3,2-4/6<rarely>/1.5",
                 tCodedMatrix::cell_coded,
                 {1.5, 6, none, none},
                 0},
        RangeRow{"Combination", "3,3&8", tCodedMatrix::cell_coded, {3, 8, none, none}, 0},
        RangeRow{"UnknownBesideValue", "3,U/4", tCodedMatrix::cell_coded, {4, 4, none, none}, 0},
        // A value that is no number makes the cell unknown, whatever else it gives.
        RangeRow{"TextIsNoNumber",
                 "3,ca.5",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{"MinusSign",
                 "3,-5",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{"RangeOfSignedNumbers",
                 "3,-2--1",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{"RangeToASignedNumber",
                 "3,1--5",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{"SignedNumberBesideAValue",
                 "3,4/3&-4",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{
            "PlusSign", "3,+2", tCodedMatrix::cell_unknown, {none, none, none, none}, not_a_number},
        RangeRow{"SignedExtremeMinimum",
                 "3,(-3-)4-6",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        // The values' reader would take its '-' for a range.
        RangeRow{"SignedExponent",
                 "3,1.5e-3",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 not_a_number},
        RangeRow{"Exponent", "3,1.5e3", tCodedMatrix::cell_coded, {1500, 1500, none, none}, 0},
        RangeRow{"Unknown", "3,U", tCodedMatrix::cell_unknown, {none, none, none, none}, 0},
        RangeRow{"Variable", "3,V", tCodedMatrix::cell_variable, {none, none, none, none}, 0},
        RangeRow{
            "Inapplicable", "3,-", tCodedMatrix::cell_inapplicable, {none, none, none, none}, 0},
        RangeRow{"CommentWithoutValues",
                 "3<approx.>",
                 tCodedMatrix::cell_unknown,
                 {none, none, none, none},
                 0}),
    range_row_name);

// For a text character the comment is the content, so "4<in woods>" and "4,<kept>" are both coded,
// whereas a multistate character with nothing but a comment is unknown. Item E does not mention
// character 4 and stays not coded, which is a different kind from the unknown of 'U'.
TEST(TextValues, CommentsAreWhatATextCharacterCodes) {
  const tCodedDataSet data(
      kinds_chars, "# A/ 4<in woods>\n# B/ 4,<kept>\n# C/ 4,U\n# D/ 4,-\n# E/ 1,1\n", kinds_specs);
  const std::vector<tKind> kinds{tCodedMatrix::cell_coded, tCodedMatrix::cell_coded,
                                 tCodedMatrix::cell_unknown, tCodedMatrix::cell_inapplicable,
                                 tCodedMatrix::cell_not_coded};
  // Items count from 1 and the vector from 0, hence the shift by one.
  for (int item = 1; item <= 5; ++item) EXPECT_EQ(data.kind(item, 4), kinds[item - 1]) << item;
  EXPECT_FALSE(data.matrix.is_numeric(4));
  EXPECT_EQ(data.matrix.get_states_nb(4), 0);
  // Asking for the range of a character that is not numeric is allowed and gives NaN.
  EXPECT_TRUE(std::isnan(data.matrix.get_range(1, 4).min));
}

// Item A codes character 1 as 2 and later as 3. The second value is not merged in: state 2 remains
// and the cell is flagged. The attributes for 9 and 0, which are no characters of this set, do not
// disturb the others.
TEST(CodedCells, TheFirstAttributeForACharacterCounts) {
  const tCodedDataSet data(kinds_chars, "# A/ 1,2 3,4 1,3 9,1 0<remark>\n# B/ 3,1 1,1 3,7\n",
                           kinds_specs);
  EXPECT_EQ(data.states(1, 1), std::vector<int>{2});
  EXPECT_EQ(data.flags(1, 1), tCodedMatrix::flag_coded_again);
  // The flag belongs to the cell of the repeated character, so character 3, coded once in item A,
  // has none.
  EXPECT_EQ(data.flags(1, 3), 0);
  // Item B codes character 3 as 1 and then as 7. A merged range would have 7 as its maximum.
  EXPECT_EQ(data.matrix.get_range(2, 3).max, 1);
  EXPECT_EQ(data.flags(2, 3), tCodedMatrix::flag_coded_again);
  EXPECT_EQ(data.states(2, 1), std::vector<int>{1});
}

// Items and characters count from 1, so 0 is as much out of range as one past the last. Callers
// can rely on an answer without checking first: cell 0, a null column, a set without words, or a
// range of NaN.
TEST(CodedCells, OutOfRangeQueriesGiveNeutralAnswers) {
  const tCodedDataSet data(kinds_chars, "# A/ 1,2\n", kinds_specs);
  EXPECT_EQ(data.matrix.get_items_nb(), 1);
  EXPECT_EQ(data.matrix.get_chars_nb(), 4);
  // With one item and four characters, these are the item below and above the range, then the
  // character below and above it.
  for (const auto& [item, c] : std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {1, 0}, {1, 5}}) {
    EXPECT_EQ(data.matrix.get_cell(item, c), 0);
    EXPECT_FALSE(data.matrix.may_show(item, c, 2));
  }
  EXPECT_EQ(data.matrix.get_column(0), nullptr);
  EXPECT_EQ(data.matrix.get_column(5), nullptr);
  // Character 1 has four states, so state 5 has no item set. The result is an empty set object
  // rather than a failure.
  EXPECT_EQ(data.matrix.get_state_items(1, 5).words_nb(), 0u);
  EXPECT_EQ(data.matrix.get_state_items(1, 0).count(), 0);
  EXPECT_EQ(data.matrix.get_unknown_items(9).words(), nullptr);
  EXPECT_TRUE(std::isnan(data.matrix.get_range(1, 9).max));
}

// The sets are kept per character and sort the items by what is known of them. The five items give
// character 1 the values unknown, inapplicable, variable, nothing and state 2, in that order.
TEST(CodedCells, SummarySetsFollowTheKinds) {
  const tCodedDataSet data(kinds_chars, "# A/ 1,U\n# B/ 1,-\n# C/ 1,V\n# D/\n# E/ 1,2\n",
                           kinds_specs);
  EXPECT_TRUE(data.matrix.get_unknown_items(1).contains(1));
  EXPECT_TRUE(data.matrix.get_inapplicable_items(1).contains(2));
  EXPECT_TRUE(data.matrix.get_variable_items(1).contains(3));
  // Item D has no attribute at all, and being not coded counts as unknown in this set. Together
  // with item A's 'U' that makes the 2 expected below.
  EXPECT_TRUE(data.matrix.get_unknown_items(1).contains(4));
  EXPECT_EQ(data.matrix.get_unknown_items(1).count(), 2);
  EXPECT_EQ(data.matrix.get_inapplicable_items(1).count(), 1);
  EXPECT_EQ(data.matrix.get_variable_items(1).count(), 1);
  EXPECT_EQ(data.matrix.get_state_items(1, 2).count(), 2);  // E, and C by 'V'
  // None of the five items codes character 3, so all of them are unknown for it.
  EXPECT_EQ(data.matrix.get_unknown_items(3).count(), 5);
}

// ---------------------------------------------------------------------------
// Items without attribute: implicit values and dependency rules

// Character 1 controls 2 and 4 (states 1 and 2) and 2 controls 3 (state 2);
// 2 has the implicit value 1.
const char* const rules_chars =
    "#1. leaves/ 1. absent/ 2. scale-like/ 3. broad/\n"
    "#2. blade/ 1. entire/ 2. lobed/\n"
    "#3. lobes/ 1. few/ 2. many/\n"
    "#4. blade length/ mm/\n"
    "#5. colour/ 1. green/ 2. grey/ 3. red/\n";
// In a rule the controlling character and its states come first, then the characters it makes
// inapplicable, each after a colon. The implicit value 7 for character 5 goes beyond its three
// states on purpose; a test below depends on it.
const char* const rules_specs =
    "*IMPLICIT VALUES 2,1 5,7\n"
    "*DEPENDENT CHARACTERS 1,1/2:2:4 2,2:3\n";

struct RuleRow {
  const char* name;
  // The attributes of the single item, several of them parted by blanks.
  const char* attributes;
  std::vector<tKind> kinds;  // of characters 2, 3 and 4
  // Filled for an implicit value too: when character 2 is implicit, this is {1}.
  std::vector<int> blade;    // the states of character 2
  int blade_flags;
};

std::string rule_row_name(const testing::TestParamInfo<RuleRow>& info) {
  return info.param.name;
}

class UncodedCells : public testing::TestWithParam<RuleRow> {};

// Character 2 is the interesting one, as it has both a rule and an implicit value: the rule is
// tried first, and the implicit value is used only if no rule applies. Characters 3 and 4 have no
// implicit value and end as not coded in that case.
TEST_P(UncodedCells, FollowRulesThenImplicitValues) {
  const RuleRow& row = GetParam();
  const tCodedDataSet data(rules_chars, std::string("# A/ ") + row.attributes + "\n", rules_specs);
  const std::vector<tKind> kinds{data.kind(1, 2), data.kind(1, 3), data.kind(1, 4)};
  EXPECT_EQ(kinds, row.kinds);
  EXPECT_EQ(data.states(1, 2), row.blade);
  EXPECT_EQ(data.flags(1, 2), row.blade_flags);
}

constexpr tKind coded = tCodedMatrix::cell_coded;
constexpr tKind implicit = tCodedMatrix::cell_implicit;
constexpr tKind not_coded = tCodedMatrix::cell_not_coded;
constexpr tKind by_rule = tCodedMatrix::cell_inapplicable_by_rule;
constexpr tKind inapplicable = tCodedMatrix::cell_inapplicable;
constexpr int though_inapplicable = tCodedMatrix::flag_coded_though_inapplicable;

// A rule applies when every state the controlling character may show is among the rule's states.
// With states 1 and 2 in the rule, "1,1/2" triggers it, while "1,1/3" and 'V' do not, since state
// 3 remains possible. Having no valid state, as with 'U' or 9, does not trigger it either, but '-'
// does. Inapplicability passes on: "1,1" rules out 2, and 2 being ruled out takes 3 with it. A
// coded value survives the rule with a flag, except '-', which agrees with it.
INSTANTIATE_TEST_SUITE_P(
    Table, UncodedCells,
    testing::Values(
        RuleRow{"StateOfTheRule", "1,1", {by_rule, by_rule, by_rule}, {}, 0},
        RuleRow{"StatesAllInTheRule", "1,1/2", {by_rule, by_rule, by_rule}, {}, 0},
        RuleRow{"UnorderedRangeEndsInTheRule", "1,1-2", {by_rule, by_rule, by_rule}, {}, 0},
        RuleRow{"StateOutsideTheRule", "1,3", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"OneStateOutsideTheRule", "1,1/3", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{
            "UnorderedRangeEndOutsideTheRule", "1,2-3", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"ControllingInapplicable", "1,-", {by_rule, by_rule, by_rule}, {}, 0},
        RuleRow{"ControllingUnknown", "1,U", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"ControllingVariable", "1,V", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"ControllingNotCoded", "5,1", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"ControllingStateNotAState", "1,9", {implicit, not_coded, not_coded}, {1}, 0},
        RuleRow{"CodedValueWins", "1,1 2,2 4,3", {coded, by_rule, coded}, {2}, though_inapplicable},
        RuleRow{"CodedInapplicableAgrees", "1,1 2,-", {inapplicable, by_rule, by_rule}, {}, 0},
        RuleRow{"ChainFromACodedState", "1,3 2,2", {coded, by_rule, not_coded}, {2}, 0},
        RuleRow{
            "ChainStopsAtAStateOutsideTheRule", "1,3 2,1", {coded, not_coded, not_coded}, {1}, 0}),
    rule_row_name);

// The implicit value 7 still decides the kind of the cell, but since no state 7 exists the item
// shows nothing and the flag records why.
TEST(UncodedCells, AnImplicitValueThatIsNoStateIsFlagged) {
  const tCodedDataSet data(rules_chars, "# A/ 1,3\n", rules_specs);
  EXPECT_EQ(data.kind(1, 5), tCodedMatrix::cell_implicit);
  EXPECT_EQ(data.flags(1, 5), tCodedMatrix::flag_state_outside);
  EXPECT_EQ(data.states(1, 5), std::vector<int>{});
  // Returns the number as the specifications give it, not limited to the existing states.
  EXPECT_EQ(data.matrix.get_implicit_value(5), 7);
  EXPECT_EQ(data.matrix.get_implicit_value(2), 1);
}

// Item A has leaves absent, which under the rules would make 2, 3 and 4 inapplicable. With a null
// specifications pointer they are simply not coded, and so is 5, which would otherwise have its
// implicit value.
TEST(UncodedCells, WithoutSpecificationsNothingIsImplicitOrRuled) {
  const TempFile chars(rules_chars);
  const TempFile items("# A/ 1,1\n");
  tDelta delta(chars.path(), items.path(), 1);
  const tCodedMatrix matrix(*delta.chars, *delta.items, nullptr);
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(matrix.get_kind(1, c), tCodedMatrix::cell_not_coded);
}

// The states given for the pair 1 and 2 form the set {1, 2}. Item A's 1/2 lies inside it, so
// character 2 is inapplicable; item B's state 3 is outside and the rule does not apply.
TEST(UncodedCells, RulesOfSeveralDirectivesAndStatesAddUp) {
  const tCodedDataSet data(rules_chars, "# A/ 1,1/2\n# B/ 1,1/3\n",
                           "*DEPENDENT CHARACTERS 1,1:2\n*DEPENDENT CHARACTERS 1,2/1:2\n");
  EXPECT_EQ(data.kind(1, 2), tCodedMatrix::cell_inapplicable_by_rule);
  // Not coded rather than implicit, because these specifications have no implicit values.
  EXPECT_EQ(data.kind(2, 2), tCodedMatrix::cell_not_coded);
}

// ---------------------------------------------------------------------------
// Variant items

struct VariantRow {
  const char* name;
  const char* main_attributes;
  const char* variant_attributes;
  std::vector<tKind> kinds;  // of the variant's characters 1 to 4
  // One digit per character: "1100" means that 1 and 2 were taken from the main item and 3 and 4
  // were not.
  const char* inherited;     // of characters 1 to 4, "1" where inherited
  std::vector<int> blade;    // the variant's states of character 2
  int blade_flags;
};

class VariantItems : public testing::TestWithParam<VariantRow> {};

// Item 1 is an unrelated item, item 2 the main item and item 3 its variant. The first one is there
// to show that a variant takes its values from the item it follows, not from the first of the
// file.
TEST_P(VariantItems, TakeWhatTheyDoNotCodeFromTheirMainItem) {
  const VariantRow& row = GetParam();
  const tCodedDataSet data(rules_chars,
                           std::string("# Other/ 2,1\n# A/ ") + row.main_attributes +
                               "\n#+ A var/ " + row.variant_attributes + "\n",
                           rules_specs);
  const std::vector<tKind> kinds{data.kind(3, 1), data.kind(3, 2), data.kind(3, 3),
                                 data.kind(3, 4)};
  EXPECT_EQ(kinds, row.kinds);
  std::string inherited;
  // Appends '0' or '1' for each character, so a failure prints the whole pattern at once.
  for (int c = 1; c <= 4; ++c) inherited += data.matrix.is_inherited(3, c) ? '1' : '0';
  EXPECT_EQ(inherited, row.inherited);
  EXPECT_EQ(data.states(3, 2), row.blade);
  EXPECT_EQ(data.flags(3, 2), row.blade_flags);
  // The main item is described by its own attributes alone.
  for (int c = 1; c <= 5; ++c) EXPECT_FALSE(data.matrix.is_inherited(2, c));
}

constexpr tKind variable = tCodedMatrix::cell_variable;
constexpr tKind unknown = tCodedMatrix::cell_unknown;

// Rules work on the values after inheritance: in the first row the variant inherits 2,2, which
// makes 3 inapplicable. A rule triggered by the variant's own value removes what it would have
// inherited: "1,1" rules out 2, 3 and 4 although the main item codes all three. An inherited value
// wins over an implicit one, even if it is 'U'. Values ruled out, implicit or not coded do not
// count as inherited. A main item's repeated attribute gives its first value, 2 for "2,2 2,1",
// without the flag for repeats.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantItems,
    testing::Values(
        VariantRow{
            "Inherits", "1,3 2,2 4,5", "4,7", {coded, coded, by_rule, coded}, "1100", {2}, 0},
        VariantRow{"InheritsWhatItsMainItemCodesAgainstARule",
                   "1,3 2,2 3,1",
                   "4,7",
                   {coded, coded, coded, coded},
                   "1110",
                   {2},
                   0},
        VariantRow{"OwnValueInItsPlace",
                   "1,3 2,2",
                   "2,1",
                   {coded, coded, not_coded, not_coded},
                   "1000",
                   {1},
                   0},
        VariantRow{"OwnControllingValueRulesTheInherited",
                   "1,3 2,2 3,1 4,5",
                   "1,1",
                   {coded, by_rule, by_rule, by_rule},
                   "0000",
                   {},
                   0},
        VariantRow{"ImplicitWhereNeitherCodes",
                   "1,3",
                   "3,2",
                   {coded, implicit, coded, not_coded},
                   "1000",
                   {1},
                   0},
        VariantRow{"OwnValueAgainstItsOwnRuleIsFlagged",
                   "1,3",
                   "1,1 2,2",
                   {coded, coded, by_rule, by_rule},
                   "0000",
                   {2},
                   though_inapplicable},
        VariantRow{"FirstOfTheMainItemsRepeatsWithoutFlag",
                   "2,2 2,1",
                   "1,3",
                   {coded, coded, by_rule, not_coded},
                   "0100",
                   {2},
                   0},
        VariantRow{"UnknownAndVariableInherited",
                   "2,U 1,V",
                   "3,1",
                   {variable, unknown, coded, not_coded},
                   "1100",
                   {},
                   0}),
    [](const testing::TestParamInfo<VariantRow>& info) { return info.param.name; });

TEST(VariantItems, ManyVariantsOfAMainItemOfManyRangesKeepEveryRange) {
  // The variants code none of their own: each holds the main item's twelve
  // ranges, room for which comes from the main item's attributes.
  std::string chars, main_item = "# Main/";
  for (int c = 1; c <= 12; ++c) {
    chars += "#" + std::to_string(c) + ". length " + std::to_string(c) + "/ mm/\n";
    // Character c gets the range from c to c + 1, such as "7,7-8", so a range stored in the wrong
    // place would show wrong numbers.
    main_item += " " + std::to_string(c) + "," + std::to_string(c) + "-" + std::to_string(c + 1);
  }
  std::string items = main_item + "\n";
  for (int v = 1; v <= 20; ++v) items += "#+ Variant " + std::to_string(v) + "/\n";
  items += "# Last/ 1,1\n";  // an item without attributes cannot end the file
  // Files are declared before the data set, so they exist when it is parsed. All twelve characters
  // are made numeric by one span of numbers.
  const TempFile chars_file(chars), items_file(items), specs_file("*CHARACTER TYPES 1-12,RN\n");
  const tDelta delta(chars_file.path(), items_file.path(), specs_file.path(), 1);
  const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get());
  // Items 1 to 21 are the main item and its twenty variants. The last item, number 22, codes a
  // single character and is left out.
  for (int i = 1; i <= 21; ++i) {
    for (int c = 1; c <= 12; ++c) {
      const tCodedMatrix::tRange range = matrix.get_range(i, c);
      ASSERT_EQ(range.min, c) << "item " << i << " character " << c;
      ASSERT_EQ(range.max, c + 1) << "item " << i << " character " << c;
    }
  }
}

// Blade lobed, 2,2, makes character 3 inapplicable, yet item A codes it. The variant codes only
// character 4, so it inherits both the value and the conflict, and its cell has the same flag.
TEST(VariantItems, AValueCodedAgainstARuleIsFlaggedWhereItIsWritten) {
  const tCodedDataSet data(rules_chars, "# A/ 1,3 2,2 3,1\n#+ A1/ 4,7\n", rules_specs);
  EXPECT_EQ(data.flags(1, 3), though_inapplicable);
  EXPECT_EQ(data.flags(2, 3), though_inapplicable);
}

// Item A gives character 4 the range 5 to 6 with extreme minimum 2. A1 leaves it alone and
// inherits it, A2 takes state 1 of character 1 and loses it to the rule, and A3 puts its own 8 in
// its place.
TEST(VariantItems, RangesAreInheritedUntilARuleOverrulesThem) {
  const tCodedDataSet data(rules_chars, "# A/ 1,3 4,(2-)5-6\n#+ A1/ 2,2\n#+ A2/ 1,1\n#+ A3/ 4,8\n",
                           rules_specs);
  const tCodedMatrix::tRange main_range = data.matrix.get_range(1, 4);
  const tCodedMatrix::tRange inherited = data.matrix.get_range(2, 4);
  EXPECT_EQ(inherited.min, main_range.min);
  EXPECT_EQ(inherited.max, 6);
  // The extreme bounds are inherited along with the normal ones.
  EXPECT_EQ(inherited.extreme_min, 2);
  EXPECT_TRUE(std::isnan(data.matrix.get_range(3, 4).min));  // A2 has leaves absent
  EXPECT_EQ(data.matrix.get_range(4, 4).min, 8);
  // Just A1: A2 is ruled out and A3 has its own value, so neither counts as inheriting.
  EXPECT_EQ(data.matrix.get_inherited_items(4).count(), 1);
  EXPECT_EQ(data.matrix.get_unknown_items(4).count(), 0);
  // The one inapplicable item is A2. Being ruled out takes it out of the unknown items as well,
  // which is why that count is 0.
  EXPECT_EQ(data.matrix.get_inapplicable_items(4).count(), 1);
}

// The first item is marked as a variant but has nothing before it to inherit from, so character 2
// falls back to its implicit value like that of an ordinary item.
TEST(VariantItems, AVariantWithoutAMainItemIsAnItemLikeAnyOther) {
  const tCodedDataSet data(rules_chars, "#+ Alone/ 1,3\n# B/ 2,2\n", rules_specs);
  EXPECT_EQ(data.kind(1, 2), implicit);
  // Nothing is inherited in this data set, and the set comes back with no words at all instead of
  // words of zeros.
  EXPECT_EQ(data.matrix.get_inherited_items(2).words_nb(), 0u);
  const tCodedDataSet plain(rules_chars, "# A/ 1,3\n", rules_specs);
  // The query must also work on a data set without variants, and with item 0, which does not
  // exist.
  EXPECT_FALSE(plain.matrix.is_inherited(1, 1));
  EXPECT_FALSE(plain.matrix.is_inherited(0, 1));
}

// A chain of n characters of two states, each controlling the next (or, in
// reverse, the one before) when it takes state 1; with a cycle the last one
// also controls the first.
std::string chain_chars(int n) {
  std::string text;
  for (int c = 1; c <= n; ++c) text += "#" + std::to_string(c) + ". part/ 1. absent/ 2. present/\n";
  return text;
}
// For n = 3 the forward chain is "1,1:2 2,1:3" and the reverse one "2,1:1 3,1:2". The cycle adds
// "3,1:1" or "1,1:3", which closes the ring.
std::string chain_specs(int n, bool reverse, bool cycle) {
  std::string text = "*DEPENDENT CHARACTERS";
  for (int c = 1; c < n; ++c) {
    // A rule such as " 299,1:300" takes 10 characters, so sixteen of them stay near 160 and well
    // below the limit.
    if (c % 16 == 0) text += "\n";  // a directive goes on over lines of at most 255 characters
    text += reverse ? " " + std::to_string(c + 1) + ",1:" + std::to_string(c)
                    : " " + std::to_string(c) + ",1:" + std::to_string(c + 1);
  }
  if (cycle) text += reverse ? " 1,1:" + std::to_string(n) : " " + std::to_string(n) + ",1:1";
  return text + "\n";
}

// In the reverse chain each character is controlled by a higher-numbered one, so a single pass in
// ascending order would move just one step along it. Three hundred links also make sure that the
// rules are followed to the end and that a cycle comes to a stop.
TEST(DependencyChains, ReachTheirEndInEitherDirection) {
  const int n = 300;
  for (const bool reverse : {false, true}) {
    for (const bool cycle : {false, true}) {
      SCOPED_TRACE(testing::Message() << "reverse " << reverse << " cycle " << cycle);
      // The head is the one character the items code, and the tail is the farthest from it along
      // the rules.
      const int head = reverse ? n : 1;
      const int tail = reverse ? 1 : n;
      // A takes the state that triggers the chain, B the state that does not, C codes nothing, and
      // D has the head inapplicable, which triggers the chain like state 1.
      const std::string items = "# A/ " + std::to_string(head) + ",1\n# B/ " +
                                std::to_string(head) + ",2\n# C/\n# D/ " + std::to_string(head) +
                                ",-\n";
      const tCodedDataSet data(chain_chars(n), items, chain_specs(n, reverse, cycle));
      EXPECT_EQ(data.kind(1, tail), tCodedMatrix::cell_inapplicable_by_rule);
      EXPECT_EQ(data.kind(2, tail), tCodedMatrix::cell_not_coded);
      EXPECT_EQ(data.kind(4, tail), tCodedMatrix::cell_inapplicable_by_rule);
      // Items A and D; the chain does not start for B or C.
      EXPECT_EQ(data.matrix.get_inapplicable_items(tail).count(), 2);
      // In a cycle nothing is coded: nothing makes anything inapplicable.
      EXPECT_EQ(data.kind(3, tail), tCodedMatrix::cell_not_coded);
      // Round a cycle the rules reach the coded character itself.
      EXPECT_EQ(data.kind(1, head), tCodedMatrix::cell_coded);
      // With a cycle the tail, itself inapplicable, controls the head. The coded state is kept but
      // contradicts that rule, so it is flagged; without a cycle nothing controls the head.
      EXPECT_EQ(data.flags(1, head), cycle ? though_inapplicable : 0);
      EXPECT_EQ(data.kind(4, head), tCodedMatrix::cell_inapplicable);
      // A written '-' says the same as the rule coming round the cycle, so there is no conflict to
      // flag.
      EXPECT_EQ(data.flags(4, head), 0);
    }
  }
}

// The rules make 1 control itself and 2, and 2 control itself. Where a longer cycle flags the
// coded character, a rule from a character to itself has no effect, while the rest of the same
// rule still works and rules out 2.
TEST(DependencyChains, ACharacterControllingItselfIsLeftAlone) {
  const tCodedDataSet data(chain_chars(2), "# A/ 1,1\n# B/\n",
                           "*DEPENDENT CHARACTERS 1,1:1:2 2,1:2\n");
  EXPECT_EQ(data.kind(1, 1), tCodedMatrix::cell_coded);
  EXPECT_EQ(data.flags(1, 1), 0);
  EXPECT_EQ(data.kind(1, 2), tCodedMatrix::cell_inapplicable_by_rule);
  EXPECT_EQ(data.kind(2, 1), tCodedMatrix::cell_not_coded);
}

// Item A's rule beats the implicit value 1 of character 2, so A must not be found among the items
// showing that state. Item B, with leaves broad, keeps the implicit value and is the one item
// counted.
TEST(DependencyChains, AnInapplicableImplicitValueLeavesTheStateSet) {
  const tCodedDataSet data(rules_chars, "# A/ 1,1\n# B/ 1,3\n", rules_specs);
  EXPECT_FALSE(data.matrix.may_show(1, 2, 1));
  EXPECT_TRUE(data.matrix.may_show(2, 2, 1));
  EXPECT_EQ(data.matrix.get_state_items(2, 1).count(), 1);
  EXPECT_EQ(data.matrix.get_inapplicable_items(2).count(), 1);
  // For character 4, A is inapplicable by rule and B is not coded, so only B is unknown.
  EXPECT_EQ(data.matrix.get_unknown_items(4).count(), 1);
}

// ---------------------------------------------------------------------------
// Threads

// Items coding every character with values of every kind, in an order
// that changes from item to item.
// With variants, every third item is a variant of the one before it.
std::string varied_items(int items_nb, int chars_nb, bool variants = false) {
  // Includes values with unusual outcomes: a fraction and a state past the last, which set flags
  // on multistate characters, and '-', which spreads along the rules.
  const char* const values[] = {"1", "2/3", "1-3", "U", "V", "-", "1&2", "3<rare>", "2.5", "9"};
  std::string text;
  for (int i = 1; i <= items_nb; ++i) {
    // The variant mark goes on items 3, 6, 9 and so on, each following an ordinary item, so the
    // first item is never a variant.
    text += (variants && i % 3 == 0 ? "#+ Item " : "# Item ") + std::to_string(i) + "/";
    for (int c = 1; c <= chars_nb; ++c) {
      // Leaves out about a fifth of the attributes, so that implicit values, rules and inheritance
      // have cells to fill. For item 1 these are characters 4 and 9.
      if ((i + c) % 5 == 0) continue;
      // Gives the same text on each call and still mixes the values: item 1 starts with index 0,
      // "1", for character 1 and goes on with index 3, "U", for character 2.
      const int k = (i * 7 + c * 3) % 10;
      text += " " + std::to_string(c) + "," + values[k];
      // Breaks the item over several lines to keep them short; the attributes go on after the
      // break.
      if (c % 4 == 0) text += "\n";
    }
    text += "\n";
  }
  return text;
}

// Expects two matrices of the same data set to hold the same cells, ranges and sets.
void expect_same_matrices(const tCodedMatrix& one, const tCodedMatrix& two, int items_nb,
                          int chars_nb) {
  // Counts the cells ruled out by a dependency, the ones that take more than reading the item's
  // own attributes.
  int ruled = 0;
  for (int c = 1; c <= chars_nb; ++c) {
    for (int i = 1; i <= items_nb; ++i) {
      ASSERT_EQ(one.get_cell(i, c), two.get_cell(i, c)) << "item " << i << " character " << c;
      ruled += one.get_kind(i, c) == tCodedMatrix::cell_inapplicable_by_rule;
      const tCodedMatrix::tRange a = one.get_range(i, c);
      const tCodedMatrix::tRange b = two.get_range(i, c);
      // Goes through same_number because cells without a number hold NaN in both matrices, which
      // == would report as a difference.
      ASSERT_TRUE(same_number(a.min, b.min) && same_number(a.max, b.max));
    }
    for (int s = 1; s <= one.get_states_nb(c); ++s) {
      for (size_t w = 0; w < one.get_state_items(c, s).words_nb(); ++w) {
        // Comparing the words of the sets checks the membership of all items at once, and would
        // also catch two sets of equal size with different items.
        ASSERT_EQ(one.get_state_items(c, s).words()[w], two.get_state_items(c, s).words()[w]);
      }
    }
    EXPECT_EQ(one.get_unknown_items(c).count(), two.get_unknown_items(c).count());
    EXPECT_EQ(one.get_inapplicable_items(c).count(), two.get_inapplicable_items(c).count());
  }
  // Two matrices without a single ruled cell could agree and prove nothing about the rules.
  EXPECT_GT(ruled, 0);
}

TEST(Threads, GiveTheMatrixOfOne) {
  // Several parts of task_size::coded_items items, the last one short.
  const int items_nb = 4 * task_size::coded_items + 100;
  const int chars_nb = 12;
  std::string chars;
  for (int c = 1; c <= chars_nb; ++c) {
    // Characters 3, 6, 9 and 12 are numeric, so the ranges are compared as well as the states.
    chars +=
        "#" + std::to_string(c) + (c % 3 == 0 ? ". length/ mm/\n" : ". part/ 1. a/ 2. b/ 3. c/\n");
  }
  const TempFile chars_file(chars);
  const TempFile items_file(varied_items(items_nb, chars_nb));
  // One type, one implicit value and two linked rules: state 1 of character 1 rules out 4 and 5,
  // and 5 being ruled out takes 7 with it. Character 4 has both a rule and an implicit value.
  const TempFile specs_file(
      "*CHARACTER TYPES 2,OM\n*IMPLICIT VALUES 4,2\n*DEPENDENT CHARACTERS 1,1:4:5 5,2:7\n");
  tDelta delta(chars_file.path(), items_file.path(), specs_file.path(), 1);
  // Built without a tWork, this matrix is the reference for the ones built on several threads.
  const tCodedMatrix one(*delta.chars, *delta.items, delta.specs.get());
  for (const int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    // A new tWork for each thread count, so its count of finished items starts afresh and must
    // come to exactly the number of items.
    tWork work(threads, nullptr);
    const tCodedMatrix two(*delta.chars, *delta.items, delta.specs.get(), work);
    EXPECT_EQ(work.get_done(), items_nb);
    expect_same_matrices(one, two, items_nb, chars_nb);
  }
}

TEST(Threads, GiveTheVariantsOfOne) {
  // Variants in several parts of task_size::coded_items items.
  const int items_nb = 2 * task_size::coded_items + 100;
  std::string chars;
  for (int c = 1; c <= 12; ++c) {
    chars += "#" + std::to_string(c) + (c % 3 == 0 ? ". length/ mm/\n" : ". part/ 1. a/ 2. b/\n");
  }
  const TempFile chars_file(chars);
  const TempFile items_file(varied_items(items_nb, 12, true));
  const TempFile specs_file("*DEPENDENT CHARACTERS 1,1:4:5\n");
  tDelta delta(chars_file.path(), items_file.path(), specs_file.path(), 1);
  const tCodedMatrix one(*delta.chars, *delta.items, delta.specs.get());
  tWork work(8, nullptr);
  const tCodedMatrix eight(*delta.chars, *delta.items, delta.specs.get(), work);
  int inherited = 0;
  for (int c = 1; c <= 12; ++c) {
    for (int i = 1; i <= items_nb; ++i) {
      ASSERT_EQ(one.get_cell(i, c), eight.get_cell(i, c)) << "item " << i << " character " << c;
      ASSERT_EQ(one.is_inherited(i, c), eight.is_inherited(i, c));
      // Counts the inherited cells, so that the last check can make sure inheritance took place;
      // otherwise equal matrices would say nothing about variants.
      inherited += one.is_inherited(i, c);
    }
  }
  EXPECT_GT(inherited, 0);
}

}  // namespace
