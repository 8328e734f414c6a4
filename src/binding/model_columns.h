#ifndef PELLUX_BINDING_MODEL_COLUMNS_H
#define PELLUX_BINDING_MODEL_COLUMNS_H

#include <Rcpp.h>

// The package's internal functions that hand R a parsed data set as whole
// columns, and its counts, from the attributes and the coded matrix. Each takes a
// DeltaParser object; one restored from a saved session, whose C++ side is
// gone, raises the error every method raises for it. Texts are the files'
// bytes, as the methods return them, or with utf8 TRUE UTF-8 as the tables'
// encoding "auto" reads them (a result whose texts held bytes Windows-1252
// does not define has the attribute undefined_bytes); numbers are 1-based.
extern "C" {

// List of the columns item, character, attribute (written anew), comment and
// values: one row per attribute of every item, in file order.
SEXP pellux_attribute_table(SEXP parser, SEXP utf8);

// Character matrix, items by characters: the values text of the item's
// first attribute for the character (or its comment when it has no values),
// NA where the item has none; with implicit TRUE, the implicit value's
// number where it applies.
SEXP pellux_value_matrix(SEXP parser, SEXP implicit, SEXP utf8);

// Integer matrix, items by the given characters: the kind of each cell, 1 to
// 7 for not coded, coded, implicit, inapplicable, inapplicable by rule,
// unknown and variable.
SEXP pellux_cell_kinds(SEXP parser, SEXP characters);

// List with one raw matrix per given character: a column per state, whose
// bits say which items may show the state (bit j of byte b for item 8b + j + 1,
// as rawToBits() reads them); no column for a character without states.
SEXP pellux_state_sets(SEXP parser, SEXP characters);

// List of the counts of the data set as parsed: attributes; coded_cells, the
// items x characters cells for which the item gives an attribute; and,
// 0 without specifications, implicit_values (characters with a primary
// implicit value), dependency_rules (distinct pairs of a controlling
// character and its dependents) and directives of the specifications file.
SEXP pellux_summary_counts(SEXP parser);

// List of variant_of (each item's main item when it is a variant, NA
// otherwise) and plain_name (each name without its comments, the blanks at
// its ends and a variant's '+'; the files' bytes).
SEXP pellux_item_variants(SEXP parser);
}

#endif
