test_that("two and three file names build parsed objects", {
  two <- fixture_parser(specs = FALSE)
  three <- fixture_parser()
  for (p in list(two, three)) {
    expect_true(p$is_parsed())
    expect_true(p$is_items_parsed())
    expect_identical(p$get_chars_nb(), 6L)
    expect_identical(p$get_items_nb(), 5L)
  }
  expect_false(two$has_specifications())
  expect_true(three$has_specifications())
  expect_true(three$is_specs_parsed())
})

test_that("the file names are reported as given", {
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  specs <- write_delta_file(fixture_specs)
  p <- new(DeltaParser, chars, items, specs)
  expect_identical(p$get_filename(), chars)
  expect_identical(p$get_items_filename(), items)
  expect_identical(p$get_specs_filename(), specs)
})

test_that("construction errors reach R with their own messages", {
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  missing <- file.path(tempdir(), "no such file")
  percent <- file.path(tempdir(), "no%sfile%d")
  cases <- list(
    missing_chars = list(args = list(missing, items), message = paste("Unable to open", missing)),
    missing_items = list(args = list(chars, missing), message = paste("Unable to open", missing)),
    missing_specs = list(args = list(chars, items, missing),
                         message = paste("Unable to open", missing)),
    percent_in_name = list(args = list(percent, items), message = paste("Unable to open", percent)),
    folder_as_file = list(args = list(tempdir(), items),
                          message = paste("Unable to open", tempdir())),
    chars_end_in_feature = list(args = list(write_delta_file(c("#1. leaf shape/", "#2. leaf")),
                                            items),
                                message = "Failed to parse DELTA files"),
    items_end_after_name = list(args = list(chars, write_delta_file("# Carex/")),
                                message = "Failed to parse DELTA files"),
    character_sequence = list(args = list(write_delta_file(c("*X", "#1. a/", "#3. b/")), items),
                              message = "Parse error line 3 : character sequence break"),
    specs_type = list(args = list(chars, items, write_delta_file("*CHARACTER TYPES 1,XX")),
                      message = paste("Error parsing", "%s : erroneous character type"))
  )
  cases$specs_type$message <- sprintf(cases$specs_type$message, cases$specs_type$args[[3]])
  for (name in names(cases)) {
    case <- cases[[name]]
    err <- tryCatch(do.call(new, c(list(DeltaParser), case$args)), error = identity)
    expect_s3_class(err, "error")
    expect_identical(conditionMessage(err), case$message, label = name)
  }
})

test_that("new(DeltaParser) needs two or three file names", {
  expect_error(new(DeltaParser),
               paste("DeltaParser needs a characters file and an items file:",
                     "new(DeltaParser, chars, items) or new(DeltaParser, chars, items, specs)"),
               fixed = TRUE)
  chars <- write_delta_file(fixture_chars)
  needs <- paste("DeltaParser needs a characters file and an items file:",
                 "new(DeltaParser, chars, items) or new(DeltaParser, chars, items, specs)")
  expect_error(new(DeltaParser, chars), needs, fixed = TRUE)
  expect_error(new(DeltaParser, chars, chars, chars, chars), needs, fixed = TRUE)
  expect_error(new(DeltaParser, chars, chars, chars, chars, chars), needs, fixed = TRUE)
  expect_error(new(DeltaParser, chars, 1), "Expecting a single string value", fixed = TRUE)
})

test_that("a parser cannot be copied", {
  p <- fixture_parser()
  expect_error(p$copy(), "DeltaParser needs a characters file and an items file", fixed = TRUE)
  expect_identical(p$get_chars_nb(), 6L)
})

test_that("an object read back from a file raises errors instead of crashing", {
  path <- tempfile(fileext = ".rds")
  saveRDS(fixture_parser(), path)
  restored <- readRDS(path)
  expect_error(restored$get_chars_nb(), "external pointer is not valid", fixed = TRUE)
  expect_error(restored$item_names(), "external pointer is not valid", fixed = TRUE)
  expect_error(restored$set_filename("x"), "external pointer is not valid", fixed = TRUE)
})

test_that("a characters file can be replaced, parsed later and parsed again", {
  p <- fixture_parser()
  other <- write_delta_file(c("#1. stem/ 1. erect/ 2. prostrate/", "#2. hairs/"))
  p$set_filename_parse(other, FALSE)
  expect_identical(p$get_filename(), other)
  expect_false(p$is_parsed())
  expect_identical(p$get_chars_nb(), 6L)
  expect_true(p$parse_characters())
  expect_true(p$is_parsed())
  expect_identical(p$get_chars_nb(), 2L)
  expect_true(p$parse_characters())
  expect_identical(p$get_chars_nb(), 2L)
  p$set_filename(write_delta_file(fixture_chars))
  expect_true(p$is_parsed())
  expect_identical(p$get_chars_nb(), 6L)
  p$set_filename_parse(write_delta_file("#1. cut short"), TRUE)
  expect_false(p$is_parsed())
})

test_that("a failed parse leaves the object usable", {
  p <- fixture_parser()
  missing <- file.path(tempdir(), "no such chars")
  expect_error(p$set_filename(missing), paste("Unable to open", missing), fixed = TRUE)
  expect_false(p$is_parsed())
  expect_identical(p$get_items_nb(), 5L)
  expect_identical(p$get_item_name(5L), "Juncus")
  p$set_filename(write_delta_file(fixture_chars))
  expect_identical(p$get_char_feature(1L), "leaf shape")
})

test_that("an items file can be replaced, parsed later and parsed again", {
  p <- fixture_parser()
  other <- write_delta_file(c("# Alpha/ 1,1", "# Beta/ 1,2"))
  p$set_items_filename_parse(other, FALSE)
  expect_identical(p$get_items_filename(), other)
  expect_false(p$is_items_parsed())
  expect_true(p$parse_items())
  expect_true(p$is_items_parsed())
  expect_identical(p$item_names(), c("Alpha", "Beta"))
  p$set_items_filename(write_delta_file(fixture_items))
  expect_identical(p$get_items_nb(), 5L)
  expect_error(p$set_items_filename(write_delta_file(c("text", "# A/ 1,1"))),
               "Error parsing", fixed = TRUE)
  expect_false(p$is_items_parsed())
})

test_that("a specifications file can be replaced, parsed later and parsed again", {
  p <- fixture_parser()
  other <- write_delta_file("*IMPLICIT VALUES 1,3")
  p$set_specs_filename_parse(other, FALSE)
  expect_identical(p$get_specs_filename(), other)
  expect_false(p$is_specs_parsed())
  expect_identical(p$get_implicit_value(1L, 1L), 0L)
  expect_true(p$parse_specs())
  expect_true(p$is_specs_parsed())
  expect_identical(p$get_implicit_value(1L, 1L), 3L)
  p$set_specs_filename(write_delta_file(fixture_specs))
  expect_identical(p$get_implicit_value(5L, 1L), 2L)
})

test_that("an object made from two files has no specifications", {
  p <- fixture_parser(specs = FALSE)
  expect_false(p$has_specifications())
  expect_identical(p$get_specs_filename(), "")
  expect_false(p$is_specs_parsed())
  specs <- write_delta_file(fixture_specs)
  refused <- list(
    parse_specs = function() p$parse_specs(),
    set_specs_filename = function() p$set_specs_filename(specs),
    set_specs_filename_parse = function() p$set_specs_filename_parse(specs, TRUE)
  )
  for (name in names(refused)) {
    expect_identical(error_message(refused[[name]]()), "No specifications object available",
                     label = name)
  }
  expect_false(p$has_specifications())
})

test_that("the version text is fixed", {
  expect_identical(fixture_parser()$get_version(), "0.20 (August 2001) - R integration")
  expect_identical(fixture_parser(specs = FALSE)$get_version(),
                   "0.20 (August 2001) - R integration")
})

test_that("setters return NULL and parse methods a logical", {
  p <- fixture_parser()
  expect_null(p$set_filename(p$get_filename()))
  expect_null(p$set_items_filename_parse(p$get_items_filename(), TRUE))
  expect_null(p$set_specs_filename(p$get_specs_filename()))
  expect_identical(p$parse_items(), TRUE)
})
