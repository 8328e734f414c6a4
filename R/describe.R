# Natural-language descriptions of items, written in C++ from the coded
# matrix and each item's attributes; R checks the arguments, converts the
# texts and writes the file.

delta_describe <- function(p, items = NULL, characters = NULL,
                           format = c("text", "markdown", "html"), implicit = FALSE,
                           file = NULL) {
  check_parser(p)
  format <- check_choice(format, c("text", "markdown", "html"), "format")
  check_flag(implicit, "implicit")
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  if (!is.null(file) && (!is.character(file) || length(file) != 1L || is.na(file))) {
    stop(sprintf("file must be NULL or one file name, not %s", show_value(file)), call. = FALSE)
  }
  texts <- describe_items(p, items, characters, format, implicit)
  if (!is.null(file)) {
    document <- description_document(texts, item_names(p, items, format), format)
    write_file(file, list(charToRaw(enc2utf8(document))))
  }
  texts
}

# The descriptions of items (numbers checked) in format, named by the
# items' plain names: each the sentences alone, so that a page can place
# the HTML of one item where it wants it.
describe_items <- function(p, items, characters, format, implicit = FALSE) {
  raw <- .Call(pellux_describe, p, as.integer(items), as.integer(characters), implicit)
  texts <- rich_text(to_utf8(raw, parser_encoding(p)), format)
  names(texts) <- item_plain_names(p, items)
  texts
}

# UTF-8 texts with their RTF marks in format ("plain" also drops comments
# and squeezes blanks).
rich_text <- function(texts, format) {
  .Call(pellux_rich_text, as.character(texts), format)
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

# The names of the given items without their comments, in the parser's
# encoding: only those asked for are made plain.
item_plain_names <- function(p, items) {
  if (length(items) * 50L > p$item_count()) {
    names <- as.character(p$item_names_comments(FALSE))[items]
  } else {
    names <- vapply(items, p$item_name_comments, "", FALSE)
  }
  plain_text(to_utf8(names, parser_encoding(p)))
}
