/*
 * Counts a parsed data set in one pass over the coded matrix by columns and, when there are
 * specifications, a second pass over characters and their states.
 */
#include "model/tDataCounts.h"

#include <set>
#include <utility>
#include <vector>

tDataCounts::tDataCounts(const tDelta& data, const tCodedMatrix& matrix) {
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();
  for (int i = 1; i <= items_nb; ++i) attributes += data.items->get_attributes_nb(i);
  for (int c = 1; c <= chars_nb; ++c) {
    const std::uint8_t* column = matrix.get_column(c);
    for (int i = 0; i < items_nb; ++i) {
      const int kind = column[i] & tCodedMatrix::kind_bits;
      // The mask drops the flag bits, so a flagged cell still counts by its kind.
      coded_cells += kind != tCodedMatrix::cell_not_coded && kind != tCodedMatrix::cell_implicit &&
                     kind != tCodedMatrix::cell_inapplicable_by_rule;
    }
  }
  const tDeltaSpecs* specs = data.specs.get();
  if (!specs) return;
  std::set<std::pair<int, std::vector<int>>> rules;
  for (int c = 1; c <= chars_nb; ++c) {
    implicit_values += specs->get_implicit_value(c, 1) != 0;
    for (int s = 1; s <= data.chars->get_states_nb(c); ++s) {
      std::vector<int> dependents = specs->get_all_depchar(c, s);
      // The set keeps one entry per character and dependents list: states 2 and 3 of character 5
      // both controlling 7 and 8 make one rule.
      if (!dependents.empty()) rules.emplace(c, std::move(dependents));
    }
  }
  dependency_rules = static_cast<int>(rules.size());
  directives = static_cast<int>(specs->get_directives().size());
}
