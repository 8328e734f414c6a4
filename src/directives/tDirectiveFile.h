#ifndef PELLUX_DIRECTIVES_TDIRECTIVEFILE_H
#define PELLUX_DIRECTIVES_TDIRECTIVEFILE_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tDelta.h"
#include "directives/tDirectiveArguments.h"
#include "directives/tDirectiveTable.h"

// One directive of a directive file, as read and as written.
struct tDirective {
  std::string file;  // the file it is in: the one given, or the one an INPUT FILE named
  int line = 0;      // the line of its '*' in that file
  std::string name;  // the full name of the table; for an unknown directive, its words as written
  std::string written_name;  // the name as the file writes it ("CHAR RELIAB"); empty when none
  tArgumentType type = tArgumentType::unknown;
  // The arguments as written: the rest of the directive's first line and
  // its following lines, each without its leading blanks, joined by '\n'.
  std::string text;
  // The directive as the file writes it, from its '*' to the line before
  // the next directive, lines joined by '\n' (empty lines at its end left out).
  std::string source;
  // Whether arguments holds the arguments read by type: false for an
  // unknown directive, for data (CHARACTER LIST, ITEM DESCRIPTIONS) and for
  // key states read without a data set.
  bool arguments_read = false;
  tDirectiveArguments arguments;
};

// A DELTA directive file (tonat, tokey, toint, layout, cnotes, ...) with the
// files its INPUT FILE directives name, each read relative to the folder of
// the file naming it: the directives in the order the DELTA programs meet
// them, those of a named file right after its INPUT FILE. The data set's own
// files that an INPUT FILE names are recognised by the data set and not read
// again, and so is a file whose first directive is CHARACTER LIST or ITEM
// DESCRIPTIONS (the rest of such a file is data). A directive begins with '*'
// at the start of a line (blanks before it allowed) or, for a name of the
// table, after a blank within a line; it runs to the next.
//
// To use a directive's arguments: find it by its full name (find_all
// ("LINK CHARACTERS")), then read the field of its arguments that its type
// names (tArgumentType: character sets are in arguments.sets). Numbers are
// 1-based and as written; ranges are not expanded.
class tDirectiveFile {
 public:
  // INPUT FILE chains deeper than this raise an error; so do more files read in all.
  static constexpr int max_nesting = 32;
  static constexpr int max_files = 4096;

  // Reads the file at path and the files its INPUT FILE directives name.
  // With a data set (null for none), numbers are checked against its
  // characters and items, item names are found among its items, key states
  // are read, and its files are recognised. Raises "Unable to open",
  // "Error reading" (a line over 255 characters) and the directive errors,
  // which name the file, line and directive.
  tDirectiveFile(const std::string& path, const tDelta* data_set);

  // The directives, in reading order.
  const std::vector<tDirective>& get_directives() const { return directives; }
  // What was left unread without an error (a missing INPUT FILE, an item
  // name the data set lacks, key states without a data set), one sentence
  // each naming its file and line; empty when nothing was.
  const std::vector<std::string>& get_notes() const { return notes; }
  // The directives of a name (a full name of the table, or an unknown
  // directive's words), in reading order; empty when there is none.
  std::vector<const tDirective*> find_all(std::string_view name) const;

 private:
  // A directive's lines while it is read.
  struct tPending {
    int line = 0;
    tDirectiveTable::tMatch match;
    std::string first;  // its first line from after the '*'
    std::vector<std::string> more;
  };
  // Reads one file; what its INPUT FILE found there: directives, or the
  // characters or items when it begins with their list.
  tDirectiveArguments::tInputRole read_file(const std::string& path);
  // Turns a directive read into its record, reads the file an INPUT FILE names.
  void finish(const std::string& path, tPending& pending);
  // Follows an INPUT FILE: finds the file and reads it, or says why not.
  void follow_input(size_t index);
  // The file of an INPUT FILE name beside the file naming it.
  std::string find_input(const std::string& naming, const std::string& name) const;

  const tDelta* data_set;
  tDirectiveContext context;
  std::vector<tDirective> directives;
  std::vector<std::string> notes;
  std::vector<std::string> reading;  // the files under way, the given one first
  int files_read = 0;
};

#endif
