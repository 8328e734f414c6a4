/*
 * Turns texts into UTF-8 by the mode that a factory function chose. decode first keeps a text that
 * needs no change, then hands it to the caller's function if there is one, and otherwise maps it
 * byte by byte, where code 0 stands for an undefined byte. Outside function mode, the atomic flag
 * for such bytes is the only member decode changes, which is what lets several threads share a
 * decoder.
 */
#include "file/tTextDecoder.h"

#include <cstdint>
#include <cstring>

namespace {

// The characters of Windows-1252 bytes 0x80 to 0x9F; 0 where it defines none.
constexpr unsigned windows_1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::array<unsigned, 256> windows_1252_codes() {
  std::array<unsigned, 256> codes{};
  for (unsigned b = 0; b < 256; ++b) {
    // Outside 0x80 to 0x9F the byte is its own code point: 0xE9 gives U+00E9, while 0x80 gives
    // U+20AC.
    codes[b] = b >= 0x80 && b < 0xA0 ? windows_1252_high[b - 0x80] : b;
  }
  return codes;
}

}  // namespace

tTextDecoder tTextDecoder::bytes() {
  return tTextDecoder(mode_bytes);
}

tTextDecoder tTextDecoder::automatic() {
  tTextDecoder decoder(mode_automatic);
  decoder.codes = windows_1252_codes();
  return decoder;
}

tTextDecoder tTextDecoder::utf8() {
  return tTextDecoder(mode_utf8);
}

tTextDecoder tTextDecoder::table(const std::array<unsigned, 256>& codes) {
  tTextDecoder decoder(mode_table);
  decoder.codes = codes;
  // decode keeps a pure ASCII text without consulting the table; other entries here would make a
  // byte's meaning depend on its neighbours.
  for (unsigned b = 0; b < 0x80; ++b) decoder.codes[b] = b;
  return decoder;
}

tTextDecoder tTextDecoder::function(tDecodeFunction decode, void* context) {
  tTextDecoder decoder(mode_function);
  decoder.function_ = decode;
  decoder.context = context;
  return decoder;
}

// Written out because an atomic cannot be copied; the copy starts with the flag's present value
// and then keeps its own.
tTextDecoder::tTextDecoder(const tTextDecoder& other)
    : mode(other.mode),
      codes(other.codes),
      function_(other.function_),
      context(other.context),
      undefined(other.met_undefined_bytes()) {}

void tTextDecoder::decode(std::string_view text, std::string& out) const {
  bool ascii = true;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // The ASCII test holds for every mode, so a decode function is called only for texts with a byte
  // above 0x7F.
  if (ascii || mode == mode_bytes ||
      ((mode == mode_automatic || mode == mode_utf8) && is_valid_utf8(text))) {
    out.append(text);
    return;
  }
  if (mode == mode_function) {
    function_(context, text, out);
    return;
  }
  for (const char byte : text) {
    const auto b = static_cast<unsigned char>(byte);
    // In UTF-8 mode only invalid texts get here, and all their high bytes are written as codes: C3
    // A9 FF gives "<c3><a9><ff>".
    const unsigned code = mode == mode_utf8 ? (b < 0x80 ? b : 0) : codes[b];
    // A zero byte is a character of its own, not an undefined one.
    if (code != 0 || b == 0) {
      append_utf8(code, out);
    } else {
      append_byte_code(b, out);
      note_undefined_byte();
    }
  }
}

std::string tTextDecoder::decoded(std::string_view bytes) const {
  std::string out;
  decode(bytes, out);
  return out;
}

bool tTextDecoder::is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    // Eight ASCII bytes at a time: most texts of a data set are ASCII.
    if (end - p >= 8) {
      std::uint64_t eight;
      std::memcpy(&eight, p, 8);
      // The mask picks the top bit of each byte, so byte order does not matter.
      if ((eight & 0x8080808080808080u) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    unsigned minimum;
    unsigned code;
    // 0xC0 and 0xC1 could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1, minimum = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, minimum = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, minimum = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // The lead byte is counted in end - p, so equality means that the last byte is cut off.
    if (end - p <= more) return false;
    for (int k = 1; k <= more; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      code = code << 6 | (p[k] & 0x3F);
    }
    // E0 80 80 gives 0, below the minimum 0x800, and ED A0 80 gives the surrogate 0xD800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += more + 1;
  }
  return true;
}

void tTextDecoder::append_utf8(unsigned code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC becomes E2 82 AC: 4 bits, then 6 and 6.
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void tTextDecoder::append_byte_code(unsigned char byte, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  out += '<';
  out += hex[byte >> 4];
  out += hex[byte & 15];
  out += '>';
}
