#ifndef PELLUX_EXCHANGE_TDIRECTIVERENUMBERING_H
#define PELLUX_EXCHANGE_TDIRECTIVERENUMBERING_H

#include <optional>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "directives/tDirectiveFile.h"

// A directive file of a data set rewritten for chosen characters and items
// in a chosen order: every character and item number its directives name is
// renumbered (ranges split where the chosen numbers are not consecutive), the
// entries of the characters and items left out are removed, and everything
// else (comments, texts, directives that name no number, blank lines,
// indentation) stays as written. A directive whose arguments cannot be
// renumbered without changing its meaning is left out, with a note.
class tDirectiveRenumbering {
 public:
  // Per character (at c - 1) its written number, 0 when it is left out;
  // items likewise. Both must have the data set's counts.
  tDirectiveRenumbering(std::vector<int> new_characters, std::vector<int> new_items);

  // The text of the directive file at path (its lines, each ended by '\n'),
  // with its own directives renumbered; the directives of the files its
  // INPUT FILE directives name are not part of it. nullopt, with a note, for
  // a file that holds a characters or items list. Raises the directive
  // reader's errors for a file it cannot read against data_set.
  std::optional<std::string> renumbered_file(const std::string& path, const tDelta& data_set);
  // Writes the text renumbered_file answers to target, atomically; false
  // when there is none. Raises a tWriteError when it cannot be written.
  bool write(const std::string& path, const tDelta& data_set, const std::string& target);
  // What was left out, one sentence each naming the file, line and
  // directive; empty when nothing was.
  const std::vector<std::string>& get_notes() const { return notes; }

 private:
  // The directive as it is written: its source renumbered; the source itself
  // when nothing changes; nullopt when it is left out (with a note when that
  // loses what it says of the written characters and items).
  std::optional<std::string> renumbered(const tDirective& directive);
  // The chosen numbers, in ascending order, that old numbers first to last
  // become; empty when all are left out.
  std::vector<int> new_numbers(const std::vector<int>& numbers, int first, int last) const;
  // Likewise for the numbers of ranges, all together.
  std::vector<int> new_numbers(const std::vector<int>& numbers,
                               const std::vector<tNumberRange>& ranges) const;
  // The chosen number that an old number becomes; 0 when it is left out.
  int new_number(const std::vector<int>& numbers, int old) const;
  // The written numbers of the characters for the directive: for one that
  // begins sections at characters (ITEM SUBHEADINGS, CHARACTER HEADINGS, NEW
  // PARAGRAPHS AT CHARACTERS), a section whose first character is left out
  // begins at the first of its characters that is written; else new_characters.
  std::vector<int> section_starts(const tDirective& directive) const;
  void note(const tDirective& directive, const char* reason);

  std::vector<int> new_characters;
  std::vector<int> new_items;
  int written_characters = 0;
  int written_items = 0;
  bool items_in_order = true;  // every item written, in its order
  std::vector<std::string> notes;
};

#endif
