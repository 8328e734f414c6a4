oak_files <- function() {
  system.file("extdata", "quercus", c("chars", "items", "specs"), package = "Pellux")
}
oaks <- function(specs = TRUE) {
  files <- oak_files()
  if (specs) read_delta(files[1], files[2], files[3]) else read_delta(files[1], files[2])
}

# A character given twice, a character beyond the list, an item without
# attributes: 6 of the 12 cells are coded, by 8 attributes.
cells_chars <- c("*CHARACTER LIST", "#1. leaf shape/ 1. ovate/ 2. linear/",
                 "#2. leaf length/ mm/", "#3. notes/")
cells_items <- c("*ITEM DESCRIPTIONS",
                 "# Carex/ 1,2 2,10-12 3<free text> 1,1 9,1",
                 "# Poa/ 2,U 3<kept>",
                 "# Bare/",
                 "# Juncus/ 1,1")

restored_parser <- function() {
  path <- tempfile(fileext = ".rds")
  saveRDS(oaks(), path)
  readRDS(path)
}
restored_message <- paste("This DeltaParser was restored from a saved session and holds no data",
                          "set; read the files again with read_delta()")

test_that("dim gives items x characters, and nrow and ncol follow", {
  p <- oaks()
  expect_identical(dim(p), c(12L, 25L))
  expect_identical(c(nrow(p), ncol(p)), c(12L, 25L))
  p$set_items_filename(write_delta_file(cells_items))
  expect_identical(dim(p), c(4L, 25L))
})

test_that("as.data.frame and as.matrix give delta_attributes and delta_matrix", {
  p <- oaks()
  expect_identical(as.data.frame(p), delta_attributes(p))
  expect_identical(as.matrix(p), delta_matrix(p))
  latin <- read_delta(oak_files()[1], oak_files()[2])
  expect_identical(as.data.frame(latin, encoding = "latin1"),
                   delta_attributes(latin, encoding = "latin1"))
  expect_identical(as.matrix(latin, encoding = "latin1"), delta_matrix(latin, encoding = "latin1"))
  named <- as.data.frame(p, row.names = paste0("a", seq_len(283)))
  expect_identical(row.names(named)[c(1, 283)], c("a1", "a283"))
})

test_that("head and tail give the first and last rows of that data frame", {
  p <- oaks()
  attributes <- delta_attributes(p)
  expect_identical(head(p), head(attributes))
  expect_identical(tail(p, 3), tail(attributes, 3))
  expect_identical(head(p, -280), head(attributes, -280))
  expect_identical(nrow(head(p, 1000)), 283L)
})

test_that("summary counts the data set", {
  cases <- list(
    three_files = list(p = oaks(), expected = list(
      characters = 25L,
      types = c(unordered_multistate = 10L, ordered_multistate = 4L, integer_numeric = 2L,
                real_numeric = 7L, text = 2L, unknown = 0L),
      items = 12L, attributes = 283L, coded_cells = 283L, cells = 300,
      specifications = TRUE, implicit_values = 4L, dependency_rules = 3L, directives = 8L)),
    two_files = list(p = oaks(specs = FALSE), expected = list(
      characters = 25L,
      types = c(unordered_multistate = 14L, ordered_multistate = 0L, integer_numeric = 9L,
                real_numeric = 0L, text = 2L, unknown = 0L),
      items = 12L, attributes = 283L, coded_cells = 283L, cells = 300,
      specifications = FALSE, implicit_values = 0L, dependency_rules = 0L, directives = 0L)),
    repeated_and_foreign_characters = list(
      p = read_delta(write_delta_file(cells_chars), write_delta_file(cells_items)),
      expected = list(
        characters = 3L,
        types = c(unordered_multistate = 1L, ordered_multistate = 0L, integer_numeric = 1L,
                  real_numeric = 0L, text = 1L, unknown = 0L),
        items = 4L, attributes = 8L, coded_cells = 6L, cells = 12,
        specifications = FALSE, implicit_values = 0L, dependency_rules = 0L, directives = 0L)),
    empty = list(
      p = read_delta(write_delta_file("*CHARACTER LIST"), write_delta_file("*ITEM DESCRIPTIONS")),
      expected = list(
        characters = 0L,
        types = c(unordered_multistate = 0L, ordered_multistate = 0L, integer_numeric = 0L,
                  real_numeric = 0L, text = 0L, unknown = 0L),
        items = 0L, attributes = 0L, coded_cells = 0L, cells = 0,
        specifications = FALSE, implicit_values = 0L, dependency_rules = 0L, directives = 0L))
  )
  for (name in names(cases)) {
    s <- summary(cases[[name]]$p)
    expect_s3_class(s, "summary.Rcpp_DeltaParser")
    expect_identical(unclass(s), cases[[name]]$expected, label = name)
  }
})

test_that("summary counts the directives of the specifications file as the parser read them", {
  specs <- c("\ufeff*SHOW ~ a byte-order mark before the first directive",
             "text before the next directive",
             "   *NUMBER OF CHARACTERS 3",
             "*",
             "a line after a lone '*' is no directive",
             "*IMPLICIT VALUES 1,1",
             "*DEPENDENT CHARACTERS",
             "1,1:2")
  path <- write_delta_file(specs)
  p <- read_delta(write_delta_file(cells_chars), write_delta_file(cells_items), path)
  s <- summary(p)
  expect_identical(s$directives, 4L)
  expect_identical(s$implicit_values, 1L)
  expect_identical(s$dependency_rules, 1L)
  # Cells filled by the implicit value or made inapplicable by the rule are not coded.
  expect_identical(s$coded_cells, 6L)
  # The data set as parsed, whatever became of its file since.
  unlink(path)
  expect_identical(summary(p)$directives, 4L)
  expect_identical(tail(capture.output(print(summary(p))), 1L),
                   "  specifications file directives       4")
})

test_that("summary counts a rule once, whatever the number of its states", {
  cases <- list(
    one_state = list(rules = "*DEPENDENT CHARACTERS 1,1:2", expected = 1L),
    two_states = list(rules = "*DEPENDENT CHARACTERS 1,1/2:2-3", expected = 1L),
    two_rules = list(rules = "*DEPENDENT CHARACTERS 1,1:2 1,2:3", expected = 2L),
    same_dependents_written_twice = list(rules = "*DEPENDENT CHARACTERS 1,1:2 1,2:2",
                                         expected = 1L),
    none = list(rules = "*IMPLICIT VALUES 1,1", expected = 0L)
  )
  for (name in names(cases)) {
    p <- read_delta(write_delta_file(cells_chars), write_delta_file(cells_items),
                    write_delta_file(cases[[name]]$rules))
    expect_identical(summary(p)$dependency_rules, cases[[name]]$expected, label = name)
  }
})

test_that("a summary prints one count a line", {
  cases <- list(
    three_files = list(p = oaks(), lines = c(
      "DELTA data set summary",
      "  characters                          25",
      "    unordered multistate              10",
      "    ordered multistate                 4",
      "    integer numeric                    2",
      "    real numeric                       7",
      "    text                               2",
      "  items                               12",
      "  attributes                         283",
      "  coded cells                      94.3%  (283 of 300 items x characters)",
      "  characters with implicit values      4",
      "  dependency rules                     3",
      "  specifications file directives       8")),
    two_files = list(p = oaks(specs = FALSE), lines = c(
      "DELTA data set summary",
      "  characters                 25",
      "    unordered multistate     14",
      "    integer numeric           9",
      "    text                      2",
      "  items                      12",
      "  attributes                283",
      "  coded cells             94.3%  (283 of 300 items x characters)",
      "  specifications           none")),
    empty = list(
      p = read_delta(write_delta_file("*CHARACTER LIST"), write_delta_file("*ITEM DESCRIPTIONS")),
      lines = c(
        "DELTA data set summary",
        "  characters         0",
        "  items              0",
        "  attributes         0",
        "  coded cells        -  (0 of 0 items x characters)",
        "  specifications  none"))
  )
  for (name in names(cases)) {
    s <- summary(cases[[name]]$p)
    expect_identical(capture.output(printed <- print(s)), cases[[name]]$lines, label = name)
    expect_identical(printed, s, label = name)
  }
})

test_that("large counts print with thousands separators", {
  s <- summary(oaks(specs = FALSE))
  s$items <- 40000L
  s$attributes <- 1234567L
  s$coded_cells <- 1234567L
  s$cells <- 2e7
  lines <- capture.output(print(s))
  expect_identical(lines[6:8], c(
    "  items                      40,000",
    "  attributes              1,234,567",
    "  coded cells                  6.2%  (1,234,567 of 20,000,000 items x characters)"))
})

test_that("the generics refuse a parser restored from a saved session", {
  restored <- restored_parser()
  calls <- list(dim = function(p) dim(p), summary = function(p) summary(p),
                as.data.frame = function(p) as.data.frame(p),
                as.matrix = function(p) as.matrix(p), head = function(p) head(p),
                tail = function(p) tail(p))
  for (name in names(calls)) {
    expect_error(calls[[name]](restored), restored_message, fixed = TRUE, label = name)
  }
})

test_that("summary agrees with the tables on the real data sets", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    s <- summary(p)
    expect_identical(s$attributes, nrow(delta_attributes(p)), label = name)
    expect_identical(s$coded_cells, sum(!is.na(delta_matrix(p))), label = name)
    expect_identical(sum(s$types), nrow(delta_characters(p)), label = name)
    expect_identical(s$dependency_rules > 0L, any(delta_characters(p)$dependent), label = name)
    expect_identical(s$directives, sum(nzchar(read_directives(files[3]))), label = name)
  }
})
