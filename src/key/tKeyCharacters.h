#ifndef PELLUX_KEY_TKEYCHARACTERS_H
#define PELLUX_KEY_TKEYCHARACTERS_H

#include <cstdint>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaSpecs.h"
#include "key/tKeySettings.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"

// The characters a key may use, as it sees them, and how each divides a
// group of items. A multistate character, or a numeric one with key states,
// divides by units (its states, or its key states): each item holds the
// units it may show, every unit when its value is unknown or variable (or
// names no unit). A numeric character without key states divides at a
// split point the key finds: values below it, and values from it on; an
// item whose range spans it goes down both. A character that depends on
// another (DEPENDENT or INAPPLICABLE CHARACTERS) cannot divide a group
// holding an item to which it is inapplicable, so that its controlling
// character comes first; a character that depends on none, coded '-',
// reads as unknown, so that a stray '-' does not keep it out of the key.
// An unknown value counts as inapplicable under unknown_as_inapplicable. The comparison function is
// the DELTA Key program's: a division into subgroups of n_j items of total frequency f_j scores
// sum(f_j log2 n_j) / sum(f_j) + V, where V weighs the items sent down several leads (VARYWT).
// Numbers are 1-based.
class tKeyCharacters {
 public:
  // The most units a character may have; one of more units is not used.
  static constexpr int max_units = 64;

  // How one character divides a group: its leads and their subgroups' sizes.
  struct tDivision {
    int char_number = 0;               // 0 when the character does not divide the group
    std::vector<std::uint64_t> units;  // units of each lead (bit u - 1 for unit u)
    // A numeric split point: the first lead holds the values below split,
    // the second those from split on; NaN for a division by units.
    double split = 0;
    std::vector<int> sizes;           // n_j
    std::vector<double> frequencies;  // f_j
    double score = 0;                 // the comparison function's bracket
  };

  // The characters (numbers out of range, text characters, and multistate
  // characters of more than max_units states or key states left out) read
  // from the matrix for every item, with the key states and the settings'
  // variable cells, normal values and treatment of unknown values.
  tKeyCharacters(const tCodedMatrix& matrix, const tDeltaCharList& chars, const tDeltaSpecs* specs,
                 const tKeyStates& key_states, const tKeySettings& settings,
                 const std::vector<int>& characters);

  // The number of characters the key may use; each is reached by its index, from 0.
  int get_count() const { return static_cast<int>(columns.size()); }
  // The character number at index k.
  int char_number(int k) const { return columns[k].char_number; }
  // Whether character k divides by units that are its key states.
  bool is_keyed(int k) const { return columns[k].keyed; }
  // Whether character k divides at split points.
  bool is_split(int k) const { return columns[k].split; }
  // Whether character k is an integer numeric one.
  bool is_integer(int k) const { return columns[k].integer; }

  // The best division of the items (two or more, frequencies at the same
  // places) by character k into at most max_states leads, all smaller than
  // the group unless improper subgroups are allowed, and holding at most
  // extra_most items more than the group; char_number 0 when it has none
  // (inapplicable to an item, one value, or no such leads).
  tDivision divide(int k, const std::vector<int>& items, const std::vector<double>& frequencies,
                   long long extra_most, const tKeySettings& settings) const;
  // The items of each lead of a division by character k, each ascending.
  std::vector<std::vector<int>> subgroups(int k, const tDivision& division,
                                          const std::vector<int>& items) const;
  // A division by character k whose leads hold the same items as leads (the
  // subgroups of another character), in the same order; char_number 0 when none.
  tDivision confirm(int k, const std::vector<int>& items,
                    const std::vector<std::vector<int>>& leads) const;
  // The comparison function's bracket for subgroups of sizes and
  // frequencies dividing n items, improper ones counted when allowed.
  static double score(int n, const std::vector<int>& sizes, const std::vector<double>& frequencies,
                      const tKeySettings& settings);

 private:
  // What an item holds for a character divided at split points.
  enum tValueKind : std::uint8_t { value_ranged, value_any, value_inapplicable };
  struct tColumn {
    int char_number = 0;
    bool keyed = false;
    bool ordered = false;  // neighbouring units are grouped together
    bool split = false;    // divided at split points
    bool integer = false;
    int units_nb = 0;
    std::vector<std::uint64_t> masks;  // item i at i - 1: its units; 0 when inapplicable
    std::vector<double> low, high;     // a split character's ranges, item i at i - 1
    std::vector<tValueKind> kinds;     // a split character's kinds of value
  };
  // The units of one lead of a grouping, and a tally of the group's items
  // by the units they hold.
  struct tTally;

  // Reads character c into a column: units or ranges for every item.
  // dependent: whether c depends on another character.
  tColumn read_column(const tCodedMatrix& matrix, const tDeltaCharList& chars,
                      const tKeyStates& key_states, const tKeySettings& settings, int c,
                      bool dependent) const;
  tDivision divide_by_units(const tColumn& column, const std::vector<int>& items,
                            const std::vector<double>& frequencies, long long extra_most,
                            const tKeySettings& settings) const;
  tDivision divide_at_split(const tColumn& column, const std::vector<int>& items,
                            const std::vector<double>& frequencies, long long extra_most,
                            const tKeySettings& settings) const;

  std::vector<tColumn> columns;
};

#endif
