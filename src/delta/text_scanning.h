#ifndef PELLUX_DELTA_TEXT_SCANNING_H
#define PELLUX_DELTA_TEXT_SCANNING_H

#include <cstdint>
#include <cstring>

// Searches of a text for the first of a few characters, eight bytes at a
// time: the parsers spend most of their time walking attribute texts and
// comments in search of a blank, a bracket or a slash.

namespace text_scanning {

constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each byte of word that equals c, and no other bit.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (ones * c);
  return ~(((x & low_bits) + low_bits) | x | low_bits);
}

// The offset of the first byte in memory whose high bit is set in mask (not 0).
inline unsigned first_marked(std::uint64_t mask) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return static_cast<unsigned>(__builtin_clzll(mask)) / 8;
#else
  return static_cast<unsigned>(__builtin_ctzll(mask)) / 8;
#endif
}

}  // namespace text_scanning

// The first position in [p, end) holding a, b or c; end when there is none.
inline const char* find_first_of(const char* p, const char* end, char a, char b, char c) {
  using namespace text_scanning;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t mask = bytes_equal(word, a) | bytes_equal(word, b) | bytes_equal(word, c);
    if (mask) return p + first_marked(mask);
  }
  while (p < end && *p != a && *p != b && *p != c) ++p;
  return p;
}

inline const char* find_first_of(const char* p, const char* end, char a, char b) {
  return find_first_of(p, end, a, b, b);
}

#endif
