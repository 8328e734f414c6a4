// An items file, parsed through the line reader; then every item and
// attribute read back and a search over all items, none of which raises.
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
    if (const auto* item = list.get_item(i)) {
      for (const tAttrDescr& attribute : item->attributes) attribute.alternatives();
    }
  }
  const double query[] = {1.0, 2.0};
  for (int i = list.first_matching(1, query, 2, 0, 0); i > 0;
       i = list.next_matching(1, query, 2, 0, 0)) {
  }
  return 0;
}
