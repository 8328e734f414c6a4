// The best characters: what each state leaves (unknown and inapplicable
// items in every state), the expected number left, characters that split
// nothing, ties, the items considered, and key states of numeric and
// multistate characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tKeyStates.h"
#include "model/tBestCharacters.h"
#include "plant_characters.h"

namespace {

// No item codes character 2; colour is grey for every item by its implicit value.
using plant_characters::chars;
using plant_characters::specs;
const char* const items =
    "# A/ 1,1 3,1 4<note> 6,1 7,2\n"
    "# B/ 1,2 3,5 6,2\n"
    "# C/ 1,1/2 3,12\n"
    "# D/ 1,U 3,U\n"
    "# E/ 1,4 3,8-20\n"
    "# F/ 1,- 3,(1-)3\n";

struct BestRow {
  const char* name;
  const char* key_states;  // KEY STATES entries; "" for none
  std::vector<int> items;
  std::vector<int> skipped;
  std::vector<int> characters;         // ranked, best first
  std::vector<std::vector<int>> left;  // n_s of each
  std::vector<double> expected_left;
};

std::string best_row_name(const testing::TestParamInfo<BestRow>& info) {
  return info.param.name;
}

class BestCharacters : public testing::TestWithParam<BestRow> {};

TEST_P(BestCharacters, AreRankedByTheItemsTheyLeave) {
  const BestRow& row = GetParam();
  const CodedDataSet data(chars, items, specs);
  tKeyStates keys;
  keys.add_entries(row.key_states, *data.delta.chars);
  const std::vector<tBestCharacters::tRanked> ranked =
      tBestCharacters(data.matrix, keys).rank(row.items, row.skipped);
  std::vector<int> characters;
  std::vector<std::vector<int>> left;
  std::vector<double> expected;
  for (const auto& found : ranked) {
    characters.push_back(found.char_number);
    left.push_back(found.left);
    expected.push_back(found.expected_left);
    EXPECT_EQ(found.keyed, !keys.of(found.char_number).empty());
  }
  EXPECT_EQ(characters, row.characters);
  EXPECT_EQ(left, row.left);
  ASSERT_EQ(expected.size(), row.expected_left.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_DOUBLE_EQ(expected[k], row.expected_left[k]);
}

const std::vector<int> all{1, 2, 3, 4, 5, 6};

// Character 1: states 1 {A, C}, 2 {B, C}, 3 {}, 4 {E}, with D (unknown) and
// F (inapplicable) in every one. Character 6: A absent, B present; C and D
// unknown; E and F inapplicable by the rule (F's shape is inapplicable).
// Characters 2 and 5 leave every item whatever their state.
INSTANTIATE_TEST_SUITE_P(
    Table, BestCharacters,
    testing::Values(BestRow{"StatesOfMultistateCharacters",
                            "",
                            all,
                            {},
                            {1, 6},
                            {{4, 4, 2, 3}, {5, 5}},
                            {45.0 / 13, 5}},
                    BestRow{"ObservedCharactersAreSkipped", "", all, {1, 99}, {6}, {{5, 5}}, {5}},
                    BestRow{"OnlyTheGivenItemsCount",
                            "",
                            {2, 1, 2, 0, 9},
                            {},
                            {1, 6},
                            {{1, 1, 0, 0}, {1, 1}},
                            {1, 1}},
                    BestRow{"OneItemSplitsNothing", "", {3}, {}, {}, {}, {}},
                    BestRow{"NoItems", "", {}, {}, {}, {}, {}},
                    // A: 1; B: 5; C: 12; D: unknown; E: 8-20; F: 3, its extreme 1 aside.
                    BestRow{"KeyStatesOfANumericCharacter",
                            "3,~4/5-10/11~",
                            all,
                            {},
                            {3, 1, 6},
                            {{3, 3, 3}, {4, 4, 2, 3}, {5, 5}},
                            {3, 45.0 / 13, 5}},
                    BestRow{"ARangeMeetingNoKeyStateCountsInEvery",
                            "3,~4/11~",
                            all,
                            {},
                            {1, 3, 6},
                            {{4, 4, 2, 3}, {4, 4}, {5, 5}},
                            {45.0 / 13, 4, 5}},
                    BestRow{"KeyStatesOfAMultistateCharacter",
                            "1,1-2/3-4",
                            all,
                            {},
                            {1, 6},
                            {{5, 3}, {5, 5}},
                            {34.0 / 8, 5}},
                    BestRow{"StatesThatNoKeyStateHoldsCountInEvery",
                            "1,1/4",
                            all,
                            {},
                            {1, 6},
                            {{5, 4}, {5, 5}},
                            {41.0 / 9, 5}},
                    BestRow{"KeyStatesThatSplitNothing",
                            "3,1~",
                            all,
                            {},
                            {1, 6},
                            {{4, 4, 2, 3}, {5, 5}},
                            {45.0 / 13, 5}}),
    best_row_name);

TEST(BestCharacters, TiesKeepTheOrderOfCharacterNumbers) {
  // Items A and B: characters 1, 3 (keyed) and 6 each split them in two.
  const CodedDataSet data(chars, items, specs);
  tKeyStates keys;
  keys.add_entries("3,~4/5~", *data.delta.chars);
  const auto ranked = tBestCharacters(data.matrix, keys).rank({2, 1}, {});
  std::vector<int> characters;
  for (const auto& found : ranked) {
    characters.push_back(found.char_number);
    EXPECT_DOUBLE_EQ(found.expected_left, 1);
  }
  EXPECT_EQ(characters, (std::vector<int>{1, 3, 6}));
}

// With the key states 3,~4/5-10/11~, characters 3 (E 3), 1 (E 45/13) and 6
// (E 5) split all six items: weights reorder them by weight * (6 - E).
struct WeightRow {
  const char* name;
  std::vector<double> weights;
  std::vector<int> characters;
};

class WeighedCharacters : public testing::TestWithParam<WeightRow> {};

TEST_P(WeighedCharacters, RankByTheItemsTheyRemoveTimesTheirWeight) {
  const CodedDataSet data(chars, items, specs);
  tKeyStates keys;
  keys.add_entries("3,~4/5-10/11~", *data.delta.chars);
  std::vector<int> characters;
  for (const auto& found : tBestCharacters(data.matrix, keys).rank(all, {}, GetParam().weights)) {
    characters.push_back(found.char_number);
  }
  EXPECT_EQ(characters, GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeighedCharacters,
    testing::Values(WeightRow{"NoWeightsAsRank", {}, {3, 1, 6}},
                    WeightRow{"EqualWeightsAsRank", {2, 2, 2, 2, 2, 2, 2}, {3, 1, 6}},
                    // 6 - E: 3 for character 3, 33/13 for 1, 1 for 6.
                    WeightRow{"AHeavierCharacterFirst", {1, 1, 1, 1, 1, 3.5}, {6, 3, 1}},
                    WeightRow{"ALighterOneLast", {1, 1, 0.3}, {1, 6, 3}},
                    WeightRow{"WeightZeroIsNotRanked", {0, 1, 1, 1, 1, 0}, {3}},
                    // Equal scores: 3 * 1 for character 3, 1 * 3 for character 6.
                    WeightRow{"EqualScoresToTheSmallerE", {1, 1, 1, 1, 1, 3}, {3, 6, 1}}),
    [](const testing::TestParamInfo<WeightRow>& info) { return info.param.name; });

TEST(BestCharacters, WeightsOfReliabilities) {
  EXPECT_DOUBLE_EQ(tBestCharacters::weight_of(5, 1.4), 1);
  EXPECT_DOUBLE_EQ(tBestCharacters::weight_of(7, 2), 4);
  EXPECT_DOUBLE_EQ(tBestCharacters::weight_of(3, 2), 0.25);
  EXPECT_EQ(tBestCharacters::weight_of(0, 1.4), 0);
  EXPECT_DOUBLE_EQ(tBestCharacters::weight_of(8, 1), 1);
}

TEST(BestCharacters, ManyWordsOfItems) {
  // 200 items: state 1 for one in four, 2 for the others, unknown every tenth.
  std::string many;
  for (int i = 1; i <= 200; ++i) {
    many += "# T" + std::to_string(i) + "/ 1," +
            (i % 10 == 0  ? "U"
             : i % 4 == 0 ? "1"
                          : "2") +
            "\n";
  }
  const CodedDataSet data(chars, many, specs);
  const tKeyStates keys;
  std::vector<int> every;
  for (int i = 1; i <= 200; ++i) every.push_back(i);
  const auto ranked = tBestCharacters(data.matrix, keys).rank(every, {});
  ASSERT_EQ(ranked.size(), 1u);
  // Unknown: 20; state 1: 50 - 10 (multiples of 20) = 40; state 2: 140.
  EXPECT_EQ(ranked[0].left, (std::vector<int>{60, 160, 20, 20}));
  EXPECT_DOUBLE_EQ(ranked[0].expected_left, (60.0 * 60 + 160 * 160 + 400 + 400) / 260);
}

}  // namespace
