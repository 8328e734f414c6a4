#ifndef PELLUX_BINDING_ARGUMENTS_H
#define PELLUX_BINDING_ARGUMENTS_H

#include <Rcpp.h>

#include <stdexcept>
#include <string>

#include "binding/binding_messages.h"

// Argument types of the R methods that refuse an NA where Rcpp would turn it
// into a value: Rcpp reads an NA logical as TRUE and an NA string as the
// text "NA". Rcpp builds them from the R value (its generic Exporter calls
// the SEXP constructor); other shapes and types keep Rcpp's own errors.

// A logical argument: TRUE or FALSE (or a number, read as R reads it), never NA.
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

// A file name: one string, never NA.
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

#endif
