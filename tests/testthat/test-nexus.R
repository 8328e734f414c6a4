# write_delta_nexus: the multistate characters, and the numeric ones through
# their key states, as a NEXUS matrix, read back with ape::read.nexus.data.

# A cell as ape::read.nexus.data gives it: (01) as "0/1", letters in lower case.
as_ape <- function(cells) tolower(gsub("(?<=.)(?=.)", "/", gsub("[()]", "", cells), perl = TRUE))

test_that("every kind of value gets its NEXUS cell", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".nex")
  # Left out by default: a fact of the result, not a warning.
  written <- expect_silent(write_delta_nexus(p, file))
  expect_identical(as.character(written), file)
  expect_identical(attr(written, "left_out"),
                   data.frame(character = 2L,
                              reason = "numeric, without key states",
                              stringsAsFactors = FALSE))
  mapping <- attr(written, "characters")
  expect_identical(mapping, data.frame(nexus = 1:5, character = c(1L, 3L, 4L, 5L, 6L),
                                       label = c("leaf shape", "O'Brien's (colour) index", "hairs",
                                                 "hair type", "scales"),
                                       stringsAsFactors = FALSE))
  lines <- readLines(file, encoding = "UTF-8")
  # Taxa are words of letters, digits and '_', as Claddis's reader takes them.
  taxa <- gsub("^_|_$", "", gsub("[^A-Za-z0-9]+", "_", rownames(nexus_expected)))
  rows <- sprintf("%s  %s", format(taxa), apply(nexus_expected, 1L, paste, collapse = ""))
  matrix_lines <- lines[(grep("^  MATRIX$", lines) + 1L):(grep("^  ;$", lines)[2] - 1L)]
  expect_identical(trimws(matrix_lines), trimws(rows))
  expect_true(all(c("  DIMENSIONS NTAX=7 NCHAR=5;",
                    "  FORMAT DATATYPE=STANDARD MISSING=? GAP=- SYMBOLS=\"0 1 2 3 4 5 6 7 8 9 A B\";",
                    "    [DELTA 1] 1 'leaf shape' / 'ovate' 'lanceolate' 'linear',",
                    "    [DELTA 3] 2 'O''Brien''s (colour) index' / 'white' 'yellow',",
                    "    [DELTA 6] 5 'scales' / 's1' 's2' 's3' 's4' 's5' 's6' 's7' 's8' 's9' 's10' 's11' 's12'",
                    "  TYPESET * UNTITLED = unord: 1-3, ord: 4-5;") %in% lines))
  expect_identical(lines[1], "#NEXUS")

  skip_if_not_installed("ape")
  read <- ape::read.nexus.data(file)
  expect_identical(unname(lapply(read, unname)),
                   unname(lapply(seq_len(nrow(nexus_expected)),
                                 function(i) as_ape(nexus_expected[i, ]))))
  expect_identical(names(read)[1:3], c("Carex_nigra", "Poa_annua", "Bare"))
})

test_that("the result prints the file and the characters left out, and why", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".nex")
  written <- write_delta_nexus(p, file)
  expect_identical(capture.output(print(written)),
                   c(sprintf("NEXUS file %s: 5 characters written", file),
                     "1 character left out:", "  2: numeric, without key states"))
  expect_identical(capture.output(print(write_delta_nexus(p, file, characters = 1))),
                   sprintf("NEXUS file %s: 1 character written", file))
})

test_that("the characters argument chooses and orders the characters", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".nex")
  mapping <- attr(write_delta_nexus(p, file, characters = c(6, 1, 6)), "characters")
  expect_identical(mapping$character, c(6L, 1L))
  lines <- readLines(file)
  expect_true("    [DELTA 6] 1 'scales' / 's1' 's2' 's3' 's4' 's5' 's6' 's7' 's8' 's9' 's10' 's11' 's12'," %in% lines)
  expect_true("  DIMENSIONS NTAX=7 NCHAR=2;" %in% lines)
  expect_true(any(grepl("^    Poa_annua +\\(1B\\)\\(02\\)$", lines)))
  expect_true("  TYPESET * UNTITLED = unord: 2, ord: 1;" %in% lines)
})

test_that("labels keep their meaning: a comment alone, repeated labels, RTF symbols", {
  chars <- c("#1. <longevity of plants>/ 1. annual/ 2. perennial/",
             "#2. hairs/ 1. soft/ 2. stiff/",
             "#3. hairs <of the leaves>/ 1. 10\\endash 20 per mm/ 2. more/",
             "#4. angle in \\deg{}/ 1. acute/ 2. obtuse\\emdash wide/")
  p <- fixture_parser(specs = FALSE, chars = chars, items = "# Poa\\endash annua/ 1,1 2,1 3,2 4,1")
  file <- tempfile(fileext = ".nex")
  mapping <- attr(write_delta_nexus(p, file), "characters")
  expect_identical(mapping$label, c("longevity of plants", "hairs (DELTA 2)", "hairs (DELTA 3)",
                                    "angle in \u00b0"))
  lines <- readLines(file, encoding = "UTF-8")
  expect_true(all(c("    [DELTA 1] 1 'longevity of plants' / 'annual' 'perennial',",
                    "    [DELTA 3] 3 'hairs (DELTA 3)' / '10\u201320 per mm' 'more',",
                    "    [DELTA 4] 4 'angle in \u00b0' / 'acute' 'obtuse\u2014wide'",
                    "    Poa_annua  0010") %in% lines))
})

test_that("wrong arguments and characters that cannot be written are refused", {
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  file <- tempfile(fileext = ".nex")
  cases <- list(
    list(args = list(file = NA_character_), message = "file must be one file name"),
    list(args = list(file = c("a", "b")), message = "file must be one file name"),
    list(args = list(file = file, characters = 7), message = "Only multistate and numeric characters can be written; 7 is not"),
    list(args = list(file = file, characters = c(7, 1, 7, 2)), message = "Only multistate and numeric characters can be written; 7 is not"),
    list(args = list(file = file, key_states = NA_character_), message = "key_states must be NULL or KEY STATES entries such as \"2,~199/200-499/500~ 8,1-3/4-6/7\""),
    list(args = list(file = file, key_states = "2,1-x"), message = "Key states of character 2: \"1-x\" is not a key state"),
    list(args = list(file = file, key_states = "7,1"), message = "Key states: character 7 is neither multistate nor numeric"),
    list(args = list(file = file, key_states = "9,1"), message = "Key states: character number 9 out of range (the data set has 7 characters)"),
    list(args = list(file = file, characters = c(0, 8)), message = "Character numbers out of range in characters: 0, 8 (the data set has 7 characters)"),
    list(args = list(file = file, characters = "1"), message = "characters must be a vector of character numbers")
  )
  for (case in cases) {
    expect_error(do.call(write_delta_nexus, c(list(p), case$args)), case$message, fixed = TRUE)
  }
  expect_warning(expect_error(write_delta_nexus(p, file, characters = 2),
                              "There is no character to write", fixed = TRUE),
                 "Numeric character 2 left out", fixed = TRUE)
  expect_false(file.exists(file))
  expect_error(write_delta_nexus(1, file), "p must be a DeltaParser", fixed = TRUE)
  expect_error(write_delta_nexus(unserialize(serialize(p, NULL)), file), "This DeltaParser was restored from a saved session and holds no data set", fixed = TRUE)
})

test_that("a character with more than 36 states is left out, with a warning when asked for", {
  # One state a line: a line of the characters file holds at most 255 characters.
  pattern <- function(n) c("#1. pattern/", sprintf("   %d. p%d/", seq_len(n), seq_len(n)))
  many <- c(pattern(37), "#2. colour/ 1. red/ 2. blue/")
  p <- fixture_parser(specs = FALSE, chars = many, items = c("# A/ 1,37 2,1", "# B/ 1,1 2,2"))
  file <- tempfile(fileext = ".nex")
  written <- expect_silent(write_delta_nexus(p, file))
  expect_identical(attr(written, "characters")$character, 2L)
  expect_identical(attr(written, "left_out")$reason,
                   "more than 36 states, which cannot be written with one symbol each")
  expect_warning(expect_error(write_delta_nexus(p, file, characters = 1),
                              "There is no character to write", fixed = TRUE),
                 "Character 1 left out: more than 36 states cannot be written with one symbol each",
                 fixed = TRUE)
  p <- fixture_parser(specs = FALSE, chars = pattern(36), items = c("# A/ 1,36", "# B/ 1,35/36"))
  write_delta_nexus(p, file)
  expect_true(all(c("    A  Z", "    B  (YZ)") %in% readLines(file)))
})

# The states a values text names for a character of n states, read here
# the simple way real files write them: alternatives joined by '/',
# combinations by '&', ranges by '-' (every state between in an ordered
# character, the two ends in an unordered one); comments left out. NULL
# when it holds no state: 'U', 'V', '-' or nothing else.
states_written <- function(values, n, ordered) {
  repeat {
    plain <- gsub("<[^<>]*>", "", values)
    if (identical(plain, values)) break
    values <- plain
  }
  states <- integer(0)
  for (alternative in strsplit(values, "/", fixed = TRUE)[[1]]) {
    if (!nzchar(alternative) || substr(alternative, 1, 1) %in% c("U", "V", "-")) next
    numbers <- as.numeric(strsplit(gsub("[()]", "", alternative), "[-&]")[[1]])
    if (grepl("-", alternative, fixed = TRUE) && ordered) numbers <- seq(min(numbers), max(numbers))
    states <- c(states, numbers)
  }
  states <- sort(unique(states[states == round(states) & states >= 1 & states <= n]))
  if (length(states) == 0L) NULL else as.integer(states)
}

# The cells of the file read back that disagree with what the item's first
# attribute for the character says, or, for an item without one, with the
# implicit value and the dependency rules: none is expected.
nexus_disagreements <- function(p) {
  file <- tempfile(fileext = ".nex")
  on.exit(unlink(file))
  # The numeric characters, without key states, are left out.
  mapping <- attr(write_delta_nexus(p, file), "characters")
  read <- ape::read.nexus.data(file)
  if (length(read) != p$item_count()) return("number of taxa")
  symbols <- tolower(c(0:9, LETTERS))
  rules <- p$get_all_dependencies()
  wrong <- character(0)
  main_of <- delta_items(p)$variant_of
  for (item in seq_len(p$item_count())) {
    attributes <- p$item_attributes(item)
    # A variant item takes what it does not code from its main item.
    if (!is.na(main_of[item])) {
      inherited <- p$item_attributes(main_of[item])
      attributes <- rbind(attributes,
                          inherited[!inherited$character %in% attributes$character, ])
    }
    if (length(read[[item]]) != nrow(mapping)) return(paste("number of characters of item", item))
    for (k in seq_len(nrow(mapping))) {
      char <- mapping$character[k]
      cell <- read[[item]][k]
      coded <- attributes$attribute[attributes$character %in% char]
      right <- if (length(coded) > 0L) {
        values <- sub("^[0-9]+(<(?:[^<>]++|(?1))*+>)?,", "", coded[1], perl = TRUE)
        pseudo <- substr(strsplit(gsub("<[^>]*>", "", values), "/", fixed = TRUE)[[1]], 1, 1)
        states <- states_written(values, p$state_count(char),
                                 p$char_type_name(char) == "ordered_multistate")
        if ("V" %in% pseudo || (is.null(states) && "U" %in% pseudo)) {
          identical(cell, "?")
        } else if (is.null(states)) {
          # A comment alone is unknown.
          identical(cell, if (length(pseudo) > 0L && all(pseudo == "-")) "-" else "?")
        } else {
          identical(match(strsplit(cell, "/", fixed = TRUE)[[1]], symbols), states)
        }
      } else if (cell %in% symbols) {
        identical(match(cell, symbols), p$implicit_value(char, 1L))
      } else if (identical(cell, "-")) {
        any(vapply(rules, function(dependents) char %in% dependents, TRUE))
      } else {
        identical(cell, "?")
      }
      if (!right) wrong <- c(wrong, sprintf("item %d character %d: %s", item, char, cell))
    }
  }
  wrong
}

test_that("the bundled oaks read back through ape as their values say", {
  skip_if_not_installed("ape")
  p <- oaks()
  expect_identical(nexus_disagreements(p), character(0))
  file <- tempfile(fileext = ".nex")
  expect_identical(attr(expect_silent(write_delta_nexus(p, file)), "left_out")$character,
                   c(3L, 5L, 8L, 9L, 10L, 13L, 16L, 20L, 21L))
  read <- ape::read.nexus.data(file)
  expect_identical(names(read)[1:2], c("Quercus_robur_L", "Quercus_petraea_Matt_Liebl"))
  # Q. suber: leaf margin toothed (12,2) makes sinuses and lobe tips inapplicable;
  # lobes 5 and 3 of leaf blade shape; cup scales reflexed; nut shell U.
  expect_identical(read[["Quercus_suber_L"]][c(5, 7, 8, 13, 14)], c("2/4", "-", "-", "2", "?"))
})

test_that("the real data sets read back through ape as their values say", {
  skip_if_not_installed("ape")
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    expect_identical(nexus_disagreements(p), character(0), label = name)
  }
})

test_that("numeric characters are written through their key states, multistate ones regrouped", {
  p <- fixture_parser(chars = keyed_chars, items = keyed_items, specs_lines = keyed_specs)
  file <- tempfile(fileext = ".nex")
  written <- expect_silent(write_delta_nexus(p, file))
  expect_identical(attr(written, "left_out")$character, 3L)
  expect_identical(attr(written, "characters")$character, 1:2)
  lines <- readLines(file)
  expect_true(all(c("    [DELTA 1] 1 'leaf shape' / 'ovate/lanceolate' 'linear/round',",
                    "    [DELTA 2] 2 'leaf length' / '~9.9 mm' '10-19.9 mm' '20~ mm'",
                    "  FORMAT DATATYPE=STANDARD MISSING=? GAP=- SYMBOLS=\"0 1 2\";",
                    "  TYPESET * UNTITLED = unord: 1, ord: 2;") %in% lines))
  skip_if_not_installed("ape")
  read <- ape::read.nexus.data(file)
  expect_identical(unname(lapply(read, unname)),
                   unname(lapply(seq_len(nrow(keyed_expected)),
                                 function(i) as_ape(keyed_expected[i, ]))))
})

test_that("key_states adds key states and replaces those of the characters it names", {
  p <- fixture_parser(chars = keyed_chars, items = keyed_items, specs_lines = keyed_specs)
  file <- tempfile(fileext = ".nex")
  mapping <- attr(write_delta_nexus(p, file, key_states = c("3,~4/5~", "2,~15/15.1~")),
                  "characters")
  expect_identical(mapping$character, 1:3)
  lines <- readLines(file)
  expect_true("    [DELTA 3] 3 'petals' / '~4' '5~'" %in% lines)
  expect_true("    [DELTA 2] 2 'leaf length' / '~15 mm' '15.1~ mm'," %in% lines)
  rows <- sub("^ +[A-G] +", "", lines[grep("^    [A-G] ", lines)])
  expect_identical(rows, c("000", "111", "00?", "???", "--?", "?0?", "?(01)?"))
  # Without specifications, only the argument's key states count.
  p <- fixture_parser(chars = keyed_chars, items = keyed_items,
                      specs_lines = "*CHARACTER TYPES 2,RN 3,IN 4,TE")
  expect_warning(written <- write_delta_nexus(p, file, characters = c(3, 2, 1),
                                              key_states = "3,1-4/5"),
                 "Numeric character 2 left out: it has no key states", fixed = TRUE)
  expect_identical(attr(written, "characters")$character, c(3L, 1L))
  expect_true("    [DELTA 1] 2 'leaf shape' / 'ovate' 'lanceolate' 'linear' 'round'" %in% readLines(file))
})
