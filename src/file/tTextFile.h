#ifndef PELLUX_FILE_TTEXTFILE_H
#define PELLUX_FILE_TTEXTFILE_H

#include "file/tFile.h"

// A file read and written as lines of text.
class tTextFile : public tFile {
 public:
  explicit tTextFile(const char* name) : tFile(name) {}

  // As tFile::open, in text mode (no binary flag).
  int open(unsigned mode) override;

  // Reads one line into buf (at most n - 1 characters and a NUL), without its
  // line feed and without a carriage return just before it. 1 when a line was
  // read, also a last line that has no line feed; 0 at the end of the file
  // (eof() is 1) or when the line is longer than n - 1 characters (eof() is 0).
  int read_line(char* buf, int n);
  // Steps over a UTF-8 byte-order mark at the read position: 1 when there
  // was one, else 0 and nothing is consumed.
  int skip_byte_order_mark();
  // Writes text and a line end, then flushes; 1 on success.
  int write_line(const char* text);
  // The bytes of the file that read_line has read since the last open, line
  // feeds included: how far a reading has come.
  long get_bytes_read() const { return bytes_read; }

 private:
  long bytes_read = 0;
};

#endif
