#ifndef PELLUX_BINDING_EXPORT_COLUMNS_H
#define PELLUX_BINDING_EXPORT_COLUMNS_H

#include <Rcpp.h>

// The package's internal functions behind the exports to phylogenetic and
// phenetic tools (NEXUS, TNT, phangorn, distances), from the coded matrix.
// Each takes a DeltaParser object; one restored from a saved session raises
// the error every method raises for it. key_states is NULL or one string
// of KEY STATES entries ("2,~199/200-499/500~ 8,1-3/4-6/7"), whose
// characters lose the key states of the specifications file's KEY STATES
// directives; a wrong entry raises the key states errors. Characters and
// items are 1-based numbers, each checked.
extern "C" {

// List with an element per character of the data set: NULL without key
// states, else the list low, high (the values of numeric key states, -Inf
// or Inf at an open end) and states (the original states of multistate
// key states, a vector each).
SEXP pellux_key_states(SEXP parser, SEXP key_states);

// Character vector with a row per item: for each given character in turn,
// one symbol (0-9 then A-Z, discrete state 1 written 0) for one state, the
// symbols between the two characters of brackets for several, ? for none,
// 'V' and unknown, - for inapplicable. Raises an error for a character of
// more than 36 discrete states.
SEXP pellux_discrete_rows(SEXP parser, SEXP characters, SEXP key_states, SEXP brackets);

// The given characters as phangorn's phyDat holds them: list of data (per
// item, the row of allLevels of each site pattern), weight and index (the
// site patterns and the pattern of each character), levels ("0", "1", ...
// and "-" with gap_level TRUE), allLevels (the levels, "?", then sets of
// states such as "0/2") and contrast (a row per element of allLevels, a
// column per level). Unknown cells are "?"; inapplicable ones "?", or "-"
// with gap_level TRUE; 'V' every state. Raises an error for a character of
// more than 64 discrete states.
SEXP pellux_discrete_patterns(SEXP parser, SEXP characters, SEXP key_states, SEXP gap_level);

// Character vector with a row per item: for each given character in turn,
// blank-separated, the normal range of a coded numeric cell as "min-max"
// (one number when both are equal, up to 15 significant digits, '.' as the
// decimal point in any locale), ? for any other cell.
SEXP pellux_continuous_rows(SEXP parser, SEXP characters);

// Numeric vector of the distances between the given items over the given
// characters, in the order of R's dist objects; NA for two items that no
// character compares.
SEXP pellux_item_distances(SEXP parser, SEXP characters, SEXP items);
}

#endif
