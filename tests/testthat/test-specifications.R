test_that("implicit values are read from the specifications", {
  p <- fixture_parser()
  expect_identical(p$get_implicit_value(3L, 1L), 1L)
  expect_identical(p$get_implicit_value(3L, 2L), 0L)
  expect_identical(p$get_implicit_value(5L, 2L), 1L)
  expect_identical(p$get_implicit_value_default(5L), 2L)
  expect_identical(p$get_all_implicit_values(1L), c(0L, 0L, 1L, 0L, 2L, 0L))
  expect_identical(p$get_all_implicit_values(2L), c(0L, 0L, 0L, 0L, 1L, 0L))
  expect_identical(p$get_all_implicit_values_default(), c(0L, 0L, 1L, 0L, 2L, 0L))
  expect_identical(p$get_all_implicit_values(3L), integer(6))
  for (c in list(0L, 7L, -1L, NA)) expect_identical(p$get_implicit_value(c, 1L), 0L)
  expect_identical(p$get_implicit_value(3L, 0L), 0L)
})

test_that("dependent characters are read from the specifications", {
  p <- fixture_parser()
  expect_identical(p$get_depchar_nb(1L, 1L), 4L)
  expect_identical(p$get_depchar(1L, 3L, 2L), 4L)
  expect_identical(p$get_depchar_default(1L, 1L), 2L)
  expect_identical(p$get_depchar(1L, 1L, 5L), 0L)
  expect_identical(p$get_depchar(1L, 1L, 0L), 0L)
  expect_identical(p$get_all_depchar(1L, 1L), c(2L, 4L, 5L, 6L))
  expect_true(p$is_dependent(5L, 1L, 3L))
  expect_false(p$is_dependent(3L, 1L, 1L))
  expect_identical(p$get_depchar_nb(1L, 2L), 0L)
  expect_identical(p$get_all_depchar(1L, 2L), integer(0))
  # The rule names state 4, but character 1 has three states.
  expect_identical(p$get_depchar_nb(1L, 4L), 0L)
  # A character named twice counts twice and is listed once.
  expect_identical(p$dependent_count(3L, 2L), 2L)
  expect_identical(p$dependent_characters(3L, 2L), 5L)
  expect_identical(p$get_all_dependencies(),
                   list(`1,1` = c(2L, 4L, 5L, 6L), `1,3` = c(2L, 4L, 5L, 6L), `3,2` = 5L))
})

test_that("numbers out of range give neutral answers", {
  p <- fixture_parser()
  for (args in list(c(0L, 1L), c(7L, 1L), c(1L, 0L), c(1L, 33L), c(2L, 1L), c(NA, 1L))) {
    expect_identical(p$get_depchar_nb(args[1], args[2]), 0L)
    expect_identical(p$get_depchar(args[1], args[2], 1L), 0L)
    expect_identical(p$get_all_depchar(args[1], args[2]), integer(0))
    expect_false(p$is_dependent(2L, args[1], args[2]))
  }
  expect_false(p$is_dependent(0L, 1L, 1L))
  expect_false(p$is_dependent(7L, 1L, 1L))
})

test_that("a character made numeric has no states to depend on", {
  p <- fixture_parser()
  p$set_char_type_by_name(1L, "real_numeric")
  expect_identical(p$get_depchar_nb(1L, 1L), 0L)
  expect_identical(p$get_all_depchar(1L, 1L), integer(0))
  expect_identical(p$get_all_dependencies(), list(`3,2` = 5L))
})

test_that("an object made from two files gives neutral answers", {
  p <- fixture_parser(specs = FALSE)
  expect_identical(p$get_implicit_value(1L, 1L), 0L)
  expect_identical(p$get_implicit_value_default(3L), 0L)
  expect_identical(p$get_all_implicit_values(1L), rep(NA_integer_, 6))
  expect_identical(p$get_all_implicit_values_default(), rep(NA_integer_, 6))
  expect_identical(p$get_depchar_nb(1L, 1L), 0L)
  expect_identical(p$get_depchar(1L, 1L, 1L), 0L)
  expect_identical(p$get_depchar_default(1L, 1L), 0L)
  expect_identical(p$get_all_depchar(1L, 1L), integer(0))
  expect_false(p$is_dependent(2L, 1L, 1L))
  expect_identical(p$get_all_dependencies(), list())
})

test_that("specifications without rules give an empty list", {
  p <- fixture_parser(specs_lines = "*IMPLICIT VALUES 1,1")
  expect_identical(p$get_all_dependencies(), list())
})

test_that("specifications set but not parsed answer 0 for implicit values only", {
  p <- fixture_parser()
  p$set_specs_filename_parse(write_delta_file("*IMPLICIT VALUES 1,4"), FALSE)
  expect_identical(p$get_implicit_value(3L, 1L), 0L)
  expect_identical(p$get_all_implicit_values(1L), integer(6))
  expect_identical(p$get_all_depchar(1L, 1L), c(2L, 4L, 5L, 6L))
})

test_that("specifications file errors reach R with their own messages", {
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  cases <- c(
    type_code = "*CHARACTER TYPES 2,XX",
    too_high_state = "*DEPENDENT CHARACTERS 1,33:2",
    rule = "*DEPENDENT CHARACTERS 0,1:2",
    out_of_range = "*IMPLICIT VALUES 9,1"
  )
  expected <- c(
    type_code = "Error parsing %s : erroneous character type",
    too_high_state = "Too high state number, not considered",
    rule = "Error parsing %s : ,1:2",
    out_of_range = "Error parsing %s : character number 9 out of range"
  )
  for (name in names(cases)) {
    specs <- write_delta_file(cases[[name]])
    message <- sub("%s", specs, expected[[name]], fixed = TRUE)
    expect_identical(error_message(new(DeltaParser, chars, items, specs)), message, label = name)
  }
})
