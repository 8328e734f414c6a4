#include "binding/export_columns.h"

#include <Rcpp.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "model/tDiscreteCoding.h"
#include "model/tItemDistances.h"
#include "model/tKeyStates.h"
#include "work/machine.h"

namespace {

constexpr char state_symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int symbols_nb = sizeof(state_symbols) - 1;

// The numbers asked for, each checked as a character number.
std::vector<int> checked_characters(const Pellux& pellux, SEXP characters) {
  const Rcpp::IntegerVector numbers(characters);
  for (const int c : numbers) pellux.check_character(c);
  return std::vector<int>(numbers.begin(), numbers.end());
}

// The key states of the specifications file's KEY STATES directives, those
// of the characters named in key_states replaced by its entries.
tKeyStates key_states_of(const Pellux& pellux, SEXP key_states) {
  const tDelta& delta = pellux.data_set();
  tKeyStates keys;
  if (delta.specs && delta.specs->is_parsed()) {
    keys = tKeyStates::from_directives(delta.specs->get_directives(), *delta.chars);
  }
  if (!Rf_isNull(key_states)) {
    keys.replace_entries(Rcpp::as<std::string>(key_states), *delta.chars);
  }
  return keys;
}

// The discrete cells of every given character, a column each, and whether
// each item is inapplicable there.
struct tDiscreteColumns {
  std::vector<std::vector<std::uint64_t>> states;
  std::vector<tItemBits> inapplicable;
  std::vector<int> states_nb;
};

tDiscreteColumns code_columns(Pellux& pellux, tRWork& r_work, const std::vector<int>& characters,
                              const tKeyStates& keys, int most_states) {
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDiscreteCoding coding(matrix, keys);
  tDiscreteColumns columns;
  for (const int c : characters) {
    const int states_nb = coding.get_states_nb(c);
    if (states_nb > most_states) {
      throw std::invalid_argument("Character " + std::to_string(c) + " has more than " +
                                  std::to_string(most_states) + " states");
    }
    columns.states.emplace_back(static_cast<size_t>(matrix.get_items_nb()));
    coding.code_column(c, columns.states.back().data());
    columns.inapplicable.push_back(matrix.get_inapplicable_items(c));
    columns.states_nb.push_back(states_nb);
  }
  return columns;
}

// Appends x with up to 15 significant digits; the decimal point is '.'
// whatever the locale's.
void append_number(std::string& text, double x) {
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  // As printf's %.15g in the C locale, several times faster: a large matrix
  // writes millions of numbers.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  text.append(buffer, written.ptr);
#else
  const int length = std::snprintf(buffer, sizeof buffer, "%.15g", x);
  for (int k = 0; k < length; ++k) text += buffer[k] == ',' ? '.' : buffer[k];
#endif
}

// What a discrete cell shows, as the exports tell cells apart.
enum tCellShows : std::uint8_t { shows_states, shows_unknown, shows_gap };

}  // namespace

extern "C" SEXP pellux_key_states(SEXP parser, SEXP key_states) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const tKeyStates keys = key_states_of(pellux, key_states);
  const int chars_nb = pellux.get_chars_nb();
  Rcpp::List result(chars_nb);
  for (int c = 1; c <= chars_nb; ++c) {
    const auto& of_char = keys.of(c);
    if (of_char.empty()) continue;
    Rcpp::NumericVector low(of_char.size()), high(of_char.size());
    Rcpp::List states(of_char.size());
    for (size_t k = 0; k < of_char.size(); ++k) {
      low[k] = of_char[k].low;
      high[k] = of_char[k].high;
      states[k] = Rcpp::IntegerVector(of_char[k].states.begin(), of_char[k].states.end());
    }
    result[c - 1] = Rcpp::List::create(Rcpp::Named("low") = low, Rcpp::Named("high") = high,
                                       Rcpp::Named("states") = states);
  }
  return result;
  END_RCPP
}

extern "C" SEXP pellux_discrete_rows(SEXP parser, SEXP characters, SEXP key_states, SEXP brackets) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Coding the characters");
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const std::string pair = Rcpp::as<std::string>(brackets);
  if (pair.size() != 2) throw std::invalid_argument("brackets must be two characters");
  const tKeyStates keys = key_states_of(pellux, key_states);
  const tDiscreteColumns columns = code_columns(pellux, r_work, numbers, keys, symbols_nb);
  const int items_nb = pellux.coded_matrix(r_work).get_items_nb();
  std::vector<std::string> rows(static_cast<size_t>(items_nb));
  for (std::string& row : rows) row.reserve(numbers.size());
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  for (size_t k = 0; k < numbers.size(); ++k) {
    const std::uint8_t* kinds = matrix.get_column(numbers[k]);
    for (int i = 0; i < items_nb; ++i) {
      std::string& row = rows[static_cast<size_t>(i)];
      const std::uint64_t states = columns.states[k][static_cast<size_t>(i)];
      // 'V' is written as unknown, whatever the states it stands for.
      if (columns.inapplicable[k].contains(i + 1)) {
        row += '-';
      } else if (states == 0 ||
                 (kinds[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_variable) {
        row += '?';
      } else if ((states & (states - 1)) == 0) {
        row += state_symbols[__builtin_ctzll(states)];
      } else {
        row += pair[0];
        for (std::uint64_t rest = states; rest != 0; rest &= rest - 1) {
          row += state_symbols[__builtin_ctzll(rest)];
        }
        row += pair[1];
      }
    }
  }
  Rcpp::CharacterVector result(items_nb);
  for (int i = 0; i < items_nb; ++i) {
    SET_STRING_ELT(result, i,
                   Rf_mkCharLenCE(rows[i].data(), static_cast<int>(rows[i].size()), CE_UTF8));
  }
  return result;
  END_RCPP
}

extern "C" SEXP pellux_discrete_patterns(SEXP parser, SEXP characters, SEXP key_states,
                                         SEXP gap_level) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Coding the characters");
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const bool with_gap = tFlag(gap_level);
  const tKeyStates keys = key_states_of(pellux, key_states);
  const tDiscreteColumns columns =
      code_columns(pellux, r_work, numbers, keys, tDiscreteCoding::max_states);
  const int items_nb = pellux.coded_matrix(r_work).get_items_nb();
  int levels_nb = 0;
  for (const int n : columns.states_nb) levels_nb = std::max(levels_nb, n);

  // The rows of allLevels: the levels, "?", then each other set met, in
  // the order met. A set is its states and what it shows.
  struct tSetKey {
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
  std::unordered_map<tSetKey, int, tSetHash> rows_of_sets;
  std::vector<tSetKey> sets;
  auto row_of = [&](const tSetKey& key) {
    const auto found = rows_of_sets.emplace(key, static_cast<int>(sets.size()) + 1);
    if (found.second) sets.push_back(key);
    return found.first->second;
  };
  for (int s = 1; s <= levels_nb; ++s) row_of({std::uint64_t{1} << (s - 1), shows_states});
  if (with_gap) row_of({0, shows_gap});
  const int unknown_row = row_of({0, shows_unknown});

  // Each character's column of rows; equal columns make one site pattern,
  // numbered in the order first met.
  std::vector<int> pattern_of(numbers.size());
  std::vector<std::vector<int>> patterns;
  std::unordered_map<std::string, int> pattern_numbers;
  std::vector<int> column(static_cast<size_t>(items_nb));
  for (size_t k = 0; k < numbers.size(); ++k) {
    for (int i = 0; i < items_nb; ++i) {
      const std::uint64_t states = columns.states[k][static_cast<size_t>(i)];
      if (columns.inapplicable[k].contains(i + 1)) {
        column[i] = with_gap ? row_of({0, shows_gap}) : unknown_row;
      } else {
        column[i] = states == 0 ? unknown_row : row_of({states, shows_states});
      }
    }
    std::string bytes(reinterpret_cast<const char*>(column.data()), column.size() * sizeof(int));
    const auto found =
        pattern_numbers.emplace(std::move(bytes), static_cast<int>(patterns.size()) + 1);
    if (found.second) patterns.push_back(column);
    pattern_of[k] = found.first->second;
  }

  const int patterns_nb = static_cast<int>(patterns.size());
  Rcpp::List data(items_nb);
  for (int i = 0; i < items_nb; ++i) {
    Rcpp::IntegerVector row(patterns_nb);
    for (int p = 0; p < patterns_nb; ++p) row[p] = patterns[p][static_cast<size_t>(i)];
    data[i] = row;
  }
  Rcpp::IntegerVector weight(patterns_nb);
  for (const int p : pattern_of) ++weight[p - 1];

  const int columns_nb = levels_nb + (with_gap ? 1 : 0);
  Rcpp::CharacterVector levels(columns_nb);
  for (int s = 0; s < levels_nb; ++s) levels[s] = std::to_string(s);
  if (with_gap) levels[levels_nb] = "-";
  Rcpp::CharacterVector all_levels(sets.size());
  Rcpp::NumericMatrix contrast(static_cast<int>(sets.size()), columns_nb);
  for (size_t r = 0; r < sets.size(); ++r) {
    const tSetKey& set = sets[r];
    std::string name;
    if (set.shows == shows_unknown) {
      name = "?";
      for (int l = 0; l < columns_nb; ++l) contrast(r, l) = 1;
    } else if (set.shows == shows_gap) {
      name = "-";
      contrast(r, levels_nb) = 1;
    } else {
      for (std::uint64_t rest = set.states; rest != 0; rest &= rest - 1) {
        const int s = __builtin_ctzll(rest);
        name += (name.empty() ? "" : "/") + std::to_string(s);
        contrast(r, s) = 1;
      }
    }
    all_levels[r] = name;
  }
  contrast.attr("dimnames") = Rcpp::List::create(R_NilValue, levels);

  return Rcpp::List::create(
      Rcpp::Named("data") = data, Rcpp::Named("weight") = weight,
      Rcpp::Named("index") = Rcpp::IntegerVector(pattern_of.begin(), pattern_of.end()),
      Rcpp::Named("levels") = levels, Rcpp::Named("allLevels") = all_levels,
      Rcpp::Named("contrast") = contrast);
  END_RCPP
}

extern "C" SEXP pellux_continuous_rows(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Coding the characters");
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const int items_nb = matrix.get_items_nb();
  Rcpp::CharacterVector result(items_nb);
  std::string row;
  for (int i = 1; i <= items_nb; ++i) {
    row.clear();
    for (const int c : numbers) {
      if (!row.empty()) row += ' ';
      const tCodedMatrix::tRange range = matrix.get_range(i, c);
      if (std::isnan(range.min)) {
        row += '?';
        continue;
      }
      append_number(row, range.min);
      if (range.max != range.min) {
        row += '-';
        append_number(row, range.max);
      }
    }
    SET_STRING_ELT(result, i - 1,
                   Rf_mkCharLenCE(row.data(), static_cast<int>(row.size()), CE_UTF8));
  }
  return result;
  END_RCPP
}

extern "C" SEXP pellux_item_distances(SEXP parser, SEXP characters, SEXP items) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Computing distances");
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const Rcpp::IntegerVector item_numbers(items);
  tItemDistances::refuse_beyond(static_cast<double>(item_numbers.size()), machine_memory());
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  for (const int i : item_numbers) {
    if (i < 1 || i > matrix.get_items_nb()) throw std::out_of_range("Item number out of range");
  }
  const tItemDistances distances(matrix, numbers,
                                 std::vector<int>(item_numbers.begin(), item_numbers.end()));
  Rcpp::NumericVector result(distances.get_pairs_nb());
  r_work.run([&](tWork& work) { distances.compute(result.begin(), work); });
  // R's NA, not a bare NaN, where no character compares two items.
  for (double& d : result) {
    if (std::isnan(d)) d = NA_REAL;
  }
  return result;
  END_RCPP
}
