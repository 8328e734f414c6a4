# The best characters to look at next: the multistate characters ranked by
# the expected number of items an observation of one of their states leaves.

delta_best <- function(p, items = NULL, n = 10) {
  check_parser(p)
  n_items <- p$item_count()
  items <- check_items(items, n_items)
  if (!is.numeric(n) || length(n) != 1L || is.na(n) || n < 1 || (is.finite(n) && n != round(n))) {
    stop("n must be one whole number, 1 or more (Inf for every character)", call. = FALSE)
  }
  in_set <- logical(n_items)
  in_set[items] <- TRUE
  chars <- seq_len(p$char_count())
  counts <- vapply(chars, p$state_count, 0L)
  chars <- chars[counts > 0L]
  # left[[k]][s]: how many of the items agree with state s of character chars[k]
  # (uncoded, unknown and variable items agree with every state). A search
  # walks every item, at about a tenth of what a matches call costs per item:
  # fewer than a sixteenth of the items are tested one by one instead.
  matches <- p$matches
  search <- length(items) * 16L >= n_items
  agreeing <- function(c, s) {
    if (search) {
      sum(in_set[p$find_all_matching(c, s, FALSE, TRUE)])
    } else {
      sum(vapply(items, function(i) matches(i, c, s, FALSE, TRUE), TRUE))
    }
  }
  left <- lapply(chars, function(c) vapply(seq_len(counts[c]), function(s) agreeing(c, s), 0L))
  total <- length(items)
  separates <- vapply(left, function(l) any(l > 0L & l < total), TRUE)
  expected <- vapply(left, function(l) if (sum(l) > 0) sum(as.numeric(l)^2) / sum(l) else NA_real_,
                     0)
  ranked <- which(separates)
  ranked <- ranked[order(expected[ranked], chars[ranked])]
  ranked <- ranked[seq_len(min(n, length(ranked)))]
  left <- lapply(left[ranked], function(l) {
    names(l) <- seq_along(l)
    l
  })
  result <- data.frame(
    character = chars[ranked],
    feature = to_utf8(vapply(chars[ranked], p$char_feature, ""), parser_encoding(p)),
    states = counts[chars[ranked]],
    expected_left = expected[ranked],
    stringsAsFactors = FALSE
  )
  result$left <- left
  result
}

# Item numbers: all of them for NULL, else distinct numbers between 1 and n_items.
check_items <- function(items, n_items) {
  if (is.null(items)) return(seq_len(n_items))
  if (!is.numeric(items) || is.object(items) || anyNA(items) || any(items != round(items))) {
    stop("items must be a vector of item numbers", call. = FALSE)
  }
  outside <- items < 1 | items > n_items
  if (any(outside)) {
    stop(sprintf("Item number%s out of range in items: %s (the data set has %d items)",
                 if (sum(outside) > 1L) "s" else "",
                 paste(items[outside][seq_len(min(5L, sum(outside)))], collapse = ", "), n_items), call. = FALSE)
  }
  unique(as.integer(items))
}
