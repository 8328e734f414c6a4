#ifndef PELLUX_MODEL_TDESCRIPTION_H
#define PELLUX_MODEL_TDESCRIPTION_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"

// Natural-language descriptions of items, as a monograph prints them: for
// each character the item describes, in the order asked, the feature and
// its values ("Leaf blade length (4-)6-12(-14) cm"), the characters joined
// by "; " and the whole ending with a full stop. The coded matrix says which
// characters an item describes; the item's first attribute for a character
// gives its words in written order, with their comments (for a value a
// variant item inherits, its main item's attribute). The texts keep the
// RTF marks of the files (tRichText formats them) and are the files' bytes.
class tDescription {
 public:
  // Fewer items than this are described on one thread: a second costs more than it saves.
  static constexpr size_t two_thread_min_items = 64;

  // Reads the words of every feature, unit and state once.
  tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
               const tCodedMatrix& matrix);

  // The description of item (1-based) by the characters (numbers out of
  // range ignored); implicit values are described only when implicit is set.
  // Empty when the item describes none of them, or is out of range.
  std::string describe(int item, const std::vector<int>& characters, bool implicit) const;
  // The same description in phrases, one per character asked, in that order:
  // empty where the item says nothing of it. The phrases that are not empty,
  // joined by "; ", are describe()'s text: the first has its capital letter
  // and the last its full stop.
  std::vector<std::string> phrases(int item, const std::vector<int>& characters,
                                   bool implicit) const;
  // The words of a feature or state text: without its comments, blanks
  // squeezed and trimmed; RTF marks kept.
  static std::string words_of(std::string_view text);
  // The text with its first letter in upper case, RTF marks skipped.
  static std::string capitalized(std::string text);
  // A number as short as it reads back the same ("2.5", "10").
  static std::string number_text(double value);

 private:
  // The words of one character of the item, feature first ("leaf margin
  // lobed"), from its first attribute for it (nullptr when none); empty when
  // the item describes nothing for it.
  std::string character_words(int item, int char_number, const tAttrDescr* attribute,
                              bool implicit) const;
  // The words of one value alternative of a multistate or numeric character;
  // empty for 'U', '-' and a comment alone.
  std::string value_words(int char_number, const tAltDescr& alternative) const;
  // The text of a state, or the number itself when it names no state.
  std::string state_words(int char_number, double state) const;

  // The words of a character's feature, unit and states.
  struct tCharWords {
    std::string feature;
    std::string unit;
    std::vector<std::string> states;  // state s at s - 1
  };

  const tDeltaCharList& chars;
  const tDeltaItemList& items;
  const tCodedMatrix& matrix;
  std::vector<tCharWords> words;  // character c at c - 1
};

#endif
