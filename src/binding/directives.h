#ifndef PELLUX_BINDING_DIRECTIVES_H
#define PELLUX_BINDING_DIRECTIVES_H

#include <Rcpp.h>

extern "C" {

// List of the columns file, line, name, type and text, and arguments (a list,
// one element per directive): the directives of the directive file at path
// with those of the files its INPUT FILE directives name, in reading order;
// and notes, the sentences of what was left unread. parser is a DeltaParser
// whose data set checks the numbers, finds named items, reads key states and
// is recognised among the named files, or NULL for none. Each element of
// arguments is R's form of the directive's arguments by their type (NULL
// where none were read): a text, a number, an integer vector of the
// characters or items listed, or a data frame of the entries (see
// ?delta_directives). Texts are the files' bytes.
SEXP pellux_directives(SEXP parser, SEXP path);
}

#endif
