rule <- strrep("=", 40)

test_that("the per-file dumps are empty", {
  for (p in list(fixture_parser(), fixture_parser(specs = FALSE))) {
    expect_identical(p$get_chars_debug(), "")
    expect_identical(p$retrieve_all_chars(), "")
    expect_identical(p$get_items_debug(), "")
    expect_identical(p$retrieve_all_items(), "")
  }
  expect_identical(fixture_parser()$get_specs_debug(), "")
  expect_identical(fixture_parser()$retrieve_all_specs(), "")
})

test_that("an object without specifications says so", {
  p <- fixture_parser(specs = FALSE)
  expect_identical(p$get_specs_debug(), "No specifications available")
  expect_identical(p$retrieve_all_specs(), "No specifications available")
})

test_that("the combined dumps carry their headers", {
  two <- fixture_parser(specs = FALSE)
  three <- fixture_parser()
  short <- "=== Characters ===\n\n=== Items ===\n"
  expect_identical(two$get_all_debug(), short)
  expect_identical(three$get_all_debug(), paste0(short, "\n=== Specifications ===\n"))
  framed <- paste0(rule, "\n     CHARACTER FILE DEBUG\n", rule, "\n\n",
                   rule, "\n     ITEM FILE DEBUG\n", rule, "\n")
  expect_identical(two$retrieve_all(), framed)
  expect_identical(three$retrieve_all(),
                   paste0(framed, "\n", rule, "\n     SPECIFICATIONS FILE DEBUG\n", rule, "\n"))
  expect_length(strsplit(three$retrieve_all(), "\n")[[1]], 11L)
})

test_that("dumps print nothing and leave the console as it was", {
  p <- fixture_parser()
  printed <- capture.output({
    cat("before\n")
    dumps <- list(p$get_all_debug(), p$retrieve_all(), p$get_chars_debug(),
                  p$get_items_debug(), p$get_specs_debug())
    cat("after\n")
  })
  expect_identical(printed, c("before", "after"))
  expect_silent(p$retrieve_all())
})
