/*
 * Finds the comments in angle brackets within a text, to remove them or to extract their words. A
 * bracket counts only by its neighbours, so the one in "a<b" stays text. The other functions rely
 * on find_char_text_comments() giving outermost comments in ascending order, without overlap.
 */
#include "delta/char_text_comments.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the '<' at k opens a comment.
bool opens(std::string_view text, size_t k) {
  if (k == 0) return true;
  const char before = text[k - 1];
  return is_blank(before) || before == '<' || before == '>';
}

// Whether the '>' at k closes a comment.
bool closes(std::string_view text, size_t k) {
  if (k + 1 == text.size()) return true;
  const char after = text[k + 1];
  return is_blank(after) || after == '<' || after == '>' || after == '/';
}

}  // namespace

std::vector<tCharTextComment> find_char_text_comments(std::string_view text) {
  std::vector<tCharTextComment> comments;
  int depth = 0;
  size_t open = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '<' && opens(text, k)) {
      // Only the outermost '<' is kept: "x <a <b> c> y" gives one comment, from 2 to 11.
      if (depth++ == 0) open = k;
    } else if (text[k] == '>' && depth > 0 && closes(text, k)) {
      if (--depth == 0) comments.push_back({open, k + 1, true});
    }
  }
  // An unclosed comment runs to the end of the text, so removal drops all that follows its '<'.
  if (depth > 0) comments.push_back({open, text.size(), false});
  return comments;
}

std::string remove_char_text_comments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (const tCharTextComment& comment : find_char_text_comments(text)) {
    out.append(text.substr(from, comment.open - from));
    from = comment.close;
  }
  out.append(text.substr(from));
  return out;
}

std::string char_text_comment_words(std::string_view text, bool without_inner) {
  std::string out;
  for (const tCharTextComment& comment : find_char_text_comments(text)) {
    // close lies past the '>' when there is one: "<a>" has close 3, end 2 and inside "a".
    const size_t end = comment.closed ? comment.close - 1 : comment.close;
    const std::string_view inside = text.substr(comment.open + 1, end - comment.open - 1);
    if (!out.empty()) out += ' ';
    out += without_inner ? remove_char_text_comments(inside) : std::string(inside);
  }
  return out;
}
