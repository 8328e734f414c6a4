/*
 * Appends pieces of JSON to a string that the caller owns, in a form that can sit inside an HTML
 * script element. A column of texts is first reduced to its distinct texts and one index per item.
 * The indexes are then packed into bytes, of a width chosen by the number of texts, and written in
 * base64, while the texts go through the string escaper. Nothing in the output is cleared, so
 * successive calls build up one document.
 */
#include "model/key_page_json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace {

void append_int(std::string& out, long long value) {
  out += std::to_string(value);
}

// Whether a byte goes into a JSON string as it is: not a mark of JSON, of
// HTML or of a line end, nor the first byte of U+2028 or U+2029.
bool stands_for_itself(unsigned char c) {
  return c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&' && c != 0xE2;
}

// Bytes of value beyond width are dropped, so the width must hold the largest value. 0x0102 at
// width 2 gives 02, 01.
void append_little_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
  for (int b = 0; b < width; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (size_t k = 0; k < text.size(); ++k) {
    // The characters that stand for themselves go in runs: most of a text.
    size_t run = k;
    while (run < text.size() && stands_for_itself(static_cast<unsigned char>(text[run]))) ++run;
    // k moves onto the byte that stopped the run, for the switch to handle; when the run reached
    // the end there is no such byte to read.
    if (run > k) {
      out.append(text.data() + k, run - k);
      k = run;
      if (k == text.size()) break;
    }
    const auto c = static_cast<unsigned char>(text[k]);
    // In the cases below, continue goes on to the next byte, while break leads to the escape after
    // the switch.
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '<':
      case '>':
      case '&':
        break;  // escaped below: no "</script>" nor "<!--" can end the element
      default:
        // U+2028 and U+2029 end a line in older JavaScript.
        if (c == 0xE2 && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[k + 2]) & 0xFE) == 0xA8) {
          out += static_cast<unsigned char>(text[k + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          k += 2;
          continue;
        }
        if (c >= 0x20) {
          out += static_cast<char>(c);
          continue;
        }
    }
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  out += '"';
}

void append_json_number(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "null";
  } else if (std::isinf(value)) {
    out += value > 0 ? "1e999" : "-1e999";
  } else {
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so it fits.
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
  }
}

void append_base64(std::string& out, const std::uint8_t* bytes, size_t size) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (size + 2) / 3 * 4);
  size_t k = 0;
  for (; k + 3 <= size; k += 3) {
    // Three bytes make 24 bits, cut into four digits of 6 bits: 1, 2, 3 gives AQID.
    const std::uint32_t group = bytes[k] << 16 | bytes[k + 1] << 8 | bytes[k + 2];
    out += digits[group >> 18];
    out += digits[group >> 12 & 63];
    out += digits[group >> 6 & 63];
    out += digits[group & 63];
  }
  if (k < size) {
    // One byte left over, 1, gives AQ==; two, 1 and 2, give AQI=.
    const bool two = k + 1 < size;
    const std::uint32_t group = bytes[k] << 16 | (two ? bytes[k + 1] << 8 : 0);
    out += digits[group >> 18];
    out += digits[group >> 12 & 63];
    out += two ? digits[group >> 6 & 63] : '=';
    out += '=';
  }
}

void append_text_column(std::string& out,
                        const std::vector<std::optional<std::string_view>>& column) {
  std::unordered_map<std::string_view, std::uint32_t> seen;
  std::vector<std::string_view> texts;
  std::vector<std::uint32_t> index(column.size(), 0);
  for (size_t i = 0; i < column.size(); ++i) {
    if (!column[i]) continue;
    // Indexes start at 1 because 0 means no text: "a", none, "b", "a" gives the texts a, b and the
    // index 1, 0, 2, 1.
    const auto [at, added] = seen.emplace(*column[i], static_cast<std::uint32_t>(texts.size() + 1));
    if (added) texts.push_back(*column[i]);
    index[i] = at->second;
  }
  append_text_column(out, texts, index);
}

void append_text_column(std::string& out, const std::vector<std::string_view>& texts,
                        const std::vector<std::uint32_t>& index) {
  // 254 texts still take one byte per index, 255 take two and 65535 take four.
  const int width = texts.size() < 0xFF ? 1 : texts.size() < 0xFFFF ? 2 : 4;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(index.size() * static_cast<size_t>(width));
  for (const std::uint32_t k : index) append_little_endian(bytes, k, width);

  out += "{\"texts\":[";
  for (size_t k = 0; k < texts.size(); ++k) {
    if (k > 0) out += ',';
    append_json_string(out, texts[k]);
  }
  out += "],\"width\":";
  append_int(out, width);
  out += ",\"index\":\"";
  append_base64(out, bytes.data(), bytes.size());
  out += "\"}";
}
