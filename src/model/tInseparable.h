#ifndef PELLUX_MODEL_TINSEPARABLE_H
#define PELLUX_MODEL_TINSEPARABLE_H

#include <vector>

#include "model/tSeparation.h"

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

  // The pairs (item, b) for the items b above item, ordered by b; none when
  // item is not among the items. May be called from several threads at once.
  std::vector<tPair> find_pairs_of(int item) const;
  // Every pair, by first then second item, with its group: on two threads
  // when the machine has two cores and there are many items; the same on one.
  std::vector<tPair> find_pairs() const;
  // Numbers the groups of pairs ordered by first then second item.
  static void number_groups(std::vector<tPair>& pairs);
  // The items compared, ascending.
  const std::vector<int>& get_items() const { return items; }

 private:
  const tSeparation& separation;
  std::vector<int> characters;  // ascending
  // The characters as they rule items out: those expected to rule out the
  // most first, multistate ones before numeric ones, which cost more to compare.
  std::vector<int> filter_order;
  std::vector<int> items;
  std::vector<std::uint64_t> item_set;
};

#endif
