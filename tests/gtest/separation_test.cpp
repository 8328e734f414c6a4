// When one item's value rules another out: states and ranges under the
// three match kinds, unknown, inapplicable, variable and implicit values,
// cells naming no state, extremes; the sets of items word by word agree with
// the pairwise answers; the characters ranked by what they rule out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tSeparation.h"
#include "plant_characters.h"

namespace {

using tOptions = tIdentification::tOptions;
constexpr tIdentification::tMatch overlap = tIdentification::match_overlap;
constexpr tIdentification::tMatch subset = tIdentification::match_subset;
constexpr tIdentification::tMatch exact = tIdentification::match_exact;

using plant_characters::chars;
using plant_characters::specs;

// With the defaults, items that are unknown or inapplicable agree with any value and extremes are
// set aside, so a row names only the options that it changes. Passing false for unknown or
// inapplicable makes a coded value refuse such items.
tOptions options(tIdentification::tMatch match = overlap, bool unknown = true,
                 bool inapplicable = true, bool use_extremes = false) {
  tOptions chosen;
  chosen.match = match;
  chosen.unknown = unknown;
  chosen.inapplicable = inapplicable;
  chosen.use_extremes = use_extremes;
  return chosen;
}

// The words of the items that item's value of the character rules out.
std::vector<std::uint64_t> ruled_out(const tSeparation& separation, int item, int c) {
  // Builds the set of all items, numbered from 1, and asks for the whole span of words at once.
  // Item i is bit (i - 1) % 64 of word (i - 1) / 64. The answer goes one way: the items that this
  // value rules out, not those whose values rule this item out.
  std::vector<int> every(static_cast<size_t>(separation.get_matrix().get_items_nb()));
  for (size_t k = 0; k < every.size(); ++k) every[k] = static_cast<int>(k) + 1;
  const std::vector<std::uint64_t> within = separation.make_set(every);
  tSeparation::tValue value;
  separation.read_value(item, c, value);
  std::vector<std::uint64_t> words(within.size());
  separation.find_ruled_out_within(value, within.data(), 0, within.size(), words.data());
  return words;
}

// The words of the items that the character separates from item.
std::vector<std::uint64_t> separated_from(const tSeparation& separation, int item, int c) {
  tSeparation::tValue value;
  separation.read_value(item, c, value);
  // Here the words are asked for one at a time, and the answer goes both ways: a bit is set when
  // either item rules out the other.
  std::vector<std::uint64_t> words(separation.get_words_nb());
  for (size_t w = 0; w < words.size(); ++w) words[w] = separation.separated_word(value, w);
  return words;
}

// The pairwise counterpart of separated_from. Under the subset match, or when unknown values are
// refused, one direction may hold without the other, so both are tried.
bool separates(const tSeparation& separation, int a, int b, int c) {
  return separation.rules_out(a, b, c) || separation.rules_out(b, a, c);
}

// One pair of items and the answer expected in each direction. The two answers are kept apart
// because subset matches and refused standings are not symmetric.
struct RuleRow {
  const char* name;
  const char* first;   // attributes of item A
  const char* second;  // attributes of item B
  int char_number;
  tOptions options;
  bool first_rules_out_second;
  bool second_rules_out_first;
};

// GoogleTest builds the test's name from this, so row names must be without blanks and differ
// within a suite.
std::string rule_row_name(const testing::TestParamInfo<RuleRow>& info) {
  return info.param.name;
}

// Holds no state of its own; it only ties the rows of the three suites below to one test body.
class RuleOut : public testing::TestWithParam<RuleRow> {};

// Codes the row's two items as 1 and 2 and checks the pair in both directions, then the set form
// against them. Item 2 is bit 1 of the first word, hence the shift by 1.
TEST_P(RuleOut, AsTheMatchRulesSay) {
  const RuleRow& row = GetParam();
  const CodedDataSet data(chars, std::string("# A/ ") + row.first + "\n# B/ " + row.second + "\n",
                          specs);
  const tSeparation separation(data.matrix, row.options);
  EXPECT_EQ(separation.rules_out(1, 2, row.char_number), row.first_rules_out_second);
  EXPECT_EQ(separation.rules_out(2, 1, row.char_number), row.second_rules_out_first);
  EXPECT_EQ(separated_from(separation, 1, row.char_number)[0] >> 1 & 1u,
            row.first_rules_out_second || row.second_rules_out_first);
  // Whatever the match and the options, an item does not rule itself out, even when its own value
  // is unknown.
  EXPECT_FALSE(separation.rules_out(1, 1, row.char_number));
}

// Under the subset match a value rules out an item that lacks one of its states: 1/2 rules out 2,
// but 2 does not rule out 1/2. The exact match compares sets, so 2/1 and 1&2 are the same. In
// ImplicitValueIsAValue the second item leaves out character 5 and still differs from state 1,
// through its implicit value. A 'U' beside a state is ignored.
INSTANTIATE_TEST_SUITE_P(
    States, RuleOut,
    testing::Values(
        RuleRow{"DisjointStates", "1,1", "1,2", 1, options(), true, true},
        RuleRow{"SharedState", "1,1/2", "1,2/3", 1, options(), false, false},
        RuleRow{"SubsetLacksAState", "1,1/2", "1,2", 1, options(subset), true, false},
        RuleRow{"ExactDiffers", "1,1/2", "1,2", 1, options(exact), true, true},
        RuleRow{"ExactSame", "1,2/1", "1,1&2", 1, options(exact), false, false},
        RuleRow{"OrderedRangeHoldsTheStatesBetween", "2,1-3", "2,2", 2, options(), false, false},
        RuleRow{"VariableAgreesWithEveryValue", "1,1", "1,V", 1, options(), false, false},
        // As an observation, 'V' is every state: a value of fewer lacks some.
        RuleRow{"VariableObservedAsEveryState", "1,1", "1,V", 1, options(subset), false, true},
        RuleRow{"ImplicitValueIsAValue", "5,1", "1,1", 5, options(), true, true},
        RuleRow{"ValueBesideUnknownIsAValue", "1,2/U", "1,1", 1, options(), true, true},
        RuleRow{"TextCharacterSeparatesNothing", "4<a>", "4<b>", 4, options(exact, false, false),
                false, false}),
    rule_row_name);

// Refusal goes one way: an item with a value rules out the unknown or inapplicable one, which
// rules out nothing itself. Two unknown items therefore stay together even when unknowns are
// refused. A state number that the character does not have, such as 9, counts as unknown. In the
// ByRule rows 1,4 makes character 6 inapplicable with no '-' coded, and the last row shows that
// refusing unknowns does not touch such a cell.
INSTANTIATE_TEST_SUITE_P(
    UnknownAndInapplicable, RuleOut,
    testing::Values(
        RuleRow{"UnknownAgrees", "1,1", "1,U", 1, options(), false, false},
        RuleRow{"UnknownRefused", "1,1", "1,U", 1, options(overlap, false), true, false},
        RuleRow{"NotCodedRefused", "1,1", "2,1", 1, options(overlap, false), true, false},
        RuleRow{"BothUnknown", "1,U", "2,1", 1, options(overlap, false, false), false, false},
        RuleRow{"StateOutsideIsUnknown", "1,1", "1,9", 1, options(), false, false},
        RuleRow{"StateOutsideRefusedAsUnknown", "1,1", "1,9", 1, options(overlap, false), true,
                false},
        RuleRow{"InapplicableAgrees", "1,1", "1,-", 1, options(), false, false},
        RuleRow{"InapplicableRefused", "1,1", "1,-", 1, options(overlap, true, false), true, false},
        RuleRow{"InapplicableByRuleRefused", "6,2", "1,4", 6, options(overlap, true, false), true,
                false},
        RuleRow{"InapplicableByRuleAgrees", "6,2", "1,4", 6, options(overlap, false), false,
                false}),
    rule_row_name);

// Ranges include their ends, so 2-4 and 4-9 overlap at 4. With extremes in use (1-)2-4(-7) spans 1
// to 7 and meets 6; without them it stops at 4. A cell with an extreme alone has no normal range,
// so it is unknown until extremes are used, and then it matches 1. In the last row 1,4 by itself
// makes character 7 inapplicable.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RuleOut,
    testing::Values(
        RuleRow{"RangesApart", "3,2-4", "3,5-6", 3, options(), true, true},
        RuleRow{"RangesTouch", "3,2-4", "3,4-9", 3, options(), false, false},
        RuleRow{"RangeInsideAnother", "3,2-4", "3,1-9", 3, options(subset), false, true},
        RuleRow{"RangesNotTheSame", "3,2-4", "3,2-4.5", 3, options(exact), true, true},
        RuleRow{"ExtremesSetAside", "3,(1-)2-4(-7)", "3,6", 3, options(), true, true},
        RuleRow{"ExtremesUsed", "3,(1-)2-4(-7)", "3,6", 3, options(overlap, true, true, true),
                false, false},
        RuleRow{"ExtremeAloneIsUnknown", "3,(1-)", "3,1", 3, options(overlap, false), false, true},
        RuleRow{"ExtremeAloneWithExtremes", "3,(1-)", "3,1", 3, options(overlap, false, true, true),
                false, false},
        RuleRow{"NumberVariableAgreesAndHasNoValue", "3,2", "3,V", 3, options(exact, false, false),
                false, false},
        RuleRow{"NotANumberIsUnknown", "3,2", "3,x", 3, options(overlap, false), true, false},
        RuleRow{"HairLengthInapplicableByAChain", "7,1", "1,4", 7, options(overlap, true, false),
                true, false}),
    rule_row_name);

// Items of every standing, for the comparisons of sets with pairs.
const char* const mixed_items =
    "# A/ 1,1 2,1-2 3,2-4 5,1 6,2 7,1\n"
    "# B/ 1,2/3 2,3 3,(1-)3-5(-9) 6,1\n"
    "# C/ 1,V 2,V 3,V 5,3 6,V 7,V\n"
    "# D/ 1,U 2,U 3,U 5,U 6,U 7,U\n"
    "# E/ 1,- 2,- 3,- 5,- 6,- 7,-\n"
    "# F/ 1,4 2,4 3,(8-)\n"
    "# G/ 1,9 2,1&2&3 3,x 5,1/2 6,2 7,9-12\n"
    "# H/\n"
    "# I/ 1,1/2/3/4 2,2 3,4 5,2 6,2 7,12\n"
    "# J/ 3,3mm 7,2cm\n";

// Pairwise answers serve as the reference for the word-by-word ones. Each of the three matches is
// run with the eight settings of the flags, 24 separations in all, so a shortcut that goes wrong
// for one combination shows up here.
TEST(Separation, SetsOfItemsAgreeWithTheirPairs) {
  const CodedDataSet data(chars, mixed_items, specs);
  const int items_nb = data.matrix.get_items_nb();
  for (const tIdentification::tMatch match : {overlap, subset, exact}) {
    for (int flags = 0; flags < 8; ++flags) {
      // Bit 0 of flags is unknown, bit 1 inapplicable and bit 2 the extremes; flags 5, for
      // instance, accepts unknown items, refuses inapplicable ones and uses extremes.
      const tOptions chosen = options(match, flags & 1, flags & 2, flags & 4);
      const tSeparation separation(data.matrix, chosen);
      for (int c = 1; c <= data.matrix.get_chars_nb(); ++c) {
        for (int a = 1; a <= items_nb; ++a) {
          // The ten items fit in the first word, so word 0 is the only one read below.
          const std::vector<std::uint64_t> ruled = ruled_out(separation, a, c);
          const std::vector<std::uint64_t> separated = separated_from(separation, a, c);
          for (int b = 1; b <= items_nb; ++b) {
            const bool in_ruled = (ruled[0] >> (b - 1)) & 1u;
            const bool in_separated = (separated[0] >> (b - 1)) & 1u;
            EXPECT_EQ(in_ruled, separation.rules_out(a, b, c))
                << "match " << match << " flags " << flags << " char " << c << " " << a << "->"
                << b;
            EXPECT_EQ(in_separated, separates(separation, a, b, c))
                << "match " << match << " flags " << flags << " char " << c << " " << a << "-" << b;
          }
          // Shifting out the ten item bits must leave nothing, since a bit set beyond them would
          // be counted as an item that does not exist. The shift is defined only while there are
          // fewer than 64 items.
          EXPECT_EQ(separated[0] >> items_nb, 0u) << "no bit past the last item";
        }
      }
    }
  }
}

// Pins how each kind of cell is classed. A 'V' is a value for states, where it means every state,
// but agreeing for a number, which has no such list. Text character 4 agrees in each row, even
// where other cells are '-'. Item 6 has 1,4, so its character 6 is inapplicable, and its (8-) is
// unknown with extremes set aside. The 3mm of item 10 is no number and so unknown.
TEST(Separation, StandingsOfTheCells) {
  const CodedDataSet data(chars, mixed_items, specs);
  const tSeparation separation(data.matrix, options());
  using tStanding = tSeparation::tStanding;
  const tStanding value = tSeparation::standing_value, unknown = tSeparation::standing_unknown,
                  inapplicable = tSeparation::standing_inapplicable,
                  agreeing = tSeparation::standing_agreeing;
  // Item by item, characters 1, 3, 4 and 6.
  const std::vector<std::vector<tStanding>> expected{
      {value, value, agreeing, value},
      {value, value, agreeing, value},
      {value, agreeing, agreeing, value},
      {unknown, unknown, agreeing, unknown},
      {inapplicable, inapplicable, agreeing, inapplicable},
      {value, unknown, agreeing, inapplicable},
      {unknown, unknown, agreeing, value},
      {unknown, unknown, agreeing, unknown},
      {value, value, agreeing, value},
      {unknown, unknown, agreeing, unknown}};
  for (int item = 1; item <= 10; ++item) {
    const std::vector<int> columns{1, 3, 4, 6};
    for (size_t k = 0; k < columns.size(); ++k) {
      EXPECT_EQ(separation.get_standing(item, columns[k]), expected[item - 1][k])
          << "item " << item << " character " << columns[k];
    }
  }
  // An item or a character outside the matrix gives the agreeing standing, so it can separate
  // nothing.
  EXPECT_EQ(separation.get_standing(0, 1), agreeing);
  EXPECT_EQ(separation.get_standing(1, 99), agreeing);
  // Restrictive: any value but every state.
  EXPECT_TRUE(separation.is_restrictive(1, 1));
  // Item 3 has 'V' and item 9 spells out 1/2/3/4; both cover each state of the character and so
  // can exclude no item.
  EXPECT_FALSE(separation.is_restrictive(3, 1));
  EXPECT_FALSE(separation.is_restrictive(9, 1));
  // A number always leaves other numbers out, so 3,4 restricts.
  EXPECT_TRUE(separation.is_restrictive(9, 3));
  // An unknown cell is not a value, so it restricts nothing.
  EXPECT_FALSE(separation.is_restrictive(4, 1));
}

// Four items whose characters rule out 3, 3, 1 and 1 of the others from A.
const char* const ranked_items =
    "# A/ 1,1 2,1 3,2 5,1\n"
    "# B/ 1,2 2,1 3,2\n"
    "# C/ 1,2 2,2 3,9\n"
    "# D/ 1,3 2,1 3,U\n";

TEST(Separation, RanksCharactersByTheItemsTheyRuleOut) {
  const CodedDataSet data(chars, ranked_items, specs);
  const tSeparation separation(data.matrix, options());
  // The list of characters is out of order, names 1 twice and holds a text character, 4, and one
  // that does not exist, 99. The result has each useful character once, ties going to the lower
  // number. Item 1 is among its own candidates and is not counted, so 3 is the highest count
  // possible.
  auto ranked = separation.rank(1, {4, 3, 1, 2, 5, 1, 99}, {1, 2, 3, 4});
  ASSERT_EQ(ranked.size(), 4u);
  // Shape rules out 3; colour (grey implicitly in B, C, D) 3; length 1; size 1.
  EXPECT_EQ(ranked[0].char_number, 1);
  EXPECT_EQ(ranked[0].ruled_out, 3);
  EXPECT_EQ(ranked[1].char_number, 5);
  EXPECT_EQ(ranked[1].ruled_out, 3);
  // A has 2,1 like B and D, so only C is ruled out.
  EXPECT_EQ(ranked[2].char_number, 2);
  EXPECT_EQ(ranked[2].ruled_out, 1);
  // C's 9 is ruled out by A's 2; B has the same value, and D is unknown, which agrees under these
  // options.
  EXPECT_EQ(ranked[3].char_number, 3);
  EXPECT_EQ(ranked[3].ruled_out, 1);
  // Among B and D alone shape still rules out both. Colour and length rule out neither, and
  // characters with a count of 0 are left out of the result.
  ranked = separation.rank(1, {1, 2, 3}, {2, 4});
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].char_number, 1);
  EXPECT_EQ(ranked[0].ruled_out, 2);
  EXPECT_TRUE(separation.rank(4, {3}, {1, 2, 3}).empty()) << "an unknown value rules out none";
}

// A character is ranked by its count times 1.4 to the power of its reliability less 5, so a
// reliability of 5 leaves the plain count.
TEST(Separation, ReliabilitiesWeighTheRanking) {
  const CodedDataSet data(chars, ranked_items, specs);
  const tSeparation separation(data.matrix, options());
  // The reliabilities go by character number, the first for character 1. A list that stops early
  // leaves the later characters at 5, as the rows with one and two entries show.
  struct tRow {
    const char* name;
    std::vector<double> reliabilities;
    std::vector<int> ranked;
  };
  const tRow rows[] = {
      {"NoneGivenIsFiveEach", {}, {1, 5, 2, 3}},
      {"FiveEachAsNoneGiven", {5, 5, 5, 5, 5}, {1, 5, 2, 3}},
      {"ReliabilityZeroLeavesOut", {0}, {5, 2, 3}},
      // 1.4^4 = 3.84 for one item outweighs 3 items at reliability 5.
      {"AReliableCharacterGoesFirst", {5, 9}, {2, 1, 5, 3}},
      // 1.4^-4 x 3 items = 0.78 is less than one item at reliability 5.
      {"AnUnreliableOneGoesLast", {5, 5, 5, 5, 1}, {1, 2, 3, 5}},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int> ranked;
    // Character 4 is text and rules out nothing, so it is offered in each row and expected in
    // none.
    for (const auto& found : separation.rank(1, {1, 2, 3, 4, 5}, {1, 2, 3, 4}, row.reliabilities)) {
      ranked.push_back(found.char_number);
    }
    EXPECT_EQ(ranked, row.ranked);
  }
}

// With 150 items the sets take three words of 64, 64 and 22 items, so word indexes and a last word
// that is partly filled are put to the test.
TEST(Separation, CountsOverManyWordsOfItems) {
  // 150 items: state 2 every third one, unknown every fifth, else state 1.
  std::string items;
  for (int i = 1; i <= 150; ++i) {
    // The test for 5 comes first, so item 15, a multiple of both, is unknown and not state 2.
    // Character 3 holds the item's own number, which makes each of its values unique.
    items += "# T" + std::to_string(i) + "/ 1," +
             (i % 5 == 0   ? "U"
              : i % 3 == 0 ? "2"
                           : "1") +
             " 3," + std::to_string(i) + "\n";
  }
  const CodedDataSet data(chars, items, specs);
  const tSeparation separation(data.matrix, options(overlap, false));
  // Item 3 has state 2 and unknown items are refused, so it rules out those with state 1 and the
  // unknown ones. What stays is the multiples of 3 that are not multiples of 5.
  std::vector<std::uint64_t> ruled = ruled_out(separation, 3, 1);
  for (int i = 1; i <= 150; ++i) {
    const bool in = (ruled[(i - 1) / 64] >> ((i - 1) % 64)) & 1u;
    EXPECT_EQ(in, i % 5 == 0 || i % 3 != 0) << i;
  }
  // The third word starts at item 129, so item 150 is bit 21 and the bits from 22 up must be
  // clear.
  EXPECT_EQ(ruled[2] >> (150 - 128), 0u);
  // Item 100 lies in the second word, at bit 35. Its value 100 is met by no other item, so its own
  // bit is the only one left clear.
  ruled = ruled_out(separation, 100, 3);
  for (int i = 1; i <= 150; ++i) {
    const bool in = (ruled[(i - 1) / 64] >> ((i - 1) % 64)) & 1u;
    EXPECT_EQ(in, i != 100) << i;
  }
}

}  // namespace
