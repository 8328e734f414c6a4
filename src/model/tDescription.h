#ifndef PELLUX_MODEL_TDESCRIPTION_H
#define PELLUX_MODEL_TDESCRIPTION_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "file/tTextDecoder.h"
#include "model/tAttributeWords.h"
#include "model/tCodedMatrix.h"
#include "model/tDescriptionLayout.h"
#include "work/tWork.h"

// Natural-language descriptions of items, as the DELTA programs translate
// them (the User's Guide, TRANSLATE INTO NATURAL LANGUAGE): for each
// character the item describes, in the order asked, an attribute that reads
// "feature <comment> values <comment>" ("Culms 40-360 cm high", "Lemmas
// awnless <usually>, or mucronate"; tAttributeWords writes them), in
// sentences and paragraphs as the layout says: each its own numbered
// sentence by default, linked characters in one sentence, their shared
// leading words written once, subheadings, emphasis. The texts keep the
// RTF marks of the files (tRichText formats them); each text is decoded
// from its own file's bytes before it is joined to others.
//
// A description is one text: paragraphs separated by '\n', sentences ended
// by the layout's full stop, attributes of linked characters joined by its
// semicolon. Nothing in it is shared between calls: the calls may run on
// several threads at once.
class tDescription {
 public:
  // Reads the words of every feature, unit and state once, for the default
  // translation, the texts kept as the files' bytes.
  tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
               const tCodedMatrix& matrix);
  // The same for a layout, each text decoded by decoder (both borrowed);
  // specs (may be null) gives the implicit values of attributes coded
  // without a value ("IMPLICIT VALUES c,s:t").
  tDescription(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs,
               const tCodedMatrix& matrix, const tDescriptionLayout& layout,
               const tTextDecoder& decoder);

  // The description of item (1-based) by the characters (numbers out of
  // range ignored), with the characters the layout adds for the item.
  // Empty when the item describes none of them, or is out of range.
  std::string describe(int item, const std::vector<int>& characters) const;
  // The description by exactly these characters in phrases, one per
  // character in that order: empty where the item says nothing of it. The
  // phrases joined without anything between are describe()'s text: each
  // ends with what follows its attribute ("; ", ". ", ".\n"), the last with
  // the full stop.
  std::vector<std::string> phrases(int item, const std::vector<int>& characters) const;
  // The characters describe() follows for the item: characters, then those
  // the layout adds (ADD and EMPHASIZE CHARACTERS) that they lack.
  std::vector<int> characters_for(int item, const std::vector<int>& characters) const;
  // What describe_items() writes of one item.
  struct tWritten {
    std::string text;     // the description, through finish
    std::string heading;  // the heading, through finish_heading
    std::string name;     // the name without comments and marks
  };
  using tFinish = std::function<std::string(std::string&&)>;
  // The descriptions of items (as describe() writes them) with their headings
  // and names, on the threads of work (one when the decoder keeps to one):
  // one unit of progress an item; throws tWorkStopped when the work is
  // stopped. The same for any number of threads.
  std::vector<tWritten> describe_items(const std::vector<int>& items,
                                       const std::vector<int>& characters, const tFinish& finish,
                                       const tFinish& finish_heading, tWork& work) const;
  // Whether the calls may run on several threads at once (false when the
  // decoder keeps to one).
  bool thread_safe() const { return decoder.thread_safe(); }
  // The heading of an item's description: its name with its comments, as
  // the layout writes them, after the word "variant" for a variant item;
  // empty out of range.
  std::string heading(int item) const;
  // The main item of a variant item (tDeltaItemList::get_main_item); 0 for
  // a main item and out of range.
  int main_item(int item) const;

  // The text with its first letter in upper case, RTF marks, blanks and
  // opening brackets and quotes skipped; unchanged when a '|' stands before
  // that letter (the '|' is then dropped).
  static std::string capitalized(std::string text);
  // The same in place, for the text from offset from.
  static void capitalize(std::string& text, size_t from);

 private:
  // The attributes of one item that describe each character (as the
  // layout takes variant items), found once for every character asked.
  struct tAttributes {
    std::vector<const tAttrDescr*> own;        // character c at c; nullptr for none
    std::vector<const tAttrDescr*> inherited;  // a variant's main item's; empty for none
  };

  // Finds the attributes of item; the vectors keep their room from item to item.
  void find_attributes(int item, tAttributes& found) const;
  // What the item says of character c, the attribute's comment and values,
  // appended to out; false (out as it was) when it says nothing.
  bool say(int item, int c, const tAttributes& found, std::string& out) const;
  // The attribute that describes character c among found; nullptr when none.
  const tAttrDescr* attribute_for(int c, const tAttributes& found) const;
  // Writes the description by the characters into out; with bounds, the
  // offset in out where the phrase of each character begins, and out's
  // size last.
  void assemble(int item, const std::vector<int>& characters, std::string& out,
                std::vector<size_t>* bounds) const;
  const tDeltaItemList& items;
  const tCodedMatrix& matrix;
  const tDescriptionLayout default_layout;
  const tDescriptionLayout& layout;
  const tTextDecoder bytes_decoder = tTextDecoder::bytes();
  const tTextDecoder& decoder = bytes_decoder;
  const tAttributeWords words;
};

#endif
