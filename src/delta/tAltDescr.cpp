#include "delta/tAltDescr.h"

#include <cstring>

#include "delta/number_reading.h"
#include "delta/text_scanning.h"

int tAltDescr::parse_alternative(const char* text) {
  return parse_alternative(std::string_view(text, std::strlen(text)));
}

int tAltDescr::parse_alternative(std::string_view text) {
  values_.clear();
  separator_ = 0;
  extremes_ = 0;
  const char* p = text.data();
  const char* const end = p + text.size();

  if (p < end && (*p == 'V' || *p == 'U' || *p == '-')) {
    values_.push_back(*p == 'V'   ? pseudo_variable
                      : *p == 'U' ? pseudo_unknown
                                  : pseudo_inapplicable);
    return 1;
  }

  if (p < end && *p == '(') {  // an extreme minimum, "(1-)"
    values_.push_back(read_double(p + 1, end));
    extremes_ = extreme_low;
    separator_ = '-';
    p = static_cast<const char*>(std::memchr(p, ')', end - p));
    if (p == nullptr || ++p == end) return 0;
  }

  values_.push_back(read_double(p, end));
  // The scan starts on the value itself: a '-' inside it (as in an
  // exponent, "1.5e-3") is taken for the range separator.
  p = find_first_of(p, end, '-', '&', '(');
  if (p == end) return 1;
  if (*p != '(') separator_ = *p++;

  for (;;) {
    if (p == end) return 1;
    if (*p == '(') {  // an extreme maximum, "(-7)": its number stands after "(-"
      values_.push_back(end - p > 2 ? read_double(p + 2, end) : 0.0);
      extremes_ |= extreme_high;
      separator_ = '-';
      return 1;
    }
    values_.push_back(read_double(p, end));
    // Once the separator is known, the other one is part of a value's text.
    p = find_first_of(p, end, separator_, '(', '(');
    if (p == end) return 1;
    if (*p == separator_) ++p;
  }
}

int tAltDescr::compare(const double* query, int count, int exclude_unknown,
                       int use_extremes) const {
  if (values_.empty()) return 0;
  if (separator_ == '&') {
    if (count <= 0) return 0;
    for (const double value : values_) {
      bool found = false;
      for (int i = 0; i < count && !found; ++i) found = query[i] == value;
      if (!found) return 0;
    }
    return 1;
  }
  if (separator_ == '-') {
    size_t low = 0;
    size_t high = values_.size() - 1;
    if (!use_extremes) {
      if (extremes_ & extreme_low) ++low;
      if ((extremes_ & extreme_high) && high > 0) --high;
    }
    if (count <= 0) return 1;
    // An extreme minimum written alone leaves no range once it is set aside.
    if (low > high) return 0;
    for (int i = 0; i < count; ++i) {
      if (!(values_[low] <= query[i] && query[i] <= values_[high])) return 0;
    }
    return 1;
  }
  const double value = values_[0];
  if (value == pseudo_variable) return 1;
  if (value == pseudo_unknown) return exclude_unknown ? 0 : 1;
  if (value == pseudo_inapplicable) return 0;
  // With no query value there is nothing for a single value to equal.
  return count > 0 && value == query[0] ? 1 : 0;
}
