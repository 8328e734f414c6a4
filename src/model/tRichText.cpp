#include "model/tRichText.h"

#include <cctype>
#include <string>

#include "delta/tDeltaItemList.h"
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

// The characters of Windows-1252 from 0x80 to 0x9F, as Unicode code points; 0 where undefined.
const unsigned cp1252_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The UTF-8 of the Windows-1252 character of byte; empty where undefined.
std::string cp1252_character(unsigned byte) {
  const unsigned code = byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : byte;
  std::string text;
  if (code == 0) return text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | code >> 6);
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | code >> 12);
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

// A style that a control word opens or closes.
enum tStyle { style_none, style_italic, style_bold, style_sub, style_super };

class tWriter {
 public:
  tWriter(tRichText::tFormat format, std::string& out) : format(format), out(out) {}

  void text(char c) {
    switch (format) {
      case tRichText::format_html:
        append_html(out, c);
        return;
      case tRichText::format_markdown:
        append_markdown(out, c);
        return;
      case tRichText::format_rtf:
        // Whole UTF-8 sequences are written at once, before the next mark.
        pending += c;
        return;
      default:
        out += c;
    }
  }
  void symbol(const std::string& utf8) {
    if (format == tRichText::format_rtf) {
      pending += utf8;
    } else if (utf8.size() == 1) {
      text(utf8[0]);
    } else {
      out += utf8;
    }
  }

  // Opens style, closing first a style of the same kind that is open.
  void open(tStyle style) {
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
    flush();
  }

 private:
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
  void flush() {
    out += escaped_rtf(pending);
    pending.clear();
  }
  void write_mark(tStyle style, bool opening) {
    if (format == tRichText::format_rtf) {
      // Each control word ends at an empty group, so that no blank of the text is taken for its
      // end.
      static const char* const opened[] = {"", "\\i{}", "\\b{}", "\\sub{}", "\\super{}"};
      static const char* const closed[] = {"", "\\i0{}", "\\b0{}", "\\nosupersub{}",
                                           "\\nosupersub{}"};
      flush();
      out += opening ? opened[style] : closed[style];
    } else if (format == tRichText::format_markdown) {
      if (style == style_italic) out += '*';
      if (style == style_bold) out += "**";
      if (style == style_sub) out += '~';
      if (style == style_super) out += '^';
    } else if (format == tRichText::format_html) {
      static const char* const tags[] = {"", "i", "b", "sub", "sup"};
      out += opening ? "<" : "</";
      out += tags[style];
      out += '>';
    }
  }

  tRichText::tFormat format;
  std::string& out;
  std::string pending;  // RTF: text not yet written
  bool italic = false, bold = false, sub = false, super = false;
};

}  // namespace

std::string tRichText::convert(std::string_view text, tFormat format) {
  std::string out;
  out.reserve(text.size());
  tWriter writer(format, out);
  size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '{' || c == '}') {
      ++k;
      continue;
    }
    if (c != '\\') {
      writer.text(c);
      ++k;
      continue;
    }
    ++k;
    if (k == text.size()) break;
    if (text[k] == '\\' || text[k] == '{' || text[k] == '}') {
      writer.text(text[k++]);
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
      writer.symbol(cp1252_character(
          static_cast<unsigned>(std::stoul(std::string(text.substr(k + 1, 2)), nullptr, 16))));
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
