#ifndef PELLUX_DIRECTIVES_TDIRECTIVEARGUMENTS_H
#define PELLUX_DIRECTIVES_TDIRECTIVEARGUMENTS_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tKeyStates.h"
#include "directives/tDirectiveTable.h"
#include "directives/tImage.h"

// The numbers first to last, both included: "3-5", or "7" (7 to 7).
struct tNumberRange {
  int first;
  int last;
};

// What the arguments of a directive are checked against: the characters
// and items of a data set, when there is one.
struct tDirectiveContext {
  const tDeltaCharList* chars = nullptr;  // null: character numbers unchecked, key states unread
  const tDeltaItemList* items = nullptr;  // null: item numbers unchecked, item names unresolved

  // The item of a name as an items file writes it (blanks between words
  // count as one, comments included); 0 when there is none or no items.
  int find_item(std::string_view name) const;

 private:
  mutable std::unordered_map<std::string, int> items_by_name;
};

// The arguments of one directive, read by the type of the directive: the
// comment after each field names the types that fill it, and the others stay
// empty.
struct tDirectiveArguments {
  // An entry "c[-d],value" of a list of values.
  struct tValue {
    tNumberRange numbers;  // the character or item numbers
    double value = 0;      // the number after the comma: a reliability, weight, state, column ...
    int second = 0;        // after the colon: an implicit value's second value, a preset's group
    std::string code;      // character types: UM, OM, IN, RN or TE
  };
  // A dependency rule "c,s1/s2:d1:d2-d3".
  struct tDependency {
    int character = 0;                     // the controlling character
    std::vector<int> states;               // as written
    std::vector<tNumberRange> dependents;  // as written
  };
  // One '#' entry of a list directive.
  struct tEntry {
    std::vector<tNumberRange> numbers;  // "#4." or "#1:3-5." (characters, an item, a number);
                                        // empty for an item given by name
    std::string name;                   // the name of "# name/", blanks squeezed; else empty
    int item = 0;                       // the entry's item: its number, or the named item's in
                                        // the data set; 0 when unknown or not about an item
    std::string comment;                // numbered texts: the "<comment>" before the text
    std::string text;                   // the text, its delimiters removed, lines joined by a blank
    std::vector<tNumberRange> characters;  // item characters
    std::vector<tImage> images;            // character and item images
    size_t start = 0;                      // where its '#' stands in the arguments' text
    size_t rest = 0;  // where what follows its key ("#4.", "# name/") begins there
    size_t end = 0;   // where it ends there: the next entry's '#', or the text's end
  };
  // Where an INPUT FILE's file was found and how it was read.
  enum tInputRole {
    input_directives,      // read as a directive file: its directives follow this one
    input_characters,      // the data set's characters file (or one that begins with its list)
    input_items,           // the data set's items file (or one that begins with its items)
    input_specifications,  // the data set's specifications file
    input_missing          // no such file: nothing read
  };

  std::string text;   // text, lines, file: the text or the file's name as written; keyword
                      // characters and items: the keyword, blanks squeezed
  double number = 0;  // number
  std::vector<tNumberRange> ranges;  // character, characters, items, numbers, keyword characters
                                     // and items
  std::vector<tValue> values;  // character values, item values, character types, implicit values,
                               // preset characters (numbers holds the one character)
  std::vector<tDependency> dependencies;        // dependencies
  std::vector<std::vector<tNumberRange>> sets;  // character sets
  std::vector<tEntry> entries;                  // character, numbered and item texts, item
                                                // characters, character and item images
  std::vector<tImage> images;                   // images
  tKeyStates key_states;                        // key states
  std::string input_path;                       // INPUT FILE: the file looked for
  tInputRole input_role = input_directives;     // INPUT FILE: what it was

  // The arguments of a directive of the type in text (after its name, lines
  // joined by '\n'). Raises a tDeltaError whose message says what is
  // malformed, without the file, line and directive, which the caller adds.
  // Key states need the context's characters: without them, nothing is read.
  static tDirectiveArguments read(tArgumentType type, std::string_view text,
                                  const tDirectiveContext& context);
};

#endif
