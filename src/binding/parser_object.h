#ifndef PELLUX_BINDING_PARSER_OBJECT_H
#define PELLUX_BINDING_PARSER_OBJECT_H

#include <Rcpp.h>

#include "binding/Pellux.h"

// The Pellux object behind a DeltaParser handed to an internal function:
// Rcpp's own check refuses the pointer of an object restored from a saved
// session, with the error every method raises for it.
inline Pellux& parser_of(SEXP parser) {
  const Rcpp::Environment object(parser);
  Rcpp::XPtr<Pellux> pointer(object.get(".pointer"));
  return *pointer.checked_get();
}

#endif
