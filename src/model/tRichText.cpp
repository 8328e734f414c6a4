#include "model/tRichText.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "delta/char_text_comments.h"
#include "file/tTextDecoder.h"
#include "model/text_escaping.h"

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

// Whether c is a control character that no output shows (a terminal or a
// renderer might act on it): all below a blank but the line breaks and the
// tab, and DEL. Each is written as a blank.
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
}

class tWriter {
 public:
  tWriter(tRichText::tFormat format, bool styles, std::string& out)
      : format(format), styles(styles), out(out) {}

  // Writes the literal character at text[k] (of a text whose marks are
  // read elsewhere) and answers the bytes it took.
  size_t text(std::string_view text, size_t k) {
    write_pending_marks();
    const char c = text[k];
    if (is_control(c) && format != tRichText::format_rtf) {
      out += ' ';
      return 1;
    }
    switch (format) {
      case tRichText::format_html:
        append_html(out, c);
        break;
      case tRichText::format_markdown:
        markdown_character(text, k);
        if (static_cast<unsigned char>(c) < 0x80) written_ascii(c);
        break;
      case tRichText::format_rtf: {
        size_t length = 1;
        const unsigned code = utf8_code_at(text, k, length);
        if (length == 1 && static_cast<unsigned char>(c) >= 0x80) {
          // A byte that starts no UTF-8 sequence: written as the byte it is.
          static const char hex[] = "0123456789abcdef";
          out += "\\'";
          out += hex[static_cast<unsigned char>(c) >> 4];
          out += hex[static_cast<unsigned char>(c) & 15];
        } else {
          append_rtf(out, code);
        }
        return length;
      }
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
      while (end < text.size() && text[end] != '\\' && text[end] != '{' && text[end] != '}' &&
             !is_control(text[end])) {
        ++end;
      }
      out.append(text.substr(k, end - k));
      if (end < text.size() && is_control(text[end])) end += this->text(text, end);
      return end;
    }
    while (k < text.size() && text[k] != '\\' && text[k] != '{' && text[k] != '}')
      k += this->text(text, k);
    return k;
  }
  // Takes what follows for text inside a line (a name put into markup),
  // whose start begins no list or heading.
  void inline_text() { at_line_start = false; }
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
    pending[pending_nb++] = style;  // written before the first character it styles
  }
  void close(tStyle style) {
    if (!open_style(style)) return;
    set(style, false);
    // A style that styles nothing leaves no marks ("**" would be markup of its own).
    for (int k = 0; k < pending_nb; ++k) {
      if (pending[k] != style) continue;
      for (int m = k; m + 1 < pending_nb; ++m) pending[m] = pending[m + 1];
      --pending_nb;
      return;
    }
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
  // Markdown takes a backslash before any ASCII punctuation as the
  // character itself: every mark that could start markup gets one ('#'
  // everywhere, since a wrapped line may begin with it), and so do the marks
  // of a line's start (a list, a quote) and the ':' of "://", the '.' of
  // "www." and the '@' of an address, which some renderers turn into links
  // on their own.
  void markdown_character(std::string_view text, size_t k) {
    const char c = text[k];
    bool escape = is_markdown_mark(c);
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
  void write_pending_marks() {
    for (int k = 0; k < pending_nb; ++k) write_mark(pending[k], true);
    pending_nb = 0;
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
  tStyle pending[4] = {};  // the styles opened since the last character, in order
  int pending_nb = 0;
  bool at_line_start = true;
  bool only_digits = false;
  char recent[3] = {0, 0, 0};  // the last three ASCII characters written
};

// Writes the character of "\uN" (N its signed 16-bit number, read up to k)
// as a character of the text, so that it is escaped as any other, and
// answers where the text goes on: past the character that stands in for it
// in readers without Unicode ("?", or a "\'xx" escape).
size_t unicode_escape(std::string_view text, size_t k, std::string_view number,
                      unsigned& high_surrogate, tWriter& writer) {
  long value = 0;
  const bool negative = number[0] == '-';
  for (size_t d = negative ? 1 : 0; d < number.size() && value < 0x10000; ++d) {
    value = value * 10 + (number[d] - '0');
  }
  if (negative) value = 0x10000 - value;
  if (k < text.size() && text[k] == '\\' && k + 3 < text.size() && text[k + 1] == '\'') {
    k += 4;
  } else if (k < text.size() && text[k] != '\\' && text[k] != '{' && text[k] != '}') {
    size_t length = 1;
    utf8_code_at(text, k, length);
    k += length;
  }
  if (value <= 0 || value > 0xFFFF) return k;
  auto code = static_cast<unsigned>(value);
  if (code >= 0xD800 && code < 0xDC00) {
    high_surrogate = code;
    return k;
  }
  if (code >= 0xDC00 && code < 0xE000) {
    if (high_surrogate == 0) return k;
    code = 0x10000 + ((high_surrogate - 0xD800) << 10) + (code - 0xDC00);
  }
  high_surrogate = 0;
  std::string utf8;
  tTextDecoder::append_utf8(code, utf8);
  writer.symbol(utf8);
  return k;
}

}  // namespace

std::string tRichText::convert(std::string_view text, tFormat format, bool styles) {
  std::string out;
  out.reserve(text.size());
  tWriter writer(format, styles, out);
  unsigned high_surrogate = 0;  // of a character beyond 16 bits, until its low half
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
    if (word == "u" && !number.empty()) {
      k = unicode_escape(text, k, number, high_surrogate, writer);
      continue;
    }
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
  writer.inline_text();
  for (size_t k = 0; k < text.size();) k += writer.text(text, k);
  return out;
}

std::string tRichText::plain(std::string_view text) {
  const std::string converted = convert(remove_char_text_comments(text), format_text);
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

std::string tRichText::label(std::string_view text) {
  std::string said = plain(text);
  if (!said.empty()) return said;
  // A text that is only a comment names things by the comment's own words.
  std::string unbracketed;
  for (const char c : text) {
    if (c != '<' && c != '>') unbracketed += c;
  }
  return plain(unbracketed);
}
