quercus <- function(specs = TRUE) {
  files <- system.file("extdata", "quercus", c("chars", "items", "specs"), package = "Pellux")
  if (specs) read_delta(files[1], files[2], files[3]) else read_delta(files[1], files[2])
}

# Comments nested and holding commas, a text character, a character given
# twice, a character beyond the list, an item without attributes.
table_chars <- c("*CHARACTER LIST", "#1. leaf shape/ 1. ovate/ 2. linear/",
                 "#2. leaf length/ mm/", "#3. notes/")
table_items <- c("*ITEM DESCRIPTIONS",
                 "# Carex <sedge>/ 1<a <b, c> d>,2/1<x> 2,10-12 3<free, text> 1,2 9,1",
                 "# \\i{}Poa\\i0{}  annua <L.>/ 2,U 3,<kept>",
                 "# Bare/",
                 "# Juncus/ 1,1")
table_parser <- function() {
  read_delta(write_delta_file(table_chars), write_delta_file(table_items))
}

column_types <- function(table) vapply(table, typeof, "")

test_that("delta_characters has one row per character with stable columns", {
  chars <- delta_characters(quercus())
  expect_identical(column_types(chars),
                   c(character = "integer", feature = "character", feature_plain = "character",
                     type = "character", unit = "character", states = "integer",
                     implicit_value = "integer", implicit_value_2 = "integer",
                     controlling = "logical", dependent = "logical"))
  expect_identical(chars$character, 1:25)
  rows <- chars[c(2, 3, 12, 13, 18), ]
  expect_identical(rows$feature, c("habit", "<mature> height", "leaf margin",
                                   "lobes <number on each side of the blade>",
                                   "lower leaf surface <indumentum of mature leaves>"))
  expect_identical(rows$feature_plain, c("habit", "height", "leaf margin", "lobes",
                                         "lower leaf surface"))
  expect_identical(rows$type, c("unordered_multistate", "real_numeric", "unordered_multistate",
                                "integer_numeric", "ordered_multistate"))
  expect_identical(rows$unit, c(NA, "m", NA, "lobes", NA))
  expect_identical(rows$states, c(2L, 0L, 3L, 0L, 3L))
  expect_identical(rows$implicit_value, c(1L, NA, NA, NA, 1L))
  expect_identical(rows$implicit_value_2, c(NA, NA, NA, NA, 2L))
  expect_identical(which(chars$controlling), c(4L, 6L, 12L))
  expect_identical(which(chars$dependent), c(5L, 7L, 13L, 14L, 15L))
})

test_that("without specifications there are no implicit values or dependencies", {
  chars <- delta_characters(quercus(specs = FALSE))
  expect_true(all(is.na(chars$implicit_value)))
  expect_true(all(is.na(chars$implicit_value_2)))
  expect_false(any(chars$controlling | chars$dependent))
})

test_that("feature_plain drops the comments and RTF marks of the features", {
  cases <- list(
    "a comment at the end" = c("leaf shape <of adult plants>", "leaf shape"),
    "a comment in the middle" = c("leaf <blade> length", "leaf length"),
    "nested comments" = c("fruit <a <very> rare <b <c>>> colour", "fruit colour"),
    "a comment only" = c("<longevity of plants>", ""),
    "an unclosed comment runs to the end" = c("seed <dry <x> coat", "seed"),
    "a closing bracket that closes nothing is text" = c("petals > sepals", "petals > sepals"),
    "a closing bracket before a digit is text" = c("many (>9) families", "many (>9) families"),
    "an opening bracket after a letter is text" = c("x<y", "x<y"),
    "RTF marks" = c("\\i{}Quercus\\i0{} bark", "Quercus bark"),
    "tabs and runs of blanks" = c("  stem\t\tshape   ", "stem shape"),
    "digits are kept" = c("2nd leaf", "2nd leaf")
  )
  chars <- c("*CHARACTER LIST",
             sprintf("#%d. %s/", seq_along(cases), vapply(cases, `[`, "", 1L)))
  p <- read_delta(write_delta_file(chars), write_delta_file("*ITEM DESCRIPTIONS"))
  table <- delta_characters(p)
  expect_identical(table$feature_plain, unname(vapply(cases, `[`, "", 2L)))
})

test_that("feature_plain is read in the encoding of the table", {
  chars <- c("*CHARACTER LIST", "#1. p\xe9tale <couleur>/")
  path <- tempfile()
  writeBin(charToRaw(paste0(paste(chars, collapse = "\n"), "\n")), path)
  p <- read_delta(path, write_delta_file("*ITEM DESCRIPTIONS"))
  expect_identical(delta_characters(p)$feature_plain, "p\u00e9tale")
  expect_identical(delta_characters(p, encoding = "latin1")$feature_plain, "p\u00e9tale")
})

test_that("delta_states lists the states of the multistate characters", {
  p <- quercus()
  states <- delta_states(p)
  expect_identical(column_types(states),
                   c(character = "integer", state = "integer", text = "character"))
  counts <- vapply(1:25, p$state_count, 0L)
  expect_identical(nrow(states), sum(counts))
  expect_identical(states$text[states$character == 12],
                   c("entire", "toothed <serrate to spiny, not lobed>", "lobed"))
  expect_identical(states$state[states$character == 4], 1:4)
  expect_false(any(states$character %in% which(counts == 0L)))
})

test_that("delta_items gives names as written and plain", {
  items <- delta_items(table_parser())
  expect_identical(column_types(items),
                   c(item = "integer", name = "character", plain_name = "character",
                     attributes = "integer", variant_of = "integer"))
  expect_identical(items$name, c("Carex <sedge>", "\\i{}Poa\\i0{}  annua <L.>", "Bare", "Juncus"))
  expect_identical(items$plain_name, c("Carex", "Poa annua", "Bare", "Juncus"))
  expect_identical(items$item, 1:4)
  expect_identical(items$attributes, c(5L, 2L, 0L, 1L))
})

test_that("every table names its item number column item and its character number column character", {
  p <- quercus()
  tables <- list(delta_characters = delta_characters(p), delta_states = delta_states(p),
                 delta_items = delta_items(p), delta_attributes = delta_attributes(p),
                 delta_best = delta_best(p, n = 3),
                 delta_identify = delta_identify(p, list("12" = 3)))
  for (name in names(tables)) {
    expect_false("number" %in% names(tables[[name]]), label = name)
    expect_true(any(c("item", "character") %in% names(tables[[name]])), label = name)
  }
})

test_that("delta_attributes splits each attribute into comment and values", {
  attrs <- delta_attributes(table_parser())
  expected <- data.frame(
    item = c(1L, 1L, 1L, 1L, 1L, 2L, 2L, 4L),
    character = c(1L, 2L, 3L, 1L, 9L, 2L, 3L, 1L),
    attribute = c("1<a <b, c> d>,2/1<x>", "2,10-12", "3<free, text>,", "1,2", "9,1", "2,U",
                  "3,<kept>", "1,1"),
    comment = c("a <b, c> d", "", "free, text", "", "", "", "", ""),
    values = c("2/1<x>", "10-12", "", "2", "1", "U", "<kept>", "1"),
    stringsAsFactors = FALSE
  )
  expect_identical(attrs, expected)
})

test_that("a table of many rows, made in two halves at once, keeps every row in its place", {
  # 8 attributes a copy: 80,000 rows, each copy with texts of its own beside repeated ones.
  k <- seq_len(10000L)
  items <- c("*ITEM DESCRIPTIONS", rbind(
    sprintf("# Carex %d/ 1<a <b, c> d>,2/1<x> 2,%d-12 3<free, text %d> 1,2 9,%d", k, k, k, k),
    "# Poa annua/ 2,U 3,<kept>", "# Bare/", sprintf("# Juncus/ 1,%d", k %% 2L + 1L)))
  attrs <- delta_attributes(read_delta(write_delta_file(table_chars), write_delta_file(items)))
  each <- function(...) as.vector(rbind(...))
  expected <- data.frame(
    item = rep(4L * (k - 1L), each = 8L) + c(1L, 1L, 1L, 1L, 1L, 2L, 2L, 4L),
    character = rep(c(1L, 2L, 3L, 1L, 9L, 2L, 3L, 1L), length(k)),
    attribute = each("1<a <b, c> d>,2/1<x>", sprintf("2,%d-12", k),
                     sprintf("3<free, text %d>,", k), "1,2", sprintf("9,%d", k), "2,U",
                     "3,<kept>", sprintf("1,%d", k %% 2L + 1L)),
    comment = each("a <b, c> d", "", sprintf("free, text %d", k), "", "", "", "", ""),
    values = each("2/1<x>", sprintf("%d-12", k), "", "2", as.character(k), "U", "<kept>",
                  as.character(k %% 2L + 1L)),
    stringsAsFactors = FALSE
  )
  expect_identical(attrs, expected)
})

test_that("delta_matrix holds the first values text of each item and character", {
  m <- delta_matrix(table_parser())
  expected <- matrix(c("2/1<x>", NA, NA, "1",
                       "10-12", "U", NA, NA,
                       "free, text", "<kept>", NA, NA),
                     nrow = 4, dimnames = list(c("Carex", "Poa annua", "Bare", "Juncus"),
                                               c("1", "2", "3")))
  expect_identical(m, expected)
})

test_that("delta_matrix keeps a comment written without values, of any character", {
  p <- read_delta(write_delta_file(table_chars),
                  write_delta_file(c("# Sedge/ 1<not seen> 2<about 5 mm> 3<damp woods>",
                                     "# Rush/ 1, 2<a>,", "# Reed/ 2,<over 2 m>")))
  m <- delta_matrix(p)
  expect_identical(unname(m), matrix(c("not seen", "", NA, "about 5 mm", "a", "<over 2 m>",
                                       "damp woods", NA, NA), nrow = 3))
})

test_that("delta_matrix shows implicit values where they apply, with implicit = TRUE", {
  p <- fixture_parser()
  plain <- delta_matrix(p)
  m <- delta_matrix(p, implicit = TRUE)
  # Character 3 has the implicit value 1 and 5 the value 2; Juncus's leaf
  # shape 3 makes 5 inapplicable, which wins over the implicit value.
  filled <- which(is.na(plain) & !is.na(m), arr.ind = TRUE)
  expect_identical(unname(filled[order(filled[, 1], filled[, 2]), ]),
                   rbind(c(3L, 3L), c(3L, 5L), c(4L, 5L)))
  expect_identical(unname(m[cbind(c(3, 3, 4), c(3, 5, 5))]), c("1", "2", "2"))
  expect_identical(m[!is.na(plain)], plain[!is.na(plain)])
  expect_true(is.na(m["Juncus", "5"]))
  expect_identical(delta_matrix(fixture_parser(specs = FALSE), implicit = TRUE),
                   delta_matrix(fixture_parser(specs = FALSE)))
  expect_error(delta_matrix(p, implicit = NA), "implicit must be TRUE or FALSE", fixed = TRUE)
})

test_that("a large matrix, made in two halves of characters at once, keeps every cell", {
  # 50,000 items x 6 characters; texts repeated and texts of one item only in
  # both halves, an empty values text, and a byte Windows-1252 does not define
  # only in the second half.
  k <- seq_len(50000L)
  items <- c("*ITEM DESCRIPTIONS",
             sprintf("# Taxon %d/ 1,%d 2,%d-12 3,%s 4<note %d \xe9%s> 6,%d", k, k %% 3L + 1L, k,
                     ifelse(k %% 7L == 0L, "2", "1"), k, ifelse(k == 49999L, " \x81", ""),
                     k %% 2L + 1L))
  items[2] <- "# Taxon 1/ 1,2 4,"
  path <- tempfile()
  writeBin(charToRaw(paste0(paste(items, collapse = "\n"), "\n")), path)
  p <- read_delta(write_delta_file(fixture_chars), path, write_delta_file(fixture_specs))
  expect_warning(m <- delta_matrix(p), "Some texts hold bytes that are not Windows-1252",
                 fixed = TRUE)
  attrs <- suppressWarnings(delta_attributes(p))
  first <- attrs[!duplicated(attrs[c("item", "character")]), ]
  expected <- matrix(NA_character_, length(k), 6L)
  expected[cbind(first$item, first$character)] <-
    ifelse(nzchar(first$values), first$values, first$comment)
  expect_identical(unname(m), expected)
  expect_identical(m[49999L, "4"], "note 49999 \u00e9 <81>")
  expect_identical(m[1L, "4"], "")
  # Implicit values fill the second half's uncoded cells too (character 5: 2).
  filled <- suppressWarnings(delta_matrix(p, implicit = TRUE))
  expect_identical(filled[!is.na(m)], m[!is.na(m)])
  expect_identical(unique(filled[is.na(m[, "5"]) & !is.na(filled[, "5"]), "5"]), "2")
})

test_that("plain names turn RTF dashes and degrees into their characters", {
  p <- read_delta(write_delta_file(table_chars),
                  write_delta_file(c("# Poa\\endash annua/ 1,1", "# Poa\\emdash{}alpina \\deg/ 1,2",
                                     "# \\i Poa\\i0  nemoralis/ 1,1")))
  expect_identical(delta_items(p)$plain_name,
                   c("Poa\u2013annua", "Poa\u2014alpina \u00b0", "Poa nemoralis"))
  expect_identical(rownames(delta_matrix(p))[1:2], c("Poa\u2013annua", "Poa\u2014alpina \u00b0"))
})

test_that("the tables agree with the parser's methods on the real data sets", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    n_items <- p$item_count()
    n_chars <- p$char_count()
    attrs <- delta_attributes(p)
    counts <- vapply(seq_len(n_items), p$attribute_count, 0L)
    expect_identical(attrs$item, rep(seq_len(n_items), counts), label = name)
    module <- do.call(rbind, lapply(seq_len(n_items), p$item_attributes))
    expect_identical(attrs$character, module$character, label = name)
    expect_identical(attrs$attribute, enc2utf8(iconv(module$attribute, "CP1252", "UTF-8")),
                     label = name)
    rebuilt <- paste0(attrs$character, ifelse(nzchar(attrs$comment),
                                              paste0("<", attrs$comment, ">"), ""),
                      ",", attrs$values)
    expect_identical(rebuilt, attrs$attribute, label = name)

    m <- delta_matrix(p)
    expect_identical(dim(m), c(n_items, n_chars), label = name)
    first <- attrs[!duplicated(attrs[c("item", "character")]) & attrs$character <= n_chars, ]
    # A variant item holds its main item's values where it codes none itself.
    main_of <- delta_items(p)$variant_of
    for (variant in which(!is.na(main_of))) {
      taken <- first[first$item == main_of[variant] &
                       !first$character %in% first$character[first$item == variant], ]
      taken$item <- rep(variant, nrow(taken))
      first <- rbind(first, taken)
    }
    expect_identical(m[cbind(first$item, first$character)],
                     ifelse(nzchar(first$values), first$values, first$comment), label = name)
    expect_identical(sum(!is.na(m)), nrow(first), label = name)

    chars <- delta_characters(p)
    expected <- expected_from_specs(files[3])
    expect_identical(chars$states, expected$states, label = name)
    implicit <- expected$implicit
    implicit[implicit == 0L] <- NA_integer_
    expect_identical(chars$implicit_value, implicit[, 1], label = name)
    expect_identical(chars$dependent,
                     seq_len(n_chars) %in% unlist(expected$dependencies), label = name)
    expect_identical(nrow(delta_states(p)), sum(expected$states), label = name)
    expect_identical(delta_items(p)$attributes, counts, label = name)
  }
})

test_that("the tables refuse what is not a live parser", {
  p <- quercus()
  path <- tempfile(fileext = ".rds")
  saveRDS(p, path)
  restored <- readRDS(path)
  tables <- list(delta_characters = delta_characters, delta_states = delta_states,
                 delta_items = delta_items, delta_attributes = delta_attributes,
                 delta_matrix = delta_matrix)
  for (name in names(tables)) {
    expect_error(tables[[name]](restored),
                 paste("This DeltaParser was restored from a saved session and holds no data",
                       "set; read the files again with read_delta()"), fixed = TRUE, label = name)
    expect_error(tables[[name]]("chars"), "p must be a DeltaParser (see read_delta())",
                 fixed = TRUE, label = name)
  }
})

# The text columns of delta_attributes and delta_matrix are made into R
# strings only when first asked for; every use must see plain character
# vectors, equal to copies made element by element.
plain_copy <- function(x) {
  copy <- character(length(x))
  for (i in seq_along(x)) copy[i] <- x[i]
  attributes(copy) <- attributes(x)
  copy
}

text_results <- function(p) {
  attrs <- delta_attributes(p)
  list(attribute = attrs$attribute, comment = attrs$comment, values = attrs$values,
       matrix = delta_matrix(p), implicit = delta_matrix(p, implicit = TRUE))
}

test_that("the text columns outlive their parser and its next reading", {
  p <- fixture_parser()
  results <- text_results(p)
  expected <- lapply(text_results(fixture_parser()), plain_copy)
  # The same items file read again frees the texts the results came from.
  p$set_items_filename_parse(write_delta_file(c("*ITEM DESCRIPTIONS", "# Other/ 1,3")), TRUE)
  expect_identical(p$item_count(), 1L)
  rm(p)
  gc()
  for (name in names(results)) expect_identical(results[[name]], expected[[name]], label = name)
})

test_that("the text columns act as plain character vectors in ordinary use", {
  results <- text_results(table_parser())
  m <- results$matrix
  expected_m <- plain_copy(m)
  expect_identical(m["Carex", ], expected_m["Carex", ])
  expect_identical(m[, "2"], expected_m[, "2"])
  expect_identical(m[cbind(c(4, 1), c(1, 3))], c("1", "free, text"))
  expect_identical(is.na(m), is.na(expected_m))
  expect_identical(which(m == "U", arr.ind = TRUE), which(expected_m == "U", arr.ind = TRUE))
  expect_identical(t(m), t(expected_m))
  values <- results$values
  plain <- plain_copy(values)
  expect_identical(values[[1]], "2/1<x>")
  expect_identical(values[c(FALSE, TRUE)], plain[c(FALSE, TRUE)])
  expect_identical(values[-1], plain[-1])
  expect_identical(values == "U", plain == "U")
  expect_identical(table(values, dnn = NULL), table(plain, dnn = NULL))
  expect_identical(paste(values, collapse = "|"), "2/1<x>|10-12||2|1|U|<kept>|1")
  expect_identical(nchar(values), nchar(plain))
  expect_identical(sort(values), sort(plain))
  expect_identical(unique(values), unique(plain))
  expect_identical(match("U", values), 6L)
  expect_identical(rev(values), rev(plain))
  expect_identical(c(values, "x"), c(plain, "x"))
  expect_identical(as.factor(values), as.factor(plain))
  attrs <- delta_attributes(table_parser())
  plain_attrs <- attrs
  for (name in c("attribute", "comment", "values")) plain_attrs[[name]] <- plain_copy(attrs[[name]])
  expect_identical(capture.output(print(attrs)), capture.output(print(plain_attrs)))
  expect_identical(capture.output(str(attrs)), capture.output(str(plain_attrs)))
  expect_identical(attrs[attrs$character == 2, ], plain_attrs[plain_attrs$character == 2, ])
  expect_identical(capture.output(print(m)), capture.output(print(expected_m)))
})

test_that("changing a text column, or a copy of it, leaves the others as they were", {
  for (touched in c(FALSE, TRUE)) {
    m <- delta_matrix(table_parser())
    expected <- plain_copy(m)
    # Before any string is made, and after some are.
    if (touched) expect_identical(m[1, 1], "2/1<x>")
    copy <- m
    copy[2, 1] <- "new"
    copy[4, 3] <- NA
    expect_identical(m, expected)
    changed <- expected
    changed[2, 1] <- "new"
    changed[4, 3] <- NA
    expect_identical(copy, changed)
    m[] <- toupper(m)
    expect_identical(m, toupper(expected))
    expect_identical(copy, changed)
  }
  values <- delta_attributes(table_parser())$values
  values[9] <- "added"
  expect_identical(values, c("2/1<x>", "10-12", "", "2", "1", "U", "<kept>", "1", "added"))
})

test_that("a saved text column reads back as a plain character vector", {
  results <- text_results(fixture_parser())
  # Saved before and after its strings are made.
  results$touched <- results$values
  invisible(nchar(results$touched))
  for (name in names(results)) {
    x <- results[[name]]
    path <- tempfile(fileext = ".rds")
    saveRDS(x, path)
    expect_identical(readRDS(path), plain_copy(x), label = name)
    # Nothing of the package is needed to read it back.
    expect_length(grepRaw("pellux", serialize(x, NULL), fixed = TRUE), 0)
  }
  attrs <- delta_attributes(fixture_parser())
  path <- tempfile(fileext = ".RData")
  save(attrs, file = path)
  saved <- attrs
  rm(attrs)
  load(path)
  expect_identical(attrs, saved)
})

test_that("the text columns keep NA, the empty text and UTF-8 marks", {
  p <- read_delta(write_delta_file(c("#1. shape/ 1. ovate/ 2. linear/", "#2. note/")),
                  write_delta_file(c("# Abies/ 1,1<caf\u00e9> 2<\u00e9t\u00e9>",
                                     "# Pinus/", "# Picea/ 1,2")),
                  encoding = "UTF-8")
  m <- delta_matrix(p)
  expect_identical(unname(m), matrix(c("1<caf\u00e9>", NA, "2", "\u00e9t\u00e9", NA, NA), 3))
  expect_identical(Encoding(m[, 1]), c("UTF-8", "unknown", "unknown"))
  expect_identical(Encoding(m[1, 2]), "UTF-8")
  attrs <- delta_attributes(p)
  expect_identical(attrs$comment, c("", "\u00e9t\u00e9", ""))
  expect_identical(Encoding(attrs$comment), c("unknown", "UTF-8", "unknown"))
  expect_identical(readRDS({
    path <- tempfile()
    saveRDS(m, path)
    path
  }), plain_copy(m))
  expect_identical(Encoding(plain_copy(m)[1, 1]), "UTF-8")
})

test_that("long texts and many texts keep every byte, converted or not", {
  # A note of some 1.5 MB between shorter ones, and Windows-1252 bytes that
  # grow when made UTF-8, written over many lines of the items file.
  note_lines <- sprintf("word%05d caf\xe9 \x80 \x81 and more words to fill the line", 1:30000)
  items <- c("*ITEM DESCRIPTIONS", "# Abies/ 1,1 2<short \xe9>",
             "# Pinus/ 2<", note_lines, ">",
             sprintf("# Picea %d/ 1,2 2<n%d \xe9t\xe9>", 1:3000, 1:3000))
  path <- tempfile()
  writeBin(charToRaw(paste0(paste(items, collapse = "\n"), "\n")), path)
  chars <- write_delta_file(c("#1. shape/ 1. ovate/ 2. linear/", "#2. note/"))
  p <- read_delta(chars, path, encoding = "CP1252")
  attrs <- suppressWarnings(delta_attributes(p))
  module <- do.call(rbind, lapply(seq_len(p$item_count()), p$item_attributes))
  expected <- suppressWarnings(enc2utf8(iconv(module$attribute, "CP1252", "UTF-8", sub = "byte")))
  expect_identical(nchar(attrs$attribute[3], "bytes"), nchar(expected[3], "bytes"))
  expect_gt(nchar(attrs$attribute[3], "bytes"), 1.5e6)
  expect_identical(attrs$attribute, expected)
  expect_identical(attrs$comment[-3], substr(expected[-3], 3, nchar(expected[-3]) - 2))
})

test_that("the text columns survive R's collector running at every allocation", {
  skip_if(nzchar(Sys.getenv("PELLUX_VALGRIND")), "too slow under valgrind")
  p <- fixture_parser()
  expected <- lapply(text_results(p), plain_copy)
  gctorture(TRUE)
  results <- text_results(p)
  whole <- results$matrix[]
  some <- results$values[2:3]
  copy <- results$attribute
  copy[1] <- "x"
  gctorture(FALSE)
  for (name in names(results)) expect_identical(results[[name]], expected[[name]], label = name)
  expect_identical(whole, expected$matrix)
  expect_identical(some, expected$values[2:3])
  expect_identical(copy[-1], expected$attribute[-1])
})

test_that("a variant item is named without its +, and described by its main item", {
  items <- c("*ITEM DESCRIPTIONS", "# Carex <sedge>/ 1,1 2,10-12 3,1", "#+ Carex <alpine>/ 2,3-5",
             "#+ Carex \\i{}nana\\i0{}/ 1,2", "# Juncus/ 1,3 3,2")
  p <- read_delta(write_delta_file(fixture_chars), write_delta_file(items),
                  write_delta_file(fixture_specs))
  found <- delta_items(p)
  expect_identical(found$name[2], "+ Carex <alpine>")
  expect_identical(found$plain_name, c("Carex", "Carex", "Carex nana", "Juncus"))
  expect_identical(found$variant_of, c(NA, 1L, 1L, NA))
  m <- delta_matrix(p)
  expect_identical(unname(m[2, 1:3]), c("1", "3-5", "1"))
  expect_identical(unname(m[3, 1:3]), c("2", "10-12", "1"))
  # A variant's own attributes are its own; the DeltaParser methods keep them.
  expect_identical(delta_attributes(p)$item, c(1L, 1L, 1L, 2L, 3L, 4L, 4L))
  expect_identical(p$get_attributes_nb(2L), 1L)
})
