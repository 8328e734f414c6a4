/*
 * Decides whether a text is UTF-8 and converts texts of several encodings to UTF-8. Validation and
 * conversion walk the bytes with the same utf8_sequence, so a text that passes is_valid_utf8 is
 * copied byte for byte. Single-byte encodings go through a code point and append_code_point
 * instead.
 */
#include "delta/text_encoding.h"

namespace {

// The characters of Windows-1252 bytes 0x80 to 0x9F; 0 where it defines none.
constexpr unsigned windows_1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the valid UTF-8 sequence at p, or 0 when there is none.
size_t utf8_sequence(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = *p;
  if (c < 0x80) return 1;
  size_t more;
  unsigned minimum;
  unsigned code;
  if (c >= 0xC2 && c <= 0xDF) {
    more = 1, minimum = 0x80, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2, minimum = 0x800, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3, minimum = 0x10000, code = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, and the loop below can't read
  // past end.
  if (static_cast<size_t>(end - p) <= more) return 0;
  for (size_t k = 1; k <= more; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    code = code << 6 | (p[k] & 0x3F);
  }
  // The ranges of the lead byte alone let some bad forms through: E0 80 80 decodes to 0, below the
  // minimum 0x800, and ED A0 80 to the surrogate 0xD800.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return more + 1;
}

}  // namespace

unsigned windows_1252_code(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? windows_1252_high[byte - 0x80] : byte;
}

void append_code_point(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const size_t length = utf8_sequence(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

void append_as_utf8(std::string& out, std::string_view text, tSourceEncoding from) {
  // The choice holds for the whole text: a single invalid sequence makes every byte from 0x80 up
  // read as Windows-1252.
  if (from == source_auto) from = is_valid_utf8(text) ? source_utf8 : source_windows_1252;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++p;
    } else if (from == source_utf8) {
      const size_t length = utf8_sequence(p, end);
      if (length == 0) {
        append_code_point(out, 0xFFFD);
        // Only one byte is skipped, so a valid sequence right after a bad byte is still found.
        ++p;
      } else {
        out.append(reinterpret_cast<const char*>(p), length);
        p += length;
      }
    } else {
      const unsigned code = from == source_windows_1252 ? windows_1252_code(c) : c;
      // Byte 0x81 has no Windows-1252 character, so its own value is written, as C2 81.
      append_code_point(out, code != 0 ? code : c);
      ++p;
    }
  }
}
