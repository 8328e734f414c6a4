/*
 * Escapes text for markdown, HTML, URLs and RTF, and decodes UTF-8. The appending functions add to
 * the caller's string and keep no state between calls. HTML and URL escaping work byte by byte,
 * whereas append_rtf takes a whole character code, such as utf8_code_at returns.
 */
#include "model/text_escaping.h"

#include <cctype>
#include <cstring>

bool is_markdown_mark(char c) {
  // strchr also finds the closing zero of its string, so '\0' has to be ruled out first.
  return c != '\0' && std::strchr("\\`*_[]<>&|~^#@$", c) != nullptr;
}

void guard_markdown_line(std::string& line, size_t at) {
  if (at >= line.size()) return;
  const char c = line[at];
  const bool ends_mark = at + 1 == line.size() || line[at + 1] == ' ' || line[at + 1] == '\t';
  // So "-5" stays as it is, while "- 5" and "--" get a backslash.
  if (c == '=' || (c == '-' && (ends_mark || line[at + 1] == '-')) || (c == '+' && ends_mark)) {
    line.insert(at, 1, '\\');
    return;
  }
  size_t k = at;
  while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) ++k;
  if (k > at && k < line.size() && (line[k] == '.' || line[k] == ')') &&
      (k + 1 == line.size() || line[k + 1] == ' ' || line[k + 1] == '\t')) {
    // The backslash goes before the dot or bracket, as markdown does not escape digits: "12. x"
    // becomes "12\. x", and "1.5" is left alone.
    line.insert(k, 1, '\\');
  }
}

void append_html(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
  }
}

void append_percent_encoded(std::string& out, std::string_view text, std::string_view also_kept) {
  static const char hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Unsigned, since a negative char would index before the start of hex. The byte 0xE9 gives
    // %E9.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') ||
                      std::string_view("-._~").find(c) != std::string_view::npos ||
                      also_kept.find(c) != std::string_view::npos;
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
}

void append_rtf(std::string& out, unsigned code) {
  if (code == '\\' || code == '{' || code == '}') {
    out += '\\';
    out += static_cast<char>(code);
  } else if (code < 0x20 || code == 0x7F) {
    out += ' ';
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x10000) {
    // RTF numbers a character as a signed 16-bit value, then its stand-in.
    out += "\\u" + std::to_string(static_cast<int>(code < 0x8000 ? code : code - 0x10000)) + '?';
  } else {
    const unsigned rest = code - 0x10000;
    // A surrogate pair; both halves are below 0x10000, so the recursion ends there. 0x1F600 gives
    // 0xD83D and 0xDE00, written as -10179 and -8704.
    append_rtf(out, 0xD800 + (rest >> 10));
    append_rtf(out, 0xDC00 + (rest & 0x3FF));
  }
}

unsigned utf8_code_at(std::string_view text, size_t at, size_t& length) {
  // Set before any return, so that a caller steps over a bad byte and tries again at the next one.
  // The position at must lie within text.
  length = 1;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return lead;
  size_t more = 0;
  unsigned code = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    more = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    more = 3;
    code = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  if (at + more >= text.size()) return 0xFFFD;
  for (size_t k = 1; k <= more; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    code = code << 6 | (next & 0x3F);
  }
  const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and codes past the last one: E0 80 AF decodes to 0x2F,
  // below the 0x800 that three bytes must reach.
  if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0xFFFD;
  length = more + 1;
  return code;
}

size_t utf8_length(std::string_view text) {
  size_t n = 0;
  for (size_t k = 0; k < text.size(); ++n) {
    size_t length = 1;
    utf8_code_at(text, k, length);
    k += length;
  }
  return n;
}
