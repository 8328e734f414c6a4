#ifndef PELLUX_BINDING_FILE_WRITING_H
#define PELLUX_BINDING_FILE_WRITING_H

#include <Rcpp.h>

extern "C" {

// Writes parts to file whole or not at all (tAtomicFile), and answers the
// file's name: parts is a list of raw vectors, written as they are, and of
// character vectors, each string's bytes followed by a line feed (as
// writeLines(useBytes = TRUE) writes them). An interrupt between two pieces
// leaves the file as it was.
SEXP pellux_write_file(SEXP file, SEXP parts);
}

#endif
