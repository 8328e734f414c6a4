#ifndef PELLUX_DELTA_NUMBER_READING_H
#define PELLUX_DELTA_NUMBER_READING_H

#include <string_view>

// Numbers read from DELTA text the way the C library's atoi and atof read
// them in the "C" locale, whatever the process locale is, and without
// reading past end.

// The int at p: leading white space, an optional sign, decimal digits; 0
// when there are no digits; clamped to the int range. When stop is given it
// receives the position after the digits, or p when nothing was read.
int read_int(const char* p, const char* end, const char** stop = nullptr);

// read_int for the common case of a number of one to nine digits at p (an
// attribute's character number), without a call; the general reading else.
inline int read_small_int(const char* p, const char* end, const char** stop) {
  const char* q = p;
  unsigned value = 0;
  while (q < end && q - p < 9 && static_cast<unsigned>(*q - '0') < 10) {
    value = value * 10 + static_cast<unsigned>(*q++ - '0');
  }
  if (q > p && (q == end || static_cast<unsigned>(*q - '0') >= 10)) {
    *stop = q;
    return static_cast<int>(value);
  }
  return read_int(p, end, stop);
}

// The double at p: leading white space, an optional sign, then a decimal
// number with optional fraction and exponent, a hexadecimal number, an
// infinity or a NaN; 0.0 when there is no number.
double read_double(const char* p, const char* end);

// Whether the text of one value alternative is made of numbers only, as a
// numeric character wants: digits (at least one), a decimal point, an
// exponent, and the marks of ranges, combinations and extremes. DELTA
// numbers have no sign: "-5", "1--5", "3&-4", "+2" and "1e-3" are not
// numbers.
bool is_number_text(std::string_view text);

// Whether the text of one value alternative of a numeric character can be
// read: a pseudo-value ("V", "U", "-" alone), a comment alone, or numbers.
// False for letters and for a number with a sign, as "-5" (which the
// format would read as the pseudo-value "-") or "1--5".
bool is_readable_numeric_value(std::string_view text);

// The position after the run of decimal digits at p (p itself when none).
const char* skip_digits(const char* p, const char* end);

#endif
