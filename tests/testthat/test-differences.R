# delta_differences: the characters that tell given items apart.

test_that("the characters whose known values do not overlap, with each item's values", {
  p <- fixture_parser()
  carex_festuca <- delta_differences(p, c(1, 4))
  expect_identical(carex_festuca, data.frame(character = c(1L, 2L),
                                             feature = c("leaf shape", "leaf length"),
                                             "1" = c("1", "10-12"), "4" = c("2", "5"),
                                             check.names = FALSE, stringsAsFactors = FALSE))
  # Poa's 1 and Festuca's implicit 2 for petal number differ; unknown values
  # (Bare) and Poa's extremes do not count.
  three <- delta_differences(p, c(4, 2, 3, 2))
  expect_identical(names(three), c("character", "feature", "4", "2", "3"))
  expect_identical(three$character, c(2L, 5L))
  expect_identical(three[["2"]], c("(1-)2-4(-7)", "1"))
  expect_identical(three[["4"]], c("5", NA))
  expect_identical(three[["3"]], c(NA_character_, NA_character_))
  # Poa and Juncus: leaf shapes 2/3 and 3, the rest unknown or inapplicable.
  none <- delta_differences(p, c(2, 5))
  expect_identical(nrow(none), 0L)
  expect_identical(names(none), c("character", "feature", "2", "5"))
})

# Whether two values read by coded_values() share nothing.
disjoint <- function(a, b, numeric) {
  if (numeric) a[2] < b[1] || b[2] < a[1] else length(intersect(a, b)) == 0L
}

test_that("on real data sets the differences are the pairs of values that do not overlap", {
  parsers <- list(quercus = bundled_oaks())
  for (set in shared_sets) parsers[[set]] <- shared_parser(set)
  for (set in names(parsers)) {
    p <- parsers[[set]]
    own <- coded_values(p)
    types <- delta_characters(p)$type
    numeric <- types %in% c("integer_numeric", "real_numeric")
    n <- p$item_count()
    groups <- list(seq_len(n), c(1L, n), c(n, 2L, 1L))
    for (items in groups) {
      items <- unique(items)
      if (length(items) < 2L) next
      expected <- Filter(function(c) {
        key <- as.character(c)
        values <- lapply(own[items], `[[`, key)
        values <- Filter(Negate(is.null), values)
        if (length(values) < 2L) return(FALSE)
        pairs <- utils::combn(length(values), 2L)
        any(apply(pairs, 2L, function(k) disjoint(values[[k[1]]], values[[k[2]]], numeric[c])))
      }, seq_len(p$char_count()))
      found <- delta_differences(p, items)
      expect_identical(found$character, as.integer(expected), label = paste(set, toString(items)))
      expect_identical(names(found)[-(1:2)], as.character(items))
    }
  }
})

test_that("fewer than two items, or items out of range, are refused", {
  p <- fixture_parser()
  expect_error(delta_differences(p, 3), "items must be a vector of at least two item numbers, not 3L",
               fixed = TRUE)
  expect_error(delta_differences(p, c(2, 2)), "items must be a vector of at least two item numbers",
               fixed = TRUE)
  expect_error(delta_differences(p), "items must be a vector of at least two item numbers",
               fixed = TRUE)
  expect_error(delta_differences(p, c(1, 9)),
               "Item number out of range in items: 9 (the data set has 5 items)", fixed = TRUE)
  expect_error(delta_differences(p, "1"), "items must be a vector of item numbers", fixed = TRUE)
  expect_error(delta_differences(list(), 1:2), "p must be a DeltaParser", fixed = TRUE)
})
