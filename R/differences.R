# The characters that tell given items apart, found in C++ on the coded
# matrix, with each item's values as written.

delta_differences <- function(p, items) {
  check_parser(p)
  if (missing(items)) {
    stop("items must be a vector of at least two item numbers; none was given", call. = FALSE)
  }
  if (is.null(items)) {
    stop("items must be a vector of at least two item numbers, not NULL", call. = FALSE)
  }
  items <- check_items(items, p$item_count())
  if (length(items) < 2L) {
    stop(sprintf("items must be a vector of at least two item numbers, not %s",
                 show_value(items)), call. = FALSE)
  }
  found <- .Call(pellux_differences, p, items)
  encoding <- parser_encoding(p)
  result <- data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), encoding),
    stringsAsFactors = FALSE
  )
  values <- matrix(to_utf8(as.vector(found$values), encoding), nrow = nrow(found$values),
                   ncol = length(items))
  for (k in seq_along(items)) result[[as.character(items[k])]] <- values[, k]
  result
}
