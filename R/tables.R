# Tidy tables of a DELTA data set: plain data frames, one row per thing,
# without factors. Each column is built in one pass of the parser's methods
# over the characters or the items, never row by row.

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

# A data frame of the columns, as data.frame() would make it, without its
# checks of every value.
new_data_frame <- function(columns) {
  structure(columns, class = "data.frame", row.names = .set_row_names(length(columns[[1L]])))
}

# One row per attribute of every item; the texts are those of the attribute
# as the parser reads it: its comment, and everything after the comma.
delta_attributes <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  columns <- .Call(pellux_attribute_table, p, identical(encoding, "auto"))
  new_data_frame(as_utf8_texts(columns, encoding, c("attribute", "comment", "values")))
}

# The values text of each item's first attribute for each character, or its
# comment when it has no values; with implicit, the implicit values where
# they apply.
delta_matrix <- function(p, encoding = NULL, implicit = FALSE) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  check_flag(implicit, "implicit")
  values <- .Call(pellux_value_matrix, p, implicit, identical(encoding, "auto"))
  values <- as_utf8_texts(values, encoding)
  dimnames(values) <- list(plain_names(p, encoding), as.character(seq_len(ncol(values))))
  values
}

# One row per character that a dependency rule makes inapplicable: the
# controlling character, its state, and the dependent character.
delta_dependencies <- function(p) {
  check_parser(p)
  rules <- if (p$has_specifications()) p$get_all_dependencies() else list()
  keys <- strsplit(as.character(names(rules)), ",", fixed = TRUE)
  counts <- lengths(rules)
  data.frame(
    character = rep(as.integer(vapply(keys, `[`, "", 1L)), counts),
    state = rep(as.integer(vapply(keys, `[`, "", 2L)), counts),
    dependent = as.integer(unlist(rules, use.names = FALSE)),
    stringsAsFactors = FALSE
  )
}
