/*
 * Splits one attribute's text into a character number and the text after it, and stores only these
 * two. The comment, the values and the alternatives are cut from the stored text again on each
 * request. parse_attr walks the comments before it stores the text, so an unterminated one is
 * raised there and not in a later read. The views handed out point into the stored text and go
 * stale when it is replaced.
 */
#include "delta/tAttrDescr.h"

#include <charconv>
#include <cstring>

#include "delta/number_reading.h"
#include "delta/tDeltaError.h"
#include "delta/text_scanning.h"

int tAttrDescr::parse_attr(const char* text) {
  return parse_attr(std::string_view(text, std::strlen(text)));
}

// depth counts the brackets opened inside the comment, so only a '>' at depth 0 ends it: from
// "<a<b>c>,1" out becomes "a<b>c" and cursor stops at the comma.
int tAttrDescr::extract_comment(const char*& cursor, const char* end, std::string_view& out) {
  const char* const start = ++cursor;  // past the opening '<'
  int depth = 0;
  for (; (cursor = find_first_of(cursor, end, '<', '>')) < end; ++cursor) {
    if (*cursor == '<') {
      ++depth;
    } else if (depth == 0) {
      break;
    } else {
      --depth;
    }
  }
  out = std::string_view(start, cursor - start);
  // The raise must leave the function, since the step below would move cursor past end.
  if (cursor == end) raise_error("%s", msg::comment_end_missing);
  ++cursor;
  return 1;
}

void tAttrDescr::check_comments(std::string_view values) {
  // The comments stand where reading the alternatives finds them: at every
  // '<' met, except the one character stepped over after a comment.
  const char* p = values.data();
  const char* const end = p + values.size();
  // This has to step exactly as visit_texts does. In "1<a><b" the second '<' is the character
  // stepped over after "<a>", so neither walk raises an error.
  while ((p = find_first_of(p, end, '<', '<')) < end) {
    std::string_view comment;
    extract_comment(p, end, comment);
    if (p == end) return;
    ++p;
  }
}

bool tAttrDescr::split_after_number(std::string_view text, std::string_view& comment,
                                    std::string_view& values) {
  comment = values = std::string_view();
  // Most attributes have no comment: the values follow the number's comma.
  if (!text.empty() && text[0] == ',') {
    values = text.substr(1);
    return true;
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  p = find_first_of(p, end, ',', '<');
  if (p == end) return false;
  if (*p == '<') {
    extract_comment(p, end, comment);
    // "12<note>" ends here: the comment is set, but there is no values part.
    if (p == end) return false;
  }
  ++p;  // the comma, or whatever stands in its place
  values = std::string_view(p, end - p);
  return true;
}

int tAttrDescr::parse_attr(std::string_view text) {
  const char* const end = text.data() + text.size();
  const char* after_number;
  // Without leading digits the number is 0 and after_number stays at the start, so the whole text
  // is stored.
  char_number_ = read_small_int(text.data(), end, &after_number);
  const std::string_view after(after_number, end - after_number);
  std::string_view comment, values;
  const bool has_values = split_after_number(after, comment, values);
  check_comments(values);
  after_number_.assign(after);
  return has_values ? 1 : 0;
}

std::string_view tAttrDescr::comment() const {
  std::string_view comment, values;
  split_after_number(after_number_.view(), comment, values);
  return comment;
}

std::string_view tAttrDescr::values_text() const {
  std::string_view comment, values;
  split_after_number(after_number_.view(), comment, values);
  return values;
}

tAttrDescr::tAlternatives tAttrDescr::alternatives() const {
  tAlternatives alternatives;
  visit_texts(values_text(), [&](std::string_view text, std::string_view comment) {
    tAltDescr& alternative = alternatives.emplace_back();
    alternative.parse_alternative(text);
    alternative.set_comment(comment);
    return false;
  });
  return alternatives;
}

int tAttrDescr::compare(const double* query, int count, int exclude_unknown,
                        int use_extremes) const {
  tAltDescr scratch;
  // With the values "1/3-5" and the query 4, the 1 fails, 3-5 agrees and the walk stops.
  return visit_alternatives(scratch,
                            [&](const tAltDescr& alternative, std::string_view, std::string_view) {
                              return alternative.compare(query, count, exclude_unknown,
                                                         use_extremes) == 1;
                            })
             ? 1
             : 0;
}

std::string tAttrDescr::to_text() const {
  std::string text;
  write_text(text);
  return text;
}

void tAttrDescr::write_text(std::string& text) const {
  std::string_view comment, values;
  split_after_number(after_number_.view(), comment, values);
  char number[16];
  // to_chars writes no NUL, so the length comes from its end pointer; 16 characters hold any
  // 32-bit int with its sign.
  const char* const number_end = std::to_chars(number, number + sizeof number, char_number_).ptr;
  text.assign(number, static_cast<size_t>(number_end - number));
  if (!comment.empty()) {
    text += '<';
    text += comment;
    text += '>';
  }
  // The comma is written even when there was no values part: "12" comes out as "12,".
  text += ',';
  text += values;
}

// Nesting is not followed here: "5<a<b>c>,1" gives "a<b".
std::string_view first_comment_text(std::string_view attribute) {
  const size_t open = attribute.find('<');
  const size_t close = attribute.find('>');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return {};
  return attribute.substr(open + 1, close - open - 1);
}
