// Identification on the coded matrix: the three match kinds on states and
// ranges, unknown, inapplicable, variable and implicit values, dependency
// chains, the ordering and tolerance of identify, and the differences.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tIdentification.h"
#include "plant_characters.h"

namespace {

using tObservation = tIdentification::tObservation;
using tOptions = tIdentification::tOptions;
constexpr tIdentification::tMatch overlap = tIdentification::match_overlap;
constexpr tIdentification::tMatch subset = tIdentification::match_subset;
constexpr tIdentification::tMatch exact = tIdentification::match_exact;

using plant_characters::chars;
using plant_characters::specs;

// Builds an observation of a character with states. The bounds keep whatever defaults tObservation
// gives them. The list may come unsorted, with repeats or with a state the character does not
// have, and the tables below rely on all three.
tObservation states(int c, std::vector<int> observed) {
  tObservation observation;
  observation.char_number = c;
  observation.states = std::move(observed);
  return observation;
}

// Builds an observation of a numeric character and leaves its states empty. The bounds are passed
// on as given, even backwards: range(3, 9, 4) reaches find_agreeing with low 9 and high 4, so
// putting them in order is part of what is tested.
tObservation range(int c, double low, double high) {
  tObservation observation;
  observation.char_number = c;
  observation.low = low;
  observation.high = high;
  return observation;
}

// The arguments are positional, so refusing one kind of value means spelling out those before it:
// options(overlap, false) refuses unknown values, while options(overlap, true, false) still
// accepts them and refuses inapplicable ones. With no argument, the observed value need only
// overlap, both pseudo-values agree and extremes are left out.
tOptions options(tIdentification::tMatch match = overlap, bool unknown = true,
                 bool inapplicable = true, bool use_extremes = false) {
  tOptions chosen;
  chosen.match = match;
  chosen.unknown = unknown;
  chosen.inapplicable = inapplicable;
  chosen.use_extremes = use_extremes;
  return chosen;
}

// Items count from 1 and bits from 0, so item 64 is bit 63 of word 0 and item 65 is bit 0 of word
// 1. The index is not checked, which is why callers assert the number of words first.
bool contains(const std::vector<std::uint64_t>& words, int item) {
  return (words[(item - 1) / 64] >> ((item - 1) % 64)) & 1u;
}

// ---------------------------------------------------------------------------
// Whether one item agrees with one observation

struct AgreeRow {
  const char* name;
  // Placed after "# A/ " to form the description, so "1,1/3" becomes "# A/ 1,1/3". An attribute
  // left out here is a character that is not coded.
  const char* attributes;  // of the only item
  tObservation observation;
  tOptions options;
  bool agrees;
};

std::string agree_row_name(const testing::TestParamInfo<AgreeRow>& info) {
  return info.param.name;
}

// The tables below instantiate this suite one after another under their own prefixes, so a failing
// row is reported by table and row name.
class OneObservation : public testing::TestWithParam<AgreeRow> {};

TEST_P(OneObservation, AgreesAsTheMatchSays) {
  const AgreeRow& row = GetParam();
  const CodedDataSet data(chars, std::string("# A/ ") + row.attributes + "\n", specs);
  const tIdentification identification(data.matrix);
  const std::vector<std::uint64_t> agreeing =
      identification.find_agreeing(row.observation, row.options);
  // Has to stop the test on failure, since the next lines read the first word.
  ASSERT_EQ(agreeing.size(), 1u);
  EXPECT_EQ(contains(agreeing, 1), row.agrees);
  // Item 1 is bit 0, so shifting by one leaves the 63 bits that belong to no item. A result that
  // filled the whole word, say for a variable value, would fail here.
  EXPECT_EQ(agreeing[0] >> 1, 0u) << "no bit past the last item";
}

// A subset match asks that the observed states all be among the item's: {4, 1} lies within 1/3/4,
// while {1, 2} is not within 1/3. An exact match compares sets, so {1, 3, 1} equals 1&3. A range
// on unordered character 1 stands for its two ends, and on ordered character 2 also for the states
// between. A state the character lacks matches no coded state, but neither spoils an overlap made
// by another state nor stops 'V' from agreeing.
INSTANTIATE_TEST_SUITE_P(
    States, OneObservation,
    testing::Values(
        AgreeRow{"OverlapSharesAState", "1,1/3", states(1, {3}), options(), true},
        AgreeRow{"OverlapWithoutCommonState", "1,1/3", states(1, {2}), options(), false},
        AgreeRow{"OverlapOfSeveralStates", "1,1/3", states(1, {2, 3}), options(), true},
        AgreeRow{"OverlapWithACombination", "1,1&2&3", states(1, {1}), options(), true},
        AgreeRow{"UnorderedRangeHasItsEndsOnly", "1,1-3", states(1, {2}), options(), false},
        AgreeRow{"OrderedRangeHasTheStatesBetween", "2,1-3", states(2, {2}), options(), true},
        AgreeRow{"SubsetOfTheItemsStates", "1,1/3/4", states(1, {4, 1}), options(subset), true},
        AgreeRow{"SubsetWithAStateTooMany", "1,1/3", states(1, {1, 2}), options(subset), false},
        AgreeRow{"ExactSameStates", "1,1/3", states(1, {3, 1}), options(exact), true},
        AgreeRow{"ExactWithRepeats", "1,1&3", states(1, {1, 3, 1}), options(exact), true},
        AgreeRow{"ExactWithAStateTooFew", "1,1/3", states(1, {1}), options(exact), false},
        AgreeRow{"ExactWithAStateTooMany", "1,1/3", states(1, {1, 2, 3}), options(exact), false},
        AgreeRow{"StateTheCharacterLacks", "1,1", states(1, {9}), options(), false},
        AgreeRow{"StateTheCharacterLacksBesideOne", "1,1", states(1, {9, 1}), options(), true},
        AgreeRow{"StateTheCharacterLacksInASubset", "1,V", states(1, {9}), options(subset), true},
        AgreeRow{"ValueBesideUnknownIsAValue", "1,2/U", states(1, {1}), options(), false}),
    agree_row_name);

// Most rows switch off the flag that is not under test, so that agreement cannot come from the
// wrong source: "InapplicableAgrees" refuses unknown values, for instance. A character that is not
// coded, or that has just a comment, counts as unknown. 'V' agrees even with an exact match and
// both flags off, so neither flag governs it.
INSTANTIATE_TEST_SUITE_P(
    PseudoValues, OneObservation,
    testing::Values(
        AgreeRow{"UnknownAgrees", "1,U", states(1, {1}), options(), true},
        AgreeRow{"UnknownRefused", "1,U", states(1, {1}), options(overlap, false), false},
        AgreeRow{"NotCodedIsUnknown", "2,1", states(1, {1}), options(exact), true},
        AgreeRow{"NotCodedRefused", "2,1", states(1, {1}), options(overlap, false), false},
        AgreeRow{"CommentAloneIsUnknown", "1<not seen>", states(1, {1}), options(overlap, false),
                 false},
        AgreeRow{"InapplicableAgrees", "1,-", states(1, {1}), options(overlap, false), true},
        AgreeRow{"InapplicableRefused", "1,-", states(1, {1}), options(overlap, true, false),
                 false},
        AgreeRow{"VariableAgreesWithAnything", "1,V", states(1, {2}), options(exact, false, false),
                 true},
        AgreeRow{"VariableNumber", "3,V", range(3, 1, 99), options(exact, false, false), true},
        AgreeRow{"UnknownNumber", "3,U", range(3, 1, 2), options(overlap, false), false},
        AgreeRow{"InapplicableNumber", "3,-", range(3, 1, 2), options(), true}),
    agree_row_name);

// Character 5 takes state 2 when not coded, and this counts as known, so it agrees with unknown
// values refused; a coded state replaces it. State 4 of character 1 makes character 6
// inapplicable, which in turn makes 7 inapplicable, as does state 1 of character 6. With "1,3 6,2"
// neither rule applies, so 7 is merely not coded and is refused as unknown.
INSTANTIATE_TEST_SUITE_P(
    ImplicitValuesAndRules, OneObservation,
    testing::Values(
        AgreeRow{"ImplicitValueIsKnown", "1,1", states(5, {2}), options(exact, false), true},
        AgreeRow{"ImplicitValueDisagrees", "1,1", states(5, {1}), options(), false},
        AgreeRow{"CodedValueOverImplicit", "5,1", states(5, {2}), options(), false},
        AgreeRow{"InapplicableByRule", "1,4", states(6, {2}), options(overlap, true, false), false},
        AgreeRow{"InapplicableByRuleAgrees", "1,4", states(6, {2}), options(overlap, false), true},
        AgreeRow{"RuleNotMet", "1,3", states(6, {2}), options(overlap, false), false},
        AgreeRow{"ChainOfRules", "1,4", range(7, 1, 2), options(overlap, true, false), false},
        AgreeRow{"ChainFromACodedState", "1,3 6,1", range(7, 1, 2), options(overlap, false), true},
        AgreeRow{"ChainBrokenByAState", "1,3 6,2", range(7, 1, 2), options(overlap, false), false}),
    agree_row_name);

// Bounds are inclusive, so 2-4 overlaps 4 to 9 at 4. Alternatives give one range from lowest to
// highest: 2/6 overlaps 6 but is not exactly 6. In (1-)2-4(-7) the range is 2 to 4, or 1 to 7 once
// extremes are used, so 6 agrees in the second case alone. A lone extreme is not taken as unknown:
// without extremes (1-) disagrees although options() lets unknown values agree.
INSTANTIATE_TEST_SUITE_P(
    Ranges, OneObservation,
    testing::Values(
        AgreeRow{"OverlapInside", "3,2-4", range(3, 3, 3), options(), true},
        AgreeRow{"OverlapTouchingAnEnd", "3,2-4", range(3, 4, 9), options(), true},
        AgreeRow{"OverlapOutside", "3,2-4", range(3, 5, 6), options(), false},
        AgreeRow{"OverlapGivenBackwards", "3,2-4", range(3, 9, 4), options(), true},
        AgreeRow{"SubsetInside", "3,2-4", range(3, 2.5, 3), options(subset), true},
        AgreeRow{"SubsetReachingOut", "3,2-4", range(3, 3, 5), options(subset), false},
        AgreeRow{"ExactSame", "3,2-4", range(3, 4, 2), options(exact), true},
        AgreeRow{"ExactShorter", "3,2-4", range(3, 2, 3), options(exact), false},
        AgreeRow{"SingleValue", "3,5", range(3, 4, 6), options(), true},
        AgreeRow{"SingleValueNotASubset", "3,5", range(3, 4, 6), options(subset), false},
        AgreeRow{"AlternativesSpanTheirRange", "3,2/6", range(3, 6, 6), options(exact), false},
        AgreeRow{"ExtremesSetAside", "3,(1-)2-4(-7)", range(3, 6, 6), options(), false},
        AgreeRow{"ExtremesUsed", "3,(1-)2-4(-7)", range(3, 6, 6),
                 options(overlap, true, true, true), true},
        AgreeRow{"ExtremesInASubset", "3,(1-)2-4(-7)", range(3, 1, 7),
                 options(subset, true, true, true), true},
        AgreeRow{"ExactWithoutExtremes", "3,(1-)2-4(-7)", range(3, 2, 4), options(exact), true},
        AgreeRow{"ExactWithExtremes", "3,(1-)2-4(-7)", range(3, 1, 7),
                 options(exact, true, true, true), true},
        AgreeRow{"ExtremeMaximumAfterAValue", "3,5(-9)", range(3, 8, 8),
                 options(overlap, true, true, true), true},
        AgreeRow{"ExtremeAloneWithoutExtremes", "3,(1-)", range(3, 1, 1), options(), false},
        AgreeRow{"ExtremeAloneWithExtremes", "3,(1-)", range(3, 1, 1),
                 options(overlap, true, true, true), true}),
    agree_row_name);

// Item 1 has a text and item 2 has none, yet both agree under the strictest options. The expected
// word 3 is bits 0 and 1, the two items.
TEST(OneObservation, OfATextCharacterAgreesWithEveryItem) {
  const CodedDataSet data(chars, "# A/ 4<long>\n# B/ 1,1\n", specs);
  const std::vector<std::uint64_t> agreeing =
      tIdentification(data.matrix).find_agreeing(states(4, {1}), options(exact, false, false));
  EXPECT_EQ(agreeing, std::vector<std::uint64_t>{3});
}

// ---------------------------------------------------------------------------
// Several observations

// Items 1 to 5 over characters 1 (shape), 3 (length) and 5 (colour, grey by default).
const char* const five_items =
    "# A/ 1,1 3,2-4 5,1\n"
    "# B/ 1,2 3,10\n"
    "# C/ 1,1/2 3,U 5,3\n"
    "# D/ 1,U\n"
    "# E/ 1,3 3,3 5,1/2\n";

// Keeps the order of the candidates, so comparing its result also checks how identify sorts them.
std::vector<int> items_of(const std::vector<tIdentification::tCandidate>& kept) {
  std::vector<int> items;
  for (const auto& candidate : kept) items.push_back(candidate.item);
  return items;
}

TEST(Identify, OrdersByDisagreementsThenItem) {
  const CodedDataSet data(chars, five_items, specs);
  const tIdentification identification(data.matrix);
  // Against colour 1, shape 1 and length 3, item 2 fails all three: shape 2, length 10 and the
  // implicit colour 2. Item 4 fails on its implicit colour alone, since its unknown shape and
  // uncoded length agree. The observations are deliberately not in character order.
  const std::vector<tObservation> observed{states(5, {1}), states(1, {1}), range(3, 3, 3)};
  const auto kept = identification.identify(observed, options(), 3);
  EXPECT_EQ(items_of(kept), (std::vector<int>{1, 3, 4, 5, 2}));
  // Listed by character, whatever the order of the observations.
  EXPECT_EQ(kept[0].disagreeing, std::vector<int>{});
  EXPECT_EQ(kept[1].disagreeing, std::vector<int>{5});
  EXPECT_EQ(kept[2].disagreeing, std::vector<int>{5});
  EXPECT_EQ(kept[3].disagreeing, std::vector<int>{1});
  EXPECT_EQ(kept[4].disagreeing, (std::vector<int>{1, 3, 5}));
  // The last argument is the number of disagreements tolerated. At 1, items 3, 4 and 5 join item
  // 1, and item 2 with its three stays out.
  EXPECT_EQ(items_of(identification.identify(observed, options(), 0)), std::vector<int>{1});
  EXPECT_EQ(items_of(identification.identify(observed, options(), 1)),
            (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(items_of(identification.identify(observed, options(overlap, false), 0)),
            std::vector<int>{1});
  // A negative tolerance keeps no item, not even one without disagreements, and is not an error.
  EXPECT_EQ(items_of(identification.identify(observed, options(), -1)), std::vector<int>{});
}

TEST(Identify, TheOrderOfObservationsAndValuesDoesNotMatter) {
  const CodedDataSet data(chars, five_items, specs);
  const tIdentification identification(data.matrix);
  // Differs from the reordered list below in more than sequence: states are swapped, the range
  // runs from 4 down to 2, and there state 3 is repeated. Neither form may change the result.
  std::vector<tObservation> observed{states(1, {2, 1}), range(3, 4, 2), states(5, {3, 1})};
  const auto first = identification.identify(observed, options(subset), 3);
  // Every order of the observations, from the one sorted by character.
  std::vector<tObservation> reordered{states(1, {1, 2}), range(3, 2, 4), states(5, {1, 3, 3})};
  // next_permutation goes through all six orders because it starts from the lowest one. The
  // comparison looks at the character number alone, so the three numbers must stay distinct or
  // some orders would be skipped.
  do {
    const auto again = identification.identify(reordered, options(subset), 3);
    // Equal lists of items also mean equal lengths, which the indexing of both results below
    // needs.
    ASSERT_EQ(items_of(again), items_of(first));
    for (size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(again[k].disagreeing, first[k].disagreeing);
    }
  } while (std::next_permutation(
      reordered.begin(), reordered.end(),
      [](const tObservation& a, const tObservation& b) { return a.char_number < b.char_number; }));
}

TEST(Identify, AVariantIsIdentifiedByWhatItInheritsAndByItsOwnValues) {
  // The variant takes shape, length and hairs from B and codes its own colour;
  // the second variant's flat shape rules out B's hairs and hair length.
  const CodedDataSet data(chars,
                          "# A/ 1,1 3,9\n# B/ 1,2 3,3 5,1 6,2 7,2\n#+ B red/ 5,3\n"
                          "#+ B flat/ 1,4\n",
                          specs);
  const tIdentification identification(data.matrix);
  // Items are numbered through the variants: A is 1, B is 2, B red is 3 and B flat is 4. B red has
  // no shape or length of its own and agrees through B's, while B flat's own shape 4 replaces the
  // inherited 2.
  EXPECT_EQ(items_of(identification.identify({states(1, {2}), range(3, 3, 3)}, options(), 0)),
            (std::vector<int>{2, 3}));
  EXPECT_EQ(items_of(identification.identify({states(5, {3})}, options(overlap, false), 0)),
            std::vector<int>{3});
  // With unknown and inapplicable values both refused, the inherited hair length is what keeps
  // items 2 and 3. B flat drops out because its shape makes the character inapplicable in spite of
  // B's value.
  EXPECT_EQ(items_of(identification.identify({range(7, 2, 2)}, options(overlap, false, false), 0)),
            (std::vector<int>{2, 3}));
  // Accepting inapplicable values brings in item 4, whereas A stays out because its hairs are
  // merely unknown.
  EXPECT_EQ(items_of(identification.identify({states(6, {2})}, options(overlap, false, true), 0)),
            (std::vector<int>{2, 3, 4}));
}

// Without observations an item has nothing to disagree with, so all pass even a tolerance of 0.
TEST(Identify, NoObservationKeepsEveryItem) {
  const CodedDataSet data(chars, five_items, specs);
  const auto kept = tIdentification(data.matrix).identify({}, options(), 0);
  EXPECT_EQ(items_of(kept), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Identify, CountsOverManyWordsOfItems) {
  // 150 items: the observed state every third one, unknown every fifth.
  std::string items;
  // The test for 5 comes first, so multiples of 15 are unknown and do not have state 2. The
  // expectations below depend on this: item 3 has the state, item 5 and item 15 are unknown.
  for (int i = 1; i <= 150; ++i) {
    items += "# T" + std::to_string(i) + "/ 1," +
             (i % 5 == 0   ? "U"
              : i % 3 == 0 ? "2"
                           : "1") +
             "\n";
  }
  const CodedDataSet data(chars, items, specs);
  const tIdentification identification(data.matrix);
  const auto agreeing = identification.find_agreeing(states(1, {2}), options(overlap, false));
  ASSERT_EQ(agreeing.size(), 3u);
  // Three words hold 192 bits, and the third has 22 items, 129 to 150. Shifting those out must
  // leave nothing.
  EXPECT_EQ(agreeing[2] >> (150 - 128), 0u);
  const auto kept = identification.identify({states(1, {2})}, options(), 0);
  std::vector<int> expected;
  for (int i = 1; i <= 150; ++i) {
    // Here unknown values agree, so multiples of 5 are kept as well; find_agreeing above refused
    // them, hence the different condition on the next line.
    if (i % 5 == 0 || i % 3 == 0) expected.push_back(i);
    EXPECT_EQ(contains(agreeing, i), i % 5 != 0 && i % 3 == 0) << i;
  }
  EXPECT_EQ(items_of(kept), expected);
}

// ---------------------------------------------------------------------------
// Differences

struct DifferenceRow {
  const char* name;
  const char* items;
  // Item numbers from 1, in any order; items of the data set that are not listed take no part.
  std::vector<int> compared;
  std::vector<int> differing;
};

std::string difference_row_name(const testing::TestParamInfo<DifferenceRow>& info) {
  return info.param.name;
}

class Differences : public testing::TestWithParam<DifferenceRow> {};

TEST_P(Differences, AreTheCharactersOfValuesThatDoNotOverlap) {
  const DifferenceRow& row = GetParam();
  const CodedDataSet data(chars, row.items, specs);
  EXPECT_EQ(tIdentification(data.matrix).find_differences(row.compared), row.differing);
}

// A character is listed once some pair among the compared items has no value in common. In
// "AnyPairOfSeveral" A and B share state 2 and lengths 4 to 5, B and C share state 3 and length 6,
// but A and C share nothing, so 1 and 3 are listed. Extremes are ignored: 1-2(-5) and (3-)4
// compare as 1-2 and 4. Unknown, variable and inapplicable values differ from nothing, while an
// implicit value counts like a coded one.
INSTANTIATE_TEST_SUITE_P(
    Table, Differences,
    testing::Values(
        DifferenceRow{"DisjointStates", "# A/ 1,1 2,2\n# B/ 1,2 2,2-3\n", {1, 2}, {1}},
        DifferenceRow{"SharedState", "# A/ 1,1/2\n# B/ 1,2&3\n", {1, 2}, {}},
        DifferenceRow{"UnorderedRangeEnds", "# A/ 1,1-3\n# B/ 1,2\n", {1, 2}, {1}},
        DifferenceRow{"DisjointRanges", "# A/ 3,1-2\n# B/ 3,2.5-4\n", {1, 2}, {3}},
        DifferenceRow{"TouchingRanges", "# A/ 3,1-2\n# B/ 3,2-4\n", {1, 2}, {}},
        DifferenceRow{"ExtremesDoNotCount", "# A/ 3,1-2(-5)\n# B/ 3,(3-)4\n", {1, 2}, {3}},
        DifferenceRow{"UnknownVariableInapplicable",
                      "# A/ 1,1 3,1\n# B/ 1,U 3,-\n# C/ 1,V 3,V\n# D/\n",
                      {1, 2, 3, 4},
                      {}},
        DifferenceRow{"ImplicitValueCounts", "# A/ 5,1\n# B/ 1,1\n", {1, 2}, {5}},
        DifferenceRow{
            "RuleMakesInapplicable", "# A/ 1,4\n# B/ 1,3 6,1\n# C/ 1,4\n", {1, 2, 3}, {1}},
        DifferenceRow{"AnyPairOfSeveral",
                      "# A/ 1,1/2 3,1-5\n# B/ 1,2/3 3,4-6\n# C/ 1,3 3,6\n",
                      {1, 2, 3},
                      {1, 3}},
        DifferenceRow{"OrderOfItemsDoesNotMatter",
                      "# A/ 1,1/2 3,1-5\n# B/ 1,2/3 3,4-6\n# C/ 1,3 3,6\n",
                      {3, 1, 2},
                      {1, 3}},
        DifferenceRow{"OneItem", "# A/ 1,1\n# B/ 1,2\n", {2}, {}},
        DifferenceRow{"TextCharactersNever", "# A/ 4<long>\n# B/ 4<short>\n", {1, 2}, {}}),
    difference_row_name);

}  // namespace
