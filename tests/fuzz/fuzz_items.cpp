// An items file, parsed through the line reader; then every item and
// attribute read back, each item searched for each of its characters (the
// first attribute for the character decides), and a search over all items.
// None of these raises.
#include "delta/tDeltaError.h"
#include "delta/tDeltaItemList.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tDeltaItemList list;
  static tInputFile input("items");
  try {
    list.set_filename(input.write(data, size), 1);
  } catch (const tDeltaError&) {
  }
  for (int i = 0; i <= list.get_items_nb() + 1; ++i) {
    if (list.get_item_name(i, 0).size() > size) __builtin_trap();
    for (int a = 0; a <= list.get_attributes_nb(i) + 1; ++a) list.get_attribute(i, a);
    const auto* item = list.get_item(i);
    for (size_t a = 0; item && a < item->attributes.size(); ++a) {
      // The search of an item finds the first attribute for a character.
      const tAttrDescr& attribute = item->attributes[a];
      const int c = attribute.char_number();
      size_t first = 0;
      while (item->attributes[first].char_number() != c) ++first;
      const double value =
          attribute.alternatives().empty() ? 0.0 : attribute.alternatives()[0].values()[0];
      if (item->matches(c, &value, 1, 1, 1) != item->attributes[first].compare(&value, 1, 1, 1)) {
        __builtin_trap();
      }
    }
  }
  const double query[] = {1.0, 2.0};
  for (int i = list.first_matching(1, query, 2, 0, 0); i > 0;
       i = list.next_matching(1, query, 2, 0, 0)) {
  }
  return 0;
}
