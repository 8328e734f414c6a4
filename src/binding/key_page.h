#ifndef PELLUX_BINDING_KEY_PAGE_H
#define PELLUX_BINDING_KEY_PAGE_H

#include <Rcpp.h>

// The package's internal functions behind write_delta_key_html(): the page's
// data, written by the core (append_key_page) from the texts R gives, and the
// descriptions in phrases.
extern "C" {

// The data of write_delta_key_html's page (tKeyPage): a list of title (the
// title shown, UTF-8), nonce (a fresh random text for the page's content
// security policy), data and lazy (the two parts, UTF-8 bytes in raw
// vectors), missing and unusable (the image files not found, and found but
// not shown) and notes (what the directive files left unread). title is one
// string ("" for the directives' HEADING), directives the paths of the
// directive files, folders those of the image folders and page_folder the
// page's, all absolute with '/' between parts; encoding "auto" or an
// encoding name that iconv knows. A directive file that cannot be read
// gives instead a list of failed (its 1-based number) and message (the
// error, the files' bytes).
SEXP pellux_key_page(SEXP parser, SEXP title, SEXP directives, SEXP folders, SEXP page_folder,
                     SEXP encoding);
}

#endif
