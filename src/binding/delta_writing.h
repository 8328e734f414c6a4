#ifndef PELLUX_BINDING_DELTA_WRITING_H
#define PELLUX_BINDING_DELTA_WRITING_H

// Without R's short aliases of its functions, as Rcpp wants them.
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>

// The package's internal functions that write DELTA data sets as files
// (exchange/tDeltaWriter.h). Files are written whole or not at all; a
// failure raises an error of class tWriteError that names the file and the
// cause.
extern "C" {

// Writes the parser's data set to the three files named by paths (chars,
// items, specs): the given characters and items (1-based numbers, each
// checked, distinct) in their order, implicit values as attributes when
// implicit is TRUE, texts converted to UTF-8 from the encoding named by
// from ("auto", "windows-1252", "latin1" or "utf-8") unless from is NULL.
// Returns what the files could not keep, a sentence each.
SEXP pellux_write_delta(SEXP parser, SEXP paths, SEXP characters, SEXP items, SEXP implicit,
                        SEXP from);
}

#endif
