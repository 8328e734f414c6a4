#ifndef PELLUX_TABLE_TATTRIBUTEGROUPS_H
#define PELLUX_TABLE_TATTRIBUTEGROUPS_H

#include <cstddef>
#include <vector>

#include "delta/tDeltaItemList.h"
#include "work/tWork.h"

// The attributes of a run of items, grouped by character number (group c -
// 1 for character c, group chars_nb for any number outside the list), in
// written order within a group. The texts of a group are then made one
// after the other, and the run is short enough for its attributes and rows
// to stay in the cache.
class tAttributeGroups {
 public:
  struct tEntry {
    const tAttrDescr* attribute;
    int item;            // 0-based
    std::ptrdiff_t row;  // of the attribute among all attributes, 0-based
  };
  // The items of a run.
  static constexpr int run_items = 256;

  // first_only: keep an item's first attribute for a character only.
  tAttributeGroups(int chars_nb, bool first_only);

  // Groups the attributes of items [first, last) (0-based), the first of which is row first_row.
  void group(const tDeltaItemList& items, int first, int last, std::ptrdiff_t first_row);
  // The number of groups: one per character, then one for other numbers.
  int groups_nb() const { return chars_nb + 1; }
  // The first entry of group g, and the end of its entries.
  const tEntry* begin(int g) const { return entries.data() + starts[g]; }
  const tEntry* end(int g) const { return entries.data() + starts[g + 1]; }

  // Calls fill(group, entry) for every attribute of items [first, last)
  // (0-based; the first's first attribute is row first_row), with first_only
  // an item's first for each character only, run of items after run of
  // items, character after character within a run; group is the
  // character's (0-based), or -1 for numbers outside the character list.
  // Reports the items of each run done to work and checks it.
  template <typename Fill>
  static void for_each_by_character(const tDeltaItemList& items, int chars_nb, bool first_only,
                                    int first, int last, std::ptrdiff_t first_row, tWork& work,
                                    Fill fill) {
    tAttributeGroups groups(chars_nb, first_only);
    std::ptrdiff_t row = first_row;
    for (int run = first; run < last; run += run_items) {
      const int run_last = run + run_items < last ? run + run_items : last;
      groups.group(items, run, run_last, row);
      for (int g = 0; g <= chars_nb; ++g) {
        const int group = g < chars_nb ? g : -1;
        for (const tEntry* entry = groups.begin(g); entry != groups.end(g); ++entry) {
          fill(group, *entry);
        }
      }
      for (int i = run; i < run_last; ++i) row += items.get_attributes_nb(i + 1);
      work.advance(run_last - run);
      work.check();
    }
  }

 private:
  // The group of an attribute; -1 when it is not kept.
  int group_of(int char_number, int item);

  int chars_nb;
  bool first_only;
  std::vector<size_t> starts;
  std::vector<size_t> next;
  std::vector<int> last_item;  // the item whose first attribute for a character was kept last
  std::vector<tEntry> entries;
};

#endif
