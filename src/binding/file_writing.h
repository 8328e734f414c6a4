#ifndef PELLUX_BINDING_FILE_WRITING_H
#define PELLUX_BINDING_FILE_WRITING_H

// Without R's short aliases of its functions, as Rcpp wants them.
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>

// The package's internal functions that write files: each writes its file
// whole or not at all (file/tAtomicFile.h); a failure raises an error of
// class tWriteError that names the file and the cause.
extern "C" {

// Writes the pieces, a list of raw vectors (their bytes) and character
// vectors (each string in UTF-8 followed by a line feed; NA as "NA"), in
// order, to the file named by the string file. Returns file.
SEXP pellux_write_file(SEXP file, SEXP pieces);
}

#endif
