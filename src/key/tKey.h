#ifndef PELLUX_KEY_TKEY_H
#define PELLUX_KEY_TKEY_H

#include <vector>

#include "key/tKeySettings.h"

// A conventional identification key as tKeyBuilder makes it: couplets
// numbered depth first from 1, each with two or more leads, and what the
// key measures of itself. Numbers are 1-based.
struct tKey {
  // What a lead asks of one character: states, key states, or a range of
  // values cut at a split point the key found.
  struct tTest {
    int char_number = 0;
    bool keyed = false;       // states are key states
    std::vector<int> states;  // ascending; empty for a range
    // A range's values: from low (included) to high (not included), -inf
    // or +inf at an open end; NaN for states.
    double low = 0;
    double high = 0;
  };
  struct tLead {
    int couplet = 0;
    int lead = 0;  // 1, 2, ... in its couplet
    // The couplet's character first, then its confirmatory characters.
    std::vector<tTest> tests;
    int to_couplet = 0;         // 0 when the lead ends at items
    std::vector<int> to_items;  // ascending; empty when it goes on
  };
  struct tStatistics {
    int chars_in_data = 0;
    int chars_included = 0;
    int chars_in_key = 0;  // couplets' characters, confirmatory ones apart
    int confirmatory_chars = 0;
    int items_in_data = 0;
    int items_included = 0;
    int items_in_key = 0;  // entries: an item at the end of k leads counts k times
    int couplets = 0;
    int unresolved_leads = 0;  // leads ending at two items or more
    // Couplets passed to reach an item, and the sum of their characters'
    // costs, each item counted by its frequency (its entries averaged).
    double mean_path = 0;
    int longest_path = 0;
    double mean_cost = 0;
    double highest_cost = 0;
    // The fewest couplets a key of two-lead couplets needs on average to
    // reach the items of the key: k + 2 - 2^(k+1) / n, k = floor(log2 n).
    double lower_bound = 0;
    // Groups where the look-ahead was tried, and where it gave the shorter subkey.
    int look_ahead_groups = 0;
    int look_ahead_shorter = 0;
    std::vector<int> characters_used;  // the couplets' characters, ascending
  };

  // By couplet, then lead; none when fewer than two items are given or no
  // character divides them.
  std::vector<tLead> leads;
  tStatistics statistics;
  // The presets that were not used: their group does not exist, or their
  // character does not divide it.
  std::vector<tKeySettings::tPreset> presets_unused;
};

#endif
