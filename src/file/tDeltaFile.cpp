/*
 * Filters the lines of read_line in place, counting every line, dropping blank ones and shifting
 * out leading blanks.
 */
#include "file/tDeltaFile.h"

#include <cstring>

int tDeltaFile::next_line(char* buf, int n) {
  for (;;) {
    if (!read_line(buf, n)) return 0;
    ++line_nb;
    const size_t blanks = std::strspn(buf, " \t");
    if (buf[blanks] == '\0') continue;
    if (blanks > 0) std::memmove(buf, buf + blanks, std::strlen(buf + blanks) + 1);
    return 1;
  }
}
