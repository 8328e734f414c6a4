// One attribute text against a query. The input's first line is the query:
// a byte of flags (bit 1 exclude_unknown, bit 2 use_extremes), then numbers;
// the rest is the attribute. The comparison agrees with the alternatives
// read one by one, and the attribute written anew reads back the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "delta/tAttrDescr.h"
#include "delta/tDeltaError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t line_end = input.find('\n');
  if (size == 0 || line_end == std::string::npos) return 0;
  const int exclude_unknown = data[0] & 1, use_extremes = data[0] >> 1 & 1;
  const std::string numbers = input.substr(1, line_end - 1);  // NUL-terminated for strtod
  std::vector<double> query;
  for (char *p = const_cast<char*>(numbers.c_str()), *next; *p; p = next) {
    query.push_back(std::strtod(p, &next));
    if (next == p) next = p + 1;
  }
  tAttrDescr attribute;
  try {
    attribute.parse_attr(std::string_view(input).substr(line_end + 1));
  } catch (const tDeltaError&) {
    return 0;
  }
  const int agrees = attribute.compare(query.data(), static_cast<int>(query.size()),
                                       exclude_unknown, use_extremes);
  int any = 0;
  for (const tAltDescr& alternative : attribute.alternatives()) {
    any |= alternative.compare(query.data(), static_cast<int>(query.size()), exclude_unknown,
                               use_extremes);
  }
  tAttrDescr again;
  again.parse_attr(attribute.to_text());
  if (agrees != any || again.char_number() != attribute.char_number() ||
      again.comment() != attribute.comment() || again.values_text() != attribute.values_text()) {
    __builtin_trap();
  }
  return 0;
}
