# The best characters to look at next: the characters ranked in C++ by the
# expected number of items an observation of one of their states leaves.

delta_best <- function(p, items = NULL, n = 10, observed = NULL, key_states = NULL) {
  check_parser(p)
  n_items <- p$item_count()
  if (!is.numeric(n) || length(n) != 1L || is.na(n) || n < 1 || (is.finite(n) && n != round(n))) {
    stop(sprintf("n must be one whole number, 1 or more (Inf for every character), not %s",
                 show_value(n)), call. = FALSE)
  }
  if (!is.null(key_states) &&
      (!is.character(key_states) || length(key_states) != 1L || is.na(key_states))) {
    stop(sprintf("key_states must be NULL or one string of KEY STATES entries, such as \"8,~9/10-15/16~ 12,1/2-3\", not %s",
                 show_value(key_states)), call. = FALSE)
  }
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

# Item numbers: all of them for NULL, else distinct numbers between 1 and n_items.
check_items <- function(items, n_items) {
  if (is.null(items)) return(seq_len(n_items))
  if (!is.numeric(items) || is.object(items) || anyNA(items) || any(items != round(items))) {
    stop(sprintf("items must be a vector of item numbers, not %s", show_value(items)),
         call. = FALSE)
  }
  outside <- items < 1 | items > n_items
  if (any(outside)) {
    stop(sprintf("Item number%s out of range in items: %s (the data set has %d items)",
                 if (sum(outside) > 1L) "s" else "",
                 paste(items[outside][seq_len(min(5L, sum(outside)))], collapse = ", "), n_items), call. = FALSE)
  }
  unique(as.integer(items))
}
