/*
 * Fills printf-style formats into strings as long as the message needs, to be returned or thrown
 * as a tDeltaError. Both public functions share one helper, which measures first and writes
 * second.
 */
#include "delta/tDeltaError.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string formatted_from(const char* format, va_list args) {
  // Measuring uses up a va_list, so it works on a copy and leaves args for the writing.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A measured length of 12 needs 13 characters with the final zero; an empty or failed format
  // gives an empty text.
  std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
  return text.data();
}

}  // namespace

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatted_from(format, args);
  va_end(args);
  return text;
}

void raise_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatted_from(format, args);
  va_end(args);
  throw tDeltaError(text);
}
