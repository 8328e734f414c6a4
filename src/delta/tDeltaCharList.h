#ifndef PELLUX_DELTA_TDELTACHARLIST_H
#define PELLUX_DELTA_TDELTACHARLIST_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file/tDeltaFile.h"

// Character type codes. They are also bit tests: bit value 2 marks a
// multistate character, 4 a numeric one, 8 a text one; any other code is an
// unknown type.
enum tCharType {
  char_unordered_multistate = 2,
  char_ordered_multistate = 3,
  char_integer_numeric = 4,
  char_real_numeric = 5,
  char_text = 8
};

// The characters of a DELTA characters file: features, units, states and
// type codes, addressed by 1-based character and state numbers.
class tDeltaCharList {
 public:
  struct tCharDescr {
    std::string feature;
    std::string unit;
    std::vector<std::string> states;  // state s at s - 1
    int type = 0;
  };

  // An empty list without a file; parsing it answers 0.
  tDeltaCharList();
  // An empty list on the named file, parsed at once when parse_now is nonzero.
  tDeltaCharList(const char* name, int parse_now);
  ~tDeltaCharList();
  tDeltaCharList(const tDeltaCharList&) = delete;
  tDeltaCharList& operator=(const tDeltaCharList&) = delete;

  // A new file; the list is unparsed until the next parse, which happens at
  // once when parse_now is nonzero. The old records stay until then.
  void set_filename(const char* name, int parse_now);
  // The file name; empty when the list has no file.
  std::string get_filename() const;
  // 1 after a parse completed, else 0.
  int is_parsed() const { return parsed; }

  // Reads the whole file into empty lists: 1 on success, 0 without a file or
  // when the file ends inside an unfinished text. Raises the parse errors.
  int parse_characters();
  // The parse steps for one directive (its whole line, and before the first
  // character its continuation lines), record header, state or unit entry at
  // cursor in line; 0 when the file ends inside the entry's text.
  int read_directive(char* line, char*& cursor);
  int read_character(char* line, char*& cursor);
  int read_state(char* line, char*& cursor, int& state_counter);

  // Number of characters.
  int get_chars_nb() const { return static_cast<int>(chars.size()); }
  // Stores a type code; a number out of range is ignored.
  void set_char_type(int char_num, int type);
  // The type code; 0 when char_num is out of range.
  int get_char_type(int char_num) const;
  // The feature; empty when char_num is out of range.
  std::string_view get_char_feature(int char_num) const;
  // The unit of a numeric character (type bit 4); else empty.
  std::string_view get_char_unit(int char_num) const;
  // The number of states of a multistate character (type bit 2); else 0.
  int get_states_nb(int char_num) const;
  // The text of a state of a multistate character; empty when either number is out of range.
  std::string_view get_state(int char_num, int state_num) const;
  // The directives of the file in file order, each its whole line, a head
  // directive with its continuation lines joined after one blank.
  const std::vector<std::string>& get_directives() const { return directives; }
  // The list's dump routine, which the parser's text dumps call: it writes nothing.
  void retrieve_all() const {}

 private:
  const tCharDescr* find(int char_num) const;
  int read_text(char* line, char*& cursor, std::string& text);

  std::unique_ptr<tDeltaFile> file;
  std::vector<tCharDescr> chars;
  tCharDescr current_char;
  std::vector<std::string> directives;
  int parsed = 0;
  int chars_read = 0;
};

#endif
