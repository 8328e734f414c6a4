# The best characters to look at next: the characters ranked in C++ by the
# expected number of items an observation of one of their states leaves.

delta_best <- function(p, items = NULL, n = 10, observed = NULL, key_states = NULL) {
  check_parser(p)
  n_items <- p$item_count()
  check_count(n, "n", 1L, "Inf for every character")
  key_states <- check_key_states(key_states)
  observations <- if (is.null(observed)) NULL else resolve_observed(p, observed)
  if (!is.null(items)) {
    items <- check_items(items, n_items)
  } else if (!is.null(observations)) {
    items <- items_left(p, observations)
  } else {
    items <- seq_len(n_items)
  }
  ranked <- .Call(pellux_best, p, items, as.integer(observations$characters), key_states)
  rows <- seq_len(min(n, length(ranked$character)))
  characters <- ranked$character[rows]
  result <- data.frame(
    character = characters,
    feature = to_utf8(vapply(characters, p$char_feature, ""), parser_encoding(p)),
    type = vapply(characters, p$char_type_name, ""),
    states = lengths(ranked$left[rows]),
    expected_left = ranked$expected_left[rows],
    stringsAsFactors = FALSE
  )
  result$left <- ranked$left[rows]
  result
}

