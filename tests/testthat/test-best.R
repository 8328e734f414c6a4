# delta_best: the characters whose states split the items most evenly, on
# the coded matrix; numeric characters through key states.

# What each state of the fixture's characters leaves (unknown and
# inapplicable items count in every state; see test-identify.R):
#   leaf shape: 1 Carex, 2 Poa Festuca, 3 Poa Juncus, Bare unknown
#   flower colour: 1 Carex Bare Festuca, 2 Festuca Juncus, Poa unknown
#   petal number: 1 Carex Poa, 2 Carex Bare Festuca, Juncus by rule
#   fruit: 1 Festuca; Carex and Juncus by rule, Poa and Bare unknown
test_that("characters are ranked by the expected number of items left, ties by number", {
  best <- delta_best(fixture_parser())
  expect_identical(names(best),
                   c("character", "feature", "type", "states", "expected_left", "left"))
  expect_identical(best$character, c(1L, 3L, 5L, 6L))
  expect_identical(best$feature, c("leaf shape", "flower colour", "petal number", "fruit"))
  expect_identical(best$type, c("unordered_multistate", "ordered_multistate",
                                "unordered_multistate", "unordered_multistate"))
  expect_identical(best$states, c(3L, 2L, 2L, 2L))
  expect_identical(best$left, list(c("1" = 2L, "2" = 3L, "3" = 3L), c("1" = 4L, "2" = 3L),
                                   c("1" = 3L, "2" = 4L), c("1" = 5L, "2" = 4L)))
  expect_equal(best$expected_left, c(22 / 8, 25 / 7, 25 / 7, 41 / 9))
  expect_identical(delta_best(fixture_parser(), n = 2)$character, c(1L, 3L))
})

test_that("the given items, or those the observations leave, are split", {
  p <- fixture_parser()
  best <- delta_best(p, items = c(5, 1, 5))
  # Petal number and fruit leave both items whatever is observed.
  expect_identical(best$character, c(1L, 3L))
  expect_identical(best$left, list(c("1" = 1L, "2" = 0L, "3" = 1L), c("1" = 1L, "2" = 1L)))
  expect_equal(best$expected_left, c(1, 1))
  one <- delta_best(p, items = 2)
  expect_identical(nrow(one), 0L)
  expect_identical(names(one),
                   c("character", "feature", "type", "states", "expected_left", "left"))
  # Leaf shape 2 leaves Poa, Bare and Festuca; leaf shape is not ranked again.
  after <- delta_best(p, observed = list("leaf shape" = "lanceolate"))
  expect_identical(after$character, c(5L, 3L, 6L))
  expect_equal(after$expected_left, c(5 / 3, 13 / 5, 13 / 5))
  expect_identical(after, delta_best(p, items = 2:4)[c(1, 3, 4), ], ignore_attr = TRUE)
  # Given items are split as given; the observed characters are still not ranked.
  expect_identical(delta_best(p, items = c(1, 5), observed = list("1" = 2))$character, 3L)
})

# The items each state of every ranked character leaves, by delta_identify.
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
  p <- bundled_oaks()
  sample <- shared_parser("sample")
  cases <- list(
    list(p, NULL), list(p, delta_identify(p, list("12" = 3))$item), list(p, c(7L, 8L, 11L, 12L)),
    list(sample, NULL), list(sample, c(2L, 5L, 9L, 13L))
  )
  for (case in cases) {
    best <- delta_best(case[[1]], case[[2]], n = Inf)
    expect_gt(nrow(best), 0L)
    expect_true(all(diff(best$expected_left) >= 0))
    kept <- left_by_identify(case[[1]], best, case[[2]])
    expect_identical(lapply(best$left, unname), kept)
    expect_equal(best$expected_left, vapply(kept, function(k) sum(k^2) / sum(k), 0))
    n <- length(if (is.null(case[[2]])) seq_len(case[[1]]$item_count()) else case[[2]])
    expect_true(all(best$expected_left < n))
  }
  # The subfamily splits the fourteen grass genera best.
  best <- delta_best(sample, n = 1)
  expect_identical(best$character, 78L)
  expect_identical(best$left[[1]], c("1" = 3L, "2" = 2L, "3" = 2L, "4" = 3L, "5" = 4L))
})

test_that("numeric characters are ranked by key states, of the file or of the argument", {
  # Leaf length: Carex 10-12, Poa 2-4 (its extremes aside), Festuca 5; Bare
  # unknown, Juncus inapplicable.
  p <- fixture_parser()
  expect_false(2L %in% delta_best(p, n = Inf)$character)
  keyed <- delta_best(p, n = Inf, key_states = "2,~4/5-9/10~")
  expect_identical(keyed$character, c(1L, 2L, 3L, 5L, 6L))
  expect_identical(keyed$type[2], "integer_numeric")
  expect_identical(keyed$states[2], 3L)
  expect_identical(keyed$left[[2]], c("~4" = 3L, "5-9" = 3L, "10~" = 3L))
  expect_equal(keyed$expected_left[2], 3)

  in_file <- fixture_parser(specs_lines = c(fixture_specs, "*KEY STATES 2,~4/4.5~"))
  from_file <- delta_best(in_file, n = Inf)
  expect_identical(from_file$left[from_file$character == 2], list(c("~4" = 3L, "4.5~" = 4L)))
  # The argument replaces the file's key states of the characters it names ...
  replaced <- delta_best(in_file, n = Inf, key_states = "2,~4/5-9/10~")
  expect_identical(replaced, keyed)
  # ... and keeps the others; a multistate character is split by its key states.
  both <- delta_best(in_file, n = Inf, key_states = "1,1/2-3")
  expect_identical(both$left[both$character == 1], list(c("1" = 2L, "2-3" = 4L)))
  expect_identical(both$left[both$character == 2], list(c("~4" = 3L, "4.5~" = 4L)))
})

test_that("a KEY STATES entry for a range of characters gives each of them its key states", {
  ranged <- fixture_parser(specs_lines = c(fixture_specs, "*KEY STATES 5-6,2/1 2,~4/4.5~"))
  each <- fixture_parser(specs_lines = c(fixture_specs, "*KEY STATES 5,2/1 6,2/1 2,~4/4.5~"))
  expect_identical(delta_best(ranged, n = Inf), delta_best(each, n = Inf))
  expect_identical(delta_best(fixture_parser(), n = Inf, key_states = "5-6,2/1 2,~4/4.5~"),
                   delta_best(each, n = Inf))
  file <- write_delta_file("*KEY STATES 5-6,2/1")
  keys <- delta_directives(ranged, file)$arguments[[1]]
  expect_identical(keys$character, c(5L, 5L, 6L, 6L))
  expect_identical(keys$key_state, c(1L, 2L, 1L, 2L))
  expect_error(delta_best(fixture_parser(), key_states = "4-5,1"),
               "Key states: character 4 is neither multistate nor numeric", fixed = TRUE)
})

test_that("reliabilities weigh the characters by the items they remove; reliability 0 leaves one out", {
  p <- fixture_parser()
  # The items removed, 5 - E: leaf shape 2.25, flower colour and petal number
  # 10/7, fruit 4/9.
  cases <- list(
    "every reliability 5" = list(list(reliabilities = rep(5, 6)), c(1L, 3L, 5L, 6L)),
    "a reliable fruit" = list(list(reliabilities = c("6" = 10)), c(6L, 1L, 3L, 5L)),
    "petal number above flower colour" = list(list(reliabilities = c("5" = 6)), c(1L, 5L, 3L, 6L)),
    "leaf shape left out" = list(list(reliabilities = c("1" = 0, "6" = 10)), c(6L, 3L, 5L)),
    "a base of 1 leaves them out" = list(list(reliabilities = c("6" = 10), rbase = 1),
                                         c(1L, 3L, 5L, 6L)),
    "a steeper base" = list(list(reliabilities = c("6" = 7), rbase = 2), c(1L, 6L, 3L, 5L))
  )
  for (name in names(cases)) {
    best <- do.call(delta_best, c(list(p), cases[[name]][[1]]))
    expect_identical(best$character, cases[[name]][[2]], label = name)
  }
  # The expected numbers left stay what they are.
  expect_equal(delta_best(p, reliabilities = c("6" = 10))$expected_left,
               c(41 / 9, 22 / 8, 25 / 7, 25 / 7))
})

test_that("arguments of the wrong shape are refused, naming them", {
  p <- fixture_parser()
  cases <- list(
    list(list(items = c(1, 6)), "Item number out of range in items: 6 (the data set has 5 items)"),
    list(list(items = c(0, -1)), "Item numbers out of range in items: 0, -1"),
    list(list(items = c(1, NA)), "items must be a vector of item numbers, not c(1, NA)"),
    list(list(items = "1"), "items must be a vector of item numbers, not \"1\""),
    list(list(items = 1.5), "items must be a vector of item numbers, not 1.5"),
    list(list(n = 0), "n must be one whole number, 1 or more (Inf for every character), not 0"),
    list(list(n = 2.5), "n must be one whole number, 1 or more (Inf for every character), not 2.5"),
    list(list(n = c(1, 2)), "n must be one whole number"),
    list(list(n = NA), "n must be one whole number"),
    list(list(observed = list(shape = 1)),
         "In observed, \"shape\" = 1: no feature matches \"shape\""),
    list(list(key_states = 3),
         "key_states must be NULL or KEY STATES entries such as \"2,~199/200-499/500~ 8,1-3/4-6/7\" (one string or several), not 3"),
    list(list(key_states = NA_character_), "key_states must be NULL or KEY STATES entries"),
    list(list(key_states = "2,abc"),
         "key_states: Key states of character 2: \"abc\" is not a key state"),
    list(list(key_states = "4,1/2"),
         "key_states: Key states: character 4 is neither multistate nor numeric"),
    list(list(key_states = "1,1/5"), "key_states: Key states of character 1: the character has no state 5"),
    list(list(reliabilities = c("1" = 11)), "reliabilities must be NULL, or numbers from 0 to 10"),
    list(list(reliabilities = 1:3), "reliabilities must be NULL, or numbers from 0 to 10: one per character (6), or named by character numbers such as c(\"2\" = 7, \"25\" = 0), not 3 unnamed numbers"),
    list(list(rbase = 0.5), "rbase must be one number, 1 or more, not 0.5"),
    list(list(rbase = NA), "rbase must be one number, 1 or more, not NA")
  )
  for (case in cases) {
    expect_error(do.call(delta_best, c(list(p), case[[1]])), case[[2]], fixed = TRUE)
  }
  broken <- fixture_parser(specs_lines = c(fixture_specs, "*KEY STATES 2,x"))
  expect_error(delta_best(broken), "Key states of character 2: \"x\" is not a key state",
               fixed = TRUE)
  expect_error(delta_best(broken), sprintf("Error parsing %s : ", broken$get_specs_filename()),
               fixed = TRUE)
  expect_error(delta_best("p"), "p must be a DeltaParser", fixed = TRUE)
  expect_error(delta_best(unserialize(serialize(p, NULL))),
               "This DeltaParser was restored from a saved session and holds no data set",
               fixed = TRUE)
})
