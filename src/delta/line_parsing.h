#ifndef PELLUX_DELTA_LINE_PARSING_H
#define PELLUX_DELTA_LINE_PARSING_H

#include <string>

#include "file/tDeltaFile.h"

// Steps shared by the three DELTA parsers, on NUL-terminated lines.

// The slash that ends a text: the first '/' followed by a blank or by the end
// of the line (a tab or a letter after it, as in km/h, does not count);
// nullptr when the line has none.
char* find_text_end(char* p);

// The first character at p that is neither a blank nor a tab.
char* skip_blanks(char* p);

// Reads the lines after the current one that begin with neither '*' nor '#',
// a directive's continuation lines, and appends each to text after one blank.
// Leaves cursor at the start of the line that ends them, or on an empty line
// at the end of the file; raises "Error reading" when a line cannot be read.
void append_continuation_lines(tDeltaFile& file, char* line, char*& cursor, std::string& text);

// Opens file to read it again from its first line, or raises "Unable to open";
// a UTF-8 byte-order mark at the start of the file is stepped over. With
// begin and end, only the bytes between are read (tFile::read_between), or
// "Error reading" is raised.
void open_for_parse(tDeltaFile& file, long begin = 0, long end = -1);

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
