#ifndef PELLUX_DELTA_TDELTALINES_H
#define PELLUX_DELTA_TDELTALINES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "file/tAtomicFile.h"

// The lines of a DELTA file being written, none longer than the 255
// characters the readers take. A text too long for its line goes on over the
// next ones, broken at a blank: the readers join the lines of a text with one
// blank after removing their leading blanks, so the break gives back the text
// exactly when the blank is not followed by another blank or a tab. A line
// that goes on a directive or an item's attributes must not begin with '*' or
// '#', which would start a directive or an item.
class tDeltaLines {
 public:
  // The longest line the readers take.
  static constexpr size_t line_max = 255;
  // The width lines are kept within where their texts allow it, as the
  // data sets' authors write them.
  static constexpr size_t line_width = 80;
  // What a line that goes on a text may begin with.
  enum tStarts { any_start, no_directive_start };

  // Lines written to file, in blocks.
  explicit tDeltaLines(tAtomicFile& file) : file(&file) {}
  // Lines kept as text, which take_text() hands over.
  tDeltaLines() = default;

  // Writes prefix, text and suffix as one entry, text broken over lines as
  // needed, each line after the first beginning with indent; true when it
  // fits, false when a part of text without a place to break is too long for
  // a line (the lines are then not to be used). Ends the current line first.
  bool write_text(std::string_view prefix, std::string_view text, std::string_view suffix,
                  std::string_view indent, tStarts starts);
  // Appends a word to the current line after a blank, or begins a new line
  // with it when it does not fit; a word too long for a line is broken as
  // write_text breaks texts, and a word beginning with '*' or '#' never
  // begins a line. False when it cannot be placed so.
  bool append_word(std::string_view word);
  // Ends the current line, if one is begun.
  void end_line();
  // Writes an empty line, after ending the current one.
  void write_empty_line();
  // Ends the current line and hands what is buffered to the file.
  void flush();
  // Ends the current line and answers the text of the lines, which then begin anew.
  std::string take_text();
  // Writes whole lines made by other lines (take_text()), after ending the current one.
  void write_block(std::string_view text);

 private:
  // Writes text from its start on the current line, broken as write_text breaks it.
  bool lay_out(std::string_view text, std::string_view suffix, std::string_view indent,
               tStarts starts);
  // Hands the buffer to the file once it holds a block.
  void flush_when_full();

  tAtomicFile* file = nullptr;  // null: the lines are kept as text
  std::string buffer;
  size_t line_start = 0;  // where the current line begins in buffer
  bool line_open = false;
};

#endif
