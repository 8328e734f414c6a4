/*
 * Reads a characters file in one loop that looks at the character under a shared cursor: '*'
 * starts a directive, '#' a record header, anything else a state or a unit. The reading steps
 * leave the cursor behind what they consumed, and the loop fetches a line when the cursor stands
 * on the terminating zero. The record being read grows in current_char and moves into chars when
 * the next header or the end of the file comes. The getters turn 1-based numbers into indexes and
 * answer those out of range with zero or an empty text.
 */
#include "delta/tDeltaCharList.h"

#include <cstring>

#include "delta/line_parsing.h"
#include "delta/number_reading.h"
#include "delta/tDeltaError.h"

namespace {

// After the number of a record header or state: its full stop and the
// blanks after it. Digits after them belong to the text ("1. 0.5-1.1mm").
char* skip_number_tail(char* p) {
  if (*p == '.') ++p;
  return skip_blanks(p);
}

}  // namespace

tDeltaCharList::tDeltaCharList() = default;

tDeltaCharList::tDeltaCharList(const char* name, int parse_now)
    : file(std::make_unique<tDeltaFile>(name)) {
  if (parse_now) parse_characters();
}

tDeltaCharList::~tDeltaCharList() = default;

void tDeltaCharList::set_filename(const char* name, int parse_now) {
  file = std::make_unique<tDeltaFile>(name);
  parsed = 0;
  chars_read = 0;
  if (parse_now) parse_characters();
}

std::string tDeltaCharList::get_filename() const {
  return file ? file->get_name() : "";
}

// When this answers 0 or throws, parsed stays 0 and chars keeps the records completed before,
// without the one being read.
int tDeltaCharList::parse_characters() {
  if (!file) return 0;
  chars.clear();
  directives.clear();
  current_char = tCharDescr();
  chars_read = 0;
  parsed = 0;
  int state_counter = 0;
  open_for_parse(*file);
  tParseCloser closer(*file);

  char line[tDeltaFile::line_capacity];
  char* cursor = nullptr;
  for (;;) {
    // Several entries may share a line, so a new one is fetched only when the current one is used
    // up.
    if (cursor == nullptr || *cursor == '\0') {
      if (!file->next_line(line, tDeltaFile::line_capacity)) break;
      cursor = line;
    }
    if (*cursor == '*') {
      read_directive(line, cursor);
    } else if (*cursor == '#') {
      state_counter = 0;
      // chars_read is still the count before this header; at 0 there is no finished record to
      // store.
      if (chars_read > 0) {
        chars.push_back(std::move(current_char));
        current_char = tCharDescr();
      }
      if (!read_character(line, cursor)) return 0;
    } else if (!read_state(line, cursor, state_counter)) {
      return 0;
    }
  }
  // next_line also fails on a read error, which must not pass for a complete parse.
  if (!file->eof()) raise_error(msg::error_reading, file->get_name());
  // No header follows the last record to store it, so it is stored here.
  if (chars_read > 0) chars.push_back(std::move(current_char));
  parsed = 1;
  return 1;
}

int tDeltaCharList::read_directive(char* line, char*& cursor) {
  std::string& directive = directives.emplace_back(line);
  // A directive of the head may go on over lines; once the characters have
  // begun, a line that is neither a directive nor a header is a state or a
  // unit of the current character.
  if (chars_read == 0) {
    append_continuation_lines(*file, line, cursor, directive);
  } else {
    // The line is stored whole, so the cursor skips to its end and the loop reads on.
    cursor = line + std::strlen(line);
  }
  return 1;
}

// Collects a text up to its closing slash and joins its lines with one blank: "wing" followed by
// "colour/" gives "wing colour". The cursor ends on the first nonblank after the slash, where the
// next entry may begin.
int tDeltaCharList::read_text(char* line, char*& cursor, std::string& text) {
  text.clear();
  for (;;) {
    if (char* slash = find_text_end(cursor)) {
      text.append(cursor, slash);
      cursor = skip_blanks(slash + 1);
      return 1;
    }
    text.append(cursor);
    if (!file->next_line(line, tDeltaFile::line_capacity)) {
      if (file->eof()) return 0;
      raise_error(msg::error_reading, file->get_name());
    }
    text += ' ';
    cursor = line;
  }
}

int tDeltaCharList::read_character(char* line, char*& cursor) {
  ++cursor;  // the '#'
  const char* after_number;
  const int number = read_int(cursor, cursor + std::strlen(cursor), &after_number);
  // Numbers must follow without a gap because the getters find character n at chars[n - 1]: "#5."
  // after "#3." raises here.
  if (number != chars_read + 1) raise_error(msg::character_sequence_break, file->line_nb);
  chars_read = number;
  cursor = skip_number_tail(const_cast<char*>(after_number));
  if (!read_text(line, cursor, current_char.feature)) return 0;
  // A character counts as text until a state or unit entry after its header sets another type.
  current_char.type = char_text;
  return 1;
}

// A leading digit alone tells a state from a unit, so an entry such as "2 mm/" is read as state 2.
// A second unit entry replaces the first, while states are added one after another.
int tDeltaCharList::read_state(char* line, char*& cursor, int& state_counter) {
  const bool is_state = *cursor >= '0' && *cursor <= '9';
  if (is_state) {
    const char* after_number;
    const int number = read_int(cursor, cursor + std::strlen(cursor), &after_number);
    if (number != state_counter + 1) raise_error(msg::state_sequence_break, file->line_nb);
    state_counter = number;
    cursor = skip_number_tail(const_cast<char*>(after_number));
  }
  std::string text;
  if (!read_text(line, cursor, text)) return 0;
  // The type tells the kind of the record's last entry: it is set, not combined.
  if (is_state) {
    current_char.states.push_back(std::move(text));
    current_char.type = char_unordered_multistate;
  } else {
    current_char.unit = std::move(text);
    current_char.type = char_integer_numeric;
  }
  return 1;
}

const tDeltaCharList::tCharDescr* tDeltaCharList::find(int char_num) const {
  if (char_num < 1 || char_num > get_chars_nb()) return nullptr;
  return &chars[char_num - 1];
}

void tDeltaCharList::set_char_type(int char_num, int type) {
  if (char_num >= 1 && char_num <= get_chars_nb()) chars[char_num - 1].type = type;
}

int tDeltaCharList::get_char_type(int char_num) const {
  const tCharDescr* c = find(char_num);
  return c ? c->type : 0;
}

std::string_view tDeltaCharList::get_char_feature(int char_num) const {
  const tCharDescr* c = find(char_num);
  return c ? std::string_view(c->feature) : std::string_view();
}

// Codes 4 and 5 have bit 4 set and pass; with 2, 3 or 8 a stored unit stays in the record but is
// not shown.
std::string_view tDeltaCharList::get_char_unit(int char_num) const {
  const tCharDescr* c = find(char_num);
  return c && (c->type & 4) ? std::string_view(c->unit) : std::string_view();
}

int tDeltaCharList::get_states_nb(int char_num) const {
  const tCharDescr* c = find(char_num);
  return c && (c->type & 2) ? static_cast<int>(c->states.size()) : 0;
}

std::string_view tDeltaCharList::get_state(int char_num, int state_num) const {
  // The count is 0 for a character out of range, so the check on state_num also guards the index
  // into chars.
  const int count = get_states_nb(char_num);
  if (state_num < 1 || state_num > count) return {};
  return chars[char_num - 1].states[state_num - 1];
}
