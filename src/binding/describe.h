#ifndef PELLUX_BINDING_DESCRIBE_H
#define PELLUX_BINDING_DESCRIBE_H

#include <Rcpp.h>

// The package's internal function behind delta_describe(): it takes a
// DeltaParser object and checks its numbers; the R function checks the
// shapes of the arguments first. Numbers are 1-based.
extern "C" {

// List of items (the items described), texts (one description per item, in
// format: "text", "markdown", "html" or "rtf"), headings (each item's
// heading in the same format), names (each item's name without comments and
// marks), undefined_bytes (TRUE when a text held bytes that encoding does
// not define, written "<xx>") and unapplied (the names of the directives
// of directives that were not applied). The items are described by the
// characters in their order, as the directives file at the path directives
// asks (NULL: the default translation): items and characters NULL are those
// it includes, or all. Implicit values are inserted when implicit is TRUE,
// the characters of emphasize (a list of integer vectors parallel to items,
// or NULL) emphasized; each text of the files is decoded from encoding
// ("auto", "UTF-8" or a name iconv knows) before it is joined. With output
// "document", the list holds document too (the whole document in format,
// one string); with "pages", pages (the HTML pages of a folder, named by
// their file names, the index page last); with "none", neither.
SEXP pellux_describe(SEXP parser, SEXP items, SEXP characters, SEXP format, SEXP implicit,
                     SEXP emphasize, SEXP encoding, SEXP directives, SEXP output);

}  // extern "C"

#endif
