#ifndef PELLUX_EXCHANGE_TDELTAWRITER_H
#define PELLUX_EXCHANGE_TDELTAWRITER_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tDelta.h"
#include "delta/tDeltaLines.h"
#include "file/tTextDecoder.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// A parsed DELTA data set written back as its characters, items and
// specifications files: all of it, or chosen characters and items in a
// chosen order, each renumbered wherever the files name it (attributes,
// character types, implicit values, dependency rules, key states). Written
// whole and unchanged, the files read back to the same lists; texts and
// directives are written as they were read, each line within the 255
// characters the readers take.
class tDeltaWriter {
 public:
  struct tChoice {
    std::vector<int> characters;  // the characters to write, in order; empty for all
    std::vector<int> items;       // the items to write, in order; empty for all
    bool implicit = false;        // write the implicit values as attributes
    // The decoder of the texts, to write them in UTF-8; null to write them
    // as they were read. It must outlive the writer.
    const tTextDecoder* to_utf8 = nullptr;
  };

  // The writer of a parsed data set, with its coded matrix. The numbers of
  // choice must be distinct and in range.
  tDeltaWriter(const tDelta& data, const tCodedMatrix& matrix, tChoice choice);

  // Writes the three files, reporting the items written to work and
  // stopping when it asks. Each file is replaced only once all three are
  // written whole; a failure raises a tWriteError (a stop, tWorkStopped) and
  // leaves the old files.
  void write(const std::string& chars_path, const std::string& items_path,
             const std::string& specs_path, tWork& work);
  // What the files could not keep, one sentence each (rules of characters
  // left out, directives not renumbered, attributes of no character); empty
  // when they keep everything.
  const std::vector<std::string>& get_notes() const { return notes; }

 private:
  struct tItemScratch;

  void write_characters(tDeltaLines& lines, const std::string& path);
  // Writes the items on the threads of work, in order.
  void write_items(tDeltaLines& lines, const std::string& path, tWork& work);
  // Gathers the texts of the item's attributes as they are written, in order.
  void gather(int item, tItemScratch& scratch) const;
  // Writes the item's name and attributes; safe on several threads at once.
  void write_item(tDeltaLines& lines, const std::string& path, int item,
                  tItemScratch& scratch) const;
  // Writes the specifications; with canonical_types, the character types
  // as one CHARACTER TYPES directive written from the types themselves.
  void write_specs(tDeltaLines& lines, const std::string& path, bool canonical_types);
  // Whether the written characters and specifications files give every
  // written character its type.
  bool types_read_back(const std::string& chars_file, const std::string& specs_file) const;

  // The type a character is written with: its own, or text for one that the
  // files cannot hold as it is (a multistate character without states).
  int written_type(int char_num) const;
  // The text as it goes to the file: the bytes, or UTF-8.
  std::string_view out_text(std::string_view bytes);
  // Writes one entry, or raises the error for a text too long for the lines.
  void write_entry(tDeltaLines& lines, const std::string& path, std::string_view prefix,
                   std::string_view text, std::string_view suffix, std::string_view indent,
                   tDeltaLines::tStarts starts, const std::string& what);

  // The interpreted directives written anew from the data set, for the
  // written characters and items; empty when there is nothing to say.
  std::string character_types_directive() const;
  std::string numbers_of_states_directive() const;
  std::string implicit_values_directive() const;
  std::string dependencies_directive();
  std::string key_states_directive();
  int maximum_states() const;

  const tDelta& data;
  const tCodedMatrix& matrix;
  tChoice choice;
  bool identity = true;          // every character and item, in their order
  std::vector<int> new_numbers;  // per character (at c - 1), its written number; 0 when left out
  std::vector<bool> written_as_gap;  // per character, cells made inapplicable by a rule left out
  bool any_gap = false;
  std::string converted;
  std::vector<std::string> notes;
};

#endif
