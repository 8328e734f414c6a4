#ifndef PELLUX_FILE_TDELTAFILE_H
#define PELLUX_FILE_TDELTAFILE_H

#include "file/tTextFile.h"

// The line reader of the DELTA parsers.
class tDeltaFile : public tTextFile {
 public:
  // Bytes of the parsers' line buffers: a line holds at most 255 characters.
  static constexpr int line_capacity = 256;

  explicit tDeltaFile(const char* name) : tTextFile(name) {}

  // Delivers the next line that is not empty once its leading blanks and tabs
  // are removed. 1 when a line was delivered; 0 at the end of the file
  // (eof() is 1) or on a read error such as an overlong line (eof() is 0).
  int next_line(char* buf, int n);

  // Lines read by next_line, empty lines included: after a delivery, the
  // 1-based number of the delivered line.
  int line_nb = 0;
};

#endif
