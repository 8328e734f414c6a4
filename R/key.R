# A conventional identification key: built in C++ from the coded matrix by
# the best-character ranking; R checks the arguments and lays the key out.

#' A Conventional Identification Key
#'
#' @description Builds an identification key top down: each couplet asks for the best
#' character for the items left, and each of its leads, a group of states,
#' leads to the items that can show them.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers the key leads to; `NULL` (the default) for every item.
#' @param characters the character numbers the key may use; `NULL`
#'   (the default) for every character.
#' @param max_states the most leads a couplet may have: 2 (the default)
#'   for a dichotomous key, more for polytomous leads.
#' @param x a key from `delta_key`.
#' @param format `"text"` for the indented numbered layout,
#'   `"markdown"` for a table, `"html"` for a table whose
#'   couplets link to each other.
#' @param ... passed on to `format` by `print`; ignored by `format`.
#'
#' @details At each couplet the characters are ranked as [delta_best()]
#' ranks them for the items left (key states of the specifications file
#' included); among those whose states split the items (one lead at least
#' leaving fewer items than the couplet has), the key takes the one whose
#' leads leave least work below, a lead of \eqn{m} items counting
#' \eqn{m \log_2 m}{m log2(m)} (the couplets its items would pass in an even
#' key), ties to the better ranked. An item sent down several leads counts
#' in each, so that a character whose items are unknown or of several states
#' gives way to one that splits as well without them, and the key stays
#' near the number of items in size. When the character has
#' more states shown by the items than `max_states`, its states are
#' grouped: neighbouring states of an ordered character (or key states)
#' together, chosen for leads of even sizes; the states of an unordered
#' character, most items first, each to the group that is smallest so far.
#' An item that can show states of two leads, or whose value is unknown or
#' inapplicable, goes down both. A lead ends at one item, or at the items
#' that no character tells apart. Every item reaches itself by following
#' its own values. Couplets are numbered depth first.
#'
#' @return An object of class `"delta_key"`: a data frame with one row per
#' lead, by couplet then lead, and the columns
#' \item{couplet}{the couplet number (integer).}
#' \item{lead}{the lead's number in its couplet, from 1 (integer).}
#' \item{character}{the character the couplet uses (integer).}
#' \item{keyed}{whether `states` are key states of the character
#'   (logical).}
#' \item{states}{a list column: the states (or key states) of the lead.}
#' \item{text}{the lead's words, feature and states (UTF-8).}
#' \item{to_couplet}{the couplet the lead goes on to (integer), `NA`
#'   where it ends at items.}
#' \item{to_items}{a list column: the item numbers the lead ends at;
#'   empty where it goes on.}
#' It has no rows when fewer than two items are given or no character
#' tells them apart. `format` returns the key's lines, `print`
#' prints them and returns `x` invisibly.
#'
#' @seealso [delta_best()], [delta_describe()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' key <- delta_key(p)
#' key
#' key[1:2, c("couplet", "lead", "text", "to_couplet")]
#' delta_key(p, items = 1:4, max_states = 3)
#' cat(format(key, "markdown"), sep = "\n")
#' @export
delta_key <- function(p, items = NULL, characters = NULL, max_states = 2) {
  check_parser(p)
  check_key_states(p, NULL)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  if (!is.numeric(max_states) || length(max_states) != 1L || is.na(max_states) ||
      max_states < 2 || max_states != round(max_states) || !is.finite(max_states)) {
    refuse_argument("max_states", "one whole number, 2 or more", max_states)
  }
  leads <- run_core(.Call(pellux_key, p, items, characters, as.integer(max_states)))
  rich <- to_utf8(leads$words, parser_encoding(p))
  key <- new_data_frame(list(
    couplet = leads$couplet,
    lead = leads$lead,
    character = leads$character,
    keyed = leads$keyed,
    states = leads$states,
    text = rich_text(rich, "text"),
    to_couplet = leads$to_couplet,
    to_items = leads$to_items
  ))
  reached <- sort(unique(c(items, unlist(leads$to_items))))
  names <- rep(NA_character_, p$item_count())
  names[reached] <- to_utf8(vapply(reached, p$item_name_comments, "", FALSE),
                            parser_encoding(p))
  attr(key, "rich_text") <- rich
  attr(key, "item_names") <- names
  class(key) <- c("delta_key", "data.frame")
  key
}

# A key cut by `[` loses its texts' attributes: it prints as the data frame it is.
#' @rdname delta_key
#' @export
print.delta_key <- function(x, ...) {
  if (!is_whole_key(x)) return(NextMethod())
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

# The key's lines: text in the indented numbered layout, markdown as a
# table, HTML as a table whose couplets link to each other.
#' @rdname delta_key
#' @export
format.delta_key <- function(x, format = c("text", "markdown", "html"), ...) {
  if (!is_whole_key(x)) return(NextMethod())
  format <- check_choice(format, c("text", "markdown", "html"), "format")
  if (nrow(x) == 0L) {
    return("No key: fewer than two items, or no character tells them apart.")
  }
  words <- rich_text(attr(x, "rich_text"), if (format == "text") "plain" else format)
  names <- attr(x, "item_names")
  targets <- vapply(seq_len(nrow(x)), function(row) {
    if (!is.na(x$to_couplet[row])) {
      couplet <- x$to_couplet[row]
      return(switch(format, text = as.character(couplet), markdown = as.character(couplet),
                    html = sprintf("<a href=\"#couplet-%d\">%d</a>", couplet, couplet)))
    }
    shown <- trimws(gsub("[ \t]+", " ", rich_text(names[x$to_items[[row]]],
                                                    if (format == "text") "plain" else format)))
    paste(shown, collapse = ", ")
  }, "")
  first <- x$lead == 1L
  switch(format,
    text = {
      depth <- couplet_depths(x)
      label <- ifelse(first, paste0(x$couplet, "."), "-.")
      left <- paste0(strrep("  ", depth[x$couplet]), label, " ", words)
      width <- max(nchar(left, type = "width")) + 3L
      paste0(left, " ", strrep(".", width - nchar(left, type = "width")), " ", targets)
    },
    markdown = c("| Couplet | Lead | Go to |", "|---|---|---|",
                 paste0("| ", ifelse(first, x$couplet, ""), " | ", words, " | ", targets, " |")),
    html = c("<table class=\"delta-key\">",
             paste0("<tr", ifelse(first, sprintf(" id=\"couplet-%d\"", x$couplet), ""),
                    "><td>", ifelse(first, paste0(x$couplet, "."), "&ndash;"), "</td><td>",
                    words, "</td><td>", targets, "</td></tr>"),
             "</table>")
  )
}

# Whether x has the columns and attributes that delta_key() gives a key.
is_whole_key <- function(x) {
  all(c("couplet", "lead", "to_couplet", "to_items") %in% names(x)) &&
    !is.null(attr(x, "rich_text")) && !is.null(attr(x, "item_names"))
}

# The depth of each couplet below couplet 1 (0), indexed by couplet number;
# a couplet comes after the one leading to it.
couplet_depths <- function(x) {
  depth <- integer(max(x$couplet))
  for (row in seq_len(nrow(x))) {
    to <- x$to_couplet[row]
    if (!is.na(to)) depth[to] <- depth[x$couplet[row]] + 1L
  }
  depth
}
