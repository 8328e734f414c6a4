/*
 * Turns the coded matrix of a parser into the vectors, lists and matrices that phylogenetic and
 * phenetic tools take in R. Functions that read the matrix first make a tRWork and check the
 * character numbers, then hand pellux.coded_matrix(r_work) to tExportRows or tItemDistances, which
 * do the computing. What remains here is mostly copying: 1-based numbers become 0-based positions
 * and texts become R strings. The bodies sit between BEGIN_RCPP and END_RCPP, so a C++ exception
 * thrown by a check reaches R as an error.
 */
#include "binding/export_columns.h"

#include <cmath>
#include <string>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/file_text_string.h"
#include "binding/tRWork.h"
#include "key/tKeyWording.h"
#include "model/tDiscreteCoding.h"
#include "model/tExportRows.h"
#include "model/tItemDistances.h"
#include "work/machine.h"

namespace {

// The strings of texts, UTF-8 (ASCII here).
Rcpp::CharacterVector utf8_strings(const std::vector<std::string>& texts) {
  Rcpp::CharacterVector strings(static_cast<R_xlen_t>(texts.size()));
  SEXP const out = strings;
  for (size_t k = 0; k < texts.size(); ++k) {
    // Each new string goes straight into the protected vector, where R's garbage collector finds
    // it; one held only in a C++ variable could be collected at the next allocation.
    SET_STRING_ELT(out, static_cast<R_xlen_t>(k),
                   Rf_mkCharLenCE(texts[k].data(), static_cast<int>(texts[k].size()), CE_UTF8));
  }
  return strings;
}

}  // namespace

extern "C" SEXP pellux_key_states(SEXP parser, SEXP key_states) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const tKeyStates keys = key_states_of(pellux.data_set(), key_states);
  const tDeltaCharList& chars = *pellux.data_set().chars;
  const int chars_nb = pellux.get_chars_nb();
  Rcpp::List result(chars_nb);
  for (int c = 1; c <= chars_nb; ++c) {
    const auto& of_char = keys.of(c);
    // A new Rcpp::List is filled with NULL, so skipping here is what gives R a NULL for this
    // character.
    if (of_char.empty()) continue;
    Rcpp::NumericVector low(of_char.size()), high(of_char.size());
    Rcpp::List states(of_char.size());
    std::vector<std::string> labels;
    for (size_t k = 0; k < of_char.size(); ++k) {
      low[k] = of_char[k].low;
      high[k] = of_char[k].high;
      states[k] = Rcpp::IntegerVector(of_char[k].states.begin(), of_char[k].states.end());
      labels.push_back(tKeyWording::key_state_label(chars, c, of_char[k]));
    }
    Rcpp::CharacterVector label_texts(static_cast<R_xlen_t>(labels.size()));
    for (size_t k = 0; k < labels.size(); ++k) {
      // The labels draw on the characters' own texts, so they go through file_text_string and not
      // utf8_strings, which would mark their bytes as UTF-8.
      SET_STRING_ELT(label_texts, static_cast<R_xlen_t>(k), file_text_string(labels[k]));
    }
    result[c - 1] =
        Rcpp::List::create(Rcpp::Named("low") = low, Rcpp::Named("high") = high,
                           Rcpp::Named("states") = states, Rcpp::Named("labels") = label_texts);
  }
  return result;
  END_RCPP
}

extern "C" SEXP pellux_discrete_rows(SEXP parser, SEXP characters, SEXP key_states, SEXP brackets) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_coding_the_characters);
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const std::string pair = Rcpp::as<std::string>(brackets);
  // The size counts bytes, so each bracket must be a single-byte character: "()" passes, with '('
  // as pair[0] and ')' as pair[1].
  if (pair.size() != 2) throw std::invalid_argument(binding_msg::brackets);
  const tKeyStates keys = key_states_of(pellux.data_set(), key_states);
  const tExportRows rows(pellux.coded_matrix(r_work), keys, numbers, tExportRows::symbols_nb);
  return utf8_strings(rows.discrete_rows(pair[0], pair[1]));
  END_RCPP
}

extern "C" SEXP pellux_discrete_patterns(SEXP parser, SEXP characters, SEXP key_states,
                                         SEXP gap_level) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_coding_the_characters);
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const bool with_gap = tFlag(gap_level);
  const tKeyStates keys = key_states_of(pellux.data_set(), key_states);
  // The limit is max_states and not symbols_nb as in pellux_discrete_rows, because levels are
  // texts here and need not fit in one symbol each.
  const tExportRows rows(pellux.coded_matrix(r_work), keys, numbers, tDiscreteCoding::max_states);
  const tExportRows::tPatterns patterns = rows.patterns(with_gap);
  // phyDat's data: per item, its row of each pattern.
  const int items_nb = pellux.get_items_nb();
  const size_t patterns_nb = patterns.columns.size();
  Rcpp::List data(items_nb);
  for (int i = 0; i < items_nb; ++i) {
    Rcpp::IntegerVector row(static_cast<R_xlen_t>(patterns_nb));
    for (size_t p = 0; p < patterns_nb; ++p) {
      // The patterns are held pattern by pattern but phyDat wants them item by item, so the two
      // indexes change places.
      row[static_cast<R_xlen_t>(p)] = patterns.columns[p][static_cast<size_t>(i)];
    }
    data[i] = row;
  }
  const int levels_nb = static_cast<int>(patterns.levels.size());
  const int sets_nb = static_cast<int>(patterns.all_levels.size());
  Rcpp::NumericMatrix contrast(sets_nb, levels_nb);
  for (int r = 0; r < sets_nb; ++r) {
    for (int l = 0; l < levels_nb; ++l) {
      // The source is a flat array stored row by row while R stores a matrix by columns, so the
      // cells are placed one at a time. With 3 levels, row 2 and level 1 read element 2 * 3 + 1 =
      // 7.
      contrast(r, l) = patterns.contrast[static_cast<size_t>(r) * levels_nb + l];
    }
  }
  const Rcpp::CharacterVector levels = utf8_strings(patterns.levels);
  contrast.attr("dimnames") = Rcpp::List::create(R_NilValue, levels);
  return Rcpp::List::create(
      Rcpp::Named("data") = data,
      Rcpp::Named("weight") = Rcpp::IntegerVector(patterns.weight.begin(), patterns.weight.end()),
      Rcpp::Named("index") = Rcpp::IntegerVector(patterns.index.begin(), patterns.index.end()),
      Rcpp::Named("levels") = levels, Rcpp::Named("allLevels") = utf8_strings(patterns.all_levels),
      Rcpp::Named("contrast") = contrast);
  END_RCPP
}

extern "C" SEXP pellux_continuous_rows(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_coding_the_characters);
  const std::vector<int> numbers = checked_characters(pellux, characters);
  return utf8_strings(tExportRows::continuous_rows(pellux.coded_matrix(r_work), numbers));
  END_RCPP
}

extern "C" SEXP pellux_item_distances(SEXP parser, SEXP characters, SEXP items) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_computing_distances);
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const Rcpp::IntegerVector item_numbers(items);
  // Comes before the items are checked and the result is allocated, because the pairs grow with
  // the square of the items: 1000 items make 1000 * 999 / 2 = 499500 distances.
  tItemDistances::refuse_beyond(static_cast<double>(item_numbers.size()), machine_memory());
  const std::vector<int> compared = checked_items(pellux, items);
  const tItemDistances distances(pellux.coded_matrix(r_work), numbers, compared);
  Rcpp::NumericVector result(distances.get_pairs_nb());
  // compute writes directly into the R vector's memory, so result must already have its
  // get_pairs_nb() elements.
  r_work.run([&](tWork& work) { distances.compute(result.begin(), work); });
  // R's NA, not a bare NaN, where no character compares two items.
  for (double& d : result) {
    // std::isnan is true for NA_REAL too, so an element that is already NA simply stays NA.
    if (std::isnan(d)) d = NA_REAL;
  }
  return result;
  END_RCPP
}
