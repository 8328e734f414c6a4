// A specifications file against a fixed list of five characters (two
// multistate, a numeric, two text); then every implicit value and dependency
// query, none of which raises.
#include "delta/tDeltaError.h"
#include "delta/tDeltaSpecs.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char chars_text[] =
      "#1. a/ 1. x/ 2. y/\n#2. b/ mm/\n#3. c/\n#4. d/ 1. x/ 2. y/ 3. z/\n#5. e/\n";
  static tInputFile chars_file("specs-chars"), input("specs");
  static tDeltaCharList chars(chars_file.write(chars_text, sizeof chars_text - 1), 1);
  for (int c = 1; c <= 5; ++c) chars.set_char_type(c, c == 2 ? 4 : c == 1 || c == 4 ? 2 : 8);
  tDeltaSpecs specs(input.write(data, size), &chars, 0);
  try {
    specs.parse_specs();
  } catch (const tDeltaError&) {
  }
  for (int c = -1; c <= 7; ++c) {
    if (specs.get_implicit_value(c, 1) != 0 && (c < 1 || c > 5)) __builtin_trap();
    for (int s = -1; s <= 34; ++s) {
      for (int d = -1; d <= 7; ++d) {
        if (specs.get_depchar(c, s, d) > 5 || specs.is_dependent(d, c, s) > 1) __builtin_trap();
      }
    }
  }
  return 0;
}
