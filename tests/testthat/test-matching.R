test_that("searches find the agreeing items one after another", {
  p <- fixture_parser()
  expect_identical(p$first_matching(1L, 2, TRUE, TRUE), 2L)
  expect_identical(p$next_matching(1L, 2, TRUE, TRUE), 4L)
  expect_identical(p$next_matching(1L, 2, TRUE, TRUE), 0L)
  expect_identical(p$next_matching(1L, 2, TRUE, TRUE), 0L)
  expect_identical(p$first_matching_default(1L, 2), 2L)
  expect_identical(p$next_matching_default(1L, 2), 4L)
  expect_identical(p$find_all_matching(1L, 2, TRUE, TRUE), c(2L, 4L))
  expect_identical(p$find_all_matching_default(1L, 2), c(2L, 4L))
  # The item without attributes agrees when unknown values are not excluded.
  expect_identical(p$find_all_matching(1L, 2, FALSE, TRUE), 2:4)
})

test_that("a search restarts at first_matching and find_all_matching", {
  p <- fixture_parser()
  expect_identical(p$first_matching(1L, 2, TRUE, TRUE), 2L)
  expect_identical(p$find_all_matching(1L, 3, TRUE, TRUE), c(2L, 5L))
  expect_identical(p$next_matching(1L, 2, TRUE, TRUE), 0L)
  expect_identical(p$first_matching(1L, 7, TRUE, TRUE), 0L)
  expect_identical(p$next_matching(1L, 2, TRUE, TRUE), 2L)
})

test_that("single items are tested against the values", {
  p <- fixture_parser()
  cases <- data.frame(
    item = c(3L, 4L, 2L, 2L, 2L, 2L, 2L, 1L, 1L, 4L, 4L, 1L),
    char = c(1L, 1L, 2L, 2L, 3L, 3L, 3L, 2L, 2L, 3L, 3L, 4L),
    value = c(2, 2, 6, 6, 1, 1, 1, 11, 13, 2, 3, 1),
    exclude_unknown = c(TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE),
    use_extremes = c(TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE),
    expected = c(FALSE, TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE),
    row.names = c("no attribute", "single value", "extreme counted", "extreme set aside",
                  "unknown kept", "unknown excluded", "unknown excluded, no extremes",
                  "inside range", "outside range", "combination needs all", "not in combination",
                  "text attribute without values")
  )
  for (name in rownames(cases)) {
    case <- cases[name, ]
    expect_identical(p$matches(case$item, case$char, case$value, case$exclude_unknown,
                               case$use_extremes), case$expected, label = name)
  }
  expect_true(p$matches(4L, 3L, c(1, 2), TRUE, TRUE))
  expect_false(p$matches_default(2L, 3L, 1))
  expect_true(p$matches_default(4L, 1L, 2))
})

test_that("integer, double and logical values give the same answers", {
  p <- fixture_parser()
  expect_identical(p$find_all_matching(1L, 2L, TRUE, TRUE), p$find_all_matching(1L, 2, TRUE, TRUE))
  expect_identical(p$matches(4L, 1L, 2L, TRUE, TRUE), TRUE)
  expect_identical(p$find_all_matching(1L, TRUE, TRUE, TRUE), p$find_all_matching(1L, 1, TRUE, TRUE))
  expect_identical(p$first_matching(1L, NA, TRUE, TRUE), 0L)
})

test_that("a character no item describes is a valid query", {
  p <- fixture_parser()
  expect_identical(p$find_all_matching(99L, 1, FALSE, TRUE), 1:5)
  expect_identical(p$find_all_matching_default(99L, 1), integer(0))
  expect_identical(p$first_matching(99L, 1, TRUE, TRUE), 0L)
})

test_that("only matches checks its item number", {
  p <- fixture_parser()
  for (item in list(0L, 6L, -1L, NA)) {
    expect_error(p$matches(item, 1L, 2, TRUE, TRUE), "Item number out of range", fixed = TRUE)
    expect_error(p$matches_default(item, 1L, 2), "Item number out of range", fixed = TRUE)
  }
  expect_identical(p$first_matching(0L, 2, TRUE, TRUE), 0L)
  expect_identical(p$find_all_matching(-5L, 2, TRUE, TRUE), integer(0))
})

test_that("an empty query agrees with ranges only", {
  p <- fixture_parser()
  expect_identical(p$find_all_matching(2L, numeric(0), TRUE, TRUE), 1:2)
  expect_identical(p$find_all_matching(1L, numeric(0), TRUE, TRUE), integer(0))
})

test_that("values that are not numbers raise errors", {
  p <- fixture_parser()
  expect_error(p$find_all_matching(1L, "2", TRUE, TRUE),
               "Not compatible with requested type: [type=character; target=double].", fixed = TRUE)
  expect_error(p$matches(1L, 1L, NULL, TRUE, TRUE),
               "Not compatible with requested type: [type=NULL; target=double].", fixed = TRUE)
  expect_error(p$first_matching(1L, 2, c(TRUE, FALSE), TRUE),
               "Expecting a single value: [extent=2].", fixed = TRUE)
})
