#include "model/tRichText.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "delta/tDeltaItemList.h"
#include "file/tTextDecoder.h"

namespace {

struct tSymbol {
  const char* word;
  const char* text;  // UTF-8
};
const tSymbol symbols[] = {{"endash", "\xE2\x80\x93"},
                           {"emdash", "\xE2\x80\x94"},
                           {"deg", "\xC2\xB0"},
                           {"lquote", "\xE2\x80\x98"},
                           {"rquote", "\xE2\x80\x99"},
                           {"ldblquote", "\xE2\x80\x9C"},
                           {"rdblquote", "\xE2\x80\x9D"},
                           {"bullet", "\xE2\x80\xA2"},
                           {"tab", " "},
                           {"line", " "},
                           {"par", " "},
                           {"emspace", " "},
                           {"enspace", " "}};

// A style that a control word opens or closes.
enum tStyle { style_none, style_italic, style_bold, style_sub, style_super };

// The code point of the UTF-8 sequence at text[k] and its length; the byte
// itself, length 1, where no valid sequence starts.
std::pair<unsigned, size_t> utf8_at(std::string_view text, size_t k) {
  const auto c = static_cast<unsigned char>(text[k]);
  const size_t more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (more == 0 || k + more >= text.size()) return {c, 1};
  unsigned code = c & (0x3F >> more);
  for (size_t m = 1; m <= more; ++m) {
    const auto next = static_cast<unsigned char>(text[k + m]);
    if ((next & 0xC0) != 0x80) return {c, 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, more + 1};
}

class tWriter {
 public:
  tWriter(tRichText::tFormat format, bool styles, std::string& out)
      : format(format), styles(styles), out(out) {}

  // Writes the literal character at text[k] (of a text whose marks are
  // read elsewhere) and answers the bytes it took.
  size_t text(std::string_view text, size_t k) {
    const char c = text[k];
    switch (format) {
      case tRichText::format_html:
        html_character(c);
        break;
      case tRichText::format_markdown:
        markdown_character(text, k);
        if (static_cast<unsigned char>(c) < 0x80) written_ascii(c);
        break;
      case tRichText::format_rtf:
        if (static_cast<unsigned char>(c) >= 0x80) {
          const auto [code, length] = utf8_at(text, k);
          rtf_code(code, length == 1);
          return length;
        }
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
        break;
      default:
        out += c;
        break;
    }
    return 1;
  }
  // Writes the characters of text from k up to the next '\\', '{' or '}'
  // (or its end), all literal, and answers where it stopped.
  size_t run(std::string_view text, size_t k) {
    if (format == tRichText::format_text) {
      size_t end = k;
      while (end < text.size() && text[end] != '\\' && text[end] != '{' && text[end] != '}') ++end;
      out.append(text.substr(k, end - k));
      return end;
    }
    while (k < text.size() && text[k] != '\\' && text[k] != '{' && text[k] != '}')
      k += this->text(text, k);
    return k;
  }
  // Writes a symbol given in UTF-8.
  void symbol(std::string_view utf8) {
    for (size_t k = 0; k < utf8.size();) k += text(utf8, k);
  }

  // Opens style, closing first a style of the same kind that is open.
  void open(tStyle style) {
    if (!styles) return;
    if (style == style_sub || style == style_super) close_script();
    if (open_style(style)) return;
    set(style, true);
    write_mark(style, true);
  }
  void close(tStyle style) {
    if (!open_style(style)) return;
    set(style, false);
    write_mark(style, false);
  }
  void close_script() {
    close(style_sub);
    close(style_super);
  }
  // Closes what is left open at the end of the text.
  void finish() {
    close_script();
    close(style_bold);
    close(style_italic);
  }

 private:
  void html_character(char c) {
    switch (c) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '"':
        out += "&quot;";
        return;
      default:
        out += c;
    }
  }
  // Markdown takes a backslash before any ASCII punctuation as the
  // character itself: every mark that could start markup gets one ('#'
  // everywhere, since a wrapped line may begin with it), and so do the marks
  // of a line's start (a list, a quote) and the ':' of "://", the '.' of
  // "www." and the '@' of an address, which some renderers turn into links
  // on their own.
  void markdown_character(std::string_view text, size_t k) {
    const char c = text[k];
    bool escape = std::strchr("\\`*_[]<>&|~^@$#", c) != nullptr;
    if (at_line_start && std::strchr("+-=>:", c) != nullptr) escape = true;
    if ((c == '.' || c == ')') && only_digits) escape = true;
    if (c == ':' && text.substr(k + 1, 2) == "//") escape = true;
    if (c == '.' && (std::memcmp(recent, "www", 3) == 0 || std::memcmp(recent, "WWW", 3) == 0)) {
      escape = true;
    }
    if (escape) out += '\\';
    out += c;
  }
  // Keeps what markdown_character looks back at.
  void written_ascii(char c) {
    only_digits = (at_line_start || only_digits) && c >= '0' && c <= '9';
    at_line_start = false;
    recent[0] = recent[1];
    recent[1] = recent[2];
    recent[2] = c;
  }
  void rtf_code(unsigned code, bool lone_byte) {
    if (lone_byte) {
      // A byte that starts no UTF-8 sequence: written as the byte it is.
      static const char hex[] = "0123456789abcdef";
      out += "\\'";
      out += hex[code >> 4 & 15];
      out += hex[code & 15];
      return;
    }
    auto unit = [&](unsigned value) {
      out += "\\u";
      out += std::to_string(static_cast<int>(static_cast<short>(value)));
      out += '?';
    };
    if (code < 0x10000) {
      unit(code);
    } else {
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    }
  }

  bool open_style(tStyle style) const {
    switch (style) {
      case style_italic:
        return italic;
      case style_bold:
        return bold;
      case style_sub:
        return sub;
      case style_super:
        return super;
      default:
        return false;
    }
  }
  void set(tStyle style, bool on) {
    if (style == style_italic) italic = on;
    if (style == style_bold) bold = on;
    if (style == style_sub) sub = on;
    if (style == style_super) super = on;
  }
  void write_mark(tStyle style, bool opening) {
    if (format == tRichText::format_markdown) {
      if (style == style_italic) out += '*';
      if (style == style_bold) out += "**";
      if (style == style_sub) out += '~';
      if (style == style_super) out += '^';
    } else if (format == tRichText::format_html) {
      static const char* const tags[] = {"", "i", "b", "sub", "sup"};
      out += opening ? "<" : "</";
      out += tags[style];
      out += '>';
    } else if (format == tRichText::format_rtf) {
      // Each control word ends at an empty group, so that no blank of the text is taken for its
      // end when the text is wrapped or its blanks squeezed.
      static const char* const on[] = {"", "\\i{}", "\\b{}", "\\sub{}", "\\super{}"};
      static const char* const off[] = {"", "\\i0{}", "\\b0{}", "\\nosupersub{}", "\\nosupersub{}"};
      out += opening ? on[style] : off[style];
    }
  }

  tRichText::tFormat format;
  bool styles;
  std::string& out;
  bool italic = false, bold = false, sub = false, super = false;
  bool at_line_start = true;
  bool only_digits = false;
  char recent[3] = {0, 0, 0};  // the last three ASCII characters written
};

}  // namespace

std::string tRichText::convert(std::string_view text, tFormat format, bool styles) {
  std::string out;
  out.reserve(text.size());
  tWriter writer(format, styles, out);
  size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '{' || c == '}') {
      ++k;
      continue;
    }
    if (c != '\\') {
      k = writer.run(text, k);
      continue;
    }
    ++k;
    if (k == text.size()) break;
    if (text[k] == '\\' || text[k] == '{' || text[k] == '}') {
      k += writer.text(text, k);
      continue;
    }
    if (text[k] == '~') {
      writer.symbol("\xC2\xA0");
      ++k;
      continue;
    }
    if (text[k] == '\'' && k + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[k + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[k + 2]))) {
      // The byte alone is no UTF-8: it is read as Windows-1252.
      const char byte =
          static_cast<char>(std::stoul(std::string(text.substr(k + 1, 2)), nullptr, 16));
      writer.symbol(tTextDecoder::automatic().decoded(std::string_view(&byte, 1)));
      k += 3;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(text[k]))) continue;  // an unknown control symbol
    const size_t start = k;
    while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) ++k;
    const std::string_view word = text.substr(start, k - start);
    const size_t number_at = k;
    if (k < text.size() && text[k] == '-') ++k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    const std::string_view number = text.substr(number_at, k - number_at);
    if (k < text.size() && text[k] == ' ') {
      ++k;
    } else if (text.substr(k, 2) == "{}") {
      k += 2;
    }
    const bool off = number == "0";
    if (word == "i") {
      off ? writer.close(style_italic) : writer.open(style_italic);
    } else if (word == "b") {
      off ? writer.close(style_bold) : writer.open(style_bold);
    } else if (word == "sub") {
      writer.open(style_sub);
    } else if (word == "super") {
      writer.open(style_super);
    } else if (word == "nosupersub") {
      writer.close_script();
    } else if (word == "plain") {
      writer.finish();
    } else {
      for (const tSymbol& symbol : symbols) {
        if (word == symbol.word) {
          writer.symbol(symbol.text);
          break;
        }
      }
    }
  }
  writer.finish();
  return out;
}

std::string tRichText::escaped(std::string_view text, tFormat format) {
  std::string out;
  out.reserve(text.size());
  tWriter writer(format, false, out);
  for (size_t k = 0; k < text.size();) k += writer.text(text, k);
  return out;
}

std::string tRichText::plain(std::string_view text) {
  const std::string converted = convert(remove_comments(text), format_text);
  std::string out;
  for (const char c : converted) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}
