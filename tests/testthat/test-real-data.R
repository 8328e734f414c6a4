# The item records ('#' lines) of each items file.
real_data_sets <- c(sample = 14L, ponerini = 32L, simple = 5L, inapplicable = 4L, linked = 4L)

test_that("the real data sets load with what their specifications files state", {
  for (name in names(real_data_sets)) {
    files <- data_set_files(name)
    expected <- expected_from_specs(files[3])
    p <- new(DeltaParser, files[1], files[2], files[3])
    n <- p$get_chars_nb()
    expect_identical(n, expected$chars_nb, label = name)
    expect_identical(p$get_items_nb(), real_data_sets[[name]], label = name)
    expect_lte(p$get_items_nb(), expected$max_items)
    expect_identical(vapply(seq_len(n), p$get_char_type, 0L), expected$types, label = name)
    expect_identical(vapply(seq_len(n), p$get_states_nb, 0L), expected$states, label = name)
    expect_lte(max(vapply(seq_len(n), p$get_states_nb, 0L)), expected$max_states)
    expect_identical(p$get_all_implicit_values(1L), expected$implicit[, 1], label = name)
    expect_identical(p$get_all_implicit_values(2L), expected$implicit[, 2], label = name)
    expect_identical(p$get_all_dependencies(), expected$dependencies, label = name)
    expect_length(p$get_item_names(), real_data_sets[[name]])
  }
})

test_that("the real data sets load from two files too", {
  for (name in names(real_data_sets)) {
    files <- data_set_files(name)
    p <- new(DeltaParser, files[1], files[2])
    expect_false(p$has_specifications())
    expect_identical(p$get_items_nb(), real_data_sets[[name]], label = name)
    expect_true(all(is.na(p$get_all_implicit_values(1L))))
  }
})

test_that("the simple data set reads as written", {
  files <- data_set_files("simple")
  p <- new(DeltaParser, files[1], files[2], files[3])
  expect_identical(p$char_feature(1L), "character text <with comment 1>")
  expect_identical(p$char_unit(2L), "whole units")
  expect_identical(p$char_unit(3L), "real units")
  expect_identical(p$states(5L), c("state 3", "state 4", "state 5"))
  expect_identical(vapply(1:5, p$char_type_name, ""),
                   c("text", "integer_numeric", "real_numeric", "unordered_multistate",
                     "ordered_multistate"))
  expect_identical(p$item_names(),
                   c("item 1 <comment 1>", "item 2 <comment 2>", "+ item 3", "item 4", "item 5"))
  expect_identical(p$item_names_comments(FALSE),
                   c("item 1 ", "item 2 ", "+ item 3", "item 4", "item 5"))
  table <- p$item_attributes(5L)
  expect_identical(table$character, 1:5)
  expect_identical(table$attribute, c("1<attribute 5,1>,", "2,4", "3,1.01", "4,2", "5,1-2/2&3"))
  expect_identical(table$comment, c("attribute 5,1", "", "", "", ""))
  expect_identical(p$find_all_matching(4L, 1, TRUE, TRUE), 1:2)
  # Item 5 has 1-2/2&3: the combination needs both of its values.
  expect_identical(p$find_all_matching(5L, 3, TRUE, TRUE), 1:3)
  expect_identical(p$find_all_matching(5L, c(2, 3), TRUE, TRUE), c(1L, 5L))
})

test_that("the sample data set gives its dependencies", {
  files <- data_set_files("sample")
  p <- new(DeltaParser, files[1], files[2], files[3])
  expect_identical(p$get_all_depchar(78L, 2L), c(80L, 82L, 83L, 84L))
  expect_identical(p$get_all_depchar(47L, 2L), 48:51)
  expect_true(p$is_dependent(22L, 20L, 2L))
  expect_identical(p$get_implicit_value(67L, 1L), 3L)
})
