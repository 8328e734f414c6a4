# write_delta: a parser's data set, or tables, written as DELTA files that the
# readers read back to the same answers.

# What a user sees of a data set, without the names of its files.
answers <- function(p) {
  n_items <- p$item_count()
  n_chars <- p$char_count()
  list(
    characters = delta_characters(p), states = delta_states(p), items = delta_items(p),
    attributes = delta_attributes(p), matrix = delta_matrix(p),
    implicit_matrix = delta_matrix(p, implicit = TRUE),
    kinds = .Call(Pellux:::pellux_cell_kinds, p, seq_len(n_chars)),
    dependencies = delta_dependencies(p),
    data = lapply(seq_len(n_items), function(i) p$item_data_comments(i, TRUE)),
    descriptions = delta_describe(p),
    check = as.data.frame(delta_check(p))
  )
}

read_folder <- function(dir, encoding = "auto") {
  read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"),
             encoding = encoding)
}

test_that("written whole, the oaks and every real data set read back to the same answers", {
  sets <- c(list(oaks = oaks()), real_data_parsers())
  for (name in names(sets)) {
    out <- tempfile()
    expect_identical(write_delta(sets[[name]], out), out)
    expect_identical(sort(list.files(out)), c("chars", "items", "specs"))
    expect_identical(answers(read_folder(out)), answers(sets[[name]]), label = name)
  }
  if (length(sets) == 1L) skip("the shared DELTA data sets are absent")
})

test_that("chosen characters and items are renumbered wherever the files name them", {
  p <- fixture_parser()
  out <- tempfile()
  write_delta(p, out, characters = c(5, 3, 1, 2), items = c(4, 2))
  q <- read_folder(out)
  expect_identical(unname(delta_matrix(q)), unname(delta_matrix(p)[c(4, 2), c(5, 3, 1, 2)]))
  expect_identical(rownames(delta_matrix(q)), rownames(delta_matrix(p))[c(4, 2)])
  expect_identical(delta_characters(q)$type, delta_characters(p)$type[c(5, 3, 1, 2)])
  expect_identical(delta_characters(q)[c("implicit_value", "implicit_value_2")],
                   delta_characters(p)[c(5, 3, 1, 2), c("implicit_value", "implicit_value_2")],
                   ignore_attr = TRUE)
  # 1,1/3/4:2:4-6 becomes 3,1/3/4:1:4 and 3,2:5:5 becomes 2,2:1.
  expect_identical(delta_dependencies(q),
                   data.frame(character = c(2L, 3L, 3L, 3L, 3L), state = c(2L, 1L, 1L, 3L, 3L),
                              dependent = c(1L, 1L, 4L, 1L, 4L)))
  expect_identical(.Call(Pellux:::pellux_cell_kinds, q, 1:4),
                   .Call(Pellux:::pellux_cell_kinds, p, c(5L, 3L, 1L, 2L))[c(4, 2), ])
})

test_that("implicit = TRUE writes the implicit values as attributes", {
  p <- oaks()
  out <- tempfile()
  write_delta(p, out, implicit = TRUE)
  q <- read_folder(out)
  expect_identical(delta_matrix(q), delta_matrix(p, implicit = TRUE))
  kinds <- .Call(Pellux:::pellux_cell_kinds, q, 1:25)
  expect_false(any(kinds == match("implicit", Pellux:::cell_kinds)))
})

test_that("encoding = \"UTF-8\" writes the texts in UTF-8 as the tables read them", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  out <- tempfile()
  write_delta(p, out, encoding = "UTF-8")
  expect_true(all(validUTF8(readLines(file.path(out, "chars"), warn = FALSE))))
  q <- read_folder(out, encoding = "UTF-8")
  expect_identical(delta_characters(q), delta_characters(p))
  expect_identical(delta_items(q), delta_items(p))
  expect_identical(delta_matrix(q), delta_matrix(p))
})

test_that("what the files cannot keep is told in one warning", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  out <- tempfile()
  expect_warning(write_delta(p, out, characters = c(10, 12, 79)),
                 paste("Some of the data set is not written:",
                       "- The dependency rules of character 78, which is left out, are not written: the cells they make inapplicable are written as inapplicable ('-')",
                       "- Directives of the specifications file that name characters or items, and are not renumbered, are not written: *MANDATORY CHARACTERS 12 78-86 89",
                       sep = "\n"), fixed = TRUE)
  # The cells that the rules of character 78 made inapplicable are coded '-'.
  q <- read_folder(out)
  expect_identical(.Call(Pellux:::pellux_discrete_rows, q, 1:3, NULL, "()"),
                   .Call(Pellux:::pellux_discrete_rows, p, c(10L, 12L, 79L), NULL, "()"))
})

test_that("folders and files that cannot be written raise errors naming them", {
  p <- oaks()
  file <- tempfile()
  writeLines("x", file)
  full <- tempfile()
  write_delta(p, full)
  before <- readLines(file.path(full, "items"))
  cases <- list(
    "a file, not a folder" = list(dir = file, message = sprintf("Cannot write into the folder %s: it is a file", file)),
    "files there already" = list(dir = full, message = sprintf("The folder %s holds chars, items, specs already: overwrite = TRUE replaces them", full))
  )
  for (name in names(cases)) {
    error <- tryCatch(write_delta(p, cases[[name]]$dir), error = identity)
    expect_s3_class(error, "pellux_write_error")
    expect_identical(conditionMessage(error), cases[[name]]$message, label = name)
  }
  expect_identical(readLines(file.path(full, "items")), before)
  write_delta(p, full, characters = 1:3, overwrite = TRUE)
  expect_identical(read_folder(full)$char_count(), 3L)

  expect_error(write_delta(p, full, encoding = "latin1"),
               "encoding must be one of \"source\", \"UTF-8\", not \"latin1\"", fixed = TRUE)
  expect_error(write_delta(p, tempfile(), characters = 30),
               "Character number out of range in characters: 30 (the data set has 25 characters)",
               fixed = TRUE)
  expect_error(write_delta(data.frame(), tempfile()),
               "x must be a DeltaParser (see read_delta()) or a list of tables", fixed = TRUE,
               class = "pellux_argument_error")
})

# The oaks as tables, as a spreadsheet would keep them.
oak_tables <- function() {
  p <- oaks()
  list(characters = delta_characters(p), states = delta_states(p), matrix = delta_matrix(p),
       dependencies = delta_dependencies(p))
}

test_that("tables shaped as the table functions return them become the same data set", {
  p <- oaks()
  out <- tempfile()
  write_delta(oak_tables(), out)
  q <- read_folder(out)
  expect_identical(delta_matrix(q), delta_matrix(p))
  expect_identical(.Call(Pellux:::pellux_cell_kinds, q, 1:25),
                   .Call(Pellux:::pellux_cell_kinds, p, 1:25))
  expect_identical(delta_states(q), delta_states(p))
  expect_identical(delta_dependencies(q), delta_dependencies(p))
  expect_identical(delta_characters(q)[c("type", "unit", "states", "implicit_value")],
                   delta_characters(p)[c("type", "unit", "states", "implicit_value")])
  # As a data frame read from a spreadsheet: a column of names, numbers as numbers.
  tables <- oak_tables()
  frame <- data.frame(name = rownames(tables$matrix), tables$matrix, check.names = FALSE)
  frame[["3"]] <- NULL
  frame <- data.frame(frame[1:3], `3` = c(30, rep(NA, 11)), frame[-(1:3)], check.names = FALSE)
  tables$matrix <- frame
  out <- tempfile()
  write_delta(tables, out, characters = c(3, 1), items = 1:2)
  q <- read_folder(out)
  expect_identical(unname(delta_matrix(q)), matrix(c("30", NA, delta_matrix(p)[1:2, 1]), 2))
})

test_that("each bad cell of the tables is reported by row and column, and nothing is written", {
  cases <- list(
    "not a number" = list(spoil = function(t) { t$matrix[2, 8] <- "7-x"; t },
                          line = "- matrix row 2 (Quercus petraea (Matt.) Liebl.), column 8 \"7-x\": \"7-x\" is not a number: character 8 is numeric"),
    "no state" = list(spoil = function(t) { t$matrix[3, 2] <- "3"; t },
                      line = "- matrix row 3 (Quercus alba L.), column 2 \"3\": \"3\" names no state of character 2, which has states 1 and 2"),
    "two attributes" = list(spoil = function(t) { t$matrix[1, 4] <- "1 2"; t },
                            line = "- matrix row 1 (Quercus robur L.), column 4 \"1 2\": a blank outside comments would make two attributes of the cell"),
    "state text" = list(spoil = function(t) { t$states$text[1] <- "tree/ big"; t },
                        line = "- states row 1 \"tree/ big\": a '/' followed by a blank ends a DELTA text there: leave out the blank"),
    "type" = list(spoil = function(t) { t$characters$type[3] <- "numeric"; t },
                  line = "- characters row 3 \"numeric\": the type is none of unordered_multistate, ordered_multistate, integer_numeric, real_numeric and text (or UM, OM, IN, RN, TE)")
  )
  for (name in names(cases)) {
    out <- tempfile()
    error <- tryCatch(write_delta(cases[[name]]$spoil(oak_tables()), out), error = identity)
    expect_s3_class(error, "pellux_data_error")
    expect_identical(strsplit(conditionMessage(error), "\n")[[1]],
                     c("The tables cannot be written as DELTA files: 1 problem", cases[[name]]$line),
                     label = name)
    expect_identical(nrow(error$problems), 1L)
    expect_identical(list.files(out), character(0))
  }
  tables <- oak_tables()
  tables$matrix[, 8] <- "x"
  error <- tryCatch(write_delta(tables, tempfile()), error = identity)
  expect_identical(nrow(error$problems), 12L)
  expect_match(conditionMessage(error), "... and 2 more (see the problems of the error)", fixed = TRUE)
})

test_that("tables of the wrong shape raise an error saying what is expected", {
  tables <- oak_tables()
  cases <- list(
    list(x = tables["matrix"], message = "x must be a list of characters and matrix"),
    list(x = c(tables["characters"], list(matrix = tables$matrix[, 1:3])),
         message = "The matrix has a column per character: 3 columns for 25 characters"),
    list(x = list(characters = tables$characters[-2], matrix = tables$matrix),
         message = "The characters table has no column feature"),
    list(x = list(characters = tables$characters[2:1, ], matrix = tables$matrix[, 1:2]),
         message = "The characters table lists the characters in order: its column character is 1, 2, ...")
  )
  for (case in cases) {
    expect_error(write_delta(case$x, tempfile()), case$message, fixed = TRUE)
  }
})

test_that("the directive files of a data set's folder are written with the whole data set", {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  p <- read_delta(file.path(dir, "sample"))
  out <- tempfile()
  write_delta(p, out)
  written <- setdiff(list.files(out), c("chars", "items", "specs"))
  expect_true(all(c("tonat", "tokey", "toint", "cnotes", "layout") %in% written))
  expect_false("expected" %in% written)
  for (name in written) {
    expect_identical(readBin(file.path(out, name), "raw", 1e6),
                     readBin(file.path(dir, "sample", name), "raw", 1e6), label = name)
  }
  q <- read_delta(out)
  expect_identical(delta_directives(q, "tokey")[c("name", "type", "text")],
                   delta_directives(p, "tokey")[c("name", "type", "text")])
})

# The sample written with chosen characters and items, and read back.
written_sample <- function(characters, items) {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  p <- suppressWarnings(read_delta(file.path(dir, "sample")))
  out <- tempfile()
  suppressWarnings(write_delta(p, out, characters = characters, items = items))
  list(p = p, q = suppressWarnings(read_delta(out)), out = out)
}

# The arguments of a directive of a file, read quietly (ofonts is missing).
directive_arguments <- function(p, file, name) {
  d <- suppressWarnings(delta_directives(p, file))
  d$arguments[d$name == name]
}

choices <- list(
  in_order_with_gaps = list(characters = c(1:20, 40:60, 88), items = c(1, 4, 2, 9, 12)),
  sections_left_out = list(characters = c(2:24, 27:30, 68:89), items = 1:14),
  reordered = list(characters = c(60:40, 3:1, 88), items = c(12, 9, 4, 2, 1))
)

test_that("a choice of characters and items renumbers the folder's directive files", {
  for (name in names(choices)) {
    chosen <- choices[[name]]
    w <- written_sample(chosen$characters, chosen$items)
    new_number <- function(old) match(old, chosen$characters)
    for (file in c("tokey", "toint")) {
      old <- directive_arguments(w$p, file, "CHARACTER RELIABILITIES")[[1]]
      new <- directive_arguments(w$q, file, "CHARACTER RELIABILITIES")[[1]]
      kept <- old[old$character %in% chosen$characters, ]
      expected <- data.frame(character = new_number(kept$character), value = kept$value)
      expect_identical(new[order(new$character), c("character", "value")],
                       expected[order(expected$character), ], ignore_attr = TRUE,
                       label = paste(name, file))
    }
    old <- directive_arguments(w$p, "tokey", "KEY STATES")[[1]]
    new <- directive_arguments(w$q, "tokey", "KEY STATES")[[1]]
    kept <- old[old$character %in% chosen$characters, ]
    expect_identical(sort(unique(new$character)), sort(unique(new_number(kept$character))),
                     label = name)
    old_links <- directive_arguments(w$p, "layout", "LINK CHARACTERS")[[1]]
    new_links <- directive_arguments(w$q, "layout", "LINK CHARACTERS")[[1]]
    expected_links <- Filter(length, lapply(old_links, function(set) {
      sort(new_number(intersect(set, chosen$characters)))
    }))
    expect_identical(new_links, expected_links, label = name)
    old_notes <- directive_arguments(w$p, "cnotes", "CHARACTER NOTES")[[1]]
    new_notes <- directive_arguments(w$q, "cnotes", "CHARACTER NOTES")[[1]]
    kept <- old_notes[old_notes$character %in% chosen$characters, ]
    expect_identical(new_notes$text[order(new_notes$character)],
                     kept$text[order(new_number(kept$character))], label = name)
    old_images <- directive_arguments(w$p, "timages", "TAXON IMAGES")[[1]]
    new_images <- directive_arguments(w$q, "timages", "TAXON IMAGES")[[1]]
    expect_identical(sort(new_images$name),
                     sort(old_images$name[old_images$item %in% chosen$items]), label = name)
    expect_identical(new_images$item, match(new_images$name, delta_items(w$q)$name))
  }
})

test_that("descriptions and keys from the written directives agree with the original's", {
  for (name in names(choices)) {
    chosen <- choices[[name]]
    w <- written_sample(chosen$characters, chosen$items)
    n <- length(chosen$characters)
    expect_identical(
      unname(suppressWarnings(delta_describe(w$p, items = chosen$items, characters = chosen$characters,
                                             directives = "tonat"))),
      unname(suppressWarnings(delta_describe(w$q, characters = seq_len(n), directives = "tonat"))),
      label = name)
    # Keys break ties between characters by their numbers: the same only in the same order.
    if (is.unsorted(chosen$characters)) next
    original <- suppressWarnings(delta_key(w$p, items = chosen$items, characters = chosen$characters,
                                           directives = "tokey"))
    written <- suppressWarnings(delta_key(w$q, characters = seq_len(n), directives = "tokey"))
    expect_identical(match(original$character, chosen$characters), written$character, label = name)
    expect_identical(original$text, written$text, label = name)
  }
})

test_that("directives that cannot be renumbered are left out with one warning naming them", {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  p <- suppressWarnings(read_delta(file.path(dir, "sample")))
  out <- tempfile()
  w <- tryCatch(write_delta(p, out, characters = 1:80), pellux_left_out_warning = identity)
  expect_s3_class(w, "pellux_left_out_warning")
  expect_match(conditionMessage(w),
               paste0(file.path(dir, "sample", "layout"), ", line 13: *CHARACTER FOR TAXON IMAGES is left out: it names character 88, which is not written"),
               fixed = TRUE)
  layout <- readLines(file.path(out, "layout"))
  expect_false(any(grepl("TAXON IMAGES|EXCLUDE CHARACTERS", layout)))
  expect_identical(layout[1:11], readLines(file.path(dir, "sample", "layout"))[1:11])
})
