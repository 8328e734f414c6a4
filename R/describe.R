# Natural-language descriptions of items, written in C++ from the coded
# matrix and each item's attributes; R checks the arguments, converts the
# texts and writes the file.

#' Natural-Language Descriptions of Items
#'
#' @description Writes one description per item from the coded data, as a monograph
#' prints them: for each character the item describes, the feature and
#' its values, the characters joined by \samp{; } and the description
#' ending with a full stop.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers to describe; `NULL` (the default) for every item.
#' @param characters the character numbers to describe, in the order they
#'   are to be written; `NULL` (the default) for every character in
#'   character order.
#' @param format `"text"` (plain text), `"markdown"` or
#'   `"html"`: how the RTF marks of the texts are written (italics
#'   \samp{\\i\{\}...\\i0\{\}} as \samp{*...*} or \samp{<i>...</i>}, dropped
#'   in text) and the special characters escaped.
#' @param implicit whether implicit values of the specifications are
#'   described; by default only the values the items code are.
#' @param file `NULL`, or the name of a file to write the descriptions
#'   to (UTF-8): text with the item's name above each description,
#'   markdown with a heading per item, HTML as one self-contained page with
#'   a heading per item.
#'
#' @details A feature is written without its comments (\samp{<mature> culms
#' <maximum height>} gives \samp{culms}); a feature that is only a comment
#' gives no words, and the values stand alone. State texts are written
#' without their comments too, which explain the character list.
#' Alternatives (\samp{/}) are joined by \samp{or}, combinations
#' (\samp{&}) by \samp{and}, and a range of states reads \samp{a to b}.
#' Numbers are written with the unit after them, ranges with an en dash and
#' extreme values in parentheses (\samp{(3-)5-10(-12)} reads
#' \samp{(3-)5-10(-12) cm}, each hyphen an en dash). Comments of attributes and
#' values are kept in parentheses, comments nested in them in square
#' brackets. A text character gives its text. Inapplicable and unknown
#' (\samp{U}) values are left out, \samp{V} reads \samp{variable}. The
#' first letter of a description is upper case.
#'
#' @return A character vector (UTF-8) with one description per item, named by the
#' items' names without comments; `""` for an item that describes
#' none of the characters. With `file`, `file` invisibly, once the file is
#' written (whole or not at all: a write error, `pellux_write_error`, leaves
#' a file already there as it was); nothing is printed.
#'
#' @seealso [delta_key()], [delta_items()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' cat(strwrap(delta_describe(p, items = 1), exdent = 2), sep = "\n")
#' delta_describe(p, items = 1:2, characters = c(12, 8, 6))
#' delta_describe(p, items = 3, characters = 2:4, format = "html")
#' page <- tempfile(fileext = ".html")
#' delta_describe(p, format = "html", file = page)
#' unlink(page)
#' @export
delta_describe <- function(p, items = NULL, characters = NULL,
                           format = c("text", "markdown", "html"), implicit = FALSE,
                           file = NULL) {
  check_parser(p)
  format <- check_choice(format, c("text", "markdown", "html"), "format")
  check_flag(implicit, "implicit")
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  if (!is.null(file) && (!is.character(file) || length(file) != 1L || is.na(file))) {
    refuse_argument("file", "NULL or one file name", file)
  }
  texts <- describe_items(p, items, characters, format, implicit)
  if (is.null(file)) return(texts)
  document <- description_document(texts, item_names(p, items, format), format)
  write_atomically(file, function(con) writeBin(charToRaw(enc2utf8(document)), con))
}

# The descriptions of items (numbers checked) in format, named by the
# items' plain names: each the sentences alone, so that a page can place
# the HTML of one item where it wants it.
describe_items <- function(p, items, characters, format, implicit = FALSE) {
  raw <- run_core(.Call(pellux_describe, p, as.integer(items), as.integer(characters),
                        implicit))
  texts <- rich_text(to_utf8(raw, parser_encoding(p)), format)
  names(texts) <- item_plain_names(p, items)
  texts
}

# UTF-8 texts with their RTF marks in format ("text", "markdown", "html";
# "plain" also drops comments and squeezes blanks, and "label" gives a text
# that is only a comment the comment's words).
rich_text <- function(texts, format) {
  run_core(.Call(pellux_rich_text, as.character(texts), format))
}

# The names of items without comments, their RTF marks in format.
item_names <- function(p, items, format) {
  names <- vapply(items, p$item_name_comments, "", FALSE)
  trimws(gsub("[ \t]+", " ", rich_text(to_utf8(names, parser_encoding(p)), format)))
}

# The whole document of the descriptions: text with a blank line between
# items, markdown with a heading per item, or a self-contained HTML page.
description_document <- function(texts, names, format) {
  texts <- unname(texts)
  switch(format,
    text = paste0(paste0(names, "\n", texts, "\n", collapse = "\n")),
    markdown = paste0(paste0("## ", names, "\n\n", texts, "\n", collapse = "\n")),
    html = paste0(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n",
      "<title>Descriptions</title>\n</head>\n<body>\n",
      paste0("<h2>", names, "</h2>\n<p>", texts, "</p>\n", collapse = ""),
      "</body>\n</html>\n"
    )
  )
}

# The names of the given items without their comments and a variant's "+",
# in the parser's encoding: only those asked for are made plain.
item_plain_names <- function(p, items) {
  names <- .Call(pellux_item_variants, p)$plain_name[items]
  plain_text(to_utf8(names, parser_encoding(p)))
}
