# delta_directives(): the directives of a data set's directive files, with
# their INPUT FILE chains, their arguments as R values, errors and notes.

# A data set in a folder of its own, with a directive file tonat naming the
# others: returns the folder.
write_data_set_folder <- function(tonat = c("*SHOW Natural language", "*INPUT FILE specs",
                                            "*INPUT FILE layout", "*INPUT FILE chars",
                                            "*INPUT FILE items"),
                                  layout = c("*OMIT INNER COMMENTS", "*LINK CHARACTERS 1:3 5-6")) {
  folder <- tempfile("dataset")
  dir.create(folder)
  writeLines(fixture_chars, file.path(folder, "chars"))
  writeLines(fixture_items, file.path(folder, "items"))
  writeLines(fixture_specs, file.path(folder, "specs"))
  writeLines(tonat, file.path(folder, "tonat"))
  writeLines(layout, file.path(folder, "layout"))
  folder
}

test_that("delta_directives reads a file and the files it names, in reading order", {
  folder <- write_data_set_folder()
  p <- read_delta(folder)
  d <- delta_directives(p, "tonat")
  expect_s3_class(d, "delta_directives")
  expect_identical(names(d), c("file", "line", "name", "type", "text", "arguments"))
  expect_identical(basename(d$file), c("tonat", "tonat", "tonat", "layout", "layout", "tonat",
                                       "tonat"))
  expect_identical(d$line, c(1L, 2L, 3L, 1L, 2L, 4L, 5L))
  expect_identical(d$name, c("SHOW", "INPUT FILE", "INPUT FILE", "OMIT INNER COMMENTS",
                             "LINK CHARACTERS", "INPUT FILE", "INPUT FILE"))
  expect_identical(vapply(d$arguments[c(2, 3, 6, 7)], `[[`, "", "read_as"),
                   c("specifications", "directives", "characters", "items"))
  expect_identical(d$arguments[[5]], list(c(1L, 3L), 5:6))
  expect_null(d$arguments[[4]])
  # The same file read alone: the data files are known by their first directive.
  alone <- delta_directives(file.path(folder, "tonat"))
  expect_identical(alone$name[2:3], c("INPUT FILE", "CHARACTER TYPES"))
  expect_identical(delta_directives(folder, "layout")$name,
                   c("OMIT INNER COMMENTS", "LINK CHARACTERS"))
})

test_that("each type of argument reaches R in its own shape", {
  folder <- write_data_set_folder()
  p <- read_delta(folder)
  cases <- list(
    text = list("*HEADING Sedges\n  of Europe #DATE", "Sedges of Europe #DATE"),
    number = list("*PRINT WIDTH 78", 78),
    characters = list("*EXCLUDE CHARACTERS 2 4-6", c(2L, 4L, 5L, 6L)),
    items = list("*INCLUDE ITEMS 1-3", 1:3),
    values = list("*CHARACTER RELIABILITIES 1-2,7 6,3.5",
                  list(character = c(1L, 2L, 6L), value = c(7, 7, 3.5))),
    types = list("*CHARACTER TYPES 4,TE", list(character = 4L, type = "TE")),
    implicit = list("*IMPLICIT VALUES 3,2:1 5,1",
                    list(character = c(3L, 5L), value = c(2L, 1L), value_2 = c(1L, NA))),
    dependencies = list("*DEPENDENT CHARACTERS 1,1/3:2:4-5",
                        list(character = rep(1L, 6L), state = rep(c(1L, 3L), each = 3L),
                             dependent = rep(c(2L, 4L, 5L), 2L))),
    sets = list("*REPLACE SEMICOLON BY COMMA 1-2:4 5:6", list(c(1L, 2L, 4L), 5:6)),
    texts = list("*ITEM SUBHEADINGS\n#1. Leaves.\n#3. Flowers\n  and fruit.",
                 list(character = c(1L, 3L), text = c("Leaves.", "Flowers and fruit."))),
    notes = list("*CHARACTER NOTES\n#2:5. Measured dry.",
                 list(character = c(2L, 5L), text = c("Measured dry.", "Measured dry."))),
    vocabulary = list("*VOCABULARY\n#1. ou\n#16. <alternate comma> ,",
                      list(number = c(1L, 16L), comment = c("", "alternate comma"),
                           text = c("ou", ","))),
    item_texts = list("*ITEM HEADINGS\n# Poa annua/ Grasses\n#5. Rushes",
                      list(item = c(2L, 5L), name = c("Poa annua", ""),
                           text = c("Grasses", "Rushes"))),
    emphasize = list("*EMPHASIZE CHARACTERS\n# Juncus/ 1 3",
                     list(item = c(5L, 5L), name = c("Juncus", "Juncus"), character = c(1L, 3L))),
    key_states = list("*KEY STATES 2,~5/5~ 1,1&2/3",
                      list(character = c(1L, 1L, 2L, 2L), key_state = c(1L, 2L, 1L, 2L),
                           low = c(NA, NA, -Inf, 5), high = c(NA, NA, 5, Inf),
                           states = list(1:2, 3L, integer(0), integer(0)))),
    keyword_characters = list("*DEFINE CHARACTERS \"leaf  shape\" 1 3-4",
                              list(keyword = "leaf shape", characters = c(1L, 3L, 4L))),
    keyword_items = list("*DEFINE TAXA sedges 1", list(keyword = "sedges", items = 1L)),
    match = list("*SET MATCH OVERLAP\n  UNKNOWNS", "OVERLAP UNKNOWNS"),
    data = list("*CHARACTER LIST\n#1. x/", NULL),
    unknown = list("*FROBNICATE 1 2", NULL)
  )
  for (name in names(cases)) {
    file <- file.path(folder, paste0("case_", name))
    writeLines(cases[[name]][[1]], file)
    got <- delta_directives(p, basename(file))$arguments[[1]]
    if (is.data.frame(got)) got <- as.list(got)
    expect_identical(got, cases[[name]][[2]], label = name)
  }
})

test_that("images come with their subjects, sounds and overlays", {
  folder <- write_data_set_folder()
  p <- read_delta(folder)
  writeLines(c("*TAXON IMAGES", "# Poa annua/ poa.gif <@subject Habit> <@sound call.wav>",
               "  <@text x=10 y=20 w=300 h=-1 m t=Poa", "   in flower>",
               "#5. juncus.jpg <@item x=1 y=2 w=3 h=-2 x=4 y=5 w=6 h=7 e p>"),
             file.path(folder, "timages"))
  images <- delta_directives(p, "timages")$arguments[[1]]
  expect_identical(images$item, c(2L, 5L))
  expect_identical(images$file, c("poa.gif", "juncus.jpg"))
  expect_identical(images$subject, c("Habit", ""))
  expect_identical(images$sound, c("call.wav", ""))
  overlays <- images$overlays[[1]]
  expect_identical(overlays$kind, c("subject", "sound", "text"))
  expect_identical(overlays$text[3], "Poa in flower")
  expect_identical(c(overlays$x[3], overlays$h[3]), c(10, -1))
  expect_identical(images$overlays[[2]]$hotspots, 1L)
})

test_that("a malformed directive is an error naming its file, line and directive", {
  folder <- write_data_set_folder(layout = c("*OMIT COMMENTS", "*EXCLUDE CHARACTERS 2 9"))
  p <- read_delta(folder)
  error <- tryCatch(delta_directives(p, "tonat"), error = identity)
  expect_s3_class(error, "pellux_read_error")
  expect_identical(conditionMessage(error),
                   paste0("Error parsing ", file.path(normalizePath(folder), "layout"),
                          ", line 2, *EXCLUDE CHARACTERS: character 9 is out of range (the data ",
                          "set has 6 characters)"))
  expect_identical(error$which, "directives")
  # Without the data set, numbers are not checked against it.
  expect_identical(delta_directives(file.path(folder, "layout"))$arguments[[2]], c(2L, 9L))
})

test_that("files that name each other are an error, a missing file a warning", {
  folder <- write_data_set_folder(tonat = c("*SHOW a", "*INPUT FILE ofonts", "*INPUT FILE layout"),
                                  layout = c("*LIST HEADING", "*INPUT FILE tonat"))
  expect_error(delta_directives(folder, "layout"),
               paste0("Error parsing ", file.path(folder, "tonat"), ", line 3, *INPUT FILE: ",
                      file.path(folder, "layout"), " is being read already: the files would ",
                      "name each other without end"), fixed = TRUE)
  writeLines(c("*SHOW a", "*INPUT FILE ofonts", "*PRINT WIDTH 80"), file.path(folder, "tonat"))
  expect_warning(d <- delta_directives(folder, "tonat"),
                 paste0("Some directives were left unread:\n  ", file.path(folder, "tonat"),
                        ", line 2: *INPUT FILE ofonts: there is no such file (",
                        file.path(folder, "ofonts"), "); its directives are left out"),
                 fixed = TRUE)
  expect_identical(d$arguments[[2]]$read_as, "missing")
  expect_identical(d$name[3], "PRINT WIDTH")
})

test_that("its arguments are checked", {
  p <- read_delta(write_data_set_folder())
  expect_error(delta_directives(p),
               "file must be the name of a directive file of the parser's folder, such as \"tonat\", not NULL",
               fixed = TRUE, class = "pellux_argument_error")
  expect_error(delta_directives(42), "x must be one file name, not 42", fixed = TRUE)
  expect_error(delta_directives(p, "nothing"), "Cannot read the directives file ", fixed = TRUE)
  expect_error(delta_directives(tempdir()), "Cannot read the directives file ", fixed = TRUE)
})

test_that("a parser read from its files finds directive files beside its characters file", {
  folder <- write_data_set_folder()
  p <- read_delta(file.path(folder, "chars"), file.path(folder, "items"),
                  file.path(folder, "specs"))
  expect_null(attr(p, "delta_folder"))
  expect_identical(delta_directives(p, "layout")$name, c("OMIT INNER COMMENTS", "LINK CHARACTERS"))
})

test_that("a relative path is taken from the working directory before the data set's folder", {
  folder <- write_data_set_folder()
  p <- read_delta(folder)
  elsewhere <- tempfile("wd-")
  dir.create(file.path(elsewhere, "mine"), recursive = TRUE)
  writeLines("*OMIT COMMENTS", file.path(elsewhere, "mine", "layout"))
  old <- setwd(elsewhere)
  on.exit({
    setwd(old)
    unlink(elsewhere, recursive = TRUE)
  })
  expect_identical(delta_directives(p, "mine/layout")$name, "OMIT COMMENTS")
  expect_identical(delta_directives(p, "layout")$name, c("OMIT INNER COMMENTS", "LINK CHARACTERS"))
})

test_that("printing shows one line per directive", {
  d <- delta_directives(read_delta(write_data_set_folder()), "tonat")
  out <- capture.output(print(d, n = 3))
  expect_identical(out[1], "DELTA directives: 7 directives from 2 files")
  expect_match(out[4], "^ tonat +1  \\*SHOW +Natural language$")
  expect_match(out[5], "\\*INPUT FILE +specs \\(specifications\\)$")
  expect_identical(out[7], "... and 4 more rows; print(x, n = Inf) shows them all")
  # Some of its columns print as a data frame.
  out <- capture.output(print(d[, c("line", "name")]))
  expect_match(out[1], "^ +line +name$")
})

test_that("the real data sets' directive files are read with their data sets", {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  data_files <- c("chars", "items", "specs")
  for (set in c("sample", "ponerini")) {
    p <- read_delta(file.path(dir, set))
    for (file in setdiff(list.files(file.path(dir, set)), c(data_files, "expected"))) {
      d <- suppressWarnings(delta_directives(p, file))
      label <- paste(set, file)
      expect_gt(nrow(d), 0L)
      expect_false(any(d$type == "unknown"), label = label)
      # What can be read is read: only data are left to their own readers.
      unread <- vapply(d$arguments, is.null, TRUE) & !d$type %in% c("none", "data")
      expect_identical(d$name[unread], character(0), label = label)
    }
  }
  layout <- delta_directives(file.path(dir, "sample", "layout"))
  links <- layout$arguments[[which(layout$name == "LINK CHARACTERS")]]
  expect_length(links, 19L)
  expect_identical(links[[10]], c(45:47, 52:54))
})
