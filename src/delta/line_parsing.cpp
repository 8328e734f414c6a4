#include "delta/line_parsing.h"

#include <cstring>

#include "delta/tDeltaError.h"

char* find_text_end(char* p) {
  for (p = std::strchr(p, '/'); p != nullptr; p = std::strchr(p + 1, '/')) {
    if (p[1] == ' ' || p[1] == '\0') return p;
  }
  return nullptr;
}

char* skip_blanks(char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

void open_for_parse(tDeltaFile& file) {
  file.close();
  file.line_nb = 0;
  if (file.open(0) != 1) raise_error(msg::unable_to_open, file.get_name());
}
