#ifndef PELLUX_KEY_TKEYWORDING_H
#define PELLUX_KEY_TKEYWORDING_H

#include <string>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "key/tKey.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"

// The words of a key's leads, as a printed key reads: the feature and the
// states ("Leaf margin toothed or lobed"), neighbouring states of an
// ordered character as "a to c", key states of a numeric character as
// ranges ("up to 5 mm", "6-10 mm", "11 mm or more"), a split point as
// "less than 2.5 mm" and "2.5 mm or more" (for whole numbers "up to 4" and
// "5 or more"); a state written only as a comment is named by the comment's
// words. The confirmatory characters follow the first, joined by "; ". The
// texts keep the RTF marks of the characters file and are its bytes.
class tKeyWording {
 public:
  tKeyWording(const tDeltaCharList& chars, const tCodedMatrix& matrix,
              const tKeyStates& key_states);

  // The words of a lead, its first letter in upper case; empty for a lead of no test.
  std::string words(const tKey::tLead& lead) const;
  // The words of one test: its feature and values; empty for a character out of range.
  std::string test_words(const tKey::tTest& test) const;

 private:
  // The words of state s of character c: its text without comments, else
  // the words of its comments, else "state s".
  std::string state_words(int c, int s) const;
  // States listed as "a, b or c", ordered neighbours of three or more as "a to c".
  std::string states_words(int c, const std::vector<int>& states) const;
  // A value with the character's unit: "5 mm".
  std::string value_words(int c, double value) const;

  const tDeltaCharList& chars;
  const tCodedMatrix& matrix;
  const tKeyStates& key_states;
};

#endif
