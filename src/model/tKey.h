#ifndef PELLUX_MODEL_TKEY_H
#define PELLUX_MODEL_TKEY_H

#include <cstdint>
#include <vector>

#include "delta/tKeyStates.h"
#include "model/tBestCharacters.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// A conventional identification key, built top-down: each couplet takes,
// among the characters the ranking (tBestCharacters) finds splitting the
// items left, the one whose leads leave least work below, and each of its
// leads is a group of states (or key states) leading to the items that may
// show one of them; an item of states in several leads, or unknown,
// inapplicable or of no state, goes down each. The work of a lead of m
// items is m log2 m, the couplets its items would pass through in an even
// key below, so that an item sent down two leads costs as much as it does
// and the key stays near its items in size. Below a lead of a single state
// its character is not asked again, nor below a lead that leaves every item
// of its couplet. A lead ends at a single item or at the items that no
// character left tells apart. Couplets are numbered depth first, from 1.
// Numbers are 1-based.
class tKey {
 public:
  struct tLead {
    int couplet;
    int lead;  // 1, 2, ... in its couplet
    int char_number;
    bool keyed;                 // states are key states of the character
    std::vector<int> states;    // states, or key states, ascending
    int to_couplet;             // 0 when the lead ends at items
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
  // The same, checking work at every couplet and reporting the items a lead
  // ends at as units of progress; throws tWorkStopped when it is stopped.
  std::vector<tLead> build(const std::vector<int>& items, const std::vector<int>& characters,
                           int max_states, tWork& work) const;

 private:
  // Bits of items, word j of a couplet's sets at place j of its tItems.
  using tSet = std::vector<std::uint64_t>;
  // The items of a couplet: only the words that hold some, so that a
  // couplet costs its items and not the data set's.
  struct tItems {
    std::vector<size_t> places;  // where each word is among the words of every item
    tSet words;
  };
  struct tSplit {
    int char_number = 0;
    bool keyed = false;
    std::vector<std::vector<int>> groups;  // states or key states of each lead
    std::vector<tSet> leads;               // items of each lead
  };

  // The split of set by the characters of the ranking whose leads leave
  // least work, one lead at least leaving fewer items than set; ties to the
  // better ranked; char_number 0 when none.
  tSplit find_split(const tItems& set, const std::vector<int>& skipped, int max_states) const;
  // The groups of units (states or key states that lead somewhere) in at
  // most max_states leads, each the units it takes.
  std::vector<std::vector<int>> group_units(int c, bool keyed, const std::vector<tSet>& held,
                                            const tSet& everywhere, const std::vector<int>& units,
                                            int max_states) const;
  // The items of set each state or key state holds, and the items of set
  // that go down every lead (unknown, inapplicable, or of no state).
  void split_by_states(int c, bool keyed, const tItems& set, std::vector<tSet>& held,
                       tSet& everywhere) const;
  // The couplet of set and those below it, appended to leads; its number.
  int add_couplet(const tItems& set, const std::vector<int>& skipped, int max_states,
                  std::vector<tLead>& leads, int& couplets_nb, tWork& work) const;

  const tCodedMatrix& matrix;
  const tKeyStates& key_states;
  tBestCharacters ranking;
};

#endif
