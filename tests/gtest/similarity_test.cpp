// The nearest items: differences and agreements counted by hand, the
// order (share of differences, then characters compared, then item), the
// items and characters compared, and the match rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tSimilarity.h"
#include "separation_fixture.h"

namespace {

using namespace separation_fixture;

// Item 1 is in this list although some rows ask for the neighbours of item 1. The expected lists
// leave it out, so an item is not its own neighbour.
const std::vector<int> every_item{1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<int> every_character{1, 2, 3, 4, 5, 6};

// A comparable copy of the three counts under test, so that a whole ranked list is compared at
// once, order included.
struct Neighbour {
  int item, differences, agreements;
  bool operator==(const Neighbour& other) const {
    return item == other.item && differences == other.differences && agreements == other.agreements;
  }
};

// Keeps the order in which the neighbours were found, since the ranking is part of what is
// checked.
std::vector<Neighbour> neighbours_of(const std::vector<tSimilarity::tNeighbour>& found) {
  std::vector<Neighbour> neighbours;
  for (const auto& n : found) neighbours.push_back({n.item, n.differences, n.agreements});
  return neighbours;
}

void PrintTo(const Neighbour& n, std::ostream* out) {
  *out << "{" << n.item << ", " << n.differences << ", " << n.agreements << "}";
}

struct SimilarRow {
  const char* name;
  int item;
  std::vector<int> characters;
  std::vector<int> among;
  int n;
  // Goes into options.unknown. For item 6 against item 1, true leaves the unknown fruit uncompared
  // (4 differences), while false counts it as a difference (5).
  bool unknown_agrees;
  std::vector<Neighbour> nearest;
};

std::string similar_row_name(const testing::TestParamInfo<SimilarRow>& info) {
  return info.param.name;
}

class Nearest : public testing::TestWithParam<SimilarRow> {};

TEST_P(Nearest, AreRankedByTheirShareOfDifferences) {
  const SimilarRow& row = GetParam();
  const CodedDataSet data(chars, items, specs);
  tIdentification::tOptions options;
  options.unknown = row.unknown_agrees;
  const tSeparation separation(data.matrix, options);
  const tSimilarity similarity(separation, row.characters);
  EXPECT_EQ(neighbours_of(similarity.find_nearest(row.item, row.among, row.n)), row.nearest);
}

// In EveryItem, items 2 to 4 differ in 1 of 5 compared characters (0.2), items 5, 7 and 8 in 4 of
// 5 (0.8) and item 6 in 4 of 4 (1.0), so 6 comes after 8. Equal shares fall back on the item
// number. FewerCharacters lists character 3 twice, yet item 2 gets two agreements, not three: a
// repeated character counts once.
INSTANTIATE_TEST_SUITE_P(
    Table, Nearest,
    testing::Values(
        // F's fruit is unknown: four differences of four characters compared.
        SimilarRow{"EveryItem",
                   1,
                   every_character,
                   every_item,
                   10,
                   true,
                   {{2, 1, 4}, {3, 1, 4}, {4, 1, 4}, {5, 4, 1}, {7, 4, 1}, {8, 4, 1}, {6, 4, 0}}},
        SimilarRow{"TheFirstThree",
                   1,
                   every_character,
                   every_item,
                   3,
                   true,
                   {{2, 1, 4}, {3, 1, 4}, {4, 1, 4}}},
        SimilarRow{"AmongAFew",
                   1,
                   every_character,
                   {6, 5, 7, 1},
                   10,
                   true,
                   {{5, 4, 1}, {7, 4, 1}, {6, 4, 0}}},
        SimilarRow{"TwinsAgreeEverywhere", 7, every_character, {8}, 10, true, {{8, 0, 5}}},
        SimilarRow{"UnknownDiffers", 1, every_character, {6}, 10, false, {{6, 5, 0}}},
        SimilarRow{"FewerCharacters",
                   1,
                   {3, 6, 3},
                   {2, 5, 6},
                   10,
                   true,
                   {{2, 0, 2}, {5, 1, 1}, {6, 1, 0}}},
        // Compared by no character: last.
        SimilarRow{"NothingCompared", 6, {6}, {1, 7}, 10, true, {{1, 0, 0}, {7, 0, 0}}},
        SimilarRow{"ItemOutOfRange", 9, every_character, every_item, 10, true, {}}),
    similar_row_name);

}  // namespace
