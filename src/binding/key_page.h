#ifndef PELLUX_BINDING_KEY_PAGE_H
#define PELLUX_BINDING_KEY_PAGE_H

#include <Rcpp.h>

// The package's internal functions behind write_delta_key_html(): the page's
// data, written by the core (append_key_page) from the texts R gives, and the
// descriptions in phrases.
extern "C" {

// The data of write_delta_key_html's page as one JSON text, its UTF-8 bytes
// in a raw vector: the texts R gives, and the parser's coded matrix with
// the key states of its specifications. texts is a list of title (one
// string), names (one per item), features, full_features, units (one per
// character, NA for none), states and full_states (a character vector
// per character: the state texts plain and as written),
// values (an items by characters matrix, NA where an item has no
// attribute), comment_items, comment_characters and comments (the
// attribute comments, one per attribute that has one) and descriptions (per
// character, a list as pellux_description_phrases gives, its phrases in
// HTML). Texts must be UTF-8 or ASCII.
SEXP pellux_key_page_data(SEXP parser, SEXP texts);
}

#endif
