quercus_files <- function() {
  system.file("extdata", "quercus", c("chars", "items", "specs"), package = "Pellux")
}

write_bytes <- function(bytes) {
  path <- tempfile()
  writeBin(bytes, path)
  path
}

# The condition that expr raises; NULL when it raises none.
read_error_of <- function(expr) {
  tryCatch({
    force(expr)
    NULL
  }, error = identity)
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
               message = c(sprintf("DELTA file not found: '%s'", missing[1]),
                           paste("In the characters file:", missing[1])),
               which = "characters"),
    two = list(args = list(missing[1], files[2], missing[2]),
               message = c(sprintf("DELTA files not found: '%s', '%s'", missing[1], missing[2]),
                           paste("In the characters file:", missing[1]),
                           paste("In the specifications file:", missing[2])),
               which = c("characters", "specifications")),
    folder = list(args = list(files[1], folder),
                  message = c(sprintf("DELTA file not found: '%s'", folder),
                              paste("In the items file:", folder)),
                  which = "items")
  )
  for (name in names(cases)) {
    error <- read_error_of(do.call(read_delta, cases[[name]]$args))
    expect_s3_class(error, "pellux_read_error")
    expect_identical(strsplit(conditionMessage(error), "\n")[[1]], cases[[name]]$message,
                     label = name)
    expect_identical(error$which, cases[[name]]$which, label = name)
    expect_identical(error$line, NA_integer_, label = name)
  }
})

test_that("bad arguments are refused before any file is read", {
  files <- quercus_files()
  cases <- list(
    chars_na = list(list(NA_character_, files[2]), "chars must be one file name"),
    items_two = list(list(files[1], files[2:3]), "items must be one file name"),
    specs_number = list(list(files[1], files[2], 3), "specs must be one file name"),
    encoding_unknown = list(list(files[1], files[2], encoding = "no-such-encoding"),
                            "encoding must be \"auto\" or an encoding that iconvlist() names, not \"no-such-encoding\""),
    encoding_na = list(list(files[1], files[2], encoding = NA_character_),
                       "encoding must be \"auto\" or the name of an encoding, as one string")
  )
  for (name in names(cases)) {
    expect_error(do.call(read_delta, cases[[name]][[1]]), cases[[name]][[2]], fixed = TRUE,
                 label = name)
  }
})

# Bad inputs: each row gives the files (chars, items and maybe specs), the
# message's lines (FILE stands for the failing file's path) and the line.
bad_inputs <- function() {
  files <- quercus_files()
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  specs <- write_delta_file(fixture_specs)
  long <- write_delta_file(c("*ITEM DESCRIPTIONS", "#A/ 1,1", strrep("2,2 ", 75)))
  long_head <- write_delta_file(c("*SHOW ~ a directive run on over", strrep("y", 300)))
  gzipped <- tempfile(fileext = ".gz")
  con <- gzfile(gzipped, "w")
  writeLines(fixture_chars, con)
  close(con)
  utf16 <- function(lines) {
    write_bytes(c(as.raw(c(0xff, 0xfe)),
                  iconv(paste(lines, collapse = "\n"), "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]]))
  }
  wrong_order <- paste("It is %s file (it has *%s): the files may be in the wrong order;",
                       "read_delta() takes the characters file, then the items file, then the",
                       "specifications file.")
  list(
    items_as_chars = list(
      files = list(items, chars), failing = items, which = "characters", line = 2L,
      message = "Parse error line 2 : character sequence break",
      diagnosis = sprintf(wrong_order, "an items", "ITEM DESCRIPTIONS")),
    chars_as_items = list(
      files = list(chars, chars), failing = chars, which = "items", line = NA_integer_,
      message = "Not a DELTA items file: 'FILE'",
      diagnosis = sprintf(wrong_order, "a characters", "CHARACTER LIST")),
    chars_as_specs = list(
      files = list(chars, items, chars), failing = chars, which = "specifications",
      line = NA_integer_, message = "Not a DELTA specifications file: 'FILE'",
      diagnosis = sprintf(wrong_order, "a characters", "CHARACTER LIST")),
    long_line = list(
      files = list(chars, long), failing = long, which = "items", line = 3L,
      message = "Error reading FILE",
      diagnosis = "Line 3 has 300 characters; a line of a DELTA file holds at most 255."),
    same_file_twice = list(
      files = list(long_head, long_head), which = "characters", line = 2L,
      message = "Error reading FILE",
      diagnosis = "Line 2 has 300 characters; a line of a DELTA file holds at most 255."),
    feature_unfinished = list(
      files = list(write_delta_file(c("#1. leaf/", "#2. fruit")), items),
      which = "characters", line = NA_integer_, message = "Failed to parse DELTA files",
      diagnosis = "The file ends inside a feature, state or unit: the '/' that ends it is missing."),
    name_at_the_end = list(
      files = list(chars, write_delta_file(c("#A/ 1,1", "#B/"))), which = "items",
      line = NA_integer_, message = "Failed to parse DELTA files",
      diagnosis = "The file ends right after an item name, with no attributes."),
    text_before_items = list(
      files = list(chars, write_delta_file(c("", "  ", "1,2", "#A/ 1,1"))), which = "items",
      line = 3L, message = "Error parsing FILE",
      diagnosis = paste("An items file begins with a directive ('*') or an item ('#');",
                        "this line begins with neither.")),
    empty_items = list(
      files = list(chars, write_bytes(raw(0))), which = "items", line = NA_integer_,
      message = "Not a DELTA items file: 'FILE'", diagnosis = "The file is empty."),
    blank_chars = list(
      files = list(write_delta_file(c("", "   ", "")), items), which = "characters",
      line = NA_integer_, message = "Not a DELTA characters file: 'FILE'",
      diagnosis = "The file is empty."),
    zip_items = list(
      files = list(chars, write_bytes(c(charToRaw("PK"), as.raw(c(3, 4, 20, 0, 0, 0, 8, 0))))),
      which = "items", line = 1L, message = "Error parsing FILE",
      diagnosis = "It is a zip archive, not DELTA text: unpack it and give the file inside."),
    gzip_chars = list(
      files = list(gzipped, items), failing = gzipped, which = "characters", line = NA_integer_,
      message = "Failed to parse DELTA files",
      diagnosis = "It is compressed with gzip, not DELTA text: decompress it first."),
    utf16_chars = list(
      files = list(utf16(fixture_chars), items), which = "characters", line = NA_integer_,
      message = "Failed to parse DELTA files",
      diagnosis = "It is UTF-16 text; DELTA files are 8-bit text: save it as UTF-8 or Windows-1252."),
    utf16_specs = list(
      files = list(chars, items, utf16(fixture_specs)), which = "specifications",
      line = NA_integer_, message = "Not a DELTA specifications file: 'FILE'",
      diagnosis = "It is UTF-16 text; DELTA files are 8-bit text: save it as UTF-8 or Windows-1252."),
    binary_chars = list(
      files = list(write_bytes(c(charToRaw("*C"), as.raw(c(0, 1, 2, 3)), charToRaw("\n#1. a/\n"))),
                   items),
      which = "characters", line = NA_integer_, message = "Not a DELTA characters file: 'FILE'",
      diagnosis = "It holds binary bytes (NUL or other control characters), not DELTA text."),
    cr_only_chars = list(
      files = list(write_bytes(charToRaw(paste(readLines(files[1]), collapse = "\r"))), items),
      which = "characters", line = 1L, message = "Error reading FILE",
      diagnosis = paste("Its lines end with a carriage return alone (classic Mac OS), so it reads",
                        "as one line: convert the line ends to LF or CR LF.")),
    cr_only_items = list(
      files = list(chars, write_bytes(charToRaw("#A/ 1,1\r#B/ 2,2\r"))), which = "items",
      line = NA_integer_, message = "Not a DELTA items file: 'FILE'",
      diagnosis = paste("Its lines end with a carriage return alone (classic Mac OS), so it reads",
                        "as one line: convert the line ends to LF or CR LF.")),
    open_comment = list(
      files = list(chars, write_delta_file(c("#A/ 1,1 2<open", "#B/ 1,2"))), which = "items",
      line = NA_integer_, message = "Parse error : end of comment character '>' missing",
      diagnosis = NULL),
    state_break = list(
      files = list(write_delta_file(c("#1. a/", "1. s/", "", "3. t/")), items),
      which = "characters", line = 4L, message = "Parse error line 4 : state sequence break",
      diagnosis = NULL)
  )
}

test_that("every bad input is a pellux_read_error that says which file, where and why", {
  cases <- bad_inputs()
  for (name in names(cases)) {
    case <- cases[[name]]
    role <- c(characters = 1L, items = 2L, specifications = 3L)[[case$which]]
    path <- if (is.null(case$failing)) case$files[[role]] else case$failing
    error <- read_error_of(do.call(read_delta, case$files))
    expect_s3_class(error, "pellux_read_error")
    expected <- c(gsub("FILE", path, case$message, fixed = TRUE),
                  paste0("In the ", case$which, " file: ", path,
                         if (!is.na(case$line)) sprintf(" (line %d)", case$line)),
                  case$diagnosis)
    expect_identical(strsplit(conditionMessage(error), "\n")[[1]], expected, label = name)
    expect_identical(error$file, path, label = name)
    expect_identical(error$which, case$which, label = name)
    expect_identical(error$line, case$line, label = name)
  }
})

test_that("the real data sets and the bundled oaks pass the checks", {
  sets <- list(quercus = quercus_files())
  dir <- shared_data_dir()
  for (folder in if (is.null(dir)) character(0) else list.dirs(dir, recursive = FALSE)) {
    sets[[basename(folder)]] <- file.path(folder, c("chars", "items", "specs"))
  }
  for (name in names(sets)) {
    files <- sets[[name]]
    p <- read_delta(files[1], files[2], files[3])
    expect_identical(p$get_items_nb(), new(DeltaParser, files[1], files[2], files[3])$get_items_nb(),
                     label = name)
  }
})

test_that("the first line is the parser's own message", {
  chars <- write_delta_file(fixture_chars)
  cases <- list(
    unfinished = list(write_delta_file(c("*CHARACTER LIST", "#1. leaf shape/", "   1. ovate")),
                      write_delta_file(fixture_items)),
    out_of_range = list(chars, write_delta_file(fixture_items),
                        write_delta_file("*CHARACTER TYPES 99,TE"))
  )
  for (name in names(cases)) {
    by_class <- error_message(do.call(new, c(list(DeltaParser), cases[[name]])))
    by_read <- conditionMessage(read_error_of(do.call(read_delta, cases[[name]])))
    expect_identical(strsplit(by_read, "\n")[[1]][1], by_class, label = name)
  }
})

test_that("a long line is found past the first megabyte, CR LF line ends counted right", {
  # The line of 255 characters before the long one ends the first megabyte
  # with its carriage return; its line feed begins the second.
  head <- "*ITEM DESCRIPTIONS\r\n#A/ 1,1\r\n"
  filler <- paste0(strrep("1,1 ", 25), "\r\n")
  before <- 1048576 - 256 - nchar(head)
  full <- as.integer(before %/% nchar(filler))
  text <- paste0(head, strrep(filler, full), strrep("2", before - full * nchar(filler) - 2),
                 "\r\n", strrep("3", 255), "\r\n", strrep("4", 256), "\r\n")
  expect_identical(substr(text, 1048576, 1048577), "\r\n")
  items <- write_bytes(charToRaw(text))
  error <- read_error_of(read_delta(write_delta_file(fixture_chars), items))
  long <- 2L + full + 3L
  expect_identical(error$line, long)
  expect_identical(strsplit(conditionMessage(error), "\n")[[1]][3],
                   sprintf("Line %d has 256 characters; a line of a DELTA file holds at most 255.",
                           long))
})

test_that("the published layouts read as the same data set", {
  # A UTF-8 byte-order mark, a *SHOW line wrapped, *COMMENT lines at the end.
  with_mark <- function(lines) {
    write_bytes(c(as.raw(c(0xef, 0xbb, 0xbf)), charToRaw(paste0(lines, "\n", collapse = ""))))
  }
  plain <- fixture_parser(specs = FALSE)
  chars <- c("*SHOW ~ Sedges, grasses and rushes of Europe, Asia and North",
             "America - character list.", fixture_chars)
  items <- c("*SHOW ~ Sedges, grasses and rushes of Europe, Asia and North",
             "America - item descriptions.", fixture_items,
             "*COMMENT coded from the floras of", "  both continents", "*COMMENT checked 2001")
  p <- read_delta(with_mark(chars), with_mark(items))
  expect_identical(p$get_chars_nb(), plain$get_chars_nb())
  expect_identical(lapply(seq_len(6), p$get_states), lapply(seq_len(6), plain$get_states))
  expect_identical(p$item_names(), plain$item_names())
  expect_identical(lapply(seq_len(5), p$item_attributes), lapply(seq_len(5), plain$item_attributes))
})

test_that("a file that cannot be read for lack of permission says so", {
  items <- write_delta_file(fixture_items)
  Sys.chmod(items, "000")
  on.exit(Sys.chmod(items, "644"))
  skip_if(file.access(items, 4L) == 0L, "this user reads any file")
  error <- read_error_of(read_delta(write_delta_file(fixture_chars), items))
  expect_identical(strsplit(conditionMessage(error), "\n")[[1]],
                   c(paste("Unable to open", items), paste("In the items file:", items),
                     "You have no permission to read it."))
})

test_that("a data set is read from its folder, its specifications file if there is one", {
  folder <- tempfile("dataset")
  dir.create(folder)
  writeLines(fixture_chars, file.path(folder, "chars"))
  writeLines(fixture_items, file.path(folder, "ITEMS"))  # as a data set made on Windows names it
  p <- read_delta(folder)
  expect_false(p$has_specifications())
  expect_identical(p$get_items_filename(), file.path(folder, "ITEMS"))
  expect_identical(attr(p, "delta_folder"), normalizePath(folder))
  writeLines(fixture_specs, file.path(folder, "specs"))
  p <- read_delta(folder, encoding = "latin1")
  expect_identical(p$get_specs_filename(), file.path(folder, "specs"))
  expect_identical(attr(p, "delta_encoding"), "latin1")
  expect_identical(lapply(1:5, p$item_attributes),
                   lapply(1:5, fixture_parser()$item_attributes))
})

test_that("a folder without its data files, or no folder, is refused", {
  folder <- tempfile("dataset")
  dir.create(folder)
  writeLines(fixture_chars, file.path(folder, "chars"))
  error <- read_error_of(read_delta(folder))
  expect_identical(conditionMessage(error),
                   paste0("DELTA file not found: '", file.path(folder, "items"), "'\n",
                          "In the items file: ", file.path(folder, "items")))
  expect_identical(error$which, "items")
  file <- file.path(folder, "chars")
  expect_identical(conditionMessage(read_error_of(read_delta(file))),
                   paste0("'", file, "' is no folder: give a data set's folder, or its ",
                          "characters and items files (read_delta(chars, items, specs))"))
  expect_error(read_delta(folder, specs = "specs"),
               "specs is found in the folder: read_delta(folder) takes no other file", fixed = TRUE)
  expect_error(read_delta(c(folder, folder)),
               "chars must be a data set's folder, or its characters file with items, not",
               fixed = TRUE)
})

test_that("a type the characters file contradicts is left, with one warning for all", {
  # A published flora declares IN for characters its characters file gives one state.
  chars <- write_delta_file(c("*CHARACTER LIST", "#1. habit/ 1. tree/ 2. shrub/",
                              "#2. Dahlgren's Order/ 1. Caryophyllales/",
                              "#3. Cronquist's Order/ 1. Caryophyllales/", "#4. height/ m/"))
  items <- write_delta_file(c("*ITEM DESCRIPTIONS", "# Silene/ 1,2 2,1 3,1 4,1-2"))
  specs <- write_delta_file("*CHARACTER TYPES 2-3,IN 4,RN")
  expect_warning(p <- read_delta(chars, items, specs), paste0(
    "The specifications give 2 characters a type the characters file does not allow; each keeps ",
    "the type it has (delta_check() reports each):\n",
    "  *CHARACTER TYPES gives character 2 type IN, which its type UM cannot become (a multistate ",
    "character stays multistate): it stays UM\n",
    "  *CHARACTER TYPES gives character 3 type IN, which its type UM cannot become (a multistate ",
    "character stays multistate): it stays UM"), fixed = TRUE)
  expect_identical(vapply(1:4, p$char_type_name, ""),
                   c("unordered_multistate", "unordered_multistate", "unordered_multistate",
                     "real_numeric"))
  found <- delta_check(p)
  expect_identical(found$character[found$kind == "character type not applied"], 2:3)
  expect_identical(unique(found$severity[found$kind == "character type not applied"]), "warning")
})
