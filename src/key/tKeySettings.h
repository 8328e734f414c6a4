#ifndef PELLUX_KEY_TKEYSETTINGS_H
#define PELLUX_KEY_TKEYSETTINGS_H

#include <utility>
#include <vector>

// The controls of a key, as the DELTA Key program's directives name them,
// with the defaults of its User's Guide. Numbers are 1-based.
struct tKeySettings {
  // A character chosen for one group of the tabular key (PRESET CHARACTERS
  // c,column:group): column 1 divides every item; group g of a column is the
  // g-th group of two items or more left by the column before, from the top.
  struct tPreset {
    int char_number;
    int column;
    int group;
  };

  // The most leads a couplet has (2 or more): the states of a character
  // that more items show are grouped into this many leads.
  int max_states = 2;
  // The base of the reliability scale: a character of reliability r costs RBASE^(5 - r).
  double rbase = 1.4;
  // The base of the abundance scale: an item of abundance a counts ABASE^(a - 5).
  double abase = 2;
  // A character used in an earlier column costs its cost divided by REUSE.
  double reuse = 1.01;
  // The weight against items sent down several leads: 1 none, 0 never.
  double varywt = 0.8;
  // Character c's reliability at c - 1 (0 to 10); 5 where the vector is short.
  std::vector<double> reliabilities;
  // Item i's abundance at i - 1 (0 to 10); 5 where the vector is short.
  std::vector<double> abundances;
  // The characters chosen by hand, by column then group.
  std::vector<tPreset> presets;
  // Characters sought that divide a couplet's items as its character does (0 to 4).
  int confirmatory = 0;
  // An unknown value makes the character unusable for the groups holding the item.
  bool unknown_as_inapplicable = false;
  // A character may make a lead that keeps every item of its group.
  bool allow_improper = false;
  // The cells treated as variable (item, character): the item goes down every lead.
  std::vector<std::pair<int, int>> variable;
  // The key's entries per item at most: a key to n items ends at most
  // max_entries * n times at an item. What each division adds (the items an
  // unknown or variable value sends down several leads) comes out of its
  // group's share, and what is left is shared among its leads by the work of
  // their subkeys, so that items of little coded data cannot multiply the key.
  int max_entries = 2;
  // The numeric characters whose extreme values are left out; others use their whole range.
  std::vector<int> normal_values;
  // Levels a group of at most look_ahead_items items looks down before
  // choosing its character: 0 (the comparison function alone), 1 or 2.
  int look_ahead = 2;
  int look_ahead_items = 12;
};

#endif
