// Descriptions in phrases: joined, an item's phrases are its description;
// the table of phrases holds each distinct phrase of a character once and
// numbers them as they first come, on any number of threads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tDescription.h"
#include "model/tDescriptionPhrases.h"

namespace {

const char* const chars =
    "#1. \\i{}culm\\i0{} habit/ 1. erect/ 2. decumbent/\n"
    "#2. leaf length/ mm/\n"
    "#3. ligule/ 1. absent/ 2. present/\n"
    "#4. notes/\n";
const char* const specs = "*CHARACTER TYPES 2,RN 4,TE\n*IMPLICIT VALUES 3,2\n";
// Item 3 says nothing; item 4 only its last character, which already ends
// with a full stop; items 1 and 5 say the same.
const char* const items =
    "# Alpha/ 1,1 2,3-5 3,1\n"
    "# Beta/ 1,2 2,3-5 4<see the notes.>\n"
    "# Gamma/ 1,U 2,U\n"
    "# Delta/ 4<seen once.>\n"
    "# Epsilon/ 1,1 2,3-5 3,1\n";

std::string joined(const std::vector<std::string>& phrases) {
  std::string text;
  for (const std::string& phrase : phrases) text += phrase;
  return text;
}

TEST(DescriptionPhrases, JoinedAreTheDescription) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  const std::vector<std::vector<int>> orders = {{1, 2, 3, 4}, {4, 3, 2, 1}, {2}, {3, 9, 1}};
  for (const std::vector<int>& order : orders) {
    for (int item = 0; item <= 6; ++item) {
      const std::vector<std::string> phrases = describer.phrases(item, order);
      ASSERT_EQ(phrases.size(), order.size());
      EXPECT_EQ(joined(phrases), describer.describe(item, order)) << "item " << item;
    }
  }
  // Each phrase a sentence with what follows it; the capital letter past
  // the RTF marks, no second full stop after the notes' own.
  EXPECT_EQ(describer.phrases(1, {1, 2, 3}),
            (std::vector<std::string>{"(1) \\i{}Culm\\i0{} habit erect. ",
                                      "(2) Leaf length 3\\endash{}5 mm. ", "(3) Ligule absent."}));
  EXPECT_EQ(describer.phrases(4, {1, 4}), (std::vector<std::string>{"", "(4) Notes seen once."}));
  EXPECT_EQ(describer.phrases(3, {1, 2}), (std::vector<std::string>{"", ""}));
}

TEST(DescriptionPhrases, TableHoldsEachPhraseOnceInOrderOfFirstUse) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  for (const int threads : {1, 2}) {
    tWork work(threads, nullptr);
    const tDescriptionPhrases table(describer, 5, 4, work);
    ASSERT_EQ(table.get_chars_nb(), 4);
    EXPECT_EQ(table.get_phrases(1),
              (std::vector<std::string>{"(1) \\i{}Culm\\i0{} habit erect. ",
                                        "(1) \\i{}Culm\\i0{} habit decumbent. "}));
    EXPECT_EQ(table.get_numbers(1), (std::vector<std::uint32_t>{1, 2, 0, 0, 1}));
    EXPECT_EQ(table.get_phrases(2),
              (std::vector<std::string>{"(2) Leaf length 3\\endash{}5 mm. "}));
    EXPECT_EQ(table.get_numbers(2), (std::vector<std::uint32_t>{1, 1, 0, 0, 1}));
    // Implicit values are left out.
    EXPECT_EQ(table.get_phrases(3), (std::vector<std::string>{"(3) Ligule absent."}));
    EXPECT_EQ(table.get_numbers(3), (std::vector<std::uint32_t>{1, 0, 0, 0, 1}));
    EXPECT_EQ(table.get_phrases(4),
              (std::vector<std::string>{"(4) Notes see the notes.", "(4) Notes seen once."}));
    EXPECT_EQ(table.get_numbers(4), (std::vector<std::uint32_t>{0, 1, 0, 2, 0}));
  }
}

// Many items and phrases, so that the tables grow and the later runs'
// phrases are renumbered: each item's phrases must still be its description.
TEST(DescriptionPhrases, ManyItemsOnManyThreadsGiveEachItemItsDescription) {
  std::string many;
  for (int i = 1; i <= 600; ++i) {
    many += "# Item " + std::to_string(i) + "/ 1," + std::to_string(1 + i % 2) + " 2," +
            std::to_string(i % 250) + "-" + std::to_string(i % 7 + 300) +
            (i % 3 == 0 ? " 3,2" : "") + "\n";
  }
  const CodedDataSet data(chars, many, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  tWork one_thread(1, nullptr);
  tWork eight_threads(8, nullptr);
  const tDescriptionPhrases one(describer, 600, 4, one_thread);
  const tDescriptionPhrases two(describer, 600, 4, eight_threads);
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(one.get_phrases(c), two.get_phrases(c)) << "character " << c;
    EXPECT_EQ(one.get_numbers(c), two.get_numbers(c)) << "character " << c;
  }
  EXPECT_GT(two.get_phrases(2).size(), 250u);
  for (int item = 1; item <= 600; ++item) {
    std::vector<std::string> phrases;
    for (int c = 1; c <= 4; ++c) {
      const std::uint32_t n = two.get_numbers(c)[item - 1];
      phrases.push_back(n == 0 ? std::string() : two.get_phrases(c)[n - 1]);
    }
    ASSERT_EQ(joined(phrases), describer.describe(item, {1, 2, 3, 4})) << "item " << item;
  }
}

}  // namespace
