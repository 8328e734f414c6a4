# delta_best: the characters whose states split the items most evenly.

oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

test_that("characters are ranked by the expected number of items left", {
  p <- fixture_parser()
  best <- delta_best(p)
  # Character 1: state 1 leaves items 1 and 3 (3 has no attribute), state 2
  # items 2, 3, 4, state 3 items 2, 3, 5. Character 3: item 4 holds the
  # combination 1&2 (no single state agrees), item 2 U. Characters 5 and 6
  # tie and keep their order.
  expect_identical(best$character, c(1L, 3L, 5L, 6L))
  expect_identical(best$states, c(3L, 2L, 2L, 2L))
  expect_identical(best$left, list(c("1" = 2L, "2" = 3L, "3" = 3L), c("1" = 3L, "2" = 3L),
                                   c("1" = 5L, "2" = 4L), c("1" = 5L, "2" = 4L)))
  expect_equal(best$expected_left, c(22 / 8, 18 / 6, 41 / 9, 41 / 9))
  expect_identical(best$feature, c("leaf shape", "flower colour", "petal number", "fruit"))
  expect_identical(names(best), c("character", "feature", "states", "expected_left", "left"))
})

test_that("only the given items count, and characters that do not split them are left out", {
  p <- fixture_parser()
  best <- delta_best(p, items = c(5, 1, 5))
  expect_identical(best$character, c(1L, 3L))
  expect_identical(best$left, list(c("1" = 1L, "2" = 0L, "3" = 1L), c("1" = 1L, "2" = 1L)))
  expect_equal(best$expected_left, c(1, 1))
  one <- delta_best(p, items = 2)
  expect_identical(nrow(one), 0L)
  expect_identical(names(one), c("character", "feature", "states", "expected_left", "left"))
  expect_identical(delta_best(p, n = 2)$character, c(1L, 3L))
})

# The items each state of every listed character leaves, by delta_identify.
left_by_identify <- function(p, best, items) {
  considered <- if (is.null(items)) seq_len(p$item_count()) else items
  lapply(seq_len(nrow(best)), function(row) {
    char <- as.character(best$character[row])
    vapply(seq_len(best$states[row]), function(s) {
      sum(delta_identify(p, structure(list(s), names = char))$item %in% considered)
    }, 0L)
  })
}

test_that("what each state leaves is what delta_identify keeps", {
  p <- oaks()
  for (items in list(NULL, delta_identify(p, list("12" = 3))$item, c(7L, 8L, 11L, 12L))) {
    best <- delta_best(p, items, n = Inf)
    expect_gt(nrow(best), 0L)
    expect_true(all(diff(best$expected_left) >= 0))
    kept <- left_by_identify(p, best, items)
    expect_identical(lapply(best$left, unname), kept)
    expect_equal(best$expected_left, vapply(kept, function(k) sum(k^2) / sum(k), 0))
  }
  # Forty items, of which a few are tested one by one rather than searched.
  chars <- sprintf("#%d. part %d/ 1. a/ 2. b/ 3. c/", 1:4, 1:4)
  values <- c("1", "2", "3", "1/2", "2-3", "U", "V", "-", "1&3")
  items <- sprintf("# Taxon %d/ 1,%s 2,%s 4,%s", 1:40, values[1:40 %% 9 + 1],
                   values[(1:40 * 7) %% 9 + 1], values[(1:40 * 5) %% 9 + 1])
  p <- fixture_parser(specs = FALSE, chars = chars, items = items)
  for (few in list(c(3L, 17L), 1:2, c(5L, 9L, 30L, 31L, 32L, 33L, 34L, 35L))) {
    best <- delta_best(p, few, n = Inf)
    expect_gt(nrow(best), 0L)
    expect_identical(lapply(best$left, unname), left_by_identify(p, best, few))
    expect_identical(best, delta_best(p, c(few, few), n = Inf))
  }
})

test_that("numeric and text characters are not ranked", {
  p <- oaks()
  best <- delta_best(p, n = Inf)
  expect_true(all(vapply(best$character, p$state_count, 0L) > 0L))
  # Lower leaf surface splits the twelve oaks 6, 4, 4 and comes first.
  expect_identical(best$character[1], 18L)
  expect_identical(best$left[[1]], c("1" = 6L, "2" = 4L, "3" = 4L))
})

test_that("arguments of the wrong shape are refused", {
  p <- fixture_parser()
  cases <- list(
    list(args = list(items = c(1, 6)), message = "Item number out of range in items: 6 (the data set has 5 items)"),
    list(args = list(items = c(0, -1)), message = "Item numbers out of range in items: 0, -1"),
    list(args = list(items = c(1, NA)), message = "items must be a vector of item numbers"),
    list(args = list(items = "1"), message = "items must be a vector of item numbers"),
    list(args = list(items = 1.5), message = "items must be a vector of item numbers"),
    list(args = list(n = 0), message = "n must be one whole number, 1 or more (Inf for every character)"),
    list(args = list(n = 2.5), message = "n must be one whole number"),
    list(args = list(n = c(1, 2)), message = "n must be one whole number"),
    list(args = list(n = NA), message = "n must be one whole number")
  )
  for (case in cases) {
    expect_error(do.call(delta_best, c(list(p), case$args)), case$message, fixed = TRUE)
  }
  expect_error(delta_best("p"), "p must be a DeltaParser", fixed = TRUE)
  expect_error(delta_best(unserialize(serialize(p, NULL))), "This DeltaParser was restored from a saved session and holds no data set", fixed = TRUE)
})
