#ifndef PELLUX_DIRECTIVES_TDIRECTIVETABLE_H
#define PELLUX_DIRECTIVES_TDIRECTIVETABLE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a directive's arguments are, and so which field of
// tDirectiveArguments holds them once read.
enum class tArgumentType {
  none,                // no arguments: OMIT INNER COMMENTS
  text,                // a text: COMMENT, HEADING, TRANSLATE INTO (text)
  lines,               // lines kept as written, after the control phrase's line: OUTPUT PARAMETERS
  file,                // a file or folder name: PRINT FILE, INPUT FILE (text, input)
  number,              // one number: PRINT WIDTH 78, RBASE 1.4 (number)
  character,           // one character: CHARACTER FOR TAXON IMAGES 88 (ranges)
  characters,          // characters and ranges: EXCLUDE CHARACTERS 1 3-5 (ranges)
  items,               // items and ranges: EXCLUDE ITEMS 3 5-6 (ranges)
  numbers,             // whole numbers and ranges, 0 included: MATRIX DUMP 0-2 1-5 (ranges)
  character_values,    // CHARACTER RELIABILITIES 2-5,7 6,5 (values)
  item_values,         // ITEM ABUNDANCES 2-4,3 6,8 (values)
  character_types,     // CHARACTER TYPES 1,TE 2-3,OM (values)
  implicit_values,     // IMPLICIT VALUES 1-3,2:1 5,1 (values)
  preset_characters,   // PRESET CHARACTERS 16,1:1 44,2:1 (values)
  dependencies,        // DEPENDENT CHARACTERS 10,1/3:12-13:20 (dependencies)
  character_sets,      // LINK CHARACTERS 2-3:5 6:8-9 (sets)
  character_texts,     // ITEM SUBHEADINGS #4. text, CHARACTER NOTES #1:3. text (entries)
  numbered_texts,      // VOCABULARY #1. <comment> text (entries)
  item_texts,          // ITEM HEADINGS # name/ text or #12. text (entries)
  item_characters,     // EMPHASIZE CHARACTERS #2. 4 9 11-13 (entries)
  character_images,    // CHARACTER IMAGES #6. pet01.gif <@subject ...> (entries)
  item_images,         // TAXON IMAGES # name/ ch19.gif <@subject ...> (entries)
  images,              // STARTUP IMAGES ag01.gif <@heading ...> (images)
  key_states,          // KEY STATES 2,~2/2-5/5~ 8,1-3/4-6/7 (key_states)
  keyword_characters,  // a keyword and characters: DEFINE CHARACTERS "leaves" 6-17 (text, ranges)
  keyword_items,       // a keyword and items: DEFINE TAXA "red oaks" 4-6 (text, ranges)
  data,                // CHARACTER LIST, ITEM DESCRIPTIONS: the data files' own readers read them
  unknown              // not in the table: kept as text
};

// The directives of the DELTA programs' directive files (the format
// conversion, key, distance and interactive key programs, and the
// interactive key's own initialization files: DEFINE CHARACTERS, SET
// MATCH ...), each with its
// full name and the type of its arguments. A directive names itself with a
// '*' and up to four upper-case words; only the first three letters of each
// word count (a shorter word counts whole), so that "*CHAR RELIAB",
// "*CHARACTER RELIABILITY" and "*CHARACTER RELIABILITIES" are one directive.
class tDirectiveTable {
 public:
  struct tEntry {
    const char* name;  // in full, words separated by one blank
    tArgumentType type;
  };
  // A directive name at the start of a text.
  struct tMatch {
    const tEntry* entry = nullptr;  // the directive; nullptr for a name the table lacks
    std::string written;            // the name's words as written, joined by one blank
    size_t length = 0;              // bytes of the text the name takes, blanks before it included
  };

  // The directive named at the start of text (the text after the '*'):
  // the known name of most words that the text's first upper-case words
  // spell. For a name the table lacks, written holds all of those words (at
  // most four) and length their bytes; both are empty when none stands there.
  static tMatch match(std::string_view text);
  // The entry of a full name; nullptr when the table has none.
  static const tEntry* find(std::string_view name);
  // Every entry, in alphabetical order of name.
  static const std::vector<tEntry>& entries();
  // A short description of a type, such as "character list"; empty out of range.
  static const char* type_name(tArgumentType type);
};

#endif
