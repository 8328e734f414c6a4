#ifndef PELLUX_DELTA_TKEYSTATES_H
#define PELLUX_DELTA_TKEYSTATES_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"

// The key states of characters, as the KEY STATES directive gives them:
// for each character it names, the groups by which the character is keyed
// or exported, numbered 1, 2, ... in written order. A numeric character is
// cut into ranges of values ("2,~199/200-499/500~"); a multistate one has
// its states regrouped ("8,1-3/4-6/7"). This is the one grammar of key
// states texts: the specifications reader (tDeltaSpecs) reads its KEY
// STATES directives with it, and so does any other reader of them.
class tKeyStates {
 public:
  struct tKeyState {
    // The values of a numeric key state, both ends included; -inf or +inf
    // for an open end ("~199", "500~").
    double low = 0;
    double high = 0;
    // The original states of a multistate key state, ascending; empty for a
    // numeric one.
    std::vector<int> states;
  };

  // No key states.
  tKeyStates() = default;

  // Reads entries "c,key/key/... c,key/..." (each key a state, a range of
  // states or of values; c a character or a range of characters, "5-7",
  // each of which gets the key states) and adds their key states to those
  // of their characters. Raises the key states errors, leaving the key
  // states as they were.
  void add_entries(std::string_view text, const tDeltaCharList& chars);
  // Reads entries as add_entries, but the characters they name lose the key
  // states read before: they have the entries' key states only.
  void replace_entries(std::string_view text, const tDeltaCharList& chars);

  // The key states of a character in order; empty when it has none or the
  // number is out of range.
  const std::vector<tKeyState>& of(int char_number) const;
  // Whether any character has key states.
  bool empty() const;

  // The key state as KEY STATES writes it: "~199", "200-499", "500~", "7";
  // states "1-3&5". Numbers as short as they read back the same.
  static std::string entry_text(const tKeyState& key);

  // Whether a numeric key state holds a value of the range low to high.
  static bool overlaps(const tKeyState& key, double low, double high);
  // Whether a multistate key state holds the state.
  static bool holds(const tKeyState& key, int state);

 private:
  struct tEntry {
    int char_number;
    std::vector<tKeyState> keys;
  };
  // The entries of text, checked against chars; raises the key states errors.
  static std::vector<tEntry> read_entries(std::string_view text, const tDeltaCharList& chars);
  // Adds the entries' key states to their characters', or puts them in
  // their place when replace is set.
  void store(std::vector<tEntry> entries, int chars_nb, bool replace);

  // Key states of character c at c - 1; characters without any have none.
  std::vector<std::vector<tKeyState>> keyed;
};

#endif
