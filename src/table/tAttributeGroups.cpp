/*
 * Sorts the attributes of a run of items by character with a counting sort: one pass counts,
 * running sums give each group's start, a second pass places the entries. Within a group they keep
 * item order.
 */
#include "table/tAttributeGroups.h"

#include <algorithm>

// One group per character, one for numbers out of range, and a closing end.
tAttributeGroups::tAttributeGroups(int chars_nb, bool first_only)
    : chars_nb(chars_nb),
      first_only(first_only),
      starts(static_cast<size_t>(chars_nb) + 2),
      last_item(static_cast<size_t>(chars_nb), -1) {}

void tAttributeGroups::group(const tDeltaItemList& items, int first, int last,
                             std::ptrdiff_t first_row) {
  // A count per group, then each entry in its place.
  std::fill(starts.begin(), starts.end(), 0);
  std::fill(last_item.begin(), last_item.end(), -1);
  for (int i = first; i < last; ++i) {
    for (const tAttrDescr& attribute : items.get_item(i + 1)->attributes) {
      const int g = group_of(attribute.char_number(), i);
      if (g >= 0) ++starts[g + 1];
    }
  }
  for (int g = 0; g <= chars_nb; ++g) starts[g + 1] += starts[g];
  entries.resize(starts[chars_nb + 1]);
  // A moving copy, so starts keeps the group bounds.
  next.assign(starts.begin(), starts.end() - 1);
  // The first attributes are found again, item by item.
  std::fill(last_item.begin(), last_item.end(), -1);
  std::ptrdiff_t row = first_row;
  for (int i = first; i < last; ++i) {
    for (const tAttrDescr& attribute : items.get_item(i + 1)->attributes) {
      const int g = group_of(attribute.char_number(), i);
      if (g >= 0) entries[next[g]++] = tEntry{&attribute, i, row};
      // Skipped attributes take a row too.
      ++row;
    }
  }
}

int tAttributeGroups::group_of(int char_number, int item) {
  if (char_number < 1 || char_number > chars_nb) return first_only ? -1 : chars_nb;
  if (!first_only) return char_number - 1;
  // Remembers the item that last had this character, so both passes must run from cleared marks to
  // agree.
  if (last_item[char_number - 1] == item) return -1;
  last_item[char_number - 1] = item;
  return char_number - 1;
}
