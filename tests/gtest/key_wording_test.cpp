// The words of a key's leads: states, neighbours, key states, split points,
// states written only as comments, confirmatory characters.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "key/tKeyWording.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Fills the limits of tests that have states, where they mean nothing. A NaN compares false with
// every number, so it cannot pass for a real split point.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The odd texts are deliberate test cases: the name of character 2 is only a comment and is left
// out of the words, state 1 of character 5 has only comments, and state 3 has nothing to show but
// its number.
const char* const chars =
    "#1. leaf margin/ 1. entire/ 2. toothed/ 3. lobed/\n"
    "#2. <size>/ 1. tiny/ 2. small/ 3. large/ 4. huge/\n"
    "#3. fruit length/ mm/\n"
    "#4. stamens/\n"
    "#5. hairs/ 1. <rare> <or absent>/ 2. many <more than nine>/ 3. <>/\n";
// The second directive adds 5-8 to character 3 as its fourth key state. It overlaps the first, up
// to 5, so the two together read "up to 8 mm".
const char* const specs =
    "*CHARACTER TYPES 2,OM 3,RN 4,IN\n*KEY STATES 3,~5/6-10/11~ 1,1/2-3 4,1/2/3~\n"
    "*KEY STATES 3,5-8\n";

struct WordingRow {
  const char* name;
  std::vector<tKey::tTest> tests;
  const char* words;
};

class LeadWords : public testing::TestWithParam<WordingRow> {};

TEST_P(LeadWords, ReadAsAPrintedKey) {
  // The item is there only to complete the data set; the words come from the characters and key
  // states.
  const CodedDataSet data(chars, "# A/ 1,1\n", specs);
  const tKeyWording wording(*data.delta.chars, data.matrix, data.key_states);
  // Only the tests are filled in, since where the lead goes is not part of its words.
  tKey::tLead lead;
  lead.tests = GetParam().tests;
  EXPECT_EQ(wording.words(lead), GetParam().words);
}

// Builds a test on states, or on key states when keyed is true.
tKey::tTest states(int c, std::vector<int> s, bool keyed = false) {
  return tKey::tTest{c, keyed, std::move(s), nan, nan};
}
// Builds one side of a split point, with low included and high left out. That is why an integer
// character below 5 reads "up to 4".
tKey::tTest range(int c, double low, double high) {
  return tKey::tTest{c, false, {}, low, high};
}

// The expected words also fix the capital at the start of the lead and the small letter after a
// semicolon.
INSTANTIATE_TEST_SUITE_P(
    Tests, LeadWords,
    testing::Values(
        WordingRow{"OneState", {states(1, {2})}, "Leaf margin toothed"},
        WordingRow{"StatesListed", {states(1, {1, 2, 3})}, "Leaf margin entire, toothed or lobed"},
        WordingRow{"OrderedNeighbours", {states(2, {2, 3, 4})}, "Small to huge"},
        WordingRow{"OrderedApart", {states(2, {1, 3})}, "Tiny or large"},
        WordingRow{"KeyStatesOfStates", {states(1, {2}, true)}, "Leaf margin toothed or lobed"},
        WordingRow{"KeyStatesOfValues",
                   {states(3, {1, 3}, true)},
                   "Fruit length up to 5 mm or 11 mm or more"},
        WordingRow{"KeyStateRange", {states(3, {2}, true)}, "Fruit length 6\\endash{}10 mm"},
        WordingRow{"NeighbouringKeyStatesJoined", {states(4, {2, 3}, true)}, "Stamens 2 or more"},
        WordingRow{
            "OverlappingKeyStatesJoined", {states(3, {1, 4}, true)}, "Fruit length up to 8 mm"},
        WordingRow{"KeyStatesApartListed", {states(4, {1, 3}, true)}, "Stamens 1 or 3 or more"},
        WordingRow{"BelowASplitPoint", {range(3, -infinity, 2.5)}, "Fruit length less than 2.5 mm"},
        WordingRow{"FromASplitPoint", {range(3, 2.5, infinity)}, "Fruit length 2.5 mm or more"},
        WordingRow{"WholeNumbersBelow", {range(4, -infinity, 5)}, "Stamens up to 4"},
        WordingRow{"WholeNumbersFrom", {range(4, 5, infinity)}, "Stamens 5 or more"},
        WordingRow{"AStateOnlyAComment", {states(5, {1, 3})}, "Hairs rare or absent or state 3"},
        WordingRow{"AStateWithACommentKeepsItsWords", {states(5, {2})}, "Hairs many"},
        WordingRow{"ConfirmatoryAfterASemicolon",
                   {states(1, {1}), states(4 - 1, {1}, true)},
                   "Leaf margin entire; fruit length up to 5 mm"},
        WordingRow{"CharacterOutOfRange", {states(9, {1})}, ""}),
    [](const testing::TestParamInfo<WordingRow>& info) { return info.param.name; });

}  // namespace
