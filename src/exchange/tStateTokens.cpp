/*
 * Turns one character of the coded matrix into a token and a missing flag per item, with the
 * smallest and largest value shown. A column starts with each item missing, and an item loses that
 * flag once the loop settles its cell, so an early return leaves the whole column missing.
 * Inapplicable cells are settled before their content is read. Discrete columns take their states
 * as bits from the coding, and in Claddis style go back to the item's attribute to choose between
 * '&' and '/'; continuous ones need only the matrix.
 */
#include "exchange/tStateTokens.h"

#include <cmath>
#include <cstdint>

#include "exchange/directive_entries.h"

namespace {

// The symbol of a state is the one at its index: state 10 is 'A', state 31 is 'V'. One character
// per state lets a TreeTools token join states without a separator.
constexpr char symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr int symbols_nb = sizeof(symbols) - 1;

}  // namespace

tStateTokens::tStateTokens(const tDeltaItemList& items, const tCodedMatrix& matrix,
                           const tDiscreteCoding& coding)
    : items(items), matrix(matrix), coding(coding) {}

bool tStateTokens::combined(int item, int char_num) const {
  const tDeltaItemList::tItemDescr* record = items.get_item(item);
  const tAttrDescr* attribute = record ? record->find_attribute(char_num) : nullptr;
  if (!attribute) return false;
  int alternatives = 0;
  bool combination = false;
  tAltDescr scratch;
  // Alternatives without text do not count, and a second one with text settles the answer: "1&2"
  // gives true, "1&2/3" and "1/2" give false.
  attribute->visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view text, std::string_view) {
        if (text.empty()) return false;
        ++alternatives;
        combination = alternative.separator() == '&';
        return alternatives > 1;
      });
  return alternatives == 1 && combination;
}

tStateTokens::tColumn tStateTokens::discrete_column(int char_num, tStyle style) const {
  const int items_nb = matrix.get_items_nb();
  tColumn column;
  column.tokens.resize(static_cast<size_t>(items_nb));
  column.missing.assign(static_cast<size_t>(items_nb), true);
  const int states_nb = coding.get_states_nb(char_num);
  if (states_nb == 0 || states_nb > symbols_nb) return column;
  std::vector<std::uint64_t> cells(static_cast<size_t>(items_nb));
  coding.code_column(char_num, cells.data());
  const tItemBits inapplicable = matrix.get_inapplicable_items(char_num);
  const std::uint8_t* kinds = matrix.get_column(char_num);
  bool any = false;
  for (int i = 0; i < items_nb; ++i) {
    std::string& token = column.tokens[static_cast<size_t>(i)];
    const std::uint64_t states = cells[static_cast<size_t>(i)];
    const bool variable = (kinds[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_variable;
    if (inapplicable.contains(i + 1)) {
      // The Claddis token is empty but not missing: the flag alone tells inapplicable from
      // unknown.
      token = style == style_claddis ? "" : "-";
      column.missing[static_cast<size_t>(i)] = false;
      continue;
    }
    if (states == 0 || variable) {
      if (style == style_treetools) {
        token = "?";
        column.missing[static_cast<size_t>(i)] = false;
      }
      continue;
    }
    column.missing[static_cast<size_t>(i)] = false;
    // Clearing the lowest set bit leaves something only when there are two states or more: binary
    // 100 gives 0, binary 101 gives 100.
    const bool several = (states & (states - 1)) != 0;
    const char* separator = style == style_claddis && combined(i + 1, char_num) ? "&" : "/";
    if (several && style == style_treetools) token += '{';
    // Takes the states from the lowest bit up: binary 101 becomes "0/2" or "0&2" for Claddis,
    // "{02}" for TreeTools.
    for (std::uint64_t rest = states; rest != 0; rest &= rest - 1) {
      const int state = __builtin_ctzll(rest);
      if (style == style_claddis) {
        if (!token.empty()) token += separator;
        token += number_text(state);
      } else {
        token += symbols[state];
      }
      const double value = state;
      if (!any || value < column.minimum) column.minimum = value;
      if (!any || value > column.maximum) column.maximum = value;
      any = true;
    }
    if (several && style == style_treetools) token += '}';
  }
  return column;
}

tStateTokens::tColumn tStateTokens::continuous_column(int char_num) const {
  const int items_nb = matrix.get_items_nb();
  tColumn column;
  column.tokens.resize(static_cast<size_t>(items_nb));
  column.missing.assign(static_cast<size_t>(items_nb), true);
  if (!matrix.is_numeric(char_num)) return column;
  const tItemBits inapplicable = matrix.get_inapplicable_items(char_num);
  bool any = false;
  for (int i = 1; i <= items_nb; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    if (inapplicable.contains(i)) {
      column.missing[at] = false;
      continue;
    }
    const tCodedMatrix::tRange range = matrix.get_range(i, char_num);
    if (std::isnan(range.min) || std::isnan(range.max)) continue;
    // A range of 4 to 7 counts as 5.5; equal ends are taken as they stand.
    const double middle = range.min == range.max ? range.min : (range.min + range.max) / 2;
    append_number(column.tokens[at], middle);
    column.missing[at] = false;
    if (!any || middle < column.minimum) column.minimum = middle;
    if (!any || middle > column.maximum) column.maximum = middle;
    any = true;
  }
  return column;
}
