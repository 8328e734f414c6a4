# An interactive identification page: one HTML file that holds the data set
# as JSON (made by the parser from its coded matrix) and the page's own
# script and style (inst/webkey), and needs nothing else to run.

#' Write an Interactive Identification Page
#'
#' @description Writes one self-contained HTML file that identifies a specimen from the
#' characters a person can see, in any order (a multi-access key): the data
#' set is embedded as JSON made from the parser's coded matrix, and the
#' page's script and style are inlined. The page needs no network, no
#' other file and no framework; it opens from a \samp{file://} address and
#' from any web server.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write (replaced when it exists).
#' @param title the title of the page, one string; `NULL` (the
#'   default) gives \samp{"Identification key"}.
#'
#' @details **Characters.** The multistate and numeric characters are listed
#' in DELTA order by their features, with a search box that keeps the
#' characters whose number, feature, states or unit hold every word typed.
#' A multistate character opens its states as check boxes; a numeric
#' character a value, or a range (from, to), with its unit; a decimal comma
#' is read as a point.
#'
#' **Identification.** After every change the page identifies as
#' [delta_identify()] does with `match = "overlap"`,
#' `unknown = TRUE`, `inapplicable = TRUE` and the extremes left
#' out: a taxon agrees with an observation when its states and the states
#' ticked share one, or its normal range and the range typed intersect;
#' unknown, inapplicable and variable taxa agree; implicit values and the
#' dependency rules of the specifications file apply as in the coded
#' matrix. The tolerance selector (0 to 3) keeps the taxa with at most that
#' many disagreements. The taxa left are listed by disagreements, then
#' item number, and the taxa discarded with their number of disagreements
#' and the characters they disagree with (the first 200 of each list are
#' shown, the others counted).
#'
#' **Best characters** orders the characters not used yet as
#' [delta_best()] does, by the number of taxa left expected once
#' the character is observed, \eqn{E = \sum n_s^2 / \sum n_s}{E = sum(n_s^2) / sum(n_s)},
#' where \eqn{n_s} counts the taxa left that could show state \eqn{s}
#' (unknown, inapplicable and variable taxa count in every state); numeric
#' characters take part when the specifications file gives them
#' \samp{*KEY STATES}; characters that split nothing are left out.
#'
#' **Differences** lists, for the taxa left when there are 2 to 8 of
#' them, or for the taxa ticked beside their names, the characters for
#' which two of them have known values that do not overlap, with each
#' taxon's values text, as [delta_differences()].
#'
#' **Descriptions.** A taxon's name opens its description as
#' [delta_describe()] writes it in HTML, implicit values left out;
#' a taxon that describes nothing opens its attributes instead (each
#' character's feature with the taxon's values text and comment).
#'
#' **State.** Each used character can be removed, and *Reset*
#' clears them all. The observations and the tolerance are kept in the
#' address (\samp{#tolerance=1&12=3,1&8=5_7}: states after the character
#' number, a range as \samp{low_high}), so that a result can be linked,
#' bookmarked and reloaded.
#'
#' **Access.** Everything works with the keyboard alone (Tab, Enter,
#' Space, Escape closes a description), the focus is always visible, and
#' every input has its label.
#'
#' **Size and speed.** Sets of taxa are bit sets: a change costs a few
#' passes over \eqn{items / 32} words per character used and per character
#' ranked. The texts of a character's values are written once each, with
#' an index per taxon, and so are the descriptions: per character, each
#' distinct phrase once (\samp{leaf margin entire}), joined with the
#' taxon's other phrases when it is opened. Each phrase is made HTML on its
#' own, so that an RTF style a text leaves open ends with its phrase.
#' Texts are escaped so that nothing in the data can end the page's script
#' element.
#'
#' @return `file`, invisibly. Nothing is printed; the file is written whole
#' or not at all.
#'
#' @section Errors:
#' An argument error (`pellux_argument_error`, see [`pellux_error`]) names
#' the problem when `file` is not one file name or `title` is not one
#' string or `NULL`; a data error (`pellux_data_error`) says when the data
#' set has no item or the key states of its specifications file are wrong;
#' a write error (`pellux_write_error`) says why the file cannot be
#' written.
#'
#' @seealso [delta_identify()], [delta_best()] and
#'   [delta_differences()] for the same answers in R.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".html")
#' write_delta_key_html(p, file, title = "Oaks of Europe")
#' file.size(file)
#' # Open it in a browser: utils::browseURL(file)
#' unlink(file)
#'
#' @keywords file
#' @export
write_delta_key_html <- function(p, file, title = NULL) {
  check_parser(p)
  check_file(file)
  check_key_states(p, NULL)
  if (is.null(title)) title <- "Identification key"
  if (!is.character(title) || length(title) != 1L || is.na(title)) {
    refuse_argument("title", "one string, or NULL for \"Identification key\"", title)
  }
  if (p$item_count() == 0L) {
    raise_error("data", "There is no item to identify", file = NA_character_)
  }
  data <- run_core(.Call(pellux_key_page_data, p, key_page_texts(p, enc2utf8(title))))
  page <- key_page_template(title)
  write_atomically(file, function(con) {
    writeBin(charToRaw(page$before), con)
    writeBin(data, con)
    writeBin(charToRaw(page$after), con)
  })
}

# The texts of the page, in UTF-8: names, features, units and states plain
# and as written, the values text of each item's first attribute for each
# character, the comments of those attributes, and the items' descriptions
# in HTML phrases.
key_page_texts <- function(p, title) {
  characters <- delta_characters(p)
  states <- delta_states(p)
  by_character <- factor(states$character, levels = characters$character)
  attributes <- delta_attributes(p)
  cell <- attributes$item * (nrow(characters) + 1) + attributes$character
  noted <- !duplicated(cell) & nzchar(attributes$comment)
  list(
    title = title,
    names = delta_items(p)$plain_name,
    features = characters$feature_plain,
    full_features = characters$feature,
    units = characters$unit,
    states = unname(split(plain_text(states$text), by_character)),
    full_states = unname(split(states$text, by_character)),
    values = unclass(delta_matrix(p)),
    comment_items = attributes$item[noted],
    comment_characters = attributes$character[noted],
    comments = attributes$comment[noted],
    descriptions = description_phrases(p)
  )
}

# The descriptions of the items in phrases, per character its distinct
# phrases in HTML and each item's number of its phrase: the page joins a
# taxon's phrases when it is opened, so that a phrase many taxa share goes once.
description_phrases <- function(p) {
  columns <- run_core(.Call(pellux_description_phrases, p, parser_encoding(p)))
  if (isTRUE(attr(columns, "undefined_bytes"))) {
    encoding <- parser_encoding(p)
    warn_undefined_bytes(if (identical(encoding, "auto")) "CP1252" else encoding)
  }
  attr(columns, "undefined_bytes") <- NULL
  columns
}

# The page around its data: the HTML of inst/webkey/key.html with its style
# and script put in, split where the data go.
key_page_template <- function(title) {
  read_file <- function(name) {
    path <- system.file("webkey", name, package = "Pellux", mustWork = TRUE)
    paste(readLines(path, encoding = "UTF-8", warn = FALSE), collapse = "\n")
  }
  html <- read_file("key.html")
  parts <- list(
    "<!-- title -->" = html_escape(title),
    "/* style */" = read_file("key.css"),
    "/* script */" = read_file("key.js")
  )
  for (marker in names(parts)) {
    html <- paste(strsplit(html, marker, fixed = TRUE)[[1L]], collapse = parts[[marker]])
  }
  halves <- strsplit(html, "<!-- data -->", fixed = TRUE)[[1L]]
  list(before = enc2utf8(halves[1L]), after = enc2utf8(paste0(halves[2L], "\n")))
}

# A text as HTML text: its markup characters as entities.
html_escape <- function(x) {
  entities <- c("&" = "&amp;", "<" = "&lt;", ">" = "&gt;", "\"" = "&quot;")
  for (markup in names(entities)) x <- gsub(markup, entities[[markup]], x, fixed = TRUE)
  x
}
