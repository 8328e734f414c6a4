# delta_identify: the items that agree with several observations.

oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

# The disagreements of every item, one matches call per item and observation.
disagreements_by_matches <- function(p, observed, exclude_unknown, use_extremes) {
  vapply(seq_len(p$item_count()), function(item) {
    sum(!vapply(names(observed), function(char) {
      p$matches(item, as.integer(char), observed[[char]], exclude_unknown, use_extremes)
    }, TRUE))
  }, 0L)
}

test_that("items are listed by disagreements, then by number, with their plain names", {
  p <- fixture_parser()
  # Character 1 state 2: items 2 and 4 agree, item 3 has no attribute.
  # Character 3 state 1: item 1 agrees, item 2 is U, item 4 is 1&2, item 5 is 2.
  observed <- list("1" = 2, "3" = 1)
  expect_identical(
    delta_identify(p, observed),
    data.frame(item = c(2L, 3L), name = c("Poa annua", "Bare"), disagreements = c(0L, 0L),
               stringsAsFactors = FALSE)
  )
  expect_identical(
    delta_identify(p, observed, tolerance = 2),
    data.frame(item = c(2L, 3L, 1L, 4L, 5L), name = c("Poa annua", "Bare", "Carex", "Festuca rubra",
                                                      "Juncus"),
               disagreements = c(0L, 0L, 1L, 1L, 2L), stringsAsFactors = FALSE)
  )
  excluded <- delta_identify(p, observed, exclude_unknown = TRUE, tolerance = 1)
  expect_identical(excluded$item, c(1L, 2L, 4L))
  expect_identical(excluded$disagreements, c(1L, 1L, 1L))
})

test_that("ranges count their extreme values unless use_extremes is FALSE", {
  p <- fixture_parser()
  # Item 2 holds 2,(1-)2-4(-7); items 3 and 5 do not describe character 2.
  expect_identical(delta_identify(p, list("2" = 6))$item, c(2L, 3L, 5L))
  expect_identical(delta_identify(p, list("2" = 6), use_extremes = FALSE)$item, c(3L, 5L))
  expect_identical(delta_identify(p, list("2" = 6), exclude_unknown = TRUE)$item, 2L)
})

test_that("no item close enough gives an empty table; no observation keeps every item", {
  p <- fixture_parser()
  none <- delta_identify(p, list("1" = 2, "3" = 1), exclude_unknown = TRUE)
  expect_identical(names(none), c("item", "name", "disagreements"))
  expect_identical(nrow(none), 0L)
  expect_type(none$item, "integer")
  expect_type(none$name, "character")
  everything <- delta_identify(p, list())
  expect_identical(everything$item, 1:5)
  expect_identical(everything$disagreements, rep(0L, 5))
})

test_that("the disagreements are those of the matches method, item by item", {
  p <- oaks()
  observations <- list(
    list("12" = 3, "19" = 2, "8" = 13),
    list("6" = 4, "3" = 20, "22" = c(2, 3)),
    list("2" = 1, "13" = 4, "20" = 50, "24" = 1, "11" = 2),
    list("23" = c(2, 3), "5" = 4),
    list("1" = 1, "25" = 1)
  )
  for (observed in observations) {
    for (flags in list(c(FALSE, TRUE), c(TRUE, TRUE), c(FALSE, FALSE), c(TRUE, FALSE))) {
      expected <- disagreements_by_matches(p, observed, flags[1], flags[2])
      found <- delta_identify(p, observed, flags[1], flags[2], tolerance = length(observed))
      label <- paste(deparse(observed), deparse(flags))
      expect_identical(found$disagreements[order(found$item)], expected, label = label)
      expect_identical(found$item, order(expected), label = label)
    }
  }
  rubra <- delta_identify(p, list("12" = 3, "19" = 2, "8" = 13))
  expect_identical(rubra$name, c("Quercus rubra L.", "Quercus coccinea Muenchh.",
                                 "Quercus palustris Muenchh.", "Quercus cerris L."))
})

test_that("a real data set answers like matches", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  observed <- list("2" = 1, "11" = c(2, 3), "14" = 1)
  expected <- disagreements_by_matches(p, observed, FALSE, TRUE)
  found <- delta_identify(p, observed, tolerance = 3)
  expect_identical(found$disagreements[order(found$item)], expected)
  expect_true(all(validUTF8(found$name)))
})

test_that("arguments of the wrong shape are refused with a clear message", {
  p <- fixture_parser()
  cases <- list(
    "not a list" = list(observed = c("1" = 2),
                        message = "observed must be a list of values named by character numbers, such as list(\"3\" = 2, \"26\" = c(3, 5))"),
    "no names" = list(observed = list(2),
                      message = "Every element of observed must be named by a character number, such as list(\"3\" = 2, \"26\" = c(3, 5))"),
    "a name that is no number" = list(observed = list("1" = 2, shape = 1),
                                      message = "Every element of observed must be named by a character number"),
    "character 0" = list(observed = list("0" = 1),
                         message = "Character number out of range in observed: 0 (the data set has 6 characters)"),
    "characters above the count" = list(observed = list("7" = 1, "1" = 2, "70" = 1),
                                        message = "Character numbers out of range in observed: 7, 70 (the data set has 6 characters)"),
    "a character twice" = list(observed = list("1" = 2, "01" = 3),
                               message = "Character 1 is observed more than once; give all its values in one vector"),
    "text values" = list(observed = list("1" = "2"),
                         message = "The values observed for character 1 must be a numeric vector of at least one number, without NA"),
    "no value" = list(observed = list("1" = 2, "2" = numeric(0)),
                      message = "The values observed for character 2 must be a numeric vector"),
    "NA value" = list(observed = list("2" = c(1, NA)),
                      message = "The values observed for character 2 must be a numeric vector"),
    "a factor" = list(observed = list("1" = factor(2)),
                      message = "The values observed for character 1 must be a numeric vector")
  )
  for (name in names(cases)) {
    expect_error(delta_identify(p, cases[[name]]$observed), cases[[name]]$message, fixed = TRUE,
                 label = name)
  }
  observed <- list("1" = 2)
  expect_error(delta_identify(p, observed, tolerance = -1),
               "tolerance must be one whole number, 0 or more", fixed = TRUE)
  expect_error(delta_identify(p, observed, tolerance = 0.5),
               "tolerance must be one whole number, 0 or more", fixed = TRUE)
  expect_error(delta_identify(p, observed, tolerance = c(0, 1)),
               "tolerance must be one whole number, 0 or more", fixed = TRUE)
  expect_error(delta_identify(p, observed, exclude_unknown = NA),
               "exclude_unknown must be TRUE or FALSE", fixed = TRUE)
  expect_error(delta_identify(p, observed, use_extremes = "yes"),
               "use_extremes must be TRUE or FALSE", fixed = TRUE)
  expect_error(delta_identify(list(), observed), "p must be a DeltaParser", fixed = TRUE)
  restored <- unserialize(serialize(p, NULL))
  expect_error(delta_identify(restored, observed), "This DeltaParser was restored from a saved session and holds no data set", fixed = TRUE)
})
