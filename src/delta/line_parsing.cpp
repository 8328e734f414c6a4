/*
 * Opens DELTA files and scans their lines in place; each continuation line overwrites the caller's
 * buffer, so its text is gathered in a string.
 */
#include "delta/line_parsing.h"

#include <cstring>

#include "delta/tDeltaError.h"

char* find_text_end(char* p) {
  for (p = std::strchr(p, '/'); p != nullptr; p = std::strchr(p + 1, '/')) {
    // In "km/h/" the second slash is returned, as the NUL follows it.
    if (p[1] == ' ' || p[1] == '\0') return p;
  }
  return nullptr;
}

char* skip_blanks(char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

void append_continuation_lines(tDeltaFile& file, char* line, char*& cursor, std::string& text) {
  for (;;) {
    if (!file.next_line(line, tDeltaFile::line_capacity)) {
      if (!file.eof()) raise_error(msg::error_reading, file.get_name());
      // Emptied, so that the last line read is not parsed again.
      line[0] = '\0';
      cursor = line;
      return;
    }
    if (line[0] == '*' || line[0] == '#') {
      cursor = line;
      return;
    }
    text += ' ';
    text += line;
  }
}

void open_for_parse(tDeltaFile& file, long begin, long end) {
  file.close();
  file.line_nb = 0;
  if (file.open(0) != 1) raise_error(msg::unable_to_open, file.get_name());
  if ((begin > 0 || end >= 0) && file.read_between(begin, end) != 1) {
    raise_error(msg::error_reading, file.get_name());
  }
  // A range with a later begin starts inside the file, past any mark.
  if (begin == 0) file.skip_byte_order_mark();
}
