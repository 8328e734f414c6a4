// The key: the comparison function and each of its controls on small data
// sets written for them, split points, the limit on extra entries, the
// statistics, and on every real data set that each item reaches itself by
// its own values.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tDelta.h"
#include "key/tKeyBuilder.h"
#include "model/tAttributeWords.h"
#include "model/tKeyStates.h"

namespace {

using Lead = tKey::tLead;

// A test written as "c:states", "ck:keys" (key states), "c<5" or "c>=5"
// (the two sides of a split point).
std::string shown(const tKey::tTest& test) {
  // A keyed test of character 1 on states 2 and 3 reads "1k:2,3", and a split point at 5 reads
  // "1<5" or "1>=5".
  std::string text = std::to_string(test.char_number);
  // A test without states is a split point, and its limits are in low and high. The limits of a
  // test with states are not looked at here.
  if (test.states.empty()) {
    // Only a low of minus infinity marks the side below the split point. The sign has to be
    // checked too, because a split at plus infinity gives the upper side a low that is also
    // infinite: the two leads must read "1<inf" and "1>=inf".
    return text + (std::isinf(test.low) && test.low < 0
                       ? "<" + tAttributeWords::number_text(test.high)
                       : ">=" + tAttributeWords::number_text(test.low));
  }
  // The k tells key state numbers from state numbers, which would otherwise print alike: "1k:2" is
  // the second key state of character 1, "1:2" its second state.
  text += test.keyed ? "k:" : ":";
  for (size_t k = 0; k < test.states.size(); ++k) {
    text += (k ? "," : "") + std::to_string(test.states[k]);
  }
  return text;
}

// A lead written as "couplet.lead test [+confirmatory] -> couplet" or "-> [items]".
std::string shown(const Lead& lead) {
  // The first test is the one that divides the group, so a lead must have at least one test.
  std::string text = std::to_string(lead.couplet) + "." + std::to_string(lead.lead) + " " +
                     shown(lead.tests.front());
  // Tests after the first belong to confirmatory characters, as in "1.1 1:1 +3:2 -> 2".
  for (size_t k = 1; k < lead.tests.size(); ++k) text += " +" + shown(lead.tests[k]);
  // Couplets are numbered from 1, so 0 is free to mean that the lead ends at items.
  if (lead.to_couplet != 0) return text + " -> " + std::to_string(lead.to_couplet);
  text += " -> [";
  for (size_t k = 0; k < lead.to_items.size(); ++k) {
    text += (k ? "," : "") + std::to_string(lead.to_items[k]);
  }
  return text + "]";
}

// Keeps the leads in key order, so that comparing two lists also compares the order of the
// couplets and of the leads in them.
std::vector<std::string> shown(const std::vector<Lead>& leads) {
  std::vector<std::string> texts;
  for (const Lead& lead : leads) texts.push_back(shown(lead));
  return texts;
}

// The key of a data set written as text, by every character, to every item.
tKey key_of(const CodedDataSet& data, const tKeyStates& keys, const tKeySettings& settings) {
  // Items and characters are numbered from 1 up to and including their count.
  std::vector<int> items, characters;
  for (int i = 1; i <= data.matrix.get_items_nb(); ++i) items.push_back(i);
  for (int c = 1; c <= data.matrix.get_chars_nb(); ++c) characters.push_back(c);
  tWork work;
  return tKeyBuilder(data.matrix, *data.delta.chars, data.delta.specs.get(), keys, settings)
      .build(items, characters, work);
}

// One data set with one change of settings and the key expected from it. An empty list of leads
// means that no key can be made.
struct KeyRow {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  const char* chars;
  const char* specs;
  const char* items;
  // Runs after the defaults of the test are in place, so a row can override them. Null leaves the
  // settings alone.
  std::function<void(tKeySettings&)> set;
  std::vector<std::string> leads;  // the whole key
};

class Keys : public testing::TestWithParam<KeyRow> {};

// Compares the whole key as text, so a change in the choice of a character, in the grouping of
// states or in the items of a lead shows up in the failure message.
TEST_P(Keys, FollowTheirControls) {
  const KeyRow& row = GetParam();
  // The constructor takes the items before the specs, while a row lists the specs before the
  // items. All three are plain strings, so the compiler would not notice a swap.
  const CodedDataSet data(row.chars, row.items, row.specs);
  tKeySettings settings;
  // Without look-ahead the comparison function alone picks the character of each couplet, which is
  // what these rows measure. With it, VariableItemGoesDownBothLeads would give the shorter key
  // that KeepsTheCheaperSubkey expects.
  settings.look_ahead = 0;
  if (row.set) row.set(settings);
  EXPECT_EQ(shown(key_of(data, data.key_states, settings).leads), row.leads);
}

// Two characters of two states each, shared by many rows, so that those rows differ only in their
// items and settings.
const char* const two_chars = "#1. leaves/ 1. lobed/ 2. entire/\n#2. fruit/ 1. red/ 2. black/\n";
// Character 1 divides the items 2 / 2, character 2 divides them 1 / 3.
const char* const even_or_uneven = "# A/ 1,1 2,1\n# B/ 1,1 2,2\n# C/ 1,2 2,2\n# D/ 1,2 2,2\n";
// Character 1 parts {A, B} from {C, D}, then character 2 parts A from B. C and D are coded alike,
// so they stay together at the end of lead 1.2.
const std::vector<std::string> by_even_character = {"1.1 1:1 -> 2", "1.2 1:2 -> [3,4]",
                                                    "2.1 2:1 -> [1]", "2.2 2:2 -> [2]"};
// Character 2 takes A out alone, then character 1 parts B from C and D. Both keys have two
// couplets, so the rows that use them differ only in which character comes first.
const std::vector<std::string> by_uneven_character = {"1.1 2:1 -> [1]", "1.2 2:2 -> 2",
                                                      "2.1 1:1 -> [2]", "2.2 1:2 -> [3,4]"};
// Character 2 divides the items 2 + 2 in the first column; in the group
// {A, B} both characters then divide A from B.
const char* const reused_chars = "#1. a/ 1. x/ 2. y/\n#2. b/ 1. p/ 2. q/ 3. r/\n";
// Couplet 1 takes character 2 with states 1 and 2 in one lead. In {A, B} the two characters then
// divide equally well, so only the reuse setting or the lower number can decide couplet 2.
const char* const reused_items = "# A/ 1,1 2,1\n# B/ 1,2 2,2\n# C/ 1,2 2,3\n# D/ 1,2 2,3\n";
// Item C is unknown for character 1.
const char* const with_unknown =
    "# A/ 1,1 2,1\n# B/ 1,2 2,1\n# C/ 1,U 2,2\n# D/ 1,2 2,2\n# E/ 1,1 2,2\n";
// No item of the rows using this set shows state 3 of character 1, so it must not make a lead.
const char* const three_states = "#1. leaves/ 1. a/ 2. b/ 3. c/\n#2. fruit/ 1. red/ 2. black/\n";
// Character 1 divides 5 / 4 with item H going down both leads, character 2
// divides 7 / 1.
const char* const variable_items =
    "# A/ 1,1 2,1\n# B/ 1,1 2,1\n# C/ 1,1 2,1\n# D/ 1,1 2,1\n# E/ 1,2 2,1\n# F/ 1,2 2,1\n"
    "# G/ 1,2 2,1\n# H/ 1,1/2 2,2\n";

// Many controls come in pairs of rows on the same data: one where the control changes the key, and
// one where it is switched off or left at its default. A new control is best tested the same way,
// so that its effect can be told from that of the data.
INSTANTIATE_TEST_SUITE_P(
    Controls, Keys,
    testing::Values(
        KeyRow{"EvenDivisionFirst", two_chars, "", even_or_uneven, nullptr, by_even_character},
        KeyRow{"ReliabilitiesMakeAReliableCharacterFirst", two_chars, "", even_or_uneven,
               [](tKeySettings& s) {
                 // One value for each character in order, here 5 for character 1 and 10 for
                 // character 2. The higher value is enough to put the uneven character first.
                 s.reliabilities = {5, 10};
               },
               by_uneven_character},
        KeyRow{"RbaseOfOneIgnoresReliabilities", two_chars, "", even_or_uneven,
               [](tKeySettings& s) {
                 s.reliabilities = {5, 10};
                 // The base is raised to a power that depends on the reliability, and every power
                 // of 1 is 1, so all characters cost the same and the even division wins again.
                 s.rbase = 1;
               },
               by_even_character},
        KeyRow{"AbundancesKeyAnAbundantItemOutFirst", two_chars, "", even_or_uneven,
               [](tKeySettings& s) {
                 // One value for each item in order. A is the abundant one, and character 2 gives
                 // it a path of one couplet instead of two.
                 s.abundances = {10, 5, 5, 5};
               },
               by_uneven_character},
        KeyRow{"AbaseOfOneIgnoresAbundances", two_chars, "", even_or_uneven,
               [](tKeySettings& s) {
                 s.abundances = {10, 5, 5, 5};
                 // With a base of 1 the abundances weigh all items alike, so the reason to key A
                 // out early is gone.
                 s.abase = 1;
               },
               by_even_character},
        KeyRow{"PresetCharacterTakesItsGroup", two_chars, "", even_or_uneven,
               [](tKeySettings& s) {
                 // The values are the character, the column and the group: character 2 is set for
                 // the first group of the first column, that is, for couplet 1.
                 s.presets = {{2, 1, 1}};
               },
               by_uneven_character},
        KeyRow{"ReuseBreaksATieTowardAUsedCharacter",
               reused_chars,
               "",
               reused_items,
               nullptr,
               {"1.1 2:1,2 -> 2", "1.2 2:3 -> [3,4]", "2.1 2:1 -> [1]", "2.2 2:2 -> [2]"}},
        KeyRow{"ReuseOfOneLeavesTheTieToTheLowerNumber",
               reused_chars,
               "",
               reused_items,
               [](tKeySettings& s) { s.reuse = 1; },
               {"1.1 2:1,2 -> 2", "1.2 2:3 -> [3,4]", "2.1 1:1 -> [1]", "2.2 1:2 -> [2]"}},
        KeyRow{"VariableItemGoesDownBothLeads",
               two_chars,
               "",
               variable_items,
               nullptr,
               {"1.1 1:1 -> 2", "1.2 1:2 -> 3", "2.1 2:1 -> [1,2,3,4]", "2.2 2:2 -> [8]",
                "3.1 2:1 -> [5,6,7]", "3.2 2:2 -> [8]"}},
        KeyRow{"VarywtZeroKeepsVariableItemsWhole",
               two_chars,
               "",
               variable_items,
               [](tKeySettings& s) { s.varywt = 0; },
               {"1.1 2:1 -> 2", "1.2 2:2 -> [8]", "2.1 1:1 -> [1,2,3,4]", "2.2 1:2 -> [5,6,7]"}},
        KeyRow{"TreatedAsVariable",
               two_chars,
               "",
               even_or_uneven,
               [](tKeySettings& s) {
                 // Each pair is an item and a character. A counts as variable for character 1 and
                 // goes down both leads of couplet 1; C counts as variable for character 2 and
                 // goes down both leads of couplet 3.
                 s.variable = {{1, 1}, {3, 2}};
               },
               {"1.1 1:1 -> 2", "1.2 1:2 -> 3", "2.1 2:1 -> [1]", "2.2 2:2 -> [2]",
                "3.1 2:1 -> [1,3]", "3.2 2:2 -> [3,4]"}},
        KeyRow{"UnknownSendsAnItemDownEveryLead",
               two_chars,
               "",
               with_unknown,
               nullptr,
               {"1.1 2:1 -> 2", "1.2 2:2 -> 3", "2.1 1:1 -> [1]", "2.2 1:2 -> [2]",
                "3.1 1:1 -> [3,5]", "3.2 1:2 -> [3,4]"}},
        KeyRow{"UnknownAsInapplicableLeavesTheCharacterOut",
               two_chars,
               "",
               with_unknown,
               [](tKeySettings& s) { s.unknown_as_inapplicable = true; },
               {"1.1 2:1 -> 2", "1.2 2:2 -> [3,4,5]", "2.1 1:1 -> [1]", "2.2 1:2 -> [2]"}},
        KeyRow{"MaxEntriesOfOneSendsNoItemDownTwoLeads",
               two_chars,
               "",
               with_unknown,
               [](tKeySettings& s) { s.max_entries = 1; },
               {"1.1 2:1 -> 2", "1.2 2:2 -> [3,4,5]", "2.1 1:1 -> [1]", "2.2 1:2 -> [2]"}},
        KeyRow{"AStateThatOnlyAnUnknownItemShowsMakesNoLead",
               two_chars,
               "",
               "# A/ 1,2\n# B/ 1,U\n",
               nullptr,
               {}},
        KeyRow{"ImproperLeadsLeftOut",
               three_states,
               "",
               "# A/ 1,1/2 2,1\n# B/ 1,1 2,1\n",
               nullptr,
               {}},
        KeyRow{"ImproperLeadsAllowed",
               three_states,
               "",
               "# A/ 1,1/2 2,1\n# B/ 1,1 2,1\n",
               [](tKeySettings& s) { s.allow_improper = true; },
               {"1.1 1:1 -> [1,2]", "1.2 1:2 -> [1]"}},
        KeyRow{"KeyStatesGroupStates",
               "#1. size/ 1. tiny/ 2. small/ 3. large/ 4. huge/\n",
               "*CHARACTER TYPES 1,OM\n*KEY STATES 1,1-2/3-4\n",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,3\n# D/ 1,4\n",
               nullptr,
               {"1.1 1k:1 -> [1,2]", "1.2 1k:2 -> [3,4]"}},
        KeyRow{"NumericByKeyStates",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n*KEY STATES 1,~5/6-10/11~\n",
               "# A/ 1,1-3\n# B/ 1,8\n# C/ 1,15\n# D/ 1,U\n",
               nullptr,
               {"1.1 1k:1 -> [1,4]", "1.2 1k:2,3 -> 2", "2.1 1k:2 -> [2,4]", "2.2 1k:3 -> [3,4]"}},
        KeyRow{"SplitPointRoundInTheGap",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,2-4.1\n# B/ 1,6.3-9\n",
               nullptr,
               {"1.1 1<5 -> [1]", "1.2 1>=5 -> [2]"}},
        KeyRow{"SplitPointOfAnIntegerCharacter",
               "#1. stamens/\n",
               "*CHARACTER TYPES 1,IN\n",
               "# A/ 1,3\n# B/ 1,4\n",
               nullptr,
               {"1.1 1<4 -> [1]", "1.2 1>=4 -> [2]"}},
        KeyRow{"SplitPointBetweenCloseValues",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,0.131\n# B/ 1,0.1322\n",
               nullptr,
               {"1.1 1<0.132 -> [1]", "1.2 1>=0.132 -> [2]"}},
        KeyRow{"SplitPointBeforeAValueTooLargeToRound",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,5\n# B/ 1,1e999\n",
               nullptr,
               {"1.1 1<inf -> [1]", "1.2 1>=inf -> [2]"}},
        KeyRow{"ExtremeValuesCountUnlessNormalValues",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,2-3(-6)\n# B/ 1,5-7\n",
               nullptr,
               {}},
        KeyRow{"NormalValuesLeaveExtremesOut",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,2-3(-6)\n# B/ 1,5-7\n",
               [](tKeySettings& s) { s.normal_values = {1}; },
               {"1.1 1<4 -> [1]", "1.2 1>=4 -> [2]"}},
        KeyRow{"ADependentCharacterWaitsForItsController",
               "#1. awns/ 1. present/ 2. absent/\n#2. awn colour/ 1. red/ 2. black/\n",
               "*DEPENDENT CHARACTERS 1,2:2\n",
               "# A/ 1,1 2,1\n# B/ 1,1 2,2\n# C/ 1,2\n# D/ 1,1 2,2\n",
               nullptr,
               {"1.1 1:1 -> 2", "1.2 1:2 -> [3]", "2.1 2:1 -> [1]", "2.2 2:2 -> [2,4]"}},
        KeyRow{"AStrayDashReadsAsUnknown",
               two_chars,
               "",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,-\n",
               nullptr,
               {"1.1 1:1 -> [1,3]", "1.2 1:2 -> [2,3]"}},
        KeyRow{"ADashOfADependentCharacterKeepsItOut",
               two_chars,
               "*DEPENDENT CHARACTERS 2,1:1\n",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,-\n",
               nullptr,
               {}},
        KeyRow{"PolytomousLeads",
               "#1. colour/ 1. red/ 2. blue/ 3. green/\n",
               "",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,3\n",
               [](tKeySettings& s) { s.max_states = 3; },
               {"1.1 1:1 -> [1]", "1.2 1:2 -> [2]", "1.3 1:3 -> [3]"}},
        KeyRow{"UnorderedStatesGroupedByTheirItems",
               "#1. colour/ 1. red/ 2. blue/ 3. green/\n",
               "",
               "# A/ 1,1\n# B/ 1,1\n# C/ 1,1\n# D/ 1,2\n# E/ 1,3\n# F/ 1,3\n",
               nullptr,
               {"1.1 1:1 -> [1,2,3]", "1.2 1:2,3 -> 2", "2.1 1:2 -> [4]", "2.2 1:3 -> [5,6]"}},
        KeyRow{"OrderedStatesGroupedAsNeighbours",
               "#1. size/ 1. tiny/ 2. small/ 3. large/ 4. huge/\n",
               "*CHARACTER TYPES 1,OM\n",
               "# A/ 1,1\n# B/ 1,3\n# C/ 1,2\n# D/ 1,4\n",
               nullptr,
               {"1.1 1:1,2 -> 2", "1.2 1:3,4 -> 3", "2.1 1:1 -> [1]", "2.2 1:2 -> [3]",
                "3.1 1:3 -> [2]", "3.2 1:4 -> [4]"}},
        KeyRow{"ConfirmatoryCharacterDividesTheSameWay",
               "#1. leaves/ 1. lobed/ 2. entire/\n#2. fruit/ 1. red/ 2. black/\n"
               "#3. bark/ 1. smooth/ 2. rough/\n",
               "",
               "# A/ 1,1 2,1 3,2\n# B/ 1,1 2,2 3,2\n# C/ 1,2 2,2 3,1\n# D/ 1,2 2,2 3,1\n",
               [](tKeySettings& s) { s.confirmatory = 1; },
               {"1.1 1:1 +3:2 -> 2", "1.2 1:2 +3:1 -> [3,4]", "2.1 2:1 -> [1]", "2.2 2:2 -> [2]"}},
        KeyRow{
            "NoKeyForItemsNoCharacterDivides", two_chars, "", "# A/ 1,1\n# B/ 1,1\n", nullptr, {}}),
    [](const testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

// A preset that cannot be used must neither stop the build nor change the key; it is only handed
// back in presets_unused.
TEST(KeyPresets, OneWhoseCharacterDoesNotDivideItsGroupIsReported) {
  const CodedDataSet data(two_chars, even_or_uneven, "");
  tKeySettings settings;
  // Character 2 in column 2 is what the key takes anyway, so that preset is used. The preset for
  // column 5 finds no group, as no path here is longer than two couplets.
  settings.presets = {{2, 2, 1}, {1, 5, 1}};
  const tKey key = key_of(data, data.key_states, settings);
  EXPECT_EQ(shown(key.leads), by_even_character);
  // An assertion that ends the test, because the next line reads element 0.
  ASSERT_EQ(key.presets_unused.size(), 1u);
  EXPECT_EQ(key.presets_unused[0].column, 5);
}

// The limit is on the total of entries at the ends of leads, not on how often a single item may
// appear.
TEST(KeyEntries, StayWithinMaxEntriesTimesTheItems) {
  // Every item unknown for one character or another: each division sends some down both leads.
  std::string chars, items;
  for (int c = 1; c <= 6; ++c) chars += "#" + std::to_string(c) + ". c/ 1. a/ 2. b/\n";
  // With 24 items, i stays below 32, so character 6 never shows state 2: it is either state 1 or
  // unknown.
  for (int i = 0; i < 24; ++i) {
    items += "# I" + std::to_string(i) + "/";
    for (int c = 1; c <= 6; ++c) {
      // The states are the binary digits of i plus 1, with an unknown where i + c is a multiple of
      // 3, which gives each item exactly two unknowns. For i = 5, character 1 is U (5 + 1 = 6),
      // while character 3 is state 2 (5 >> 2 is 1).
      items += " " + std::to_string(c) + "," +
               ((i + c) % 3 == 0 ? std::string("U") : std::to_string((i >> (c - 1)) % 2 + 1));
    }
    items += "\n";
  }
  const CodedDataSet data(chars, items, "");
  std::vector<int> entries;
  // A limit of 1000 entries an item stands for no limit at all and gives the number to compare
  // with.
  for (const int most : {2, 3, 1000}) {
    tKeySettings settings;
    settings.max_entries = most;
    const tKey key = key_of(data, data.key_states, settings);
    // The bounds are 48, 72 and 24000 entries for the 24 items.
    EXPECT_LE(key.statistics.items_in_key, most * 24) << most;
    entries.push_back(key.statistics.items_in_key);
  }
  // Shows that the limit of 2 really cut something off. If both keys had the same size, the bounds
  // above would hold without testing the limit.
  EXPECT_LT(entries[0], entries[2]);
}

// The key is the one of VariableItemGoesDownBothLeads: character 1 in couplet 1, character 2 in
// couplets 2 and 3. Every number below can be counted from it by hand.
TEST(KeyStatistics, CountCoupletsEntriesPathsAndTheLowerBound) {
  const CodedDataSet data(two_chars, variable_items, "");
  tKeySettings settings;
  settings.reliabilities = {5, 3};
  // Look-ahead would put character 2 first and change nearly all the counts below.
  settings.look_ahead = 0;
  const tKey key = key_of(data, data.key_states, settings);
  const tKey::tStatistics& s = key.statistics;
  EXPECT_EQ(s.chars_in_data, 2);
  EXPECT_EQ(s.chars_included, 2);
  EXPECT_EQ(s.chars_in_key, 2);
  EXPECT_EQ(s.items_in_data, 8);
  EXPECT_EQ(s.items_included, 8);
  // The leads end at 4 + 1 + 3 + 1 entries, one more than the 8 items.
  EXPECT_EQ(s.items_in_key, 9);  // H at the end of two leads
  EXPECT_EQ(s.couplets, 3);
  // The leads ending at A to D and at E to G hold more than one item, since no character divides
  // those any further.
  EXPECT_EQ(s.unresolved_leads, 2);
  EXPECT_EQ(s.longest_path, 2);
  EXPECT_DOUBLE_EQ(s.mean_path, 2);
  // Character 2 costs 1.4^2 in each couplet below the first.
  EXPECT_DOUBLE_EQ(s.mean_cost, 1 + 1.4 * 1.4);
  EXPECT_DOUBLE_EQ(s.highest_cost, 1 + 1.4 * 1.4);
  EXPECT_DOUBLE_EQ(s.lower_bound, 3);  // k = 3: 3 + 2 - 16 / 8
  // Each character is listed once, although character 2 is used in two couplets.
  EXPECT_EQ(s.characters_used, (std::vector<int>{1, 2}));
}

// The comparison function divides by character 1 first, sending H down
// both leads; looking ahead, character 2 first keys H out and leaves
// character 1 to divide the rest without it.
TEST(KeyLookAhead, KeepsTheCheaperSubkey) {
  const CodedDataSet data(two_chars, variable_items, "");
  tKeySettings settings;
  settings.reliabilities = {5, 3};
  // One level is already enough to find the better subkey, and a second level must not change the
  // result.
  for (const int levels : {1, 2}) {
    settings.look_ahead = levels;
    const tKey key = key_of(data, data.key_states, settings);
    EXPECT_EQ(shown(key.leads),
              (std::vector<std::string>{"1.1 2:1 -> 2", "1.2 2:2 -> [8]", "2.1 1:1 -> [1,2,3,4]",
                                        "2.2 1:2 -> [5,6,7]"}));
    EXPECT_EQ(key.statistics.items_in_key, 8);
    // Seven items end after two couplets and H after one: (7 * 2 + 1) / 8 = 1.875.
    EXPECT_DOUBLE_EQ(key.statistics.mean_path, 1.875);
    // Only the group of all 8 items counts as looked at, and its subkey was replaced by a shorter
    // one. The group below it adds nothing to either count.
    EXPECT_EQ(key.statistics.look_ahead_groups, 1);
    EXPECT_EQ(key.statistics.look_ahead_shorter, 1);
  }
  // Only the two groups below the first couplet are small enough: no better subkey for them.
  settings.look_ahead_items = 7;
  // look_ahead is still 2 from the last pass of the loop. The 8 items are now above the limit of
  // 7, so couplet 1 goes back to character 1, and the groups below it, of 5 and 4 items, are the
  // ones looked at.
  const tKey key = key_of(data, data.key_states, settings);
  EXPECT_EQ(key.statistics.look_ahead_groups, 2);
  EXPECT_EQ(key.statistics.look_ahead_shorter, 0);
  EXPECT_EQ(key.statistics.couplets, 3);
}

TEST(KeyStatistics, LowerBoundBetweenPowersOfTwo) {
  // n = 14: k = 3, 3 + 2 - 16 / 14, the bound of the DELTA User's Guide.
  std::string chars, items;
  // Four characters give 16 patterns, enough for each of the 14 items to have its own.
  for (int c = 1; c <= 4; ++c) chars += "#" + std::to_string(c) + ". c/ 1. a/ 2. b/\n";
  for (int i = 0; i < 14; ++i) {
    items += "# I" + std::to_string(i) + "/";
    for (int c = 1; c <= 4; ++c) {
      // State 2 where the binary digit is 1: item I5, binary 0101, has states 2, 1, 2, 1 for
      // characters 1 to 4.
      items += " " + std::to_string(c) + "," + std::to_string((i >> (c - 1)) % 2 + 1);
    }
    items += "\n";
  }
  const CodedDataSet data(chars, items, "");
  const tKey key = key_of(data, data.key_states, tKeySettings());
  EXPECT_DOUBLE_EQ(key.statistics.lower_bound, 5 - 16.0 / 14);
  // The key is expected to be as short as possible: two items end after three couplets and twelve
  // after four, (2 * 3 + 12 * 4) / 14, which is the same as 5 - 16 / 14.
  EXPECT_DOUBLE_EQ(key.statistics.mean_path, key.statistics.lower_bound);
  EXPECT_EQ(key.statistics.unresolved_leads, 0);
}

// Enough items and characters that the first groups are scored in several tasks.
TEST(KeyWork, SameKeyOnAnyNumberOfThreadsAndAStopIsHeard) {
  std::string chars, items;
  for (int c = 1; c <= 40; ++c) chars += "#" + std::to_string(c) + ". c/ 1. a/ 2. b/ 3. c/\n";
  // A fixed seed and a generator written out here give the same data on each run and with each
  // standard library. The arithmetic is unsigned, so it wraps without undefined behaviour.
  unsigned seed = 7;
  for (int i = 1; i <= 3000; ++i) {
    items += "# I" + std::to_string(i) + "/";
    for (int c = 1; c <= 40; ++c) {
      seed = seed * 1103515245u + 12345u;
      // Takes the upper bits, because the low bits of such a generator repeat after short periods
      // and would make the characters depend on each other.
      const unsigned r = seed >> 16;
      items += " " + std::to_string(c) + "," +
               (r % 7 == 0 ? std::string("U") : std::to_string(r % 3 + 1));
    }
    items += "\n";
  }
  const CodedDataSet data(chars, items, "");
  std::vector<int> all_items, characters;
  for (int i = 1; i <= 3000; ++i) all_items.push_back(i);
  for (int c = 1; c <= 40; ++c) characters.push_back(c);
  const tKeySettings settings;
  // One builder serves all three builds, so building must leave nothing behind in it that changes
  // the next key.
  const tKeyBuilder builder(data.matrix, *data.delta.chars, nullptr, data.key_states, settings);
  // The first argument is the number of threads; everything else about the two builds is the same.
  tWork one(1, nullptr), four(4, nullptr);
  const tKey by_one = builder.build(all_items, characters, one);
  const tKey by_four = builder.build(all_items, characters, four);
  // Scores worked out in several tasks must be combined without regard to which task finishes
  // first, or a tie could fall differently and change the key.
  EXPECT_EQ(shown(by_one.leads), shown(by_four.leads));
  // Makes sure that the comparison above is of a key with many divisions and not of a trivial or
  // empty one.
  EXPECT_GT(by_one.statistics.couplets, 100);
  // The progress count must come out exactly, so work that is announced has to be reported as done
  // even where it is cut short.
  EXPECT_EQ(one.get_done(), one.get_total());
  tWork stopped(4, nullptr);
  // The stop is set before the build begins, so the outcome does not depend on timing: the build
  // has to notice it and throw instead of returning part of a key.
  stopped.stop();
  EXPECT_THROW(builder.build(all_items, characters, stopped), tWorkStopped);
}

// Follows the key from couplet 1 by the item's own values: the first lead
// holding a value the item may show, else the first lead. The items it ends at.
std::vector<int> follow(const std::vector<Lead>& leads, const tCodedMatrix& matrix,
                        const tKeyStates& keys, int item) {
  // Groups the leads by couplet number and keeps their order within each couplet. The pointers
  // refer to the elements of leads, so the list must not change during the walk.
  std::map<int, std::vector<const Lead*>> couplets;
  for (const Lead& lead : leads) couplets[lead.couplet].push_back(&lead);
  int couplet = 1;
  // The loop has no limit of its own. It ends because each link goes to a couplet with a higher
  // number, which the test below expects of every lead before it calls this.
  for (;;) {
    // The couplet must exist: the subscript would add an empty list for an unknown number, and
    // front() needs an element.
    const std::vector<const Lead*>& here = couplets[couplet];
    const Lead* taken = here.front();
    for (const Lead* lead : here) {
      // Only the first test decides; confirmatory tests are not consulted.
      const tKey::tTest& test = lead->tests.front();
      const int c = test.char_number;
      const tCodedMatrix::tRange range = matrix.get_range(item, c);
      bool shows = false;
      if (test.states.empty()) {
        // The range of the item is tested against low <= x < high. At a split point of 5, an item
        // of exactly 5 fails x < 5 and goes on to the second lead, while an item of 3-7 fits both
        // and takes the first.
        shows = range.min < test.high && range.max >= test.low;
      }
      // Does nothing for a split point, whose list of states is empty, so the answer found above
      // stands.
      for (const int s : test.states) {
        if (!test.keyed) {
          shows = shows || matrix.may_show(item, c, s);
        } else if (matrix.is_numeric(c)) {
          // Key states are numbered from 1 in a test but stored from 0. For a numeric character a
          // key state is a range of values, and any overlap with the item's range is enough.
          shows = shows || tKeyStates::overlaps(keys.of(c)[s - 1], range.min, range.max);
        } else {
          // For other characters a key state is a list of ordinary states, and showing one of them
          // is enough.
          for (const int state : keys.of(c)[s - 1].states) {
            shows = shows || matrix.may_show(item, c, state);
          }
        }
      }
      // The first lead that fits wins, so a variable or unknown item follows just one of its
      // paths.
      if (shows) {
        taken = lead;
        break;
      }
    }
    if (taken->to_couplet == 0) return taken->to_items;
    couplet = taken->to_couplet;
  }
}

// The parameter is the name of a folder below the shared data.
class KeyOfDataSet : public testing::TestWithParam<const char*> {};

// Checks first the shape of the key, since following it relies on that shape, and then that each
// item finds itself again.
TEST_P(KeyOfDataSet, LeadsEveryItemToItself) {
  const std::string folder = std::string(PELLUX_SHARED_DATA) + "/" + GetParam() + "/";
  struct stat info;
  // A data set that is not installed is skipped and does not fail the test.
  if (stat((folder + "items").c_str(), &info) != 0) GTEST_SKIP() << "no " << folder;
  const std::string specs = folder + "specs";
  // The specs are optional: without that file a null pointer is passed, and below there are no key
  // states.
  tDelta delta((folder + "chars").c_str(), (folder + "items").c_str(),
               stat(specs.c_str(), &info) == 0 ? specs.c_str() : nullptr, 1);
  const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get());
  const tKeyStates keys =
      delta.specs ? tKeyStates::from_directives(delta.specs->get_directives(), *delta.chars)
                  : tKeyStates();
  std::vector<int> items, characters;
  for (int i = 1; i <= matrix.get_items_nb(); ++i) items.push_back(i);
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) characters.push_back(c);
  // 2 allows only couplets of two leads; 4 also lets a character make three or four leads.
  for (const int max_states : {2, 4}) {
    tKeySettings settings;
    settings.max_states = max_states;
    tWork work;
    const tKey key = tKeyBuilder(matrix, *delta.chars, delta.specs.get(), keys, settings)
                         .build(items, characters, work);
    // Stops here on an empty key, as follow needs a couplet 1 to start from.
    ASSERT_FALSE(key.leads.empty());
    std::map<int, int> leads_nb;
    for (const Lead& lead : key.leads) {
      ++leads_nb[lead.couplet];
      // Links only go forward, so no path can run in a circle.
      EXPECT_TRUE(lead.to_couplet == 0 || lead.to_couplet > lead.couplet);
      // Exactly one way on: a lead either names a couplet and has no items, or ends at one or more
      // items.
      EXPECT_NE(lead.to_couplet == 0, lead.to_items.empty());
    }
    for (const auto& [couplet, n] : leads_nb) {
      // A couplet with a single lead would divide nothing.
      EXPECT_GE(n, 2) << "couplet " << couplet;
      EXPECT_LE(n, max_states) << "couplet " << couplet;
    }
    // max_entries is left at its default here, and the key is expected to stay within two entries
    // an item.
    EXPECT_LE(key.statistics.items_in_key, 2 * matrix.get_items_nb());
    for (const int item : items) {
      const std::vector<int> reached = follow(key.leads, matrix, keys, item);
      // The item only has to be among those reached, because items that no character tells apart
      // end at the same lead.
      EXPECT_NE(std::find(reached.begin(), reached.end(), item), reached.end())
          << GetParam() << " item " << item << " max_states " << max_states;
    }
  }
}

// Each name is a folder holding the files chars and items, and perhaps specs.
INSTANTIATE_TEST_SUITE_P(Sets, KeyOfDataSet,
                         testing::Values("sample", "simple", "inapplicable", "linked", "ponerini"));

}  // namespace
