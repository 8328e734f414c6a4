/*
 * Turns the R arguments of the binding's functions into checked C++ values. Numbers are tested
 * against the parsed data set before they are copied, and key states are built up in layers, each
 * later source overriding the earlier ones.
 */
#include "binding/arguments.h"

#include "binding/Pellux.h"
#include "delta/tDeltaError.h"

Pellux& parser_of(SEXP parser) {
  const Rcpp::Environment object(parser);
  Rcpp::XPtr<Pellux> pointer(object.get(".pointer"));
  return *pointer.checked_get();
}

std::vector<int> checked_characters(const Pellux& pellux, SEXP characters) {
  const Rcpp::IntegerVector numbers(characters);
  // An NA is R's smallest integer, thus below 1, and is refused as out of range.
  for (const int c : numbers) pellux.check_character(c);
  return std::vector<int>(numbers.begin(), numbers.end());
}

std::vector<int> checked_items(const Pellux& pellux, SEXP items) {
  const Rcpp::IntegerVector numbers(items);
  for (const int i : numbers) pellux.check_item(i);
  return std::vector<int>(numbers.begin(), numbers.end());
}

tIdentification::tMatch match_of(SEXP match) {
  const std::string name = Rcpp::as<std::string>(match);
  if (name == "overlap") return tIdentification::match_overlap;
  if (name == "subset") return tIdentification::match_subset;
  if (name == "exact") return tIdentification::match_exact;
  throw std::invalid_argument(binding_msg::unknown_match);
}

tKeyStates key_states_of(const tDelta& data, SEXP replacement,
                         const std::string& directive_entries) {
  tKeyStates keys;
  // The copy keeps the replacements below local to this call; the data set's own key states stay
  // unchanged.
  if (data.specs && data.specs->is_parsed()) keys = data.specs->require_key_states();
  if (!directive_entries.empty()) keys.replace_entries(directive_entries, *data.chars);
  if (!Rf_isNull(replacement)) {
    try {
      keys.replace_entries(Rcpp::as<std::string>(replacement), *data.chars);
    } catch (const tDeltaError& error) {
      // Only errors in the replacement argument get this prefix; those from directive_entries pass
      // through unaltered.
      throw std::invalid_argument(binding_msg::key_states_argument + std::string(error.what()));
    }
  }
  return keys;
}
