#ifndef PELLUX_BINDING_ARGUMENTS_H
#define PELLUX_BINDING_ARGUMENTS_H

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/binding_messages.h"
#include "delta/tDelta.h"
#include "delta/tKeyStates.h"
#include "model/tIdentification.h"

// What the binding's entry points share to check their arguments: the
// argument types of the R methods that refuse an NA where Rcpp would turn it
// into a value, the parser behind a DeltaParser, checked item and character
// numbers, and the key states of a call.

class Pellux;

// A logical argument: TRUE or FALSE (or a number, read as R reads it), never
// NA, which Rcpp would read as TRUE. Rcpp builds it from the R value (its
// generic Exporter calls the SEXP constructor); other shapes and types keep
// Rcpp's own errors.
class tFlag {
 public:
  tFlag(bool value) : value(value) {}  // NOLINT: the default variants pass true
  explicit tFlag(SEXP x) {
    const bool na = Rf_length(x) == 1 && ((TYPEOF(x) == LGLSXP && LOGICAL(x)[0] == NA_LOGICAL) ||
                                          (TYPEOF(x) == INTSXP && INTEGER(x)[0] == NA_INTEGER) ||
                                          (TYPEOF(x) == REALSXP && ISNAN(REAL(x)[0])));
    if (na) throw std::invalid_argument(binding_msg::flag_is_na);
    value = Rcpp::as<bool>(x);
  }
  operator bool() const { return value; }

 private:
  bool value = false;
};

// A file name: one string, never NA, which Rcpp would read as the text "NA".
class tFileName {
 public:
  explicit tFileName(SEXP x) {
    if (TYPEOF(x) == STRSXP && Rf_length(x) == 1 && STRING_ELT(x, 0) == NA_STRING)
      throw std::invalid_argument(binding_msg::file_name_is_na);
    name = Rcpp::as<std::string>(x);
  }
  operator const std::string&() const { return name; }
  const char* c_str() const { return name.c_str(); }

 private:
  std::string name;
};

// The Pellux object behind a DeltaParser handed to an internal function:
// Rcpp's own check refuses the pointer of an object restored from a saved
// session, with the error every method raises for it.
Pellux& parser_of(SEXP parser);

// The character numbers of an integer vector, each checked; raises
// "Character number out of range".
std::vector<int> checked_characters(const Pellux& pellux, SEXP characters);
// The item numbers of an integer vector, each checked; raises "Item number out of range".
std::vector<int> checked_items(const Pellux& pellux, SEXP items);

// The match named "overlap", "subset" or "exact"; raises for any other.
tIdentification::tMatch match_of(SEXP match);

// The key states of the specifications file's KEY STATES directives (none
// without specifications; the first entry that does not read raises its
// error, which names the file), those of the characters that
// directive_entries (entries of a directive file, read with the data set
// already) names replaced by its own, then those of the characters that
// replacement names: NULL, or one string of KEY STATES entries, whose first
// entry that does not read raises "key_states: " and its error.
tKeyStates key_states_of(const tDelta& data, SEXP replacement,
                         const std::string& directive_entries = "");

#endif
