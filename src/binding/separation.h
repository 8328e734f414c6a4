#ifndef PELLUX_BINDING_SEPARATION_H
#define PELLUX_BINDING_SEPARATION_H

#include <Rcpp.h>

// The package's internal functions for what sets items apart, behind
// delta_diagnose(), delta_separate(), delta_similar(), delta_inseparable()
// and delta_summary(). Each takes a DeltaParser object (one restored from a
// saved session raises the error every method raises for it) and checks its
// numbers; the R functions check the shapes of the arguments first. match
// is "overlap", "subset" or "exact"; unknown, inapplicable and use_extremes
// are the match rules of delta_identify(). Numbers are 1-based.
extern "C" {

// List of item, characters (per item its diagnostic characters,
// ascending), unresolved (per item the items of from that the characters
// rule out fewer than level times), unresolved_by (for each, how many of
// them do) and observed (per item a list named by the characters of its
// values as observations: state numbers, or the two ends of a range). The
// diagnoses of items among from by characters at level; reliabilities
// holds one reliability (0 to 10) per character of the data set, or none
// (every one 5).
SEXP pellux_diagnose(SEXP parser, SEXP items, SEXP characters, SEXP reliabilities, SEXP from,
                     SEXP level, SEXP match, SEXP unknown, SEXP inapplicable, SEXP use_extremes);

// List of character, ruled_out and reliability: the characters by which
// item's values rule out items of from, best first, weighed by their
// reliabilities (as pellux_diagnose takes them).
SEXP pellux_separate(SEXP parser, SEXP item, SEXP characters, SEXP from, SEXP reliabilities,
                     SEXP match, SEXP unknown, SEXP inapplicable, SEXP use_extremes);

// List of item, differences, agreements and distance (as delta_dist()
// measures it over the same characters; NaN when none compares them): the
// n items of among nearest to item.
SEXP pellux_similar(SEXP parser, SEXP item, SEXP characters, SEXP among, SEXP n, SEXP match,
                    SEXP unknown, SEXP inapplicable, SEXP use_extremes);

// List of first, second, group, score_first and score_second (per pair the
// characters unknown in that item), and more (TRUE when there are more
// pairs): the pairs of items that no character separates, the first
// max_pairs (a number, Inf for every one).
SEXP pellux_inseparable(SEXP parser, SEXP characters, SEXP items, SEXP max_pairs, SEXP match,
                        SEXP unknown, SEXP inapplicable, SEXP use_extremes);

// List of character, recorded, implicit, unknown, inapplicable, not_coded,
// states (per character the items that may show each state, named by the
// state numbers), minimum, maximum, mean (NaN unless numeric values) and
// not_coded_items: what the items record of each character.
SEXP pellux_item_summary(SEXP parser, SEXP items, SEXP characters);
}

#endif
