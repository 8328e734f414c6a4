#ifndef PELLUX_MODEL_TDISCRETECODING_H
#define PELLUX_MODEL_TDISCRETECODING_H

#include <cstdint>

#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"

// The cells of characters as sets of discrete states, as phylogenetic
// programs take them. A multistate character keeps its states, or has them
// regrouped by its key states; a numeric character with key states shows
// every key state its normal range overlaps ('V' shows them all); a
// numeric character without key states and a text character have no
// discrete states. Numbers are 1-based.
class tDiscreteCoding {
 public:
  // The most discrete states a character may have here: one bit each in a word.
  static constexpr int max_states = 64;

  // Codes from the matrix and the key states, which must outlive the coding.
  tDiscreteCoding(const tCodedMatrix& matrix, const tKeyStates& key_states);

  // Number of discrete states: the key states of a multistate or numeric
  // character that has some, else the states of a multistate character; 0
  // for any other character and out of range.
  int get_states_nb(int char_num) const;
  // Writes the cells of a character, item 1 first, get_items_nb() of them:
  // state s (1-based) of each item as bit s - 1; 0 where the item shows
  // none (unknown, inapplicable, or values that no state holds). All 0 for
  // a character without discrete states or with more than max_states.
  void code_column(int char_num, std::uint64_t* cells) const;
  // Number of items.
  int get_items_nb() const { return matrix.get_items_nb(); }

 private:
  const tCodedMatrix& matrix;
  const tKeyStates& key_states;
};

#endif
