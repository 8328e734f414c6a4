# Identification from several observations: one search per observed
# character, then the disagreements of every item counted at once.

delta_identify <- function(p, observed, exclude_unknown = FALSE, use_extremes = TRUE,
                           tolerance = 0) {
  check_parser(p)
  check_flag(exclude_unknown, "exclude_unknown")
  check_flag(use_extremes, "use_extremes")
  if (!is.numeric(tolerance) || length(tolerance) != 1L || is.na(tolerance) ||
      tolerance < 0 || tolerance != round(tolerance)) {
    stop("tolerance must be one whole number, 0 or more", call. = FALSE)
  }
  chars <- check_observed(observed, p$char_count())
  n_items <- p$item_count()
  agreements <- integer(n_items)
  for (k in seq_along(chars)) {
    found <- p$find_all_matching(chars[k], as.numeric(observed[[k]]), exclude_unknown,
                                 use_extremes)
    agreements[found] <- agreements[found] + 1L
  }
  disagreements <- length(chars) - agreements
  kept <- which(disagreements <= tolerance)
  kept <- kept[order(disagreements[kept], kept)]
  data.frame(
    item = kept,
    name = item_plain_names(p, kept),
    disagreements = disagreements[kept],
    stringsAsFactors = FALSE
  )
}

# A single TRUE or FALSE; NA would reach the parser as TRUE.
check_flag <- function(x, name) {
  if (!is.logical(x) || length(x) != 1L || is.na(x)) {
    stop(sprintf("%s must be TRUE or FALSE", name), call. = FALSE)
  }
  invisible(x)
}

# The character numbers named by observed, after checking its shape: a list
# of numeric vectors named by character numbers ("3", "26") between 1 and
# n_chars, each character once.
check_observed <- function(observed, n_chars) {
  example <- "list(\"3\" = 2, \"26\" = c(3, 5))"
  if (!is.list(observed) || is.object(observed)) {
    stop(sprintf("observed must be a list of values named by character numbers, such as %s",
                 example), call. = FALSE)
  }
  if (length(observed) == 0L) return(integer(0))
  keys <- names(observed)
  if (is.null(keys) || any(is.na(keys)) || !all(grepl("^[0-9]+$", keys))) {
    stop(sprintf("Every element of observed must be named by a character number, such as %s",
                 example), call. = FALSE)
  }
  chars <- suppressWarnings(as.integer(keys))
  outside <- is.na(chars) | chars < 1L | chars > n_chars
  if (any(outside)) {
    stop(sprintf("Character number%s out of range in observed: %s (the data set has %d characters)",
                 if (sum(outside) > 1L) "s" else "", paste(keys[outside], collapse = ", "),
                 n_chars), call. = FALSE)
  }
  if (anyDuplicated(chars)) {
    stop(sprintf("Character %d is observed more than once; give all its values in one vector",
                 chars[anyDuplicated(chars)]), call. = FALSE)
  }
  bad <- !vapply(observed, function(v) {
    is.numeric(v) && !is.object(v) && length(v) > 0L && !anyNA(v)
  }, TRUE)
  if (any(bad)) {
    stop(sprintf("The values observed for character %s must be a numeric vector of at least one number, without NA",
                 paste(keys[bad], collapse = ", ")), call. = FALSE)
  }
  chars
}

# The names of the given items without their comments, in the parser's encoding.
item_plain_names <- function(p, items) {
  plain_names(p, parser_encoding(p))[items]
}
