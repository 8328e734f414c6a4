#include "delta/tAttrDescr.h"

#include <cstring>

#include "delta/number_reading.h"
#include "delta/tDeltaError.h"

int tAttrDescr::parse_attr(const char* text) {
  return parse_attr(std::string_view(text, std::strlen(text)));
}

int tAttrDescr::extract_comment(const char*& cursor, const char* end, std::string_view& out) {
  const char* const start = ++cursor;  // past the opening '<'
  int depth = 0;
  for (; cursor < end; ++cursor) {
    if (*cursor == '<') {
      ++depth;
    } else if (*cursor == '>') {
      if (depth == 0) break;
      --depth;
    }
  }
  out = std::string_view(start, cursor - start);
  if (cursor == end) raise_error("%s", msg::comment_end_missing);
  ++cursor;
  return 1;
}

int tAttrDescr::parse_attr(std::string_view text) {
  alternatives_.clear();
  comment_.clear();
  values_text_.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  char_number_ = read_int(p, end);

  while (p < end && *p != ',' && *p != '<') ++p;
  if (p == end) return 0;
  if (*p == '<') {
    std::string_view comment;
    extract_comment(p, end, comment);
    comment_.assign(comment);
    if (p == end) return 0;
  }
  ++p;  // the comma, or whatever stands in its place

  values_text_.assign(std::string_view(p, end - p));
  while (p < end) {
    const char* stop = p;
    while (stop < end && *stop != '/' && *stop != '<') ++stop;
    tAltDescr& alternative = alternatives_.emplace_back();
    alternative.parse_alternative(std::string_view(p, stop - p));
    p = stop;
    if (p < end && *p == '<') {
      std::string_view comment;
      extract_comment(p, end, comment);
      alternative.set_comment(comment);
    }
    if (p == end) break;
    ++p;  // the '/', or whatever follows a comment
  }
  return 1;
}

int tAttrDescr::compare(const double* query, int count, int exclude_unknown,
                        int use_extremes) const {
  for (const tAltDescr& alternative : alternatives_) {
    if (alternative.compare(query, count, exclude_unknown, use_extremes)) return 1;
  }
  return 0;
}

std::string tAttrDescr::to_text() const {
  std::string text = std::to_string(char_number_);
  if (!comment_.empty()) {
    text += '<';
    text += comment_.view();
    text += '>';
  }
  text += ',';
  text += values_text_.view();
  return text;
}
