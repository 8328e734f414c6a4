// Diagnoses: the characters a taxon needs at a level, the taxa it cannot
// reach, reliabilities that exclude or lead, the pruning of characters
// made redundant, the set of taxa it is told from, and the match rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tDiagnosis.h"
#include "separation_fixture.h"
#include "test_files.h"

namespace {

using namespace separation_fixture;

// Both lists count from 1. A row that passes every_item as from compares the diagnosed item with
// the other seven, because the item itself is left out of the comparison, as row NoOtherItem
// shows.
const std::vector<int> every_item{1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<int> every_character{1, 2, 3, 4, 5, 6};

// One case: the inputs of tDiagnosis, then the result worked out by hand. The list of
// reliabilities may be shorter than the list of characters: {0} excludes character 1, while 2 and
// 4 can still be chosen.
struct DiagnosisRow {
  const char* name;
  int item;
  int level;
  std::vector<double> reliabilities;
  std::vector<int> from;
  std::vector<int> characters;
  std::vector<int> unresolved;
  // Runs parallel to unresolved: for the item at the same place, how many characters tell it from
  // the diagnosed one. The number stays below the level, so at level 1 it is 0.
  std::vector<int> unresolved_by;
};

std::string diagnosis_row_name(const testing::TestParamInfo<DiagnosisRow>& info) {
  return info.param.name;
}

class Diagnose : public testing::TestWithParam<DiagnosisRow> {};

TEST_P(Diagnose, ChoosesTheCharactersByHand) {
  const DiagnosisRow& row = GetParam();
  const CodedDataSet data(chars, items, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  const tDiagnosis diagnosis(separation, every_character, row.reliabilities, row.from, row.level);
  const tDiagnosis::tResult found = diagnosis.diagnose(row.item);
  EXPECT_EQ(found.item, row.item);
  EXPECT_EQ(found.characters, row.characters);
  EXPECT_EQ(found.unresolved, row.unresolved);
  EXPECT_EQ(found.unresolved_by, row.unresolved_by);
}

// At level 2 the characters stay {1, 2, 4}: B, C and D each differ from A in one character, so no
// further choice can help, and all three are unresolved with a count of 1. With character 1
// excluded, B loses its one difference and is unresolved with a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Diagnose,
    testing::Values(
        // B, C and D are each told from A by one character alone.
        DiagnosisRow{"NeedsThreeCharacters", 1, 1, {}, every_item, {1, 2, 4}, {}, {}},
        DiagnosisRow{"LevelTwoLeavesThoseOfOneCharacter",
                     1,
                     2,
                     {},
                     every_item,
                     {1, 2, 4},
                     {2, 3, 4},
                     {1, 1, 1}},
        DiagnosisRow{"TwinCannotBeToldApart", 7, 1, {}, every_item, {3}, {8}, {0}},
        // E's fruit is known, F's not: nothing tells E from F.
        DiagnosisRow{"PairSeparatedOnlyByAnUnknownCell", 5, 1, {}, every_item, {2}, {6}, {0}},
        DiagnosisRow{"ReliabilityZeroLeavesACharacterOut", 1, 1, {0}, every_item, {2, 4}, {2}, {0}},
        // Length weighs 1.4^5 and is taken first; shape, colour and hairs
        // then tell every item apart without it.
        DiagnosisRow{
            "ReliableCharacterFirstThenPruned", 1, 1, {5, 5, 10}, every_item, {1, 2, 4}, {}, {}},
        DiagnosisRow{"AmongAFewItems", 1, 1, {}, {2, 3, 5}, {1, 2}, {}, {}},
        DiagnosisRow{"FromItemsThatDoNotHoldIt", 2, 2, {}, {5, 6, 7}, {2, 3}, {}, {}},
        DiagnosisRow{"NoOtherItem", 1, 2, {}, {1}, {}, {}, {}}),
    diagnosis_row_name);

// The candidates come unsorted, with 4 twice and 99 beyond the six characters; the answer is
// sorted, without repeats, and 99 has no effect. Item 3 stays unresolved because character 2,
// which tells it from item 1, is not offered.
TEST(Diagnose, OnlyTheGivenCharactersAreCandidates) {
  const CodedDataSet data(chars, items, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  const tDiagnosis diagnosis(separation, {4, 1, 4, 99, 5}, {}, every_item, 1);
  const tDiagnosis::tResult found = diagnosis.diagnose(1);
  EXPECT_EQ(found.characters, (std::vector<int>{1, 4}));
  EXPECT_EQ(found.unresolved, std::vector<int>{3});
}

// Under the default rules the same item gets {2} and leaves 6 unresolved, as in row
// PairSeparatedOnlyByAnUnknownCell. With unknown switched off the pair is resolved at the price of
// character 6.
TEST(Diagnose, MatchRulesDecideWhatRulesOut) {
  const CodedDataSet data(chars, items, specs);
  tIdentification::tOptions strict;
  strict.unknown = false;
  const tSeparation separation(data.matrix, strict);
  // F's unknown fruit now tells it from E.
  const tDiagnosis diagnosis(separation, every_character, {}, every_item, 1);
  const tDiagnosis::tResult found = diagnosis.diagnose(5);
  EXPECT_EQ(found.unresolved, std::vector<int>{});
  EXPECT_EQ(found.characters, (std::vector<int>{2, 6}));
}

TEST(Diagnose, AmongItemsOfLaterWords) {
  // 150 items of lengths 1 to 150, but 131 as long as 130.
  std::string many;
  for (int i = 1; i <= 150; ++i) {
    many += "# T" + std::to_string(i) + "/ 3," + std::to_string(i == 131 ? 130 : i) + "\n";
  }
  const CodedDataSet data(chars, many, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  std::vector<int> later;
  // The compared items are 100 to 150, so item 1, diagnosed below, lies outside them and can still
  // be told from all 51.
  for (int i = 100; i <= 150; ++i) later.push_back(i);
  const tDiagnosis diagnosis(separation, every_character, {}, later, 1);
  const tDiagnosis::tResult found = diagnosis.diagnose(130);
  EXPECT_EQ(found.characters, std::vector<int>{3});
  EXPECT_EQ(found.unresolved, std::vector<int>{131});
  EXPECT_EQ(found.unresolved_by, std::vector<int>{0});
  const tDiagnosis::tResult first = diagnosis.diagnose(1);
  EXPECT_EQ(first.characters, std::vector<int>{3});
  EXPECT_TRUE(first.unresolved.empty());
  tWork work;
  // Results come in the order of the request, not of the item numbers: index 2 is item 131, whose
  // one unresolved item is its twin 130. The work then counts three items done.
  EXPECT_EQ(diagnosis.diagnose_each({130, 1, 131}, work)[2].unresolved, std::vector<int>{130});
  EXPECT_EQ(work.get_done(), 3);
}

TEST(Diagnose, TheSameOnAnyNumberOfThreads) {
  // 300 items over two characters: many tasks, many unresolved items.
  std::string many;
  for (int i = 1; i <= 300; ++i) {
    // The two values repeat together every 3 * 17 = 51 items: items 1 and 52 both get state 2 and
    // value 1. Each item thus has four or five others coded just like it.
    many += "# T" + std::to_string(i) + "/ 1," + std::to_string(i % 3 + 1) + " 3," +
            std::to_string(i % 17) + "\n";
  }
  const CodedDataSet data(chars, many, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  std::vector<int> every;
  for (int i = 1; i <= 300; ++i) every.push_back(i);
  // Level 2 with two coded characters: an item that differs in one of them is unresolved too, with
  // a count of 1, which makes the lists long enough to show results put in the wrong place.
  const tDiagnosis diagnosis(separation, every_character, {}, every, 2);
  // Flattens the results into nested vectors of numbers, which can be compared with == and which
  // gtest can print on a failure.
  auto as_numbers = [](const std::vector<tDiagnosis::tResult>& results) {
    std::vector<std::vector<int>> numbers;
    for (const auto& found : results) {
      numbers.push_back(found.characters);
      numbers.push_back(found.unresolved);
      numbers.push_back(found.unresolved_by);
    }
    return numbers;
  };
  tWork one;
  const auto expected = as_numbers(diagnosis.diagnose_each(every, one));
  for (const int threads : {2, 8}) {
    tWork work(threads, nullptr);
    EXPECT_EQ(as_numbers(diagnosis.diagnose_each(every, work)), expected) << threads;
  }
}

// The limit applies to the total: 5001 * 5000 = 25,005,000 names exceed 25,000,000, so the call
// fails with an error.
TEST(Diagnose, ManyItemsCodedAlikeAreRefusedBeforeTheyFillTheMemory) {
  // 5,001 items without a value: each diagnosis names the 5,000 others.
  std::string alike;
  for (int i = 1; i <= 5001; ++i) alike += "# T" + std::to_string(i) + "/ 5<nothing known>\n";
  const CodedDataSet data(chars, alike, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  std::vector<int> every;
  for (int i = 1; i <= 5001; ++i) every.push_back(i);
  const tDiagnosis diagnosis(separation, every_character, {}, every, 1);
  tWork work(4, nullptr);
  EXPECT_EQ(error_of([&] { diagnosis.diagnose_each(every, work); }),
            "The diagnoses of 5001 items would name more than 25000000 unresolved items in all: "
            "diagnose fewer items at a time, or among fewer");
  // Drops one item from the request but not from the compared ones: 5000 * 5000 = 25,000,000 is
  // exactly the limit and is still accepted. The last result still names 5000 others, item 5001
  // among them.
  std::vector<int> fewer(every.begin(), every.begin() + 5000);
  tWork again(4, nullptr);
  EXPECT_EQ(diagnosis.diagnose_each(fewer, again).back().unresolved.size(), 5000u);
}

// Items count from 1 to 8 here, so 0 and 9 are the nearest numbers outside. Both give an empty
// result instead of an error.
TEST(Diagnose, ItemOutOfRangeHasNone) {
  const CodedDataSet data(chars, items, specs);
  const tSeparation separation(data.matrix, tIdentification::tOptions());
  const tDiagnosis diagnosis(separation, every_character, {}, every_item, 1);
  EXPECT_EQ(diagnosis.diagnose(0).item, 0);
  EXPECT_TRUE(diagnosis.diagnose(9).characters.empty());
}

}  // namespace
