// The key: couplets by the best character, leads as groups of states,
// items that go down several leads, items that no character separates,
// ordered and unordered grouping, polytomous leads, key states; and on
// every real data set, that each item reaches itself by its own values.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tKeyStates.h"
#include "model/tKey.h"

namespace {

using Lead = tKey::tLead;

// A lead written as "couplet.lead c:states -> couplet" or "-> [items]".
std::string shown(const Lead& lead) {
  std::string text = std::to_string(lead.couplet) + "." + std::to_string(lead.lead) + " " +
                     std::to_string(lead.char_number) + (lead.keyed ? "k" : "") + ":";
  for (size_t k = 0; k < lead.states.size(); ++k) {
    text += (k ? "," : "") + std::to_string(lead.states[k]);
  }
  if (lead.to_couplet != 0) return text + " -> " + std::to_string(lead.to_couplet);
  text += " -> [";
  for (size_t k = 0; k < lead.to_items.size(); ++k) {
    text += (k ? "," : "") + std::to_string(lead.to_items[k]);
  }
  return text + "]";
}

std::vector<std::string> shown(const std::vector<Lead>& leads) {
  std::vector<std::string> texts;
  for (const Lead& lead : leads) texts.push_back(shown(lead));
  return texts;
}

struct KeyRow {
  const char* name;
  const char* chars;
  const char* specs;
  const char* items;
  const char* key_states;
  std::vector<int> items_used;
  std::vector<int> characters;
  int max_states;
  std::vector<std::string> leads;
};

class Keys : public testing::TestWithParam<KeyRow> {};

TEST_P(Keys, AreBuiltTopDown) {
  const KeyRow& row = GetParam();
  const CodedDataSet data(row.chars, row.items, row.specs);
  tKeyStates keys;
  keys.add_entries(row.key_states, *data.delta.chars);
  const tKey key(data.matrix, keys);
  EXPECT_EQ(shown(key.build(row.items_used, row.characters, row.max_states)), row.leads);
}

const char* const two_chars = "#1. leaves/ 1. lobed/ 2. entire/\n#2. fruit/ 1. red/ 2. black/\n";

// Character 1 splits the items 4 + 1 unknown / 4 + 1 unknown, character 2
// splits them 6 / 3: both leave 5 items expected.
const char* const one_unknown_or_uneven =
    "# A/ 1,1 2,1\n# B/ 1,1 2,1\n# C/ 1,1 2,1\n# D/ 1,1 2,1\n# E/ 1,2 2,1\n"
    "# F/ 1,2 2,1\n# G/ 1,2 2,2\n# H/ 1,2 2,2\n# I/ 1,U 2,2\n";

// What the key's row of this fixture shows: the ranking alone would ask
// character 1 first.
TEST(KeyChoice, DepartsFromARankingThatTiesOnACharacterOfUnknownItems) {
  const CodedDataSet data(two_chars, one_unknown_or_uneven, "");
  const tKeyStates keys;
  const std::vector<tBestCharacters::tRanked> ranked =
      tBestCharacters(data.matrix, keys).rank({1, 2, 3, 4, 5, 6, 7, 8, 9}, {});
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].char_number, 1);
  EXPECT_EQ(ranked[0].expected_left, ranked[1].expected_left);
  EXPECT_EQ(tKey(data.matrix, keys).build({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2}, 2)[0].char_number,
            2);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Keys,
    testing::Values(
        KeyRow{"TiesByCharacterNumber",
               two_chars,
               "",
               "# A/ 1,1 2,1\n# B/ 1,1 2,2\n# C/ 1,2 2,1\n# D/ 1,2 2,2\n",
               "",
               {1, 2, 3, 4},
               {1, 2},
               2,
               {"1.1 1:1 -> 2", "1.2 1:2 -> 3", "2.1 2:1 -> [1]", "2.2 2:2 -> [2]",
                "3.1 2:1 -> [3]", "3.2 2:2 -> [4]"}},
        KeyRow{"UnknownAndBothStatesGoDownBothLeads",
               two_chars,
               "",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,U\n# D/ 1,1/2\n",
               "",
               {1, 2, 3, 4},
               {1},
               2,
               {"1.1 1:1 -> [1,3,4]", "1.2 1:2 -> [2,3,4]"}},
        KeyRow{"AStateOnlyUnknownItemsMayShowLeadsToThem",
               two_chars,
               "",
               "# A/ 1,2\n# B/ 1,U\n",
               "",
               {1, 2},
               {1},
               2,
               {"1.1 1:1 -> [2]", "1.2 1:2 -> [1,2]"}},
        KeyRow{"ItemsNoCharacterSeparatesEndTogether",
               two_chars,
               "",
               "# A/ 1,1 2,1\n# B/ 1,1 2,1\n# C/ 1,2 2,2\n",
               "",
               {1, 2, 3},
               {1, 2},
               2,
               {"1.1 1:1 -> [1,2]", "1.2 1:2 -> [3]"}},
        KeyRow{"OnlyTheCharactersAsked",
               two_chars,
               "",
               "# A/ 1,1 2,1\n# B/ 1,1 2,2\n# C/ 1,2 2,1\n",
               "",
               {1, 2, 3},
               {2},
               2,
               {"1.1 2:1 -> [1,3]", "1.2 2:2 -> [2]"}},
        KeyRow{"OnlyTheItemsAsked",
               two_chars,
               "",
               "# A/ 1,1 2,1\n# B/ 1,1 2,2\n# C/ 1,2 2,1\n",
               "",
               {3, 2, 3, 9},
               {1, 2},
               2,
               {"1.1 1:1 -> [2]", "1.2 1:2 -> [3]"}},
        KeyRow{"NoKeyForOneItemOrNoSplit",
               two_chars,
               "",
               "# A/ 1,1\n# B/ 1,1\n",
               "",
               {1, 2},
               {1, 2},
               2,
               {}},
        KeyRow{"OrderedStatesGroupedAsNeighbours",
               "#1. size/ 1. tiny/ 2. small/ 3. large/ 4. huge/\n",
               "*CHARACTER TYPES 1,OM\n",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,3\n# D/ 1,4\n",
               "",
               {1, 2, 3, 4},
               {1},
               2,
               {"1.1 1:1,2 -> 2", "1.2 1:3,4 -> 3", "2.1 1:1 -> [1]", "2.2 1:2 -> [2]",
                "3.1 1:3 -> [3]", "3.2 1:4 -> [4]"}},
        KeyRow{"UnorderedStatesGroupedByTheirItems",
               "#1. colour/ 1. red/ 2. blue/ 3. green/\n",
               "",
               "# A/ 1,1\n# B/ 1,1\n# C/ 1,1\n# D/ 1,2\n# E/ 1,3\n# F/ 1,3\n",
               "",
               {1, 2, 3, 4, 5, 6},
               {1},
               2,
               {"1.1 1:1 -> [1,2,3]", "1.2 1:2,3 -> 2", "2.1 1:2 -> [4]", "2.2 1:3 -> [5,6]"}},
        KeyRow{"PolytomousLeads",
               "#1. colour/ 1. red/ 2. blue/ 3. green/\n",
               "",
               "# A/ 1,1\n# B/ 1,2\n# C/ 1,3\n",
               "",
               {1, 2, 3},
               {1},
               3,
               {"1.1 1:1 -> [1]", "1.2 1:2 -> [2]", "1.3 1:3 -> [3]"}},
        // Both characters leave 5 items expected, and the ranking puts the
        // first ahead; its unknown item would go down both leads.
        KeyRow{"ACharacterSendingNoItemDownBothLeadsFirst",
               two_chars,
               "",
               one_unknown_or_uneven,
               "",
               {1, 2, 3, 4, 5, 6, 7, 8, 9},
               {1, 2},
               2,
               {"1.1 2:1 -> 2", "1.2 2:2 -> 3", "2.1 1:1 -> [1,2,3,4]", "2.2 1:2 -> [5,6]",
                "3.1 1:1 -> [9]", "3.2 1:2 -> [7,8,9]"}},
        // Character 2 would send two items down both leads; the first lead
        // of character 1 tells nothing of the items, the second keeps A.
        KeyRow{"ALeadLeavingEveryItemGoesOnByTheOtherCharacters",
               two_chars,
               "",
               "# A/ 1,1/2 2,1\n# B/ 1,1 2,U\n# C/ 1,1 2,U\n# D/ 1,1 2,2\n",
               "",
               {1, 2, 3, 4},
               {1, 2},
               2,
               {"1.1 1:1 -> 2", "1.2 1:2 -> [1]", "2.1 2:1 -> [1,2,3]", "2.2 2:2 -> [2,3,4]"}},
        KeyRow{"NumericByKeyStates",
               "#1. length/ mm/\n",
               "*CHARACTER TYPES 1,RN\n",
               "# A/ 1,1-3\n# B/ 1,8\n# C/ 1,15\n# D/ 1,U\n",
               "1,~5/6-10/11~",
               {1, 2, 3, 4},
               {1},
               2,
               {"1.1 1k:1 -> [1,4]", "1.2 1k:2,3 -> 2", "2.1 1k:2 -> [2,4]", "2.2 1k:3 -> [3,4]"}}),
    [](const testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

// Follows the key from couplet 1 by the item's own values: the first lead
// holding a state the item may show (a key state its range meets), else,
// when it shows none of them, the first lead. The items it ends at.
std::vector<int> follow(const std::vector<Lead>& leads, const tCodedMatrix& matrix,
                        const tKeyStates& keys, int item) {
  std::map<int, std::vector<const Lead*>> couplets;
  for (const Lead& lead : leads) couplets[lead.couplet].push_back(&lead);
  int couplet = 1;
  for (;;) {
    const std::vector<const Lead*>& here = couplets[couplet];
    const Lead* taken = here.front();
    for (const Lead* lead : here) {
      bool shows = false;
      for (const int s : lead->states) {
        if (!lead->keyed) {
          shows = shows || matrix.may_show(item, lead->char_number, s);
        } else if (matrix.is_numeric(lead->char_number)) {
          const tCodedMatrix::tRange range = matrix.get_range(item, lead->char_number);
          shows = shows ||
                  tKeyStates::overlaps(keys.of(lead->char_number)[s - 1], range.min, range.max);
        } else {
          for (const int state : keys.of(lead->char_number)[s - 1].states) {
            shows = shows || matrix.may_show(item, lead->char_number, state);
          }
        }
      }
      if (shows) {
        taken = lead;
        break;
      }
    }
    if (taken->to_couplet == 0) return taken->to_items;
    couplet = taken->to_couplet;
  }
}

class KeyOfDataSet : public testing::TestWithParam<const char*> {};

TEST_P(KeyOfDataSet, LeadsEveryItemToItself) {
  const std::string folder = shared_data_folder() + "/" + GetParam() + "/";
  struct stat info;
  if (stat((folder + "items").c_str(), &info) != 0) GTEST_SKIP() << "no " << folder;
  const std::string specs = folder + "specs";
  tDelta delta((folder + "chars").c_str(), (folder + "items").c_str(),
               stat(specs.c_str(), &info) == 0 ? specs.c_str() : nullptr, 1);
  const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get());
  const tKeyStates keys = delta.specs ? delta.specs->get_key_states() : tKeyStates();
  std::vector<int> items, characters;
  for (int i = 1; i <= matrix.get_items_nb(); ++i) items.push_back(i);
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) characters.push_back(c);
  for (const int max_states : {2, 4}) {
    const std::vector<Lead> leads = tKey(matrix, keys).build(items, characters, max_states);
    ASSERT_FALSE(leads.empty());
    std::map<int, int> leads_nb;
    for (const Lead& lead : leads) {
      ++leads_nb[lead.couplet];
      EXPECT_TRUE(lead.to_couplet == 0 || lead.to_couplet > lead.couplet);
      EXPECT_NE(lead.to_couplet == 0, lead.to_items.empty());
    }
    for (const auto& [couplet, n] : leads_nb) {
      EXPECT_GE(n, 2) << "couplet " << couplet;
      EXPECT_LE(n, max_states) << "couplet " << couplet;
    }
    for (const int item : items) {
      const std::vector<int> reached = follow(leads, matrix, keys, item);
      EXPECT_NE(std::find(reached.begin(), reached.end(), item), reached.end())
          << GetParam() << " item " << item << " max_states " << max_states;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, KeyOfDataSet,
                         testing::Values("sample", "simple", "inapplicable", "linked", "ponerini"));

}  // namespace
