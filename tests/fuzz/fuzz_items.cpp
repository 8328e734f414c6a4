// An items file, parsed through the line reader; then every item and
// attribute read back, each item searched for each of its characters (the
// first attribute for the character decides), and a search over all items.
// None of these raises. The same file read in parts at once, from the item
// starts after its third and two thirds, gives the same lists, or the same
// error.
#include <string>
#include <vector>

#include "delta/tDeltaError.h"
#include "delta/tDeltaItemList.h"
#include "fuzz_input.h"
#include "work/tWork.h"

namespace {

// The list's parse; the error's message, or "".
template <typename Parse>
std::string error_of(Parse parse) {
  try {
    parse();
  } catch (const tDeltaError& error) {
    return error.what();
  }
  return "";
}

bool same_lists(const tDeltaItemList& one, const tDeltaItemList& other) {
  if (one.is_parsed() != other.is_parsed() || one.get_items_nb() != other.get_items_nb() ||
      one.get_directives() != other.get_directives()) {
    return false;
  }
  for (int i = 1; i <= one.get_items_nb(); ++i) {
    if (one.get_item_name(i, 1) != other.get_item_name(i, 1) ||
        one.get_attributes_nb(i) != other.get_attributes_nb(i)) {
      return false;
    }
    for (int a = 1; a <= one.get_attributes_nb(i); ++a) {
      if (one.get_attribute(i, a) != other.get_attribute(i, a)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tInputFile input("items");
  const char* name = input.write(data, size);
  tDeltaItemList list(name, 0);
  const std::string error = error_of([&] { list.parse_items(); });
  tDeltaItemList in_parts(name, 0);
  const long third = static_cast<long>(size / 3);
  const std::vector<long> starts = in_parts.item_starts_after({third, 2 * third});
  tWork work(3, nullptr);
  if (error_of([&] { in_parts.parse_items_in_parts(starts, work); }) != error ||
      !same_lists(list, in_parts)) {
    __builtin_trap();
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
