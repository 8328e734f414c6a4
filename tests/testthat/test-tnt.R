# write_delta_tnt: a TNT xread matrix, read back with a small reader.

# The matrix of a TNT file as write_delta_tnt writes it: the taxa, the
# cells of each character (continuous ones first) and the character names,
# read the simple way TNT's xread reads them.
read_tnt <- function(file) {
  lines <- readLines(file, encoding = "UTF-8")
  stopifnot(lines[1] == "xread")
  dims <- as.integer(strsplit(lines[3], " ")[[1]])
  end <- match(";", lines)
  body <- lines[4:(end - 1L)]
  starts <- grep("^&\\[", body)
  cells <- NULL
  taxa <- NULL
  for (b in seq_along(starts)) {
    rows <- body[(starts[b] + 1L):(c(starts[-1L] - 1L, length(body))[b])]
    words <- strsplit(trimws(rows), " +")
    taxa <- vapply(words, `[`, "", 1L)
    block <- if (body[starts[b]] == "&[cont]") {
      lapply(words, `[`, -1L)
    } else {
      # One symbol a character, or a polymorphism in brackets.
      lapply(words, function(w) regmatches(w[2], gregexpr("\\[[^]]*\\]|.", w[2]))[[1]])
    }
    cells <- cbind(cells, do.call(rbind, block))
  }
  names_end <- length(lines) - 2L
  cnames <- lines[(match("cnames", lines) + 1L):names_end]
  stopifnot(lines[names_end + 1L] == ";", lines[length(lines)] == "proc/;")
  list(dims = dims, title = lines[2], taxa = taxa, cells = cells,
       cnames = sub(";$", "", sub("^\\{ [0-9]+ ", "", cnames)),
       numbers = as.integer(sub("^\\{ ([0-9]+) .*", "\\1", cnames)))
}

test_that("numeric characters are continuous, multistate ones discrete, cell by cell", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".tnt")
  written <- expect_silent(write_delta_tnt(p, file))
  expect_identical(as.character(written), file)
  expect_identical(nrow(attr(written, "left_out")), 0L)
  mapping <- attr(written, "characters")
  expect_identical(mapping, data.frame(
    tnt = 0:5, character = c(2L, 1L, 3L, 4L, 5L, 6L),
    label = c("leaf length", "leaf shape", "O'Brien's (colour) index", "hairs", "hair type", "scales"),
    type = c("continuous", rep("discrete", 5)), stringsAsFactors = FALSE))
  read <- read_tnt(file)
  expect_identical(read$dims, c(6L, 7L))
  expect_identical(read$taxa, c("Carex_nigra", "Poa_annua", "Bare", "O_Brien_s_hybrid_sedge",
                                "Juncus_item_5", "Juncus_item_6", "Luzula"))
  expected <- cbind(c("?", "?", "?", "?", "?", "4.5", "?"),
                    gsub("\\((.*)\\)", "[\\1]", nexus_expected))
  expect_identical(unname(read$cells), unname(expected))
  expect_identical(read$numbers, 0:5)
  expect_identical(read$cnames, c("leaf_length", "leaf_shape ovate lanceolate linear",
                                  "O_Brien_s_colour_index white yellow", "hairs present absent",
                                  "hair_type simple stellate",
                                  paste(c("scales", paste0("s", 1:12)), collapse = " ")))
  expect_match(read$title, "TNT characters 0: the continuous DELTA characters 2; TNT characters 1 to 5: the multistate DELTA characters 1 3 4 5 6 (states renumbered from 0)",
               fixed = TRUE)
})

test_that("ranges are min-max of the normal values; anything else is ?", {
  items <- c("# A/ 1,1 2,5-12 3,4", "# B/ 2,(2-)25(-40) 3,5/7", "# C/ 2,U 3,V",
             "# D/ 2,- 3,2.25&3", "# E/ 2,(1-) 3,1e3")
  p <- fixture_parser(chars = keyed_chars, items = items, specs_lines = keyed_specs)
  file <- tempfile(fileext = ".tnt")
  mapping <- attr(write_delta_tnt(p, file, characters = c(3, 1, 2)), "characters")
  expect_identical(mapping$character, c(3L, 2L, 1L))
  read <- read_tnt(file)
  expect_identical(unname(read$cells),
                   cbind(c("4", "5-7", "?", "2.25-3", "1000"), c("5-12", "25", "?", "?", "?"),
                         c("0", "?", "?", "?", "?")))
  # The specifications' key states regroup the states of character 1.
  expect_identical(read$cnames[3], "leaf_shape ovate_lanceolate linear_round")
})

test_that("only numeric characters, or only multistate ones, make one block", {
  p <- fixture_parser(chars = keyed_chars, items = keyed_items, specs_lines = keyed_specs)
  file <- tempfile(fileext = ".tnt")
  write_delta_tnt(p, file, characters = 2)
  lines <- readLines(file)
  expect_identical(grep("^&", lines, value = TRUE), "&[cont]")
  write_delta_tnt(p, file, characters = 1)
  lines <- readLines(file)
  expect_identical(grep("^&", lines, value = TRUE), "&[num]")
  expect_identical(read_tnt(file)$dims, c(1L, 7L))
})

test_that("wrong arguments and characters of too many states are refused", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".tnt")
  expect_error(write_delta_tnt(p, NA_character_), "file must be one file name", fixed = TRUE)
  expect_error(write_delta_tnt(p, file, characters = c(7, 1)),
               "Only multistate and numeric characters can be written; 7 is not", fixed = TRUE)
  expect_error(write_delta_tnt(p, file, characters = 9),
               "Character number out of range in characters: 9 (the data set has 7 characters)",
               fixed = TRUE)
  expect_false(file.exists(file))
  pattern <- c("#1. pattern/", sprintf("   %d. p%d/", 1:33, 1:33), "#2. colour/ 1. red/ 2. blue/")
  p <- fixture_parser(specs = FALSE, chars = pattern, items = c("# A/ 1,33 2,1", "# B/ 1,1 2,2"))
  written <- expect_silent(write_delta_tnt(p, file))
  expect_identical(attr(written, "characters")$character, 2L)
  expect_identical(attr(written, "left_out"),
                   data.frame(character = 1L,
                              reason = "more than 32 states, which cannot be written with one TNT symbol each",
                              stringsAsFactors = FALSE))
  expect_warning(expect_error(write_delta_tnt(p, file, characters = 1),
                              "There is no character to write", fixed = TRUE),
                 "Character 1 left out: more than 32 states cannot be written with one TNT symbol each",
                 fixed = TRUE)
})

# The normal range of a numeric values text, read here the simple way real
# files write them: comments and extremes left out, alternatives joined by
# '/', ranges and combinations by '-' and '&'; NULL when there is no number.
numbers_written <- function(values) {
  repeat {
    plain <- gsub("<[^<>]*>", "", values)
    if (identical(plain, values)) break
    values <- plain
  }
  values <- gsub("\\([^()]*\\)", "", values)
  numbers <- suppressWarnings(as.numeric(unlist(strsplit(values, "[-/&]"))))
  numbers <- numbers[!is.na(numbers)]
  if (length(numbers) == 0L) NULL else range(numbers)
}

test_that("the real data sets read back as their values say", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    file <- tempfile(fileext = ".tnt")
    mapping <- attr(write_delta_tnt(p, file), "characters")
    read <- read_tnt(file)
    expect_identical(read$dims, c(nrow(mapping), p$item_count()), label = name)
    values <- delta_matrix(p)
    # The discrete cells are those of the NEXUS file, in brackets.
    discrete <- mapping$character[mapping$type == "discrete"]
    nexus <- tempfile(fileext = ".nex")
    write_delta_nexus(p, nexus, characters = discrete)
    lines <- readLines(nexus)
    rows <- sub("^    [A-Za-z0-9_]+ +", "", lines[seq(match("  MATRIX", lines) + 1L, length.out = p$item_count())])
    nexus_cells <- do.call(rbind, regmatches(rows, gregexpr("\\([^)]*\\)|.", rows)))
    expect_identical(unname(read$cells[, mapping$type == "discrete", drop = FALSE]),
                     unname(chartr("()", "[]", nexus_cells)), label = name)
    wrong <- character(0)
    for (k in which(mapping$type == "continuous")) {
      for (item in seq_len(p$item_count())) {
        text <- values[item, mapping$character[k]]
        range <- if (is.na(text) || grepl("^[-UV]", text)) NULL else numbers_written(text)
        cell <- read$cells[item, k]
        # min-max: the '-' after a digit.
        ends <- suppressWarnings(as.numeric(strsplit(cell, "(?<=[0-9])-", perl = TRUE)[[1]]))
        right <- if (is.null(range)) identical(cell, "?") else isTRUE(all.equal(range(ends), range))
        if (!right) wrong <- c(wrong, sprintf("item %d character %d: %s (%s)", item,
                                              mapping$character[k], cell, text))
      }
    }
    expect_identical(wrong, character(0), label = name)
  }
})
