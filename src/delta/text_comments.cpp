/*
 * Copies a text character by character while counting the comments open at that point, and keeps
 * only what stands outside them.
 */
#include "delta/text_comments.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_bracket(char c) {
  return c == '<' || c == '>';
}

}  // namespace

std::string remove_text_comments(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  int depth = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    // The neighbour comes from text, not plain, so a bracket already dropped still counts: in
    // "<a><b>" both comments open.
    if (c == '<' && (k == 0 || is_blank(text[k - 1]) || is_bracket(text[k - 1]))) {
      ++depth;
      continue;
    }
    if (c == '>' && depth > 0 &&
        (k + 1 == text.size() || is_blank(text[k + 1]) || is_bracket(text[k + 1]) ||
         text[k + 1] == '/')) {
      --depth;
      continue;
    }
    if (depth == 0) plain += c;
  }
  return plain;
}
