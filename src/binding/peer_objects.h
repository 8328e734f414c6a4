#ifndef PELLUX_BINDING_PEER_OBJECTS_H
#define PELLUX_BINDING_PEER_OBJECTS_H

// Without R's short aliases of its functions, as Rcpp wants them.
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>

// The package's internal functions behind the objects of R's phylogenetic
// packages (Claddis, TreeTools), from the coded matrix (exchange/tStateTokens.h).
extern "C" {

// Character matrix with a row per item and a column per given character
// (1-based numbers, each checked): the tokens in style "claddis" or
// "treetools" of discrete characters (the states of multistate characters,
// or the key states of the specifications file's KEY STATES directives),
// or "continuous" cells of numeric ones; NA where there is none. Its
// attributes minimum and maximum give, per column, the smallest and largest
// state or value shown.
SEXP pellux_state_tokens(SEXP parser, SEXP characters, SEXP style);
}

#endif
