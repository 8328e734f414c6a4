#ifndef PELLUX_MODEL_TDESCRIPTION_H
#define PELLUX_MODEL_TDESCRIPTION_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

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
  // Reads the words of every feature, unit and state once.
  tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
               const tCodedMatrix& matrix);

  // The description of item (1-based) by the characters (numbers out of
  // range ignored); implicit values are described only when implicit is set.
  // Empty when the item describes none of them, or is out of range.
  std::string describe(int item, const std::vector<int>& characters, bool implicit) const;
  // The descriptions of items in their order, on the threads of work, the
  // same for any number of threads; reports an item as a unit of progress
  // and throws tWorkStopped when the work is stopped.
  std::vector<std::string> describe(const std::vector<int>& items,
                                    const std::vector<int>& characters, bool implicit,
                                    tWork& work) const;
  // The same description in phrases, one per character asked, in that order:
  // empty where the item says nothing of it. The phrases that are not empty,
  // joined by "; ", are describe()'s text: the first has its capital letter
  // and the last its full stop.
  std::vector<std::string> phrases(int item, const std::vector<int>& characters,
                                   bool implicit) const;
  // The words of a lead of a key: the feature and the states, "leaf margin
  // toothed or lobed", ordered neighbours of three or more as "a to c".
  std::string describe_states(int char_number, const std::vector<int>& states) const;
  // The label of a key state of a character, wherever key states are shown
  // (key leads, exports, the identification page): a numeric one's values
  // with the unit ("up to 5 mm", "6\endash{}10 mm", "11 mm or more", "7 mm"),
  // a multistate one's states ("white or yellow"); RTF marks kept.
  std::string key_state_label(int char_number, const tKeyStates::tKeyState& key) const;
  // The same from the character list alone, for a caller without a describer.
  static std::string key_state_label(const tDeltaCharList& chars, int char_number,
                                     const tKeyStates::tKeyState& key);
  // The words of a lead by key states of a numeric character: the feature
  // and their labels, "up to 5 mm", "6-10 mm" or "11 mm or more".
  std::string describe_key_ranges(int char_number,
                                  const std::vector<tKeyStates::tKeyState>& keys) const;
  // The words of a lead of a key, capitalized: by states of the character
  // (describe_states), or by its key states (keyed): a numeric character's
  // ranges (describe_key_ranges), a multistate one's states that they hold.
  std::string lead_words(int char_number, bool keyed, const std::vector<int>& states,
                         const tKeyStates& keys) const;
  // The words of a feature, unit or state text: without its comments (the
  // rule of characters-file texts, delta/text_comments.h), blanks squeezed
  // and trimmed; RTF marks kept.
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
