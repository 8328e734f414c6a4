#include "delta/number_reading.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

// libc++ reads doubles with from_chars only from version 17 on (libstdc++
// from 11, where __cpp_lib_to_chars says so); elsewhere strtod does, in a
// "C" locale of its own.
#if !defined(PELLUX_DOUBLES_BY_STRTOD) && !defined(__cpp_lib_to_chars) && \
    !(defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 170000)
#define PELLUX_DOUBLES_BY_STRTOD
#endif

#ifdef PELLUX_DOUBLES_BY_STRTOD
#include <locale.h>
#include <stdlib.h>

#include <new>
#include <string>
#if defined(__APPLE__) || defined(__FreeBSD__)
#include <xlocale.h>
#endif
#endif

namespace {

// The white space of the "C" locale: blank, \t, \n, \v, \f, \r.
bool is_c_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

const char* skip_space(const char* p, const char* end) {
  while (p < end && is_c_space(*p)) ++p;
  return p;
}

#ifndef PELLUX_DOUBLES_BY_STRTOD
bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars leaves the value alone when it is out of range, where atof
// gives an infinity or zero: tell them apart by the decimal magnitude.
double out_of_range_value(const char* p, const char* stop) {
  long magnitude = 0;
  bool nonzero_seen = false;
  bool in_fraction = false;
  const char* q = p;
  for (; q < stop && *q != 'e' && *q != 'E' && *q != 'p' && *q != 'P'; ++q) {
    if (*q == '.') {
      in_fraction = true;
    } else if (!nonzero_seen && *q == '0') {
      if (in_fraction) --magnitude;
    } else {
      nonzero_seen = true;
      if (!in_fraction) ++magnitude;
    }
  }
  if (q < stop) ++q;  // the exponent letter
  bool negative_exponent = false;
  if (q < stop && (*q == '+' || *q == '-')) negative_exponent = *q++ == '-';
  long exponent = 0;
  for (; q < stop && is_digit(*q); ++q) {
    if (exponent < 100000000) exponent = exponent * 10 + (*q - '0');
  }
  return magnitude + (negative_exponent ? -exponent : exponent) > 0 ? HUGE_VAL : 0.0;
}

// The unsigned number at p, past the plain decimals: found as in
// read_unsigned_double.
double read_by_from_chars(const char* p, const char* end, bool& found) {
  double value = 0.0;
  std::from_chars_result result;
  const char* start = p;
  if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    start = p + 2;
    // from_chars would read "0xinf" as an infinity, where atof reads the 0.
    if (start == end || !(is_hex_digit(*start) || *start == '.')) return 0.0;
    result = std::from_chars(start, end, value, std::chars_format::hex);
    // "0x" without hexadecimal digits reads as the 0 before the x.
    if (result.ec == std::errc::invalid_argument) return 0.0;
  } else {
    found = !(p < end && *p == '-');  // a second sign
    if (!found) return 0.0;
    result = std::from_chars(p, end, value, std::chars_format::general);
    found = result.ec != std::errc::invalid_argument;
    if (!found) return 0.0;
  }
  if (result.ec == std::errc::result_out_of_range) return out_of_range_value(start, result.ptr);
  return value;
}
#else
bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

locale_t c_numeric_locale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
  if (!locale) throw std::bad_alloc();
  return locale;
}

// The unsigned number at p, past the plain decimals: found as in
// read_unsigned_double. strtod reads the same numbers as atof.
double read_by_strtod(const char* p, const char* end, bool& found) {
  // strtod would take white space and a sign of its own.
  found = p < end && !is_c_space(*p) && *p != '+' && *p != '-';
  if (!found) return 0.0;
  // strtod reads up to a NUL: a copy of the run a number can stand in,
  // "nan(...)" included.
  const char* q = p;
  while (q < end && (is_digit(*q) || is_ascii_letter(*q) || *q == '.' || *q == '+' || *q == '-' ||
                     *q == '_' || *q == '(' || *q == ')')) {
    ++q;
  }
  const std::string text(p, q);
  char* stop = nullptr;
  const double value = strtod_l(text.c_str(), &stop, c_numeric_locale());
  found = stop != text.c_str();
  return value;
}
#endif

// The unsigned number at p; found is false when there is none (the value is
// then 0.0, and the caller keeps it unsigned, as atof does for "-x").
double read_unsigned_double(const char* p, const char* end, bool& found) {
  found = true;
  // Fast path: plain decimals such as "3" or "12.75", exact when the digits
  // fit a double's mantissa and the divisor is an exact power of ten.
  static const double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fraction_digits = 0;
  const char* q = p;
  for (; q < end && is_digit(*q) && digits < 15; ++q, ++digits)
    mantissa = mantissa * 10 + (*q - '0');
  if (q < end && *q == '.') {
    ++q;
    for (; q < end && is_digit(*q) && digits < 15; ++q, ++digits, ++fraction_digits) {
      mantissa = mantissa * 10 + (*q - '0');
    }
  }
  const bool plain =
      q == end || !(is_digit(*q) || *q == 'e' || *q == 'E' || *q == 'x' || *q == 'X' || *q == '.');
  if (plain && digits > 0 && fraction_digits <= 22) {
    // Whole numbers, the most common values of all, need no division.
    if (fraction_digits == 0) return static_cast<double>(mantissa);
    return static_cast<double>(mantissa) / powers_of_ten[fraction_digits];
  }
#ifdef PELLUX_DOUBLES_BY_STRTOD
  return read_by_strtod(p, end, found);
#else
  return read_by_from_chars(p, end, found);
#endif
}

}  // namespace

const char* skip_digits(const char* p, const char* end) {
  while (p < end && is_digit(*p)) ++p;
  return p;
}

int read_int(const char* p, const char* end, const char** stop) {
  const char* q = skip_space(p, end);
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  const char* const digits = q;
  // Past INT_MAX + 1 the value only needs to stay out of range.
  constexpr unsigned long long saturated = static_cast<unsigned long long>(INT_MAX) + 1;
  unsigned long long value = 0;
  for (; q < end && is_digit(*q); ++q) {
    if (value < saturated) value = value * 10 + static_cast<unsigned>(*q - '0');
  }
  if (stop) *stop = q == digits ? p : q;
  if (negative) return value >= saturated ? INT_MIN : -static_cast<int>(value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double read_double(const char* p, const char* end) {
  p = skip_space(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p < end && *p == '+') return 0.0;
  bool found = false;
  const double value = read_unsigned_double(p, end, found);
  return negative && found ? -value : value;
}

bool is_number_text(std::string_view text) {
  bool digit = false;
  char before = 0;  // the character before c; 0 at the start
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (is_digit(c)) {
      digit = true;
    } else if (c == '-' || c == '+') {
      // A '-' marks a range: after a number, or opening an extreme maximum
      // ("4(-7)"). Anywhere else it would be a sign, which DELTA numbers do
      // not have: an exponent's too, whose '-' the values' reader would take
      // for a range ("1.5e-3").
      const bool after_number = is_digit(before) || before == '.' || before == ')';
      const bool opens_maximum = before == '(' && k > 1;
      if (c == '+' || !(after_number || opens_maximum)) return false;
    } else if (c != '.' && c != '&' && c != '(' && c != ')' && c != 'e' && c != 'E') {
      return false;
    }
    before = c;
  }
  return digit;
}

bool is_readable_numeric_value(std::string_view text) {
  if (text.empty() || text == "-" || text[0] == 'V' || text[0] == 'U') return true;
  return is_number_text(text);
}
