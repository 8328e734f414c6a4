#ifndef PELLUX_BINDING_FILE_TEXT_STRING_H
#define PELLUX_BINDING_FILE_TEXT_STRING_H

#include <Rcpp.h>

#include <string_view>

// The R string of a text of the files, its bytes unmarked (R converts them
// from the parser's encoding), cut at a NUL as R cuts strings.
inline SEXP file_text_string(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  return Rf_mkCharLen(text.data(), static_cast<int>(text.size()));
}

#endif
