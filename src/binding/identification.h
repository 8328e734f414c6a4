#ifndef PELLUX_BINDING_IDENTIFICATION_H
#define PELLUX_BINDING_IDENTIFICATION_H

#include <Rcpp.h>

// The package's internal functions for identification on the coded matrix,
// behind delta_identify(), delta_best() and delta_differences(). Each takes
// a DeltaParser object (one restored from a saved session raises the error
// every method raises for it) and checks its numbers; the R functions check
// the shapes of the arguments and resolve names first. Numbers are 1-based.
extern "C" {

// List of item, name (without its comments and the blanks at its ends, the
// file's bytes), disagreements
// and disagreeing (a list of the character numbers, ascending, of the
// observations each item disagrees with): the items with at most tolerance
// disagreements, by disagreements then item.
// characters and values are parallel: values holds, per observation, state
// numbers of a multistate character or one or two numbers (a range) of a
// numeric one. match is "overlap", "subset" or "exact".
SEXP pellux_identify(SEXP parser, SEXP characters, SEXP values, SEXP match, SEXP unknown,
                     SEXP inapplicable, SEXP tolerance, SEXP use_extremes);

// List of character, keyed (split by key states), expected_left and left
// (per character an integer vector named by the states, or by the key
// states written as KEY STATES writes them): the characters that split the
// items, best first, except those in observed. The key states are those of
// the specifications file's KEY STATES directives, replaced for the
// characters that key_states (a text of the same entries, or NULL) names.
// reliabilities holds one per character from 0 to 10 (none: each weighs
// 1), weighed with base rbase (tBestCharacters::weight_of).
SEXP pellux_best(SEXP parser, SEXP items, SEXP observed, SEXP key_states, SEXP reliabilities,
                 SEXP rbase);

// List of character (the characters that tell the items apart, ascending)
// and values, a character matrix of those characters by the items: the
// values text of each item's first attribute for the character (its comment
// when it has no values), NA where it has none. Texts are the files' bytes.
SEXP pellux_differences(SEXP parser, SEXP items);

// List of the key's leads, by couplet then lead: couplet, lead, character,
// keyed, states (per lead the states or key states, ascending), low and
// high (a split point's range, from low up to high not included; NA for
// states), confirmatory (per lead its confirmatory characters), words (the
// lead's words, the files' bytes with their RTF marks), to_couplet (NA
// where the lead ends at items) and to_items (per lead the items it ends
// at); then statistics (a list of the key's counts and path lengths) and
// presets_unused (an integer matrix of character, column and group). The
// key to items by characters, with the settings of the list that
// delta_key() makes (key_states: entries replacing the specifications
// file's for the characters they name, or NULL).
SEXP pellux_key(SEXP parser, SEXP items, SEXP characters, SEXP settings);

// The lines of a key laid out in format ("text", "markdown", "html" or
// "rtf") and layout ("bracketed" or "indented") at width: couplet,
// to_couplet (NA where a lead ends) and texts (UTF-8 with RTF marks) by
// lead, names the items' names (UTF-8), to_items per lead the items it
// ends at.
SEXP pellux_key_layout(SEXP couplet, SEXP to_couplet, SEXP texts, SEXP names, SEXP to_items,
                       SEXP format, SEXP layout, SEXP width);

// The texts (UTF-8, NA kept) with their RTF marks in format, "text",
// "markdown" or "html"; with format "plain", also without comments and
// with blanks squeezed, as labels show them.
SEXP pellux_rich_text(SEXP texts, SEXP format);
}

#endif
