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

void tAttrDescr::check_comments(std::string_view values) {
  // The comments stand where reading the alternatives finds them: at every
  // '<' met, except the one character stepped over after a comment.
  const char* p = values.data();
  const char* const end = p + values.size();
  for (; p < end; ++p) {
    if (*p != '<') continue;
    std::string_view comment;
    extract_comment(p, end, comment);
    if (p == end) return;
  }
}

template <typename Visit>
bool tAttrDescr::visit_alternatives(std::string_view values, Visit visit) {
  const char* p = values.data();
  const char* const end = p + values.size();
  while (p < end) {
    const char* stop = p;
    while (stop < end && *stop != '/' && *stop != '<') ++stop;
    const std::string_view text(p, stop - p);
    std::string_view comment;
    p = stop;
    if (p < end && *p == '<') extract_comment(p, end, comment);
    if (visit(text, comment)) return true;
    if (p == end) break;
    ++p;  // the '/', or whatever follows a comment
  }
  return false;
}

int tAttrDescr::parse_attr(std::string_view text) {
  comment_.clear();
  values_text_.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* after_number;
  char_number_ = read_small_int(p, end, &after_number);

  // The number holds neither a comma nor a '<': the search starts after it.
  p = after_number;
  while (p < end && *p != ',' && *p != '<') ++p;
  if (p == end) return 0;
  if (*p == '<') {
    std::string_view comment;
    extract_comment(p, end, comment);
    comment_.assign(comment);
    if (p == end) return 0;
  }
  ++p;  // the comma, or whatever stands in its place

  const std::string_view values(p, end - p);
  check_comments(values);
  values_text_.assign(values);
  return 1;
}

tAttrDescr::tAlternatives tAttrDescr::alternatives() const {
  tAlternatives alternatives;
  visit_alternatives(values_text(), [&](std::string_view text, std::string_view comment) {
    tAltDescr& alternative = alternatives.emplace_back();
    alternative.parse_alternative(text);
    alternative.set_comment(comment);
    return false;
  });
  return alternatives;
}

int tAttrDescr::compare(const double* query, int count, int exclude_unknown,
                        int use_extremes) const {
  tAltDescr alternative;
  return visit_alternatives(values_text(), [&](std::string_view text, std::string_view) {
           alternative.parse_alternative(text);
           return alternative.compare(query, count, exclude_unknown, use_extremes) == 1;
         })
             ? 1
             : 0;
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
