#ifndef PELLUX_MODEL_TINSEPARABLE_H
#define PELLUX_MODEL_TINSEPARABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/tSeparation.h"
#include "work/tWork.h"

// The pairs of items that no character of a selection separates
// (tSeparation, either direction): a data set's blind spots, with the
// characters that might separate them once coded. Numbers are 1-based.
//
// Each pair holds the characters for which one item's cell is unknown and
// the other's value leaves out some state or value (any value but every
// state of a multistate character): scoring that cell may separate them.
// Pairs linked by a shared item, directly or through others, form a group,
// numbered 1, 2, ... by the lowest item of each.
class tInseparable {
 public:
  struct tPair {
    int first;                      // the lower item
    int second;                     // the higher item
    int group = 0;                  // set by find_pairs
    std::vector<int> score_first;   // characters unknown in first, ascending
    std::vector<int> score_second;  // characters unknown in second, ascending
  };

  // Compares the items (numbers out of range and repeats ignored) by the
  // characters (likewise).
  tInseparable(const tSeparation& separation, const std::vector<int>& characters,
               const std::vector<int>& items);

  // The pairs found, and whether there are more.
  struct tFound {
    std::vector<tPair> pairs;
    bool more = false;  // more pairs than max_pairs: those are the first
  };
  // The pairs by first then second item, at most max_pairs of them (the
  // first ones), with their groups, on the threads of work, which hears
  // one unit of progress per item; the same on any number. A search that
  // passes max_pairs stops, so that a data set of many items coded alike
  // costs little time and memory.
  tFound find_pairs(tWork& work, size_t max_pairs = SIZE_MAX) const;
  // Numbers the groups of pairs ordered by first then second item.
  static void number_groups(std::vector<tPair>& pairs);
  // The items compared, ascending.
  const std::vector<int>& get_items() const { return items; }

 private:
  // Appends to partners the items above item that make an inseparable pair
  // with it, ascending, until limit of them are there.
  void find_partners(int item, size_t limit, std::vector<int>& partners) const;
  // The pair of two items with its characters to score.
  tPair make_pair(int first, int second) const;

  const tSeparation& separation;
  std::vector<int> characters;  // ascending
  // The characters as they rule items out: those expected to rule out the
  // most first, multistate ones before numeric ones, which cost more to compare.
  std::vector<int> filter_order;
  std::vector<int> items;
  std::vector<std::uint64_t> item_set;
};

#endif
