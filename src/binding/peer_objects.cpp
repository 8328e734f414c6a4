/*
 * Turns coded characters into a character matrix of tokens in one of three styles. Character
 * numbers and style are checked before the matrix is coded, so wrong arguments fail early. The key
 * states, if any, and the coded matrix make a tDiscreteCoding, from which tStateTokens produces
 * one column at a time for copying into R.
 */
#include "binding/peer_objects.h"

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "exchange/tStateTokens.h"
#include "model/tKeyStates.h"

extern "C" SEXP pellux_state_tokens(SEXP parser, SEXP characters, SEXP style) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const Rcpp::IntegerVector numbers(characters);
  for (const int c : numbers) pellux.check_character(c);
  const std::string name = Rcpp::as<std::string>(style);
  if (name != "claddis" && name != "treetools" && name != "continuous") {
    throw std::invalid_argument("style must be \"claddis\", \"treetools\" or \"continuous\"");
  }
  const tDelta& data = pellux.data_set();
  // Stays as constructed, without key states from directives, unless the data set has
  // specifications that have been parsed.
  tKeyStates keys;
  if (data.specs && data.specs->is_parsed()) {
    keys = tKeyStates::from_directives(data.specs->get_directives(), *data.chars);
  }
  tRWork r_work("Coding the characters");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDiscreteCoding coding(matrix, keys);
  const tStateTokens tokens(*data.items, matrix, coding);
  const int items_nb = matrix.get_items_nb();
  Rcpp::CharacterMatrix result(items_nb, numbers.size());
  Rcpp::NumericVector minimum(numbers.size()), maximum(numbers.size());
  // A plain handle for SET_STRING_ELT; result keeps the matrix protected.
  SEXP const cells = result;
  for (R_xlen_t k = 0; k < numbers.size(); ++k) {
    const tStateTokens::tColumn column =
        name == "continuous"
            ? tokens.continuous_column(numbers[k])
            : tokens.discrete_column(numbers[k], name == "claddis" ? tStateTokens::style_claddis
                                                                   : tStateTokens::style_treetools);
    for (int i = 0; i < items_nb; ++i) {
      // R's matrices run down the columns: with 10 items, k = 2 and i = 3 give position 23. As k
      // is an R_xlen_t, the product is not limited to the range of int.
      const R_xlen_t at = k * items_nb + i;
      const std::string& token = column.tokens[static_cast<size_t>(i)];
      SET_STRING_ELT(cells, at,
                     column.missing[static_cast<size_t>(i)]
                         ? NA_STRING
                         : Rf_mkCharLen(token.data(), static_cast<int>(token.size())));
    }
    minimum[k] = column.minimum;
    maximum[k] = column.maximum;
  }
  result.attr("minimum") = minimum;
  result.attr("maximum") = maximum;
  return result;
  END_RCPP
}
