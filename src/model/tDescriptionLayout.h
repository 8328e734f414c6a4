#ifndef PELLUX_MODEL_TDESCRIPTIONLAYOUT_H
#define PELLUX_MODEL_TDESCRIPTIONLAYOUT_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// How natural-language descriptions are written: what the natural-language
// directives of a data set's directive files ask for (OMIT CHARACTER
// NUMBERS, LINK CHARACTERS, ITEM SUBHEADINGS, VOCABULARY ...). A layout made
// by default is the DELTA programs' default translation: each attribute its
// own sentence with its character number in parentheses, every comment of
// the attributes in its angle brackets, inapplicable values as "not
// applicable", implicit values left out, variant items described in full.
// Numbers are 1-based; a character or item out of the data set's range is
// never asked about.
class tDescriptionLayout {
 public:
  // How a variant item (an item "#+" after its main item) is described.
  enum tVariants {
    variants_in_full,    // the main item's attributes, the variant's own in their place
    variants_as_coded,   // the variant's own attributes alone
    variants_differing,  // the variant's own attributes that differ from the main item's
  };
  // The words of the VOCABULARY directive, by their numbers there.
  enum tWord {
    word_or = 1,
    word_to = 2,
    word_and = 3,
    word_variable = 4,
    word_unknown = 5,
    word_not_applicable = 6,
    word_variant = 7,
    word_not_coded = 8,
    word_up_to = 12,
    word_or_more = 13,
    word_full_stop = 14,
    word_comma = 15,
    word_alternate_comma = 16,
    word_semicolon = 17,
    word_decimal_point = 18,
  };
  static constexpr int words_nb = 18;

  // What a layout asks of one character.
  enum tCharacterFlag : std::uint16_t {
    flag_omit_period = 1,          // OMIT PERIOD FOR CHARACTERS
    flag_omit_lower = 2,           // OMIT LOWER FOR CHARACTERS
    flag_omit_or = 4,              // OMIT OR FOR CHARACTERS
    flag_omit_final_comma = 8,     // OMIT FINAL COMMA
    flag_alternate_comma = 16,     // ALTERNATE COMMA
    flag_emphasize_feature = 32,   // EMPHASIZE FEATURES
    flag_new_paragraph = 64,       // NEW PARAGRAPHS AT CHARACTERS
    flag_omit_space_before = 128,  // OMIT SPACE BEFORE UNITS
    flag_excluded = 256,           // EXCLUDE CHARACTERS, or not in INCLUDE CHARACTERS
    flag_taxon_images = 512,       // CHARACTER FOR TAXON IMAGES
  };

  // The default translation for chars_nb characters.
  explicit tDescriptionLayout(int chars_nb = 0);

  // Whether the character has the flag; false out of range.
  bool has(int char_number, tCharacterFlag flag) const;
  // Gives the character the flag (out of range: nothing).
  void set(int char_number, tCharacterFlag flag);
  // The number of characters the layout knows.
  int get_chars_nb() const { return static_cast<int>(flags.size()); }

  // The set of LINK CHARACTERS the character belongs to (1, 2, ... in written
  // order); 0 when none or out of range.
  int link_set(int char_number) const;
  // The set of REPLACE SEMICOLON BY COMMA the character belongs to; 0 when none.
  int comma_set(int char_number) const;
  // Puts the characters into a new set of LINK CHARACTERS (comma false) or
  // of REPLACE SEMICOLON BY COMMA (comma true); numbers out of range ignored.
  void add_set(const std::vector<int>& characters, bool comma);

  // The subheading placed before the character's attribute (ITEM
  // SUBHEADINGS), with its RTF marks; empty when none.
  const std::string& subheading(int char_number) const;
  void set_subheading(int char_number, std::string text);
  // The characters that have a subheading, ascending.
  const std::map<int, std::string>& subheadings() const { return headings; }

  // The number of decimal places of a numeric character's values (DECIMAL
  // PLACES); -1 when its values are written as they are.
  int decimal_places(int char_number) const;
  void set_decimal_places(int char_number, int places);

  // A word of the vocabulary; the English word by default, empty out of range.
  const std::string& word(tWord number) const;
  const std::string& word(int number) const;
  void set_word(int number, std::string text);

  // The characters ADD CHARACTERS adds for the item, and those EMPHASIZE
  // CHARACTERS emphasizes (and adds); empty when none.
  const std::vector<int>& added_characters(int item) const;
  const std::vector<int>& emphasized_characters(int item) const;
  void add_characters(int item, const std::vector<int>& characters, bool emphasized);
  // Whether the item's character is emphasized.
  bool is_emphasized(int item, int char_number) const;

  // The words of the item's images (TAXON IMAGES: each its subject, or its
  // file's name when it has none), written at the character for taxon
  // images; empty when none.
  const std::vector<std::string>& taxon_images(int item) const;
  void set_taxon_images(int item, std::vector<std::string> images);

  // Whether an item is left out (EXCLUDE ITEMS, or not in INCLUDE ITEMS).
  bool is_excluded_item(int item) const;
  void exclude_item(int item);

  // The comments and brackets.
  bool character_numbers = true;        // false: OMIT CHARACTER NUMBERS
  bool comments = true;                 // false: OMIT COMMENTS
  bool inner_comments = true;           // false: OMIT INNER COMMENTS
  bool inapplicables = true;            // false: OMIT INAPPLICABLES
  bool replace_angle_brackets = false;  // REPLACE ANGLE BRACKETS
  // The values.
  bool implicit_values = false;  // INSERT IMPLICIT VALUES
  tVariants variants = variants_in_full;
  // The typesetting: false drops the RTF marks of the texts (OMIT TYPESETTING MARKS).
  bool typesetting_marks = true;

 private:
  std::vector<std::uint16_t> flags;  // character c at c - 1
  std::vector<int> links;            // character c at c - 1
  std::vector<int> commas;           // character c at c - 1
  int sets_nb = 0;
  std::map<int, std::string> headings;
  std::map<int, int> places;
  std::array<std::string, words_nb> words;  // word n at n - 1
  std::map<int, std::vector<int>> added;
  std::map<int, std::vector<int>> emphasized;
  std::map<int, std::vector<std::string>> images;
  std::vector<int> excluded_items;  // ascending
};

#endif
