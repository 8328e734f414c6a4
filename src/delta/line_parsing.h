#ifndef PELLUX_DELTA_LINE_PARSING_H
#define PELLUX_DELTA_LINE_PARSING_H

#include "file/tDeltaFile.h"

// Steps shared by the three DELTA parsers, on NUL-terminated lines.

// The slash that ends a text: the first '/' followed by a blank or by the end
// of the line (a tab or a letter after it, as in km/h, does not count);
// nullptr when the line has none.
char* find_text_end(char* p);

// The first character at p that is neither a blank nor a tab.
char* skip_blanks(char* p);

// Opens file to read it again from its first line, or raises "Unable to open".
void open_for_parse(tDeltaFile& file);

// Closes the parse's file when the parse ends, normally or by an error, so
// that a data set holds no open file between parses.
class tParseCloser {
 public:
  explicit tParseCloser(tDeltaFile& file) : file(file) {}
  ~tParseCloser() { file.close(); }
  tParseCloser(const tParseCloser&) = delete;
  tParseCloser& operator=(const tParseCloser&) = delete;

 private:
  tDeltaFile& file;
};

#endif
