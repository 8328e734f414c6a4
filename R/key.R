# A conventional identification key: built in C++ from the coded matrix by
# the best-character ranking; R checks the arguments and lays the key out.

delta_key <- function(p, items = NULL, characters = NULL, max_states = 2) {
  check_parser(p)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  if (!is.numeric(max_states) || length(max_states) != 1L || is.na(max_states) ||
      max_states < 2 || max_states != round(max_states) || !is.finite(max_states)) {
    stop(sprintf("max_states must be one whole number, 2 or more, not %s",
                 show_value(max_states)), call. = FALSE)
  }
  leads <- .Call(pellux_key, p, items, characters, as.integer(max_states))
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
print.delta_key <- function(x, ...) {
  if (!is_whole_key(x)) return(NextMethod())
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

# The key's lines: text in the indented numbered layout, markdown as a
# table, HTML as a table whose couplets link to each other.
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
