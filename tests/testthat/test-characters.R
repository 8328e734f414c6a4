test_that("characters report their features, units, states and types", {
  p <- fixture_parser(specs = FALSE)
  expect_identical(p$get_chars_nb(), 6L)
  expected <- data.frame(
    feature = c("leaf shape", "leaf length", "flower colour", "notes <free text>", "petal number",
                "fruit"),
    unit = c("", "mm", "", "", "", ""),
    states = c(3L, 0L, 2L, 0L, 2L, 2L),
    type = c(2L, 4L, 2L, 8L, 2L, 2L),
    type_name = c("unordered_multistate", "integer_numeric", "unordered_multistate", "text",
                  "unordered_multistate", "unordered_multistate")
  )
  for (c in seq_len(nrow(expected))) {
    expect_identical(p$get_char_feature(c), expected$feature[c])
    expect_identical(p$get_char_unit(c), expected$unit[c])
    expect_identical(p$get_states_nb(c), expected$states[c])
    expect_identical(p$get_char_type(c), expected$type[c])
    expect_identical(p$get_char_type_name(c), expected$type_name[c])
  }
  expect_identical(p$get_states(1L), c("ovate", "lanceolate", "linear"))
  expect_identical(p$get_state(3L, 2L), "yellow")
  expect_identical(p$get_states(2L), character(0))
  expect_identical(p$get_states(4L), character(0))
})

test_that("the specifications set finer types", {
  p <- fixture_parser()
  expect_identical(p$char_type(3L), 3L)
  expect_identical(p$char_type_name(3L), "ordered_multistate")
  expect_identical(p$states(3L), c("white", "yellow"))
})

test_that("numbers out of range raise the range errors", {
  p <- fixture_parser()
  cases <- list(
    feature_0 = list(quote(p$get_char_feature(0L)), "Character number out of range"),
    feature_above = list(quote(p$get_char_feature(7L)), "Character number out of range"),
    feature_negative = list(quote(p$get_char_feature(-1L)), "Character number out of range"),
    feature_na = list(quote(p$get_char_feature(NA)), "Character number out of range"),
    unit_0 = list(quote(p$get_char_unit(0L)), "Character number out of range"),
    type_above = list(quote(p$get_char_type(7L)), "Character number out of range"),
    type_name_0 = list(quote(p$get_char_type_name(0L)), "Character number out of range"),
    states_nb_above = list(quote(p$get_states_nb(7L)), "Character number out of range"),
    states_0 = list(quote(p$get_states(0L)), "Character number out of range"),
    state_char_first = list(quote(p$get_state(0L, 0L)), "Character number out of range"),
    state_0 = list(quote(p$get_state(1L, 0L)), "State number out of range"),
    state_above = list(quote(p$get_state(1L, 4L)), "State number out of range"),
    state_of_numeric = list(quote(p$get_state(2L, 1L)), "State number out of range"),
    state_of_text = list(quote(p$get_state(4L, 1L)), "State number out of range"),
    set_type_0 = list(quote(p$set_char_type(0L, 2L)), "Character number out of range"),
    set_name_0 = list(quote(p$set_char_type_by_name(0L, "text")),
                      "Character number out of range"),
    name_before_number = list(quote(p$set_char_type_by_name(0L, "bogus")),
                              "Invalid character type name"),
    name_unknown = list(quote(p$set_char_type_by_name(1L, "unknown")),
                        "Invalid character type name"),
    name_case = list(quote(p$set_char_type_by_name(1L, "Text")), "Invalid character type name"),
    name_blank = list(quote(p$set_char_type_by_name(1L, " text")), "Invalid character type name"),
    name_trailing = list(quote(p$set_char_type_by_name(1L, "text ")),
                         "Invalid character type name")
  )
  for (name in names(cases)) {
    expect_identical(error_message(eval(cases[[name]][[1]])), cases[[name]][[2]], label = name)
  }
  expect_identical(p$get_char_type(1L), 2L)
})

test_that("type codes are stored as given and decide what is reported", {
  p <- fixture_parser(specs = FALSE)
  expect_null(p$set_char_type(1L, 9L))
  expect_identical(p$char_type(1L), 9L)
  expect_identical(p$char_type_name(1L), "unknown")
  expect_identical(p$state_count(1L), 0L)
  p$set_char_type(2L, 6L)
  expect_identical(p$char_type_name(2L), "unknown")
  expect_identical(p$char_unit(2L), "mm")
  p$set_char_type(1L, 6L)
  expect_identical(p$states(1L), c("ovate", "lanceolate", "linear"))
  p$set_char_type(2L, 8L)
  expect_identical(p$char_unit(2L), "")
  names <- c(unordered_multistate = 2L, ordered_multistate = 3L, integer_numeric = 4L,
             real_numeric = 5L, text = 8L)
  for (name in names(names)) {
    expect_null(p$set_char_type_by_name(5L, name))
    expect_identical(p$char_type(5L), names[[name]])
    expect_identical(p$char_type_name(5L), name)
  }
})

test_that("a new parse of the characters file restores its types", {
  p <- fixture_parser()
  p$set_char_type_by_name(1L, "real_numeric")
  expect_true(p$parse_characters())
  expect_identical(p$char_type(1L), 2L)
  expect_identical(p$char_type(3L), 2L)
})
