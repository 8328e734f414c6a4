#ifndef PELLUX_MODEL_TATTRIBUTEWORDS_H
#define PELLUX_MODEL_TATTRIBUTEWORDS_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tAttrDescr.h"
#include "delta/tDeltaCharList.h"
#include "delta/tDeltaSpecs.h"
#include "file/tTextDecoder.h"
#include "model/tCodedMatrix.h"
#include "model/tDescriptionLayout.h"

// The words of a data set's characters and of their attributes, as a layout
// writes them in natural-language descriptions: features and states without
// the comments of the character list (a state that is only a comment by its
// comment's words), and an attribute as "<comment> values <comment>":
// alternatives joined by ", or", combinations by "and", ranges of states by
// "to", numbers with their extremes and a unit after each, comments in
// angle brackets (or as the layout replaces or omits them). Each text is
// decoded from its file's bytes; the RTF marks stay. The words of the
// characters are read once; the calls may run on several threads at once.
class tAttributeWords {
 public:
  // Stands for the '|' before a letter that must stay lower case at the
  // start of a sentence, in the words until the sentences are made.
  static constexpr char keep_lower = '\x01';

  // Reads the words of every feature, unit and state (all borrowed); specs
  // (may be null) gives the implicit values of attributes coded without a
  // value ("IMPLICIT VALUES c,s:t").
  tAttributeWords(const tDeltaCharList& chars, const tDeltaSpecs* specs, const tCodedMatrix& matrix,
                  const tDescriptionLayout& layout, const tTextDecoder& decoder);

  // The comment and values of an attribute of character c (1 to the number
  // of characters), or the text of a text character; empty when it says
  // nothing ('U', a '-' alone, a comment the layout omits).
  std::string attribute(int c, const tAttrDescr& attribute) const;
  // The words of character c's feature; empty out of range.
  const std::string& feature(int c) const;
  // The words of character c's unit; empty out of range.
  const std::string& unit(int c) const;
  // The words of a state of character c, or the number itself when it names
  // no state.
  std::string state(int c, double state) const;
  // The text decoded (a copy of it for texts kept as bytes).
  std::string decoded(std::string_view text) const;

  // The words of a feature or state text: without its comments, blanks
  // squeezed and trimmed; RTF marks kept.
  static std::string words_of(std::string_view text);
  // A number as short as it reads back the same ("2.5", "10").
  static std::string number_text(double value);
  // The text with its blanks squeezed to one and trimmed, and every control
  // character (which no data text should hold) dropped.
  static std::string squeezed(std::string_view text);

 private:
  struct tCharWords {
    std::string feature;
    std::string unit;
    std::vector<std::string> states;  // state s at s - 1
  };

  // What joins the alternatives of character c: ", or " by default.
  std::string alternatives_joiner(int c) const;
  // The text of a text character's attribute.
  std::string text_words(const tAttrDescr& attribute) const;
  // The words of the values of one alternative of a multistate or numeric
  // character; empty for 'U', '-' and a comment alone.
  std::string value_words(int c, const tAltDescr& alternative) const;
  // The numbers of a numeric alternative, with their extremes and unit.
  std::string number_words(int c, const tAltDescr& alternative) const;
  // A number of character c in the layout's decimal places and point.
  std::string number_of(int c, double value) const;
  // An attribute comment (without its brackets) as the layout writes it:
  // in angle brackets, or in parentheses or bare when the layout replaces
  // them; empty when the layout omits comments or nothing is left of it.
  std::string comment_words(std::string_view comment, bool bare) const;
  // Pieces joined as a list by word, the comma of character c between them.
  std::string listed(int c, const std::vector<std::string>& pieces,
                     tDescriptionLayout::tWord word) const;

  const tDeltaCharList& chars;
  const tCodedMatrix& matrix;
  const tDescriptionLayout& layout;
  const tTextDecoder& decoder;
  std::vector<tCharWords> words;     // character c at c - 1
  std::vector<std::string> joiners;  // character c at c - 1: what joins its alternatives
  std::vector<int> valueless;  // character c at c - 1: the state of an attribute without value
};

#endif
