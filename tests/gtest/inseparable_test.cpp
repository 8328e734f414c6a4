// The pairs that no character separates: the blind spots of a small data
// set by hand, the cells that might separate them, groups, a selection of
// characters and items, and every pair of a larger data set against the
// pairwise rule under every option.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tInseparable.h"
#include "separation_fixture.h"

namespace {

// Mirrors tInseparable::tPair with an equality, so that whole vectors can be compared, including
// the order of the pairs.
struct Pair {
  int first, second, group;
  // Characters whose cell, in the first or the second item, might separate the pair if it were
  // scored. In the first table row, {6} for the second item points at item 6's unknown character
  // 6.
  std::vector<int> score_first, score_second;
  bool operator==(const Pair& other) const {
    return first == other.first && second == other.second && group == other.group &&
           score_first == other.score_first && score_second == other.score_second;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Pair.
// The two score lists are not printed.
void PrintTo(const Pair& p, std::ostream* out) {
  *out << "{" << p.first << ", " << p.second << ", group " << p.group << "}";
}

std::vector<Pair> pairs_of(const std::vector<tInseparable::tPair>& found) {
  std::vector<Pair> pairs;
  for (const auto& p : found) {
    pairs.push_back({p.first, p.second, p.group, p.score_first, p.score_second});
  }
  return pairs;
}

// Y's 1/2 overlaps both X's 1 and Z's 2 in character 1, while X and Z have no state in common
// there. W and V are coded alike and differ from the other three in both characters, so they form
// a group of their own.
const char* const chain_items =
    "# X/ 1,1 2,1\n"
    "# Y/ 1,1/2 2,1\n"
    "# Z/ 1,2 2,1\n"
    "# W/ 1,3 2,2\n"
    "# V/ 1,3 2,2\n";

struct PairsRow {
  const char* name;
  const char* items;
  std::vector<int> characters;
  // Item numbers in any order. A number beyond the data set, such as 99 below, adds no pair.
  std::vector<int> compared;
  // When false, an unknown value agrees with nothing observed and so can tell two items apart.
  bool unknown_agrees;
  std::vector<Pair> pairs;
};

std::string pairs_row_name(const testing::TestParamInfo<PairsRow>& info) {
  return info.param.name;
}

class Inseparable : public testing::TestWithParam<PairsRow> {};

// Each row goes through the same three steps: the options decide what agrees, tSeparation applies
// them to the matrix, and tInseparable looks for pairs among the chosen characters and items.
// Options other than the one for unknown values keep their defaults.
TEST_P(Inseparable, PairsAreThoseNoCharacterSeparates) {
  const PairsRow& row = GetParam();
  const CodedDataSet data(separation_fixture::chars, row.items, separation_fixture::specs);
  tIdentification::tOptions options;
  options.unknown = row.unknown_agrees;
  const tSeparation separation(data.matrix, options);
  tWork work;
  EXPECT_EQ(pairs_of(tInseparable(separation, row.characters, row.compared).find_pairs(work).pairs),
            row.pairs);
}

// Groups are numbered from 1 over the pairs found, so items 7 and 8 are group 2 in the first row
// and group 1 once 5 and 6 are separated. A pair is given lower item first, even where the
// selection lists 8 before 7. With characters 3 and 6 alone, four items give all 4 * 3 / 2 = 6
// pairs in one group.
INSTANTIATE_TEST_SUITE_P(Table, Inseparable,
                         testing::Values(
                             // F's unknown fruit is the cell to score; G and H are coded alike.
                             PairsRow{"BlindSpotsOfTheFixture",
                                      separation_fixture::items,
                                      {1, 2, 3, 4, 5, 6},
                                      {1, 2, 3, 4, 5, 6, 7, 8},
                                      true,
                                      {{5, 6, 1, {}, {6}}, {7, 8, 2, {}, {}}}},
                             PairsRow{"UnknownSeparates",
                                      separation_fixture::items,
                                      {1, 2, 3, 4, 5, 6},
                                      {1, 2, 3, 4, 5, 6, 7, 8},
                                      false,
                                      {{7, 8, 1, {}, {}}}},
                             PairsRow{"AmongSomeItems",
                                      separation_fixture::items,
                                      {1, 2, 3, 4, 5, 6},
                                      {8, 6, 7, 1, 99},
                                      true,
                                      {{7, 8, 1, {}, {}}}},
                             PairsRow{"FewerCharacters",
                                      separation_fixture::items,
                                      {3, 6},
                                      {1, 2, 3, 4},
                                      true,
                                      {{1, 2, 1, {}, {}},
                                       {1, 3, 1, {}, {}},
                                       {1, 4, 1, {}, {}},
                                       {2, 3, 1, {}, {}},
                                       {2, 4, 1, {}, {}},
                                       {3, 4, 1, {}, {}}}},
                             // X and Z are told apart, but Y links them into one group.
                             PairsRow{"GroupsJoinedThroughAnItem",
                                      chain_items,
                                      {1, 2},
                                      {1, 2, 3, 4, 5},
                                      true,
                                      {{1, 2, 1, {}, {}}, {2, 3, 1, {}, {}}, {4, 5, 2, {}, {}}}},
                             PairsRow{"TextCharactersSeparateNothing",
                                      "# A/ 5<tall>\n# B/ 5<short>\n",
                                      {5},
                                      {1, 2},
                                      true,
                                      {{1, 2, 1, {}, {}}}}),
                         pairs_row_name);

// A data set of 200 items drawn from a few values, U, V and '-' among
// them, so that many pairs are inseparable.
std::string drawn_items() {
  const char* const states[] = {"1", "2", "1/2", "U", "-", "V", "3"};
  const char* const lengths[] = {"10", "10-12", "13", "U", "(8-)9", "V", "-", "x"};
  std::uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so each run tests the same data set. The
  // upper 16 bits are used because the low bits of such a generator repeat after short periods.
  // Each call advances the seed, so adding, dropping or moving a call changes all the data after
  // it.
  auto draw = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % n;
  };
  std::string items;
  for (int i = 1; i <= 200; ++i) {
    items += "# T" + std::to_string(i) + "/";
    for (int c : {1, 2, 4, 6}) {
      // About one cell in four is left out, which adds uncoded characters to the explicit 'U'.
      if (draw(4) == 0) continue;
      // Character 6 draws from the first six entries, which leaves out the last one, "3".
      const char* value = states[draw(c == 6 ? 6 : 7)];
      if (c == 6 && value[0] == '3') value = "2";
      items += " " + std::to_string(c) + "," + value;
    }
    if (draw(3) != 0) items += std::string(" 3,") + lengths[draw(8)];
    items += "\n";
  }
  return items;
}

TEST(Inseparable, EveryPairAsThePairwiseRuleSays) {
  const CodedDataSet data(separation_fixture::chars, drawn_items(), separation_fixture::specs);
  const int items_nb = data.matrix.get_items_nb();
  ASSERT_EQ(items_nb, 200);
  std::vector<int> every_item;
  for (int i = 1; i <= items_nb; ++i) every_item.push_back(i);
  const std::vector<int> characters{1, 2, 3, 4, 6};
  // Three matches by eight flag settings give 24 runs, each compared with all 200 * 199 / 2 =
  // 19,900 pairs.
  for (const tIdentification::tMatch match :
       {tIdentification::match_overlap, tIdentification::match_subset,
        tIdentification::match_exact}) {
    for (int flags = 0; flags < 8; ++flags) {
      tIdentification::tOptions options;
      options.match = match;
      // Bit 0 of flags is unknown, bit 1 inapplicable and bit 2 extremes, so flags 3 lets both
      // pseudo-values agree and leaves extremes out.
      options.unknown = flags & 1;
      options.inapplicable = flags & 2;
      options.use_extremes = flags & 4;
      const tSeparation separation(data.matrix, options);
      std::vector<std::pair<int, int>> expected;
      // Pairs are built by first item, then second. The comparison below is of ordered vectors, so
      // find_pairs must return them in this order too.
      for (int a = 1; a <= items_nb; ++a) {
        for (int b = a + 1; b <= items_nb; ++b) {
          bool separated = false;
          for (const int c : characters) {
            // Asked in both directions because a subset match is not symmetric: 1 lies within 1/2,
            // but 1/2 does not lie within 1. One direction that rules out is enough to separate
            // the pair.
            separated = separated || separation.rules_out(a, b, c) || separation.rules_out(b, a, c);
          }
          if (!separated) expected.push_back({a, b});
        }
      }
      std::vector<std::pair<int, int>> found;
      tWork work;
      for (const auto& pair :
           tInseparable(separation, characters, every_item).find_pairs(work).pairs) {
        found.push_back({pair.first, pair.second});
      }
      EXPECT_EQ(found, expected) << "match " << match << " flags " << flags;
      // Keeps the comparison from passing on two nearly empty lists.
      if (match == tIdentification::match_overlap && flags == 3) {
        EXPECT_GT(found.size(), 50u) << "the drawn data set has blind spots to find";
      }
    }
  }
}

TEST(Inseparable, TheSameOnAnyNumberOfThreads) {
  // 2,000 items: four tasks of pairs, groups joined across them.
  std::string items;
  // Characters 1, 2 and 6 cycle with different periods, so items coded alike lie far apart. Every
  // eleventh item lacks character 6 and, as unknown, can agree with items of either state, which
  // links groups: item 11 is "1,3 2,2" and nothing more.
  for (int i = 1; i <= 2000; ++i) {
    items += "# T" + std::to_string(i) + "/ 1," + std::to_string(i % 3 + 1) + " 2," +
             std::to_string(i % 7 % 3 + 1) +
             (i % 11 == 0 ? "" : " 6," + std::to_string(i % 2 + 1)) + "\n";
  }
  const CodedDataSet data(separation_fixture::chars, items, separation_fixture::specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  std::vector<int> every_item;
  for (int i = 1; i <= 2000; ++i) every_item.push_back(i);
  const tInseparable inseparable(separation, {1, 2, 6}, every_item);
  tWork one;
  const std::vector<Pair> expected = pairs_of(inseparable.find_pairs(one).pairs);
  EXPECT_GT(expected.size(), 1000u);
  // Progress is counted in items compared, not in pairs found.
  EXPECT_EQ(one.get_done(), 2000);
  for (const int threads : {2, 8}) {
    tWork work(threads, nullptr);
    EXPECT_EQ(pairs_of(inseparable.find_pairs(work).pairs), expected) << threads << " threads";
    // The first pairs alone, whatever the threads found first.
    tWork again(threads, nullptr);
    // The limit must give the first 700 pairs of the full order, not those that some thread
    // happened to find first.
    const tInseparable::tFound first = inseparable.find_pairs(again, 700);
    EXPECT_TRUE(first.more);
    std::vector<Pair> head(expected.begin(), expected.begin() + 700);
    // Groups are those of the pairs given.
    tInseparable::tFound renumbered{{}, false};
    // The groups of the full result cannot be reused: a pair past the 700th may join two groups
    // that are still separate among the first 700. The pairs are therefore copied without a group
    // and numbered afresh, and those numbers go into the expected head.
    for (const Pair& p : head) renumbered.pairs.push_back({p.first, p.second, 0, {}, {}});
    tInseparable::number_groups(renumbered.pairs);
    for (size_t k = 0; k < head.size(); ++k) head[k].group = renumbered.pairs[k].group;
    EXPECT_EQ(pairs_of(first.pairs), head) << threads << " threads";
  }
  tWork exactly;
  // The limit equals the number of pairs, the boundary case: all are returned and more must stay
  // false.
  const tInseparable::tFound all = inseparable.find_pairs(exactly, expected.size());
  EXPECT_FALSE(all.more);
  EXPECT_EQ(all.pairs.size(), expected.size());
}

TEST(Inseparable, ManyItemsCodedAlikeStopAtTheLimit) {
  // 3,000 items without a value: 4.5 million pairs, of which 10 are asked for.
  std::string items;
  // Just a comment on text character 5, so characters 1 to 4 and 6 are uncoded and nothing
  // separates any two items.
  for (int i = 1; i <= 3000; ++i) items += "# T" + std::to_string(i) + "/ 5<nothing known>\n";
  const CodedDataSet data(separation_fixture::chars, items, separation_fixture::specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  std::vector<int> every_item;
  for (int i = 1; i <= 3000; ++i) every_item.push_back(i);
  tWork work(4, nullptr);
  const tInseparable::tFound found =
      tInseparable(separation, {1, 2, 3, 4, 5, 6}, every_item).find_pairs(work, 10);
  EXPECT_TRUE(found.more);
  ASSERT_EQ(found.pairs.size(), 10u);
  // Pairs start with 1 and 2, so the tenth is 1 and 11. All ten share item 1 and hence form one
  // group.
  EXPECT_EQ(found.pairs[9].first, 1);
  EXPECT_EQ(found.pairs[9].second, 11);
  EXPECT_EQ(found.pairs[9].group, 1);
}

}  // namespace
