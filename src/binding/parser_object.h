#ifndef PELLUX_BINDING_PARSER_OBJECT_H
#define PELLUX_BINDING_PARSER_OBJECT_H

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/Pellux.h"
#include "binding/binding_messages.h"
#include "model/tCodedMatrix.h"
#include "model/tIdentification.h"

// The Pellux object behind a DeltaParser handed to an internal function:
// Rcpp's own check refuses the pointer of an object restored from a saved
// session, with the error every method raises for it.
inline Pellux& parser_of(SEXP parser) {
  const Rcpp::Environment object(parser);
  Rcpp::XPtr<Pellux> pointer(object.get(".pointer"));
  return *pointer.checked_get();
}

// Item numbers, each checked.
inline std::vector<int> items_of(const tCodedMatrix& matrix, SEXP items) {
  const Rcpp::IntegerVector numbers(items);
  std::vector<int> checked;
  for (const int item : numbers) {
    if (item < 1 || item > matrix.get_items_nb()) {
      throw std::out_of_range(binding_msg::item_out_of_range);
    }
    checked.push_back(item);
  }
  return checked;
}

// Character numbers, each checked.
inline std::vector<int> characters_of(Pellux& pellux, SEXP characters) {
  const Rcpp::IntegerVector numbers(characters);
  for (const int c : numbers) pellux.check_character(c);
  return std::vector<int>(numbers.begin(), numbers.end());
}

// The match kind named "overlap", "subset" or "exact".
inline tIdentification::tMatch match_of(SEXP match) {
  const std::string name = Rcpp::as<std::string>(match);
  if (name == "overlap") return tIdentification::match_overlap;
  if (name == "subset") return tIdentification::match_subset;
  if (name == "exact") return tIdentification::match_exact;
  throw std::invalid_argument(binding_msg::unknown_match);
}

#endif
