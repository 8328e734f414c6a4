/*
 * Tallies, for each requested character, how the chosen items are coded and what values they show.
 * The items are first reduced to an ascending list without repeats, then each character walks that
 * list down its matrix column, sorting cells by kind before any state or range is read. One row
 * comes out per requested character, so rows match the request by position.
 */
#include "model/tItemSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<tItemSummary::tCharacter> tItemSummary::summarize(
    const std::vector<int>& chosen, const std::vector<int>& characters) const {
  std::vector<int> items;
  for (const int item : chosen) {
    if (item >= 1 && item <= matrix.get_items_nb()) items.push_back(item);
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());

  const double not_a_number = std::numeric_limits<double>::quiet_NaN();
  std::vector<tCharacter> rows;
  for (const int c : characters) {
    tCharacter row;
    row.char_number = c;
    row.minimum = row.maximum = row.mean = not_a_number;
    const std::uint8_t* column = matrix.get_column(c);
    if (!column) {
      rows.push_back(std::move(row));
      continue;
    }
    const int states_nb = matrix.get_states_nb(c);
    row.state_counts.assign(static_cast<size_t>(states_nb), 0);
    double low = HUGE_VAL, high = -HUGE_VAL, midpoints = 0;
    int ranged = 0;
    for (const int item : items) {
      // Here continue leaves the item, not just the switch: cells without a value never reach the
      // counts below, while implicit ones break out and count as recorded too.
      switch (column[item - 1] & tCodedMatrix::kind_bits) {
        case tCodedMatrix::cell_not_coded:
          ++row.not_coded;
          row.not_coded_items.push_back(item);
          continue;
        case tCodedMatrix::cell_unknown:
          ++row.unknown;
          continue;
        case tCodedMatrix::cell_inapplicable:
        case tCodedMatrix::cell_inapplicable_by_rule:
          ++row.inapplicable;
          continue;
        case tCodedMatrix::cell_implicit:
          ++row.implicit;
          break;
        default:
          break;
      }
      ++row.recorded;
      // An item that may show two states counts in both, so state_counts can add up to more than
      // recorded.
      for (int s = 1; s <= states_nb; ++s) {
        if (matrix.may_show(item, c, s)) ++row.state_counts[s - 1];
      }
      const tCodedMatrix::tRange range = matrix.get_range(item, c);
      if (std::isnan(range.min) || std::isnan(range.max)) continue;
      low = std::min(low, range.min);
      high = std::max(high, range.max);
      // Each item weighs the same however wide its range: 2 to 4 and 10 to 20 give midpoints 3 and
      // 15, so a mean of 9.
      midpoints += (range.min + range.max) / 2;
      ++ranged;
    }
    if (ranged > 0) {
      row.minimum = low;
      row.maximum = high;
      row.mean = midpoints / ranged;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}
