quercus_files <- function() {
  system.file("extdata", "quercus", c("chars", "items", "specs"), package = "Pellux")
}

shown <- function(p) capture.output(print(p))

test_that("a parser prints its files, characters, items and specifications", {
  files <- quercus_files()
  cases <- list(
    three = list(p = read_delta(files[1], files[2], files[3]), lines = c(
      "<DeltaParser> a DELTA data set",
      paste0("  characters file:     ", files[1]),
      paste0("  items file:          ", files[2]),
      paste0("  specifications file: ", files[3]),
      "  25 characters: 10 unordered multistate, 4 ordered multistate, 2 integer",
      "    numeric, 7 real numeric, 2 text",
      "  12 items",
      "  specifications: 4 implicit values, 3 dependency rules",
      "  encoding: auto (UTF-8, else Windows-1252)")),
    two = list(p = new(DeltaParser, files[1], files[2]), lines = c(
      "<DeltaParser> a DELTA data set",
      paste0("  characters file:     ", files[1]),
      paste0("  items file:          ", files[2]),
      "  25 characters: 14 unordered multistate, 9 integer numeric, 2 text",
      "  12 items",
      "  no specifications"))
  )
  for (name in names(cases)) {
    expect_identical(shown(cases[[name]]$p), cases[[name]]$lines, label = name)
  }
})

test_that("printing counts one of a kind in the singular and flags unparsed files", {
  chars <- write_delta_file(c("*CHARACTER LIST", "#1. leaf shape/ 1. ovate/ 2. linear/"))
  items <- write_delta_file(c("*ITEM DESCRIPTIONS", "# Carex/ 1,1"))
  specs <- write_delta_file("*DEPENDENT CHARACTERS 1,1:1")
  p <- read_delta(chars, items, specs, encoding = "latin1")
  lines <- shown(p)
  expect_identical(lines[5:8], c("  1 character: 1 unordered multistate", "  1 item",
                                 "  specifications: 0 implicit values, 1 dependency rule",
                                 "  encoding: latin1"))
  p$set_items_filename_parse(items, FALSE)
  expect_identical(shown(p)[3], paste0("  items file:          ", items, " (not parsed)"))
})

test_that("a parser restored from a saved session prints without failing", {
  files <- quercus_files()
  path <- tempfile(fileext = ".rds")
  saveRDS(read_delta(files[1], files[2]), path)
  restored <- readRDS(path)
  expect_identical(shown(restored), c(
    "<DeltaParser without its data set>",
    "It was restored from a saved session; read the files again with read_delta()."))
})
