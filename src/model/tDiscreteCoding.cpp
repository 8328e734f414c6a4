/*
 * Turns a character's column into one 64-bit word per item, with a bit for each discrete state
 * shown. get_states_nb decides whether key states or the matrix's own states apply, and
 * code_column follows that choice. Multistate characters are coded from the item set of each
 * state, numeric ones cell by cell from their ranges.
 */
#include "model/tDiscreteCoding.h"

#include <algorithm>
#include <cmath>

namespace {

// state_num must be 1 to 64, as a shift by 64 or more is undefined.
constexpr std::uint64_t state_bit(int state_num) {
  return std::uint64_t{1} << (state_num - 1);
}

// Adds state_num to the cells of the items in the set.
void add_items(const tItemBits& items, int state_num, std::uint64_t* cells) {
  const std::uint64_t bit = state_bit(state_num);
  for (size_t w = 0; w < items.words_nb(); ++w) {
    for (std::uint64_t word = items.words()[w]; word != 0; word &= word - 1) {
      cells[w * 64 + static_cast<size_t>(__builtin_ctzll(word))] |= bit;
    }
  }
}

}  // namespace

tDiscreteCoding::tDiscreteCoding(const tCodedMatrix& matrix, const tKeyStates& key_states)
    : matrix(matrix), key_states(key_states) {}

int tDiscreteCoding::get_states_nb(int char_num) const {
  const bool multistate = matrix.get_states_nb(char_num) > 0;
  if (!multistate && !matrix.is_numeric(char_num)) return 0;
  const int keys_nb = static_cast<int>(key_states.of(char_num).size());
  if (keys_nb > 0) return keys_nb;
  // A numeric character without key states also ends here and gets 0.
  return matrix.get_states_nb(char_num);
}

void tDiscreteCoding::code_column(int char_num, std::uint64_t* cells) const {
  const int items_nb = matrix.get_items_nb();
  // Cleared first, since the code below only adds bits and skips cells that show nothing.
  std::fill(cells, cells + items_nb, 0);
  const int states_nb = get_states_nb(char_num);
  if (states_nb == 0 || states_nb > max_states) return;
  const auto& keys = key_states.of(char_num);

  if (!matrix.is_numeric(char_num)) {
    if (keys.empty()) {
      for (int s = 1; s <= states_nb; ++s) add_items(matrix.get_state_items(char_num, s), s, cells);
      return;
    }
    // A key state holds the items that may show any of its states.
    for (int k = 1; k <= states_nb; ++k) {
      // With key states 1-2 and 3, an item showing states 2 and 3 gets both bits, cell value 3.
      for (const int s : keys[k - 1].states) {
        add_items(matrix.get_state_items(char_num, s), k, cells);
      }
    }
    return;
  }

  // 3 states give 7; 64 states need their own case because the shift would be undefined.
  const std::uint64_t every_state =
      states_nb == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << states_nb) - 1;
  const std::uint8_t* column = matrix.get_column(char_num);
  for (int i = 0; i < items_nb; ++i) {
    const int kind = column[i] & tCodedMatrix::kind_bits;
    if (kind == tCodedMatrix::cell_variable) {
      cells[i] = every_state;
      continue;
    }
    if (kind != tCodedMatrix::cell_coded) continue;
    // The normal values, not the extremes, choose the key states.
    const tCodedMatrix::tRange range = matrix.get_range(i + 1, char_num);
    if (std::isnan(range.min)) continue;
    for (int k = 1; k <= states_nb; ++k) {
      // A range of 4 to 8 overlaps key states 0-5 and 5-10, so both bits are set.
      if (tKeyStates::overlaps(keys[k - 1], range.min, range.max)) cells[i] |= state_bit(k);
    }
  }
}
