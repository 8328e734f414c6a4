# Tidy tables of a DELTA data set: plain data frames, one row per thing,
# without factors. Each column is built in one pass of the parser's methods
# over the characters or the items, never row by row.

# Whether p is a DeltaParser whose C++ object still exists (an object
# restored from a saved session keeps its R side only).
parser_alive <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) return(FALSE)
  pointer <- get0(".pointer", envir = as.environment(p), inherits = FALSE)
  methods::is(pointer, "externalptr") && !identical(pointer, methods::new("externalptr"))
}

check_parser <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) {
    stop("p must be a DeltaParser (see read_delta())", call. = FALSE)
  }
  if (!parser_alive(p)) {
    stop("This DeltaParser was restored from a saved session and holds no data set; ",
         "read the files again with read_delta()", call. = FALSE)
  }
  invisible(p)
}

delta_characters <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$char_count())
  unit <- to_utf8(vapply(numbers, p$char_unit, ""), encoding)
  unit[!nzchar(unit)] <- NA_character_
  implicit <- implicit_values(p, numbers)
  dependencies <- p$get_all_dependencies()
  controlling <- as.integer(sub(",.*", "", names(dependencies)))
  feature <- to_utf8(vapply(numbers, p$char_feature, ""), encoding)
  data.frame(
    character = numbers,
    feature = feature,
    feature_plain = plain_text(feature),
    type = vapply(numbers, p$char_type_name, ""),
    unit = unit,
    states = vapply(numbers, p$state_count, 0L),
    implicit_value = implicit[[1L]],
    implicit_value_2 = implicit[[2L]],
    controlling = numbers %in% controlling,
    dependent = numbers %in% unlist(dependencies, use.names = FALSE),
    stringsAsFactors = FALSE
  )
}

# The two implicit values of each character; NA where there is none.
implicit_values <- function(p, numbers) {
  lapply(1:2, function(which) {
    if (!p$has_specifications()) return(rep(NA_integer_, length(numbers)))
    values <- p$implicit_values(which)
    values[values == 0L] <- NA_integer_
    values
  })
}

delta_states <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$char_count())
  counts <- vapply(numbers, p$state_count, 0L)
  texts <- unlist(lapply(numbers[counts > 0L], p$states), use.names = FALSE)
  data.frame(
    character = rep(numbers, counts),
    state = sequence(counts),
    text = to_utf8(as.character(texts), encoding),
    stringsAsFactors = FALSE
  )
}

delta_items <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$item_count())
  data.frame(
    item = numbers,
    name = to_utf8(as.character(p$item_names()), encoding),
    plain_name = plain_names(p, encoding),
    attributes = vapply(numbers, p$attribute_count, 0L),
    stringsAsFactors = FALSE
  )
}

# Item names without their comments (removed by the parser) and their RTF
# formatting marks.
plain_names <- function(p, encoding) {
  plain_text(to_utf8(as.character(p$item_names_comments(FALSE)), encoding))
}

delta_attributes <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  read_attributes(p, encoding)
}

# One row per attribute of every item, from the per-item tables of the
# parser. The attribute string is the character number, the attribute
# comment in brackets when there is one, a comma and the values text
# ("12<note>,1/2"); the comment and the values text are taken back out of it.
read_attributes <- function(p, encoding) {
  tables <- lapply(seq_len(p$item_count()), p$item_attributes)
  counts <- vapply(tables, nrow, 0L)
  column <- function(name) unlist(lapply(tables, `[[`, name), use.names = FALSE)
  character <- column("character")
  attribute <- to_utf8(as.character(column("attribute")), encoding)
  # A string with an attribute comment has a bracketed text in the parser's
  # comment column; the others have none right after the number.
  candidates <- which(nzchar(column("comment")) | is.na(character))
  rm(tables)
  values <- substring(attribute, decimal_width(character) + 2L)
  comment <- rep("", length(attribute))
  if (length(candidates) > 0L) {
    split <- split_attributes(attribute[candidates])
    comment[candidates] <- split$comment
    values[candidates] <- split$values
  }
  data.frame(
    item = rep(seq_along(counts), counts),
    character = as.integer(character),
    attribute = attribute,
    comment = comment,
    values = values,
    stringsAsFactors = FALSE
  )
}

# The number of characters of each integer written in decimal; the usual
# character numbers are looked up in a table.
decimal_width <- function(n) {
  magnitude <- abs(as.integer(n))
  # An index beyond the table gives NA, as does NA.
  width <- nchar(as.character(0:99999))[magnitude + 1]
  large <- which(is.na(width) & !is.na(magnitude))
  width[large] <- nchar(as.character(magnitude[large]))
  width + (n < 0L)
}

# The attribute comment (nested brackets included) and the values text of
# attribute strings; a string that does not begin with a number is cut at
# its first comma.
split_attributes <- function(attribute) {
  prefix <- regexpr("^-?[0-9]+(?:<((?:[^<>]++|<(?1)>)*)>)?,", attribute, perl = TRUE)
  start <- attr(prefix, "capture.start")[, 1L]
  size <- attr(prefix, "capture.length")[, 1L]
  comment <- rep("", length(attribute))
  has_comment <- which(size > 0L)
  comment[has_comment] <- substr(attribute[has_comment], start[has_comment],
                                 start[has_comment] + size[has_comment] - 1L)
  after <- attr(prefix, "match.length")
  unmatched <- prefix < 0L
  after[unmatched] <- regexpr(",", attribute[unmatched], fixed = TRUE)
  list(comment = comment, values = substring(attribute, after + 1L))
}

delta_matrix <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  n_chars <- p$char_count()
  n_items <- p$item_count()
  table <- read_attributes(p, encoding)
  # The first attribute of a character counts, as in the matching searches.
  key <- (as.numeric(table$item) - 1) * n_chars + table$character
  keep <- !is.na(table$character) & table$character >= 1L & table$character <= n_chars &
    !duplicated(key)
  table <- table[keep, c("item", "character", "comment", "values")]
  # A text character holds its value as a comment: '25<Europe>'.
  text_chars <- vapply(seq_len(n_chars), p$char_type, 0L) == 8L
  cell <- table$values
  from_comment <- text_chars[table$character] & !nzchar(cell)
  cell[from_comment] <- table$comment[from_comment]
  values <- matrix(NA_character_, n_items, n_chars,
                   dimnames = list(plain_names(p, encoding), as.character(seq_len(n_chars))))
  values[cbind(table$item, table$character)] <- cell
  values
}
