#ifndef PELLUX_BINDING_DATA_CHECK_H
#define PELLUX_BINDING_DATA_CHECK_H

#include <Rcpp.h>

// The package's internal function behind delta_check(): the data check of the
// core (tDataCheck) as the columns of a table.
extern "C" {

// List of the columns severity, item, character, attribute, problem and
// kind: one row per finding of the data check of a DeltaParser's data set,
// in the check's order; no rows for a clean data set. item, character and
// attribute are NA where a finding is about no item, character or
// attribute; texts are the files' bytes. With inseparable TRUE, the pairs
// of items that no character separates are notes too.
SEXP pellux_data_check(SEXP parser, SEXP inseparable);

// List of character and sentence: the CHARACTER TYPES entries of the
// specifications that the characters could not take (each keeps its type),
// in file order; empty without specifications.
SEXP pellux_type_conflicts(SEXP parser);
}

#endif
