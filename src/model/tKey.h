#ifndef PELLUX_MODEL_TKEY_H
#define PELLUX_MODEL_TKEY_H

#include <cstdint>
#include <vector>

#include "model/tBestCharacters.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"

// A conventional identification key, built top-down: each couplet asks the
// best character (tBestCharacters) for the items left, and each of its leads
// is a group of states (or key states) leading to the items that may show
// one of them; an item of states in several leads, or unknown,
// inapplicable or of no state, goes down each. Below a lead of a single
// state its character is not asked again. A lead ends at a single item, at
// the items that no character tells apart, or at every item of its
// couplet when another lead leaves fewer. Couplets are numbered depth
// first, from 1. Numbers are 1-based.
class tKey {
 public:
  struct tLead {
    int couplet;
    int lead;                 // 1, 2, ... in its couplet
    int char_number;
    bool keyed;               // states are key states of the character
    std::vector<int> states;  // states, or key states, ascending
    int to_couplet;           // 0 when the lead ends at items
    std::vector<int> to_items;  // the items it ends at, ascending; empty when it goes on
  };

  tKey(const tCodedMatrix& matrix, const tKeyStates& key_states)
      : matrix(matrix), key_states(key_states), ranking(matrix, key_states) {}

  // The leads of the key to items (numbers out of range and repeats
  // ignored) by the characters (others are not used), at most max_states
  // leads a couplet (2 or more); by couplet, then lead. None when fewer than
  // two items are given or no character tells them apart.
  std::vector<tLead> build(const std::vector<int>& items, const std::vector<int>& characters,
                           int max_states) const;

 private:
  using tSet = std::vector<std::uint64_t>;
  struct tSplit {
    int char_number = 0;
    bool keyed = false;
    std::vector<std::vector<int>> groups;  // states or key states of each lead
    std::vector<tSet> leads;                // items of each lead
  };

  // The first character of the ranking that splits set in leads of which
  // one at least leaves fewer items than set; char_number 0 when none.
  tSplit find_split(const tSet& set, const std::vector<int>& skipped, int max_states) const;
  // The items of set each state or key state holds, and the items of set
  // that go down every lead (unknown, inapplicable, or of no state).
  void split_by_states(int c, bool keyed, const tSet& set, std::vector<tSet>& held,
                       tSet& everywhere) const;
  // The couplet of set and those below it, appended to leads; its number.
  int add_couplet(const tSet& set, const std::vector<int>& skipped, int max_states,
                  std::vector<tLead>& leads, int& couplets_nb) const;

  const tCodedMatrix& matrix;
  const tKeyStates& key_states;
  tBestCharacters ranking;
};

#endif
