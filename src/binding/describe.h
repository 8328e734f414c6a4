#ifndef PELLUX_BINDING_DESCRIBE_H
#define PELLUX_BINDING_DESCRIBE_H

// Without R's short aliases of its functions, as Rcpp wants them.
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>

// The package's internal function behind delta_describe(): it takes a
// DeltaParser object and checks its numbers; the R function checks the
// shapes of the arguments first. Numbers are 1-based.
extern "C" {

// List of texts (one description per item of items, in format: "text",
// "markdown", "html" or "rtf"), headings (each item's heading in the same
// format) and undefined_bytes (TRUE when a text held bytes that encoding
// does not define, written "<xx>"). The items are described by the
// characters in their order, implicit values inserted when implicit is
// TRUE, the characters of emphasize (a list of integer vectors parallel to
// items, or NULL) emphasized; each text of the files is decoded from
// encoding ("auto", "UTF-8" or a name iconv knows) before it is joined.
SEXP pellux_describe(SEXP parser, SEXP items, SEXP characters, SEXP format, SEXP implicit,
                     SEXP emphasize, SEXP encoding);

}  // extern "C"

#endif
