quercus_files <- function() {
  system.file("extdata", "quercus", c("chars", "items", "specs"), package = "Pellux")
}

test_that("read_delta parses two or three files and keeps the encoding", {
  files <- quercus_files()
  three <- read_delta(files[1], files[2], files[3])
  expect_s4_class(three, "Rcpp_DeltaParser")
  expect_true(three$has_specifications())
  expect_identical(three$item_count(), 12L)
  expect_identical(attr(three, "delta_encoding"), "auto")
  two <- read_delta(files[1], files[2], encoding = "latin1")
  expect_false(two$has_specifications())
  expect_identical(attr(two, "delta_encoding"), "latin1")
})

test_that("read_delta expands a leading tilde", {
  home <- tempfile("home")
  dir.create(home)
  file.copy(quercus_files()[1:2], home)
  old <- Sys.getenv("HOME")
  Sys.setenv(HOME = home)
  on.exit(Sys.setenv(HOME = old), add = TRUE)
  p <- read_delta("~/chars", "~/items")
  expect_identical(p$get_filename(), file.path(home, "chars"))
})

test_that("one message names every missing file", {
  files <- quercus_files()
  missing <- file.path(tempdir(), c("no-chars", "no-specs"))
  folder <- tempdir()
  cases <- list(
    one = list(args = list(missing[1], files[2]),
               message = sprintf("DELTA file not found: '%s'", missing[1])),
    two = list(args = list(missing[1], files[2], missing[2]),
               message = sprintf("DELTA files not found: '%s', '%s'", missing[1], missing[2])),
    folder = list(args = list(files[1], folder),
                  message = sprintf("DELTA file not found: '%s'", folder))
  )
  for (name in names(cases)) {
    expect_error(do.call(read_delta, cases[[name]]$args), cases[[name]]$message,
                 fixed = TRUE, label = name)
  }
})

test_that("bad arguments are refused before any file is read", {
  files <- quercus_files()
  cases <- list(
    chars_na = list(list(NA_character_, files[2]), "chars must be one file name"),
    items_two = list(list(files[1], files[2:3]), "items must be one file name"),
    specs_number = list(list(files[1], files[2], 3), "specs must be one file name"),
    encoding_unknown = list(list(files[1], files[2], encoding = "no-such-encoding"),
                            "Unknown encoding \"no-such-encoding\" (see iconvlist())"),
    encoding_na = list(list(files[1], files[2], encoding = NA_character_),
                       "encoding must be \"auto\" or the name of an encoding, as one string")
  )
  for (name in names(cases)) {
    expect_error(do.call(read_delta, cases[[name]][[1]]), cases[[name]][[2]], fixed = TRUE,
                 label = name)
  }
})

test_that("parse errors are those of DeltaParser", {
  files <- quercus_files()
  unfinished <- write_delta_file(c("*CHARACTER LIST", "#1. leaf shape/", "   1. ovate"))
  expect_error(read_delta(unfinished, files[2]), "Failed to parse DELTA files", fixed = TRUE)
  specs <- write_delta_file("*CHARACTER TYPES 99,TE")
  expect_error(read_delta(files[1], files[2], specs),
               sprintf("Error parsing %s : character number 99 out of range", specs), fixed = TRUE)
})
