#ifndef PELLUX_BINDING_DEFERRED_TEXTS_H
#define PELLUX_BINDING_DEFERRED_TEXTS_H

#include <Rcpp.h>

#include <memory>

#include "table/tTextColumn.h"

// Character vectors of R (ALTREP) whose strings are made from a tTextColumn
// when R first asks for them: one element, or all at once when R asks for
// the vector's data, which then replaces the column. A table of millions of
// texts is thus handed to R at the cost of copying them, while every use of
// it sees a plain character vector: it is written to a file (saveRDS, save)
// as one, and read back as one without the package.

// Registers the class of these vectors; called once, when the package is loaded.
void register_deferred_texts(DllInfo* dll);

// A character vector of the texts of column, which it shares with its copies.
SEXP deferred_texts(std::shared_ptr<const tTextColumn> column);

#endif
