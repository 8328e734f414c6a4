// A characters file, parsed through the line reader; then every query, which
// never raises, also on the records kept from a parse that failed.
#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tDeltaCharList list;
  static tInputFile input("chars");
  try {
    list.set_filename(input.write(data, size), 1);
  } catch (const tDeltaError&) {
  }
  for (int c = -1; c <= list.get_chars_nb() + 1; ++c) {
    if (list.get_char_feature(c).size() > size || list.get_char_unit(c).size() > size)
      __builtin_trap();
    for (int s = -1; s <= list.get_states_nb(c) + 1; ++s) {
      if (list.get_state(c, s).size() > size) __builtin_trap();
    }
  }
  return 0;
}
