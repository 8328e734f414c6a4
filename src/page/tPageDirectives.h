#ifndef PELLUX_PAGE_TPAGEDIRECTIVES_H
#define PELLUX_PAGE_TPAGEDIRECTIVES_H

#include <memory>
#include <string>
#include <vector>

#include "directives/tDirectiveFile.h"
#include "directives/tImage.h"
#include "model/tDescriptionDirectives.h"
#include "model/tDescriptionLayout.h"
#include "model/tIdentification.h"

// What the directive files of a data set ask of its identification page: a
// toint file (TRANSLATE INTO INTKEY FORMAT) with the files it reads
// (cnotes, cimages, timages), and the interactive key's initialization
// files. Files are added in order; within them, a later directive of a name
// replaces what an earlier one set for the same character, item or keyword.
// - HEADING: the page's title when none is given.
// - CHARACTER NOTES: a note per character.
// - CHARACTER RELIABILITIES, SET RELIABILITIES: reliabilities from 0 to 10
//   (5 where none is given); RBASE, SET RBASE: the base of their weights.
// - SET MATCH (OVERLAP, SUBSET or EXACT, UNKNOWNS, INAPPLICABLES: the
//   values that agree with every observation), SET TOLERANCE, SET
//   DIAGLEVEL: the page's first settings.
// - CHARACTER IMAGES, TAXON IMAGES: the images of characters and items.
// - DEFINE CHARACTERS, DEFINE TAXA: keywords, each a group of characters
//   or items; CHARACTER HEADINGS, else ITEM SUBHEADINGS: the groups of
//   characters from each heading that has words to the next heading.
// - EXCLUDE CHARACTERS, INCLUDE CHARACTERS: the characters the page uses.
// - The natural-language directives of the first file (ITEM SUBHEADINGS,
//   NEW PARAGRAPHS AT CHARACTERS, OMIT ...): the layout of the taxa's
//   descriptions, as delta_describe reads them (tDescriptionDirectives).
// Texts stay the files' bytes, RTF marks included. Numbers are 1-based.
class tPageDirectives {
 public:
  static constexpr double default_reliability = 5;
  // The DELTA key program's default RBASE, as delta_best and delta_diagnose weigh reliabilities.
  static constexpr double default_rbase = 1.4;
  static constexpr int default_diagnosis_level = 2;

  // A group of characters or items named by a keyword or a heading.
  struct tGroup {
    std::string name;          // the keyword or heading as written
    std::vector<int> members;  // ascending, each once
  };

  // Nothing asked: every character used, reliabilities 5, no notes, images or groups.
  tPageDirectives(int chars_nb, int items_nb);

  // Adds the directives of a file. Raises the directive error, naming the
  // file, line and directive, for a SET MATCH word, a tolerance, level,
  // RBASE or reliability out of its range.
  void add(const tDirectiveFile& file);

  // The HEADING; empty when none.
  const std::string& get_heading() const { return heading; }
  // The character's note; empty when it has none or the number is out of range.
  const std::string& get_note(int char_number) const;
  // The character's reliability; 5 when none is given or out of range.
  double get_reliability(int char_number) const;
  // The weight of the character in the best characters' order
  // (tBestCharacters::weight_of with RBASE): 1 for the default reliability,
  // 0 for reliability 0.
  double get_weight(int char_number) const;
  // Whether the page uses the character (not excluded); false out of range.
  bool is_used(int char_number) const;
  // The match settings, with the tolerance and the level of diagnoses
  // (defaults: overlap, unknown and inapplicable values agree, 0, 2).
  const tIdentification::tOptions& get_match() const { return match; }
  int get_tolerance() const { return tolerance; }
  int get_diagnosis_level() const { return diagnosis_level; }
  // The images of a character or item; empty when none or out of range.
  const std::vector<tImage>& get_character_images(int char_number) const;
  const std::vector<tImage>& get_item_images(int item) const;
  // The groups of characters (keywords, then headings) and of items (keywords).
  std::vector<tGroup> get_character_groups() const;
  const std::vector<tGroup>& get_item_groups() const { return item_keywords; }
  // The layout of the descriptions, and the characters they follow: the
  // first file's, else the default translation by every character.
  const tDescriptionLayout& get_description_layout() const;
  const std::vector<int>& get_description_characters() const { return description_characters; }

 private:
  void read(const tDirective& directive);
  // The headings of a CHARACTER HEADINGS or ITEM SUBHEADINGS directive as groups.
  std::vector<tGroup> heading_groups(const tDirective& directive) const;
  // Adds or replaces the keyword's group.
  static void set_keyword(std::vector<tGroup>& keywords, const std::string& name,
                          std::vector<int> members);
  // The numbers of ranges from 1 to most, ascending and each once.
  static std::vector<int> numbers_of(const std::vector<tNumberRange>& ranges, int most);

  int chars_nb;
  int items_nb;
  std::string heading;
  std::vector<std::string> notes;     // character c at c - 1
  std::vector<double> reliabilities;  // character c at c - 1
  double rbase = default_rbase;
  std::vector<bool> used;  // character c at c - 1
  tIdentification::tOptions match;
  int tolerance = 0;
  int diagnosis_level = default_diagnosis_level;
  std::vector<std::vector<tImage>> character_images;  // character c at c - 1
  std::vector<std::vector<tImage>> item_images;       // item i at i - 1
  std::vector<tGroup> character_keywords;
  std::vector<tGroup> item_keywords;
  std::vector<tGroup> headings;  // from CHARACTER HEADINGS, else ITEM SUBHEADINGS
  bool character_headings = false;
  tDescriptionLayout default_layout;
  std::unique_ptr<tDescriptionDirectives> descriptions;  // of the first file; null before
  std::vector<int> description_characters;
};

#endif
