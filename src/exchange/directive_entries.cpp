/*
 * Turns numbers, value lists and type codes into the text of directive entries, folding neighbours
 * into runs. The functions share no state; both run builders get their digits from number_text.
 */
#include "exchange/directive_entries.h"

#include <charconv>
#include <cstdio>

#include "delta/tDeltaCharList.h"

std::string number_text(long long value) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars finds room.
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void append_number(std::string& out, double value) {
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
#else
  const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
  // snprintf takes the decimal point from the locale, so a comma is turned into '.' here.
  for (int k = 0; k < length; ++k) out += buffer[k] == ',' ? '.' : buffer[k];
#endif
}

// Values TE, TE, empty, OM give "1-2,TE 4,OM": the empty text ends a run and its number gets no
// entry.
std::string entry_runs(const std::vector<std::string>& values) {
  std::string out;
  for (size_t k = 0; k < values.size();) {
    if (values[k].empty()) {
      ++k;
      continue;
    }
    size_t last = k;
    while (last + 1 < values.size() && values[last + 1] == values[k]) ++last;
    if (!out.empty()) out += ' ';
    out += number_text(static_cast<long long>(k + 1));
    if (last > k) out += '-' + number_text(static_cast<long long>(last + 1));
    out += ',';
    out += values[k];
    k = last + 1;
  }
  return out;
}

// The numbers 1, 2, 3, 7 with ':' give "1-3:7".
std::string number_runs(const std::vector<int>& numbers, char separator) {
  std::string out;
  for (size_t k = 0; k < numbers.size();) {
    size_t last = k;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    if (!out.empty()) out += separator;
    out += number_text(numbers[k]);
    if (last > k) out += '-' + number_text(numbers[last]);
    k = last + 1;
  }
  return out;
}

const char* type_code(int type) {
  switch (type) {
    case char_ordered_multistate:
      return "OM";
    case char_integer_numeric:
      return "IN";
    case char_real_numeric:
      return "RN";
    case char_text:
      return "TE";
    default:
      return "UM";
  }
}
