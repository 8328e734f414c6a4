// Descriptions in phrases: joined, an item's phrases are its description;
// the table of phrases holds each distinct phrase of a character once and
// numbers them as they first come, on one thread or two.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coded_data_set.h"
#include "model/tDescription.h"
#include "model/tDescriptionPhrases.h"
#include "work/tWork.h"
#include "work/task_runner.h"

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
  for (const std::string& phrase : phrases) {
    if (phrase.empty()) continue;
    if (!text.empty()) text += "; ";
    text += phrase;
  }
  return text;
}

TEST(DescriptionPhrases, JoinedAreTheDescription) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  const std::vector<std::vector<int>> orders = {{1, 2, 3, 4}, {4, 3, 2, 1}, {2}, {3, 9, 1}};
  for (const std::vector<int>& order : orders) {
    for (int item = 0; item <= 6; ++item) {
      for (const bool implicit : {false, true}) {
        const std::vector<std::string> phrases = describer.phrases(item, order, implicit);
        ASSERT_EQ(phrases.size(), order.size());
        EXPECT_EQ(joined(phrases), describer.describe(item, order, implicit))
            << "item " << item << ", implicit " << implicit;
      }
    }
  }
  // The capital letter past the RTF marks on the first phrase, the full stop on the last.
  EXPECT_EQ(describer.phrases(1, {1, 2, 3}, false),
            (std::vector<std::string>{"\\i{}Culm\\i0{} habit erect", "leaf length 3\\endash{}5 mm",
                                      "ligule absent."}));
  EXPECT_EQ(describer.phrases(4, {1, 4}, false),
            (std::vector<std::string>{"", "Notes seen once."}));
  EXPECT_EQ(describer.phrases(3, {1, 2}, false), (std::vector<std::string>{"", ""}));
}

TEST(DescriptionPhrases, TableHoldsEachPhraseOnceInOrderOfFirstUse) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  for (const int threads : {1, 2}) {
    tWork work(threads, nullptr);
    const tDescriptionPhrases table(describer, 5, 4, work);
    ASSERT_EQ(table.get_chars_nb(), 4);
    EXPECT_EQ(table.get_phrases(1), (std::vector<std::string>{"\\i{}Culm\\i0{} habit erect",
                                                              "\\i{}Culm\\i0{} habit decumbent"}));
    EXPECT_EQ(table.get_numbers(1), (std::vector<std::uint32_t>{1, 2, 0, 0, 1}));
    // The last phrase of Beta is the notes': leaf length goes without a full stop.
    EXPECT_EQ(table.get_phrases(2), (std::vector<std::string>{"leaf length 3\\endash{}5 mm"}));
    EXPECT_EQ(table.get_numbers(2), (std::vector<std::uint32_t>{1, 1, 0, 0, 1}));
    // Implicit values are left out.
    EXPECT_EQ(table.get_phrases(3), (std::vector<std::string>{"ligule absent."}));
    EXPECT_EQ(table.get_numbers(3), (std::vector<std::uint32_t>{1, 0, 0, 0, 1}));
    EXPECT_EQ(table.get_phrases(4),
              (std::vector<std::string>{"notes see the notes.", "Notes seen once."}));
    EXPECT_EQ(table.get_numbers(4), (std::vector<std::uint32_t>{0, 1, 0, 2, 0}));
  }
}

// Many items and phrases, so that the tables grow and the phrases of the
// runs after the first are renumbered: each item's phrases must still be its
// description, and the table the same on any number of threads.
TEST(DescriptionPhrases, ManyItemsOnThreadsGiveEachItemItsDescription) {
  const int items_nb = 2 * task_size::phrase_items + 600;
  std::string many;
  for (int i = 1; i <= items_nb; ++i) {
    many += "# Item " + std::to_string(i) + "/ 1," + std::to_string(1 + i % 2) + " 2," +
            std::to_string(i % 250) + "-" + std::to_string(i % 7 + 300) +
            (i % 3 == 0 ? " 3,2" : "") + "\n";
  }
  const CodedDataSet data(chars, many, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  tWork one_thread;
  const tDescriptionPhrases one(describer, items_nb, 4, one_thread);
  tWork four_threads(4, nullptr);
  const tDescriptionPhrases two(describer, items_nb, 4, four_threads);
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(one.get_phrases(c), two.get_phrases(c)) << "character " << c;
    EXPECT_EQ(one.get_numbers(c), two.get_numbers(c)) << "character " << c;
  }
  EXPECT_GT(two.get_phrases(2).size(), 250u);
  EXPECT_EQ(four_threads.get_done(), items_nb);
  for (int item = 1; item <= items_nb; ++item) {
    std::vector<std::string> phrases;
    for (int c = 1; c <= 4; ++c) {
      const std::uint32_t n = two.get_numbers(c)[item - 1];
      phrases.push_back(n == 0 ? std::string() : two.get_phrases(c)[n - 1]);
    }
    ASSERT_EQ(joined(phrases), describer.describe(item, {1, 2, 3, 4}, false)) << "item " << item;
  }
}

}  // namespace
