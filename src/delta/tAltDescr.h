#ifndef PELLUX_DELTA_TALTDESCR_H
#define PELLUX_DELTA_TALTDESCR_H

#include <cstdint>
#include <string_view>

#include "delta/tCompactText.h"
#include "delta/tSmallVector.h"

// One value alternative of an attribute: a single value, a range, a
// combination or a pseudo-value, with the comment written after it.
class tAltDescr {
 public:
  // Bits of extremes.
  enum { extreme_low = 1, extreme_high = 2 };
  // The stored forms of 'V', 'U' and '-'.
  static constexpr double pseudo_variable = -999999.0;
  static constexpr double pseudo_unknown = -999998.0;
  static constexpr double pseudo_inapplicable = -999997.0;

  using tValues = tSmallVector<double, 2>;

  // Reads one alternative text (without '/' or '<') into values, separator
  // and extremes; the comment is left alone. 0 when the text is an extreme
  // minimum with nothing after it, else 1; the alternative is usable either way.
  int parse_alternative(std::string_view text);
  int parse_alternative(const char* text);

  // 1 when the alternative agrees with the count query values, else 0.
  int compare(const double* query, int count, int exclude_unknown, int use_extremes) const;

  // The numbers in written order; an extreme minimum first, an extreme maximum last.
  const tValues& values() const { return values_; }
  // 0 for a single value, '-' for a range, '&' for a combination.
  char separator() const { return separator_; }
  // extreme_low and extreme_high bits; 0 when there is no extreme value.
  int extremes() const { return extremes_; }
  // The comment after the alternative without its outer brackets; empty when none.
  std::string_view comment() const { return comment_.view(); }
  void set_comment(std::string_view text) { comment_.assign(text); }

 private:
  tValues values_;
  tCompactText<8> comment_;
  char separator_ = 0;
  std::uint8_t extremes_ = 0;
};

#endif
