// Distances between items: each kind of character's difference, what is
// left out, the scale of numeric characters, sets of more than 64 states,
// many items computed on several threads, and the refusal of distances that
// would not fit in memory.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tItemDistances.h"
#include "work/tWork.h"

namespace {

// 1 unordered of four states, 2 ordered of five, 3 numeric, 4 text.
const char* const distance_chars =
    "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/\n"
    "#2. size/ 1. a/ 2. b/ 3. c/ 4. d/ 5. e/\n"
    "#3. length/ mm/\n"
    "#4. notes/\n";
const char* const distance_specs = "*CHARACTER TYPES 2,OM 3,RN 4,TE\n";
// Lengths span 10 to 20 over the items.
const char* const distance_items =
    "# A/ 1,1 2,1 3,10 4<x>\n"
    "# B/ 1,1/2 2,3 3,12-14 4<y>\n"
    "# C/ 1,3 2,2-4 3,(5-)20\n"
    "# D/ 1,U 2,- 3,U\n"
    "# E/ 1,V 2,5 3,V\n";

std::vector<double> distances_of(const CodedDataSet& data, const std::vector<int>& characters,
                                 const std::vector<int>& items) {
  const tItemDistances distances(data.matrix, characters, items);
  std::vector<double> out(distances.get_pairs_nb());
  distances.compute(out.data());
  return out;
}

void expect_distances(const std::vector<double>& found, const std::vector<double>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (size_t k = 0; k < found.size(); ++k) {
    if (std::isnan(expected[k])) {
      EXPECT_TRUE(std::isnan(found[k])) << "pair " << k;
    } else {
      EXPECT_NEAR(found[k], expected[k], 1e-12) << "pair " << k;
    }
  }
}

const double none = std::nan("");

TEST(ItemDistances, AreTheMeanOfTheCharactersComparedInBoth) {
  const CodedDataSet data(distance_chars, distance_items, distance_specs);
  // Pairs (A,B) (A,C) (A,D) (A,E) (B,C) (B,D) (B,E) (C,D) (C,E) (D,E): the
  // differences of shape, size and length, by hand.
  expect_distances(
      distances_of(data, {1, 2, 3, 4}, {1, 2, 3, 4, 5}),
      {(0.5 + 0.5 + 0.2) / 3, (1 + 0.25 + 1) / 3, none, (0.75 + 1 + 0) / 3, (1 + 0 + 0.6) / 3, none,
       (0.5 + 0.5 + 0) / 3, none, (0.75 + 0.25 + 0) / 3, none});
}

struct tCharacterRow {
  const char* name;
  int char_num;
  std::vector<double> expected;  // the pairs of A, B, C, E
};

class OneCharacter : public testing::TestWithParam<tCharacterRow> {};

TEST_P(OneCharacter, GivesItsOwnDifference) {
  const CodedDataSet data(distance_chars, distance_items, distance_specs);
  expect_distances(distances_of(data, {GetParam().char_num}, {1, 2, 3, 5}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneCharacter,
    testing::Values(
        // 1 - |A n B| / |A u B|; 'V' is every state.
        tCharacterRow{"Unordered", 1, {0.5, 1, 0.75, 1, 0.5, 0.75}},
        // The smallest distance between the sets over 4; a range is every state between.
        tCharacterRow{"Ordered", 2, {0.5, 0.25, 1, 0, 0.5, 0.25}},
        // The gap between normal ranges over 10, extremes left out; 'V' overlaps any range.
        tCharacterRow{"Numeric", 3, {0.2, 1, 0, 0.6, 0, 0}},
        tCharacterRow{"Text", 4, {none, none, none, none, none, none}}),
    [](const testing::TestParamInfo<tCharacterRow>& info) { return info.param.name; });

TEST(ItemDistances, FollowTheItemsGivenAndKeepTheScaleOfEveryItem) {
  const CodedDataSet data(distance_chars, distance_items, distance_specs);
  // C then A: 20 - 10 over the range of all items, whichever items are compared.
  expect_distances(distances_of(data, {3}, {3, 1}), {1});
  expect_distances(distances_of(data, {3}, {1, 2}), {0.2});
  expect_distances(distances_of(data, {1, 2, 3}, {2}), {});
  expect_distances(distances_of(data, {}, {1, 2}), {none});
}

TEST(ItemDistances, OfACharacterWithoutSpreadAreZero) {
  const CodedDataSet data(distance_chars, "# A/ 3,5 2,3\n# B/ 3,5\n", distance_specs);
  expect_distances(distances_of(data, {3}, {1, 2}), {0});
}

TEST(ItemDistances, CompareSetsOfMoreThan64States) {
  std::string chars = "#1. region/\n";
  for (int s = 1; s <= 70; ++s) chars += std::to_string(s) + ". r" + std::to_string(s) + "/\n";
  chars += "#2. ordered region/\n";
  for (int s = 1; s <= 70; ++s) chars += std::to_string(s) + ". o" + std::to_string(s) + "/\n";
  const CodedDataSet data(chars, "# X/ 1,1/70 2,1/69\n# Y/ 1,70 2,70\n# Z/ 1,2 2,1\n",
                          "*CHARACTER TYPES 2,OM\n");
  expect_distances(distances_of(data, {1}, {1, 2, 3}), {0.5, 1, 1});
  expect_distances(distances_of(data, {2}, {1, 2, 3}), {1.0 / 69, 0, 1});
}

TEST(ItemDistances, OfManyItemsAreTheSameOnAnyNumberOfThreads) {
  // 2,500 items: pairs enough for several tasks. Shape cycles through four
  // states, length through ten values.
  std::string items;
  const int n = 2500;
  for (int i = 0; i < n; ++i) {
    items += "# I/ 1," + std::to_string(i % 4 + 1) + " 3," + std::to_string(i % 10) + "\n";
  }
  const CodedDataSet data(distance_chars, items, distance_specs);
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i + 1;
  const std::vector<double> found = distances_of(data, {1, 3}, all);
  ASSERT_EQ(found.size(), static_cast<size_t>(n) * (n - 1) / 2);
  size_t k = 0;
  int wrong = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j, ++k) {
      const double expected = ((i % 4 != j % 4) + std::abs(i % 10 - j % 10) / 9.0) / 2;
      if (std::fabs(found[k] - expected) > 1e-12) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  const tItemDistances distances(data.matrix, {1, 3}, all);
  for (const int threads : {2, 8}) {
    tWork work(threads, nullptr);
    std::vector<double> again(distances.get_pairs_nb());
    distances.compute(again.data(), work);
    EXPECT_EQ(again, found) << threads << " threads";
    EXPECT_EQ(work.get_done(), static_cast<long long>(found.size()));
  }
}

TEST(ItemDistances, BeyondTheMachinesMemoryAreRefused) {
  EXPECT_EQ(error_of([] { tItemDistances::refuse_beyond(100000, 24e9); }),
            "The distances between 100000 items would take 40.0 GB of memory (4999950000 pairs "
            "of 8 bytes), more than the 24.0 GB this machine has");
  EXPECT_EQ(error_of([] { tItemDistances::refuse_beyond(50000, 24e9); }), "");
  EXPECT_EQ(error_of([] { tItemDistances::refuse_beyond(1e7, 0); }), "");  // memory unknown
}

}  // namespace
