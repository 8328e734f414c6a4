/*
 * Turns chosen characters of a coded matrix into the rows and tables that export formats are
 * written from. The constructor codes each character once into vectors that run parallel to the
 * list of characters, and both discrete forms read those: one writes a string of symbols per item,
 * the other numbers the distinct state sets and merges equal columns. Continuous rows bypass that
 * coding and take their ranges straight from the matrix.
 */
#include "model/tExportRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "delta/tDeltaError.h"
#include "model/tDiscreteCoding.h"

namespace {

// Appends x with up to 15 significant digits; the decimal point is '.'
// whatever the locale's.
void append_number(std::string& text, double x) {
  // A sign, 15 digits, a point, leading zeros or an exponent stay well below 32 characters.
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  // As printf's %.15g in the C locale, several times faster: a large matrix
  // writes millions of numbers.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  text.append(buffer, written.ptr);
#else
  // snprintf follows the locale, so a decimal comma is turned back into a point.
  const int length = std::snprintf(buffer, sizeof buffer, "%.15g", x);
  for (int k = 0; k < length; ++k) text += buffer[k] == ',' ? '.' : buffer[k];
#endif
}

// What a discrete cell shows, as the exports tell cells apart.
enum tCellShows : std::uint8_t { shows_states, shows_unknown, shows_gap };

// A set of states and what it shows: a row of phyDat's all_levels.
struct tSetKey {
  // Unknown and gap both have no states, so only shows keeps their rows apart.
  std::uint64_t states;
  tCellShows shows;
  bool operator==(const tSetKey& other) const {
    return states == other.states && shows == other.shows;
  }
};
struct tSetHash {
  size_t operator()(const tSetKey& key) const {
    return std::hash<std::uint64_t>()(key.states) * 3 + key.shows;
  }
};

}  // namespace

tExportRows::tExportRows(const tCodedMatrix& matrix, const tKeyStates& keys,
                         const std::vector<int>& characters, int most_states)
    : matrix(matrix), characters(characters) {
  const tDiscreteCoding coding(matrix, keys);
  for (const int c : characters) {
    const int discrete_nb = coding.get_states_nb(c);
    // Checked before the cells are coded, because code_column leaves every cell 0 for a character
    // with too many states for a word, which would read as unknown.
    if (discrete_nb > most_states) raise_error(msg::too_many_states, c, most_states);
    states.emplace_back(static_cast<size_t>(matrix.get_items_nb()));
    coding.code_column(c, states.back().data());
    inapplicable.push_back(matrix.get_inapplicable_items(c));
    states_nb.push_back(discrete_nb);
  }
}

std::vector<std::string> tExportRows::discrete_rows(char open, char close) const {
  const int items_nb = matrix.get_items_nb();
  std::vector<std::string> rows(static_cast<size_t>(items_nb));
  for (std::string& row : rows) row.reserve(characters.size());
  for (size_t k = 0; k < characters.size(); ++k) {
    const std::uint8_t* kinds = matrix.get_column(characters[k]);
    for (int i = 0; i < items_nb; ++i) {
      std::string& row = rows[static_cast<size_t>(i)];
      const std::uint64_t shown = states[k][static_cast<size_t>(i)];
      // 'V' is written as unknown, whatever the states it stands for.
      if (inapplicable[k].contains(i + 1)) {
        // Tested before the states, so an inapplicable cell is a gap even if it has states too.
        row += '-';
      } else if (shown == 0 ||
                 (kinds[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_variable) {
        // Ruling out 0 here also matters for the next branches, as counting the trailing zeros of
        // 0 is undefined.
        row += '?';
      } else if ((shown & (shown - 1)) == 0) {
        // Clearing the lowest bit leaves 0 only when a single state is shown. States 1 and 3 give
        // 5, and 5 & 4 is 4, so that cell is written as the symbols at 0 and 2 between open and
        // close.
        row += state_symbols[__builtin_ctzll(shown)];
      } else {
        row += open;
        for (std::uint64_t rest = shown; rest != 0; rest &= rest - 1) {
          row += state_symbols[__builtin_ctzll(rest)];
        }
        row += close;
      }
    }
  }
  return rows;
}

tExportRows::tPatterns tExportRows::patterns(bool gap_level) const {
  const int items_nb = matrix.get_items_nb();
  int levels_nb = 0;
  // The levels are shared by all the characters, so the one with the most states sets their
  // number.
  for (const int n : states_nb) levels_nb = std::max(levels_nb, n);

  // The rows of all_levels: the levels, "?", then each other set met, in
  // the order met.
  std::unordered_map<tSetKey, int, tSetHash> rows_of_sets;
  std::vector<tSetKey> sets;
  auto row_of = [&](const tSetKey& key) {
    // emplace leaves a known set as it is and returns its row; a new set gets the next 1-based
    // number, which matches its place in sets.
    const auto found = rows_of_sets.emplace(key, static_cast<int>(sets.size()) + 1);
    if (found.second) sets.push_back(key);
    return found.first->second;
  };
  // Entered before any cell is read, so that state s is always row s. With 3 levels and a gap
  // level, the gap is row 4, unknown is row 5 and the first mixed set met is row 6.
  for (int s = 1; s <= levels_nb; ++s) row_of({std::uint64_t{1} << (s - 1), shows_states});
  if (gap_level) row_of({0, shows_gap});
  const int unknown_row = row_of({0, shows_unknown});

  // Each character's column of rows; equal columns make one site pattern,
  // numbered in the order first met.
  tPatterns made;
  std::vector<std::vector<int>>& columns = made.columns;
  std::unordered_map<std::string, int> pattern_numbers;
  std::vector<int> column(static_cast<size_t>(items_nb));
  for (size_t k = 0; k < characters.size(); ++k) {
    for (int i = 0; i < items_nb; ++i) {
      const std::uint64_t shown = states[k][static_cast<size_t>(i)];
      if (inapplicable[k].contains(i + 1)) {
        // Without a gap level, inapplicable cells count as unknown.
        column[i] = gap_level ? row_of({0, shows_gap}) : unknown_row;
      } else {
        column[i] = shown == 0 ? unknown_row : row_of({shown, shows_states});
      }
    }
    // The raw bytes of the column serve as the map's key. All the columns have the same length, so
    // equal bytes mean equal columns.
    std::string bytes(reinterpret_cast<const char*>(column.data()), column.size() * sizeof(int));
    const auto found =
        pattern_numbers.emplace(std::move(bytes), static_cast<int>(columns.size()) + 1);
    // Only a new pattern is stored, which keeps its number equal to its 1-based place in columns.
    if (found.second) columns.push_back(column);
    made.index.push_back(found.first->second);
  }

  // The weight of a pattern is how many characters share it: index 1, 2, 1 gives weights 2 and 1,
  // and the weights add up to the number of characters.
  made.weight.assign(columns.size(), 0);
  for (const int p : made.index) ++made.weight[p - 1];

  const int columns_nb = levels_nb + (gap_level ? 1 : 0);
  for (int s = 0; s < levels_nb; ++s) made.levels.push_back(std::to_string(s));
  if (gap_level) made.levels.push_back("-");
  // Stored row after row, one row per set and one column per level. With 3 levels and a gap level,
  // the set of states 1 and 3 is named 0/2 and has the row 1 0 1 0.
  made.contrast.assign(sets.size() * static_cast<size_t>(columns_nb), 0);
  for (size_t r = 0; r < sets.size(); ++r) {
    const tSetKey& set = sets[r];
    double* contrast_row = made.contrast.data() + r * columns_nb;
    std::string name;
    if (set.shows == shows_unknown) {
      name = "?";
      // Unknown allows every level, the gap included when there is one.
      std::fill(contrast_row, contrast_row + columns_nb, 1);
    } else if (set.shows == shows_gap) {
      name = "-";
      contrast_row[levels_nb] = 1;
    } else {
      for (std::uint64_t rest = set.states; rest != 0; rest &= rest - 1) {
        const int s = __builtin_ctzll(rest);
        name += (name.empty() ? "" : "/") + std::to_string(s);
        contrast_row[s] = 1;
      }
    }
    made.all_levels.push_back(std::move(name));
  }
  return made;
}

std::vector<std::string> tExportRows::continuous_rows(const tCodedMatrix& matrix,
                                                      const std::vector<int>& characters) {
  const int items_nb = matrix.get_items_nb();
  std::vector<std::string> rows(static_cast<size_t>(items_nb));
  for (int i = 1; i <= items_nb; ++i) {
    std::string& row = rows[static_cast<size_t>(i - 1)];
    for (const int c : characters) {
      // Each character adds at least a '?', so the row is empty only before the first one and
      // every row has the same number of fields.
      if (!row.empty()) row += ' ';
      const tCodedMatrix::tRange range = matrix.get_range(i, c);
      if (std::isnan(range.min)) {
        row += '?';
        continue;
      }
      append_number(row, range.min);
      // A single value is written once; a range from 2 to 3.5 becomes 2-3.5.
      if (range.max != range.min) {
        row += '-';
        append_number(row, range.max);
      }
    }
  }
  return rows;
}
