# An interactive identification page: one HTML file that holds the data set
# as JSON (made by the parser from its coded matrix) and the page's own
# script and style (inst/webkey), and needs nothing else to run.

write_delta_key_html <- function(p, file, title = NULL) {
  check_parser(p)
  check_file(file)
  if (is.null(title)) title <- "Identification key"
  if (!is.character(title) || length(title) != 1L || is.na(title)) {
    stop(sprintf("title must be one string, or NULL for \"Identification key\", not %s",
                 show_value(title)), call. = FALSE)
  }
  if (p$item_count() == 0L) stop("There is no item to identify", call. = FALSE)
  data <- .Call(pellux_key_page_data, p, key_page_texts(p, enc2utf8(title)))
  page <- key_page_template(title)
  write_file(file, list(charToRaw(page$before), data, charToRaw(page$after)))
  invisible(file)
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
  columns <- .Call(pellux_description_phrases, p)
  phrases <- rich_text(to_utf8(unlist(lapply(columns, `[[`, "phrases")), parser_encoding(p)),
                       "html")
  by_character <- rep(seq_along(columns), vapply(columns, function(x) length(x$phrases), 0L))
  converted <- split(phrases, factor(by_character, levels = seq_along(columns)))
  lapply(seq_along(columns), function(c) {
    list(phrases = unname(converted[[c]]), numbers = columns[[c]]$numbers)
  })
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
