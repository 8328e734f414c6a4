# delta_check(): the problems of a data set as a table, and its print.

check_chars <- c(
  "*CHARACTER LIST",
  "#1. leaf shape/ 1. ovate/ 2. lanceolate/ 3. linear/",
  "#2. leaf size/ 1. small/ 2. large/",
  "#3. leaf length/ mm/",
  "#4. notes/",
  "#5. hairs/ 1. present/ 2. absent/",
  "#6. hair length/ 1. short/ 2. long/ 3. very long/"
)

# A fault of every kind the check knows.
planted_specs <- c(
  "*NUMBER OF CHARACTERS 7",
  "*MAXIMUM NUMBER OF STATES 5",
  "*MAXIMUM NUMBER OF ITEMS 2",
  "*CHARACTER TYPES 3,RN 6,OM",
  "*NUMBERS OF STATES 6,4",
  "*IMPLICIT VALUES 2,3 3,1",
  "*DEPENDENT CHARACTERS 5,2:6 2,4:1"
)
planted_items <- c(
  "*ITEM DESCRIPTIONS",
  "# Alpha/ 1,4 2,1.5 3,several 5,2 6,1 1,2 9,1 <loose remark>",
  "# Beta/ 2,2\t5,1 4<hairy>",
  "# Alpha / 1,1",
  "# Gamma",
  "# Delta/ 1,2"
)

# The planted faults alone: the pairs of items no character separates are
# noted apart (below).
planted_check <- function() {
  delta_check(fixture_parser(chars = check_chars, items = planted_items,
                             specs_lines = planted_specs), inseparable = FALSE)
}

test_that("a fault of every kind is found, whole data set first, then by item and character", {
  found <- planted_check()
  expect_s3_class(found, c("delta_check", "data.frame"), exact = TRUE)
  expect_named(found, c("severity", "item", "character", "attribute", "problem", "kind"))
  expect_identical(vapply(found, typeof, ""),
                   c(severity = "character", item = "integer", character = "integer",
                     attribute = "character", problem = "character", kind = "character"))
  expect_identical(found$item, c(rep(NA, 8), 1L, 1L, 1L, 1L, 1L, 1L, 1L, 2L, 3L, 4L))
  expect_identical(found$character,
                   c(NA, NA, NA, 1L, 2L, 2L, 3L, 6L, NA, 1L, 1L, 2L, 3L, 6L, 9L, 2L, NA, NA))
  expect_identical(found$attribute,
                   c(rep(NA, 8), "0<loose remark>,", "1,4", "1,2", "2,1.5", "3,several", "6,1",
                     "9,1", "2,2\t5,1", NA, NA))
  expect_setequal(found$kind, c(
    "character number out of range", "state the character lacks", "state not a whole number",
    "numeric value not a number", "character coded twice", "value of an inapplicable character",
    "implicit value not a state", "dependency rule out of range", "declared count disagrees",
    "duplicated item name", "tab in an attribute", "item name runs on"))
  expect_identical(table(found$severity)[c("error", "warning", "note")],
                   table(c(rep("error", 9), rep("warning", 8), "note"))[c("error", "warning", "note")])
})

test_that("each finding says what is wrong and what was expected", {
  found <- planted_check()
  row <- function(item, character, kind) {
    at <- which(found$item %in% item & found$character %in% character & found$kind == kind)
    expect_length(at, 1L)
    found[at, c("severity", "problem")]
  }
  expect_identical(found$problem[1:3], c(
    "*NUMBER OF CHARACTERS says 7, but the characters file has 6 characters",
    "*MAXIMUM NUMBER OF STATES says 5, but no character has more than 3 states",
    "*MAXIMUM NUMBER OF ITEMS says 2, but the items file has 4 items"))
  expect_identical(found$severity[1:3], c("warning", "note", "warning"))
  expected <- list(
    list(1L, 1L, "state the character lacks", "error",
         "\"4\" names no state of character 1, which has states 1 to 3"),
    list(1L, 1L, "character coded twice", "error",
         "character 1 is coded again: only the item's first attribute for it, \"1,4\", counts"),
    list(1L, 2L, "state not a whole number", "error",
         "\"1.5\" is not a whole number: character 2 has states 1 and 2"),
    list(1L, 3L, "numeric value not a number", "error",
         "\"several\" is not a number: character 3 is numeric"),
    list(1L, 6L, "value of an inapplicable character", "warning",
         paste("character 6 is coded, but a dependency rule makes it inapplicable where",
               "character 5 has state 2, as here: no value was expected")),
    list(1L, 9L, "character number out of range", "error",
         "character 9 does not exist: the characters file has 6 characters"),
    list(NA, 2L, "implicit value not a state", "error",
         "implicit value 3 is not a state of character 2, which has states 1 and 2"),
    list(NA, 2L, "dependency rule out of range", "error",
         "a dependency rule names state 4 of character 2, which has states 1 and 2"),
    list(3L, NA, "duplicated item name", "warning", "the name \"Alpha\" is also the name of item 1"),
    list(4L, NA, "item name runs on", "error",
         paste("the name \"Gamma # Delta\" holds \" #\": the \"/\" that ends an item name is",
               "missing, and the next item was read into this one"))
  )
  for (case in expected) {
    got <- row(case[[1]], case[[2]], case[[3]])
    expect_identical(got$severity, case[[4]], label = case[[3]])
    expect_identical(got$problem, case[[5]], label = case[[3]])
  }
})

test_that("a clean data set gives no rows, with the columns", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  found <- delta_check(p)
  expect_s3_class(found, "delta_check")
  expect_identical(nrow(found), 0L)
  expect_named(found, c("severity", "item", "character", "attribute", "problem", "kind"))
  expect_type(found$item, "integer")
  expect_output(print(found), "DELTA data check: no problems found", fixed = TRUE)
})

test_that("the real data sets are clean", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    found <- delta_check(read_delta(files[1], files[2], files[3]), inseparable = FALSE)
    expect_identical(nrow(found), 0L, label = name)
    # Without their specifications they have nothing to be checked against but the characters.
    expect_identical(nrow(delta_check(read_delta(files[1], files[2]), inseparable = FALSE)), 0L,
                     label = name)
  }
})

test_that("the pairs of items that no character separates are notes", {
  p <- fixture_parser(chars = check_chars, specs_lines = "*CHARACTER TYPES 3,RN",
                      items = c("*ITEM DESCRIPTIONS", "# Alpha/ 1,1 2,1 5,1", "# Beta/ 1,1 2,1",
                                "# Gamma/ 1,2", "# Delta/ 1,2 2,2", "# Epsilon/ 1,3",
                                "# Zeta/ 1,3"))
  found <- delta_check(p)
  expect_identical(found$severity, rep("note", 3))
  expect_identical(found$kind, rep("items no character separates", 3))
  expect_identical(found$item, c(1L, 3L, 5L))
  expect_identical(found$character, rep(NA_integer_, 3))
  expect_identical(found$problem, c(
    "no character separates it from item 2, \"Beta\"; coding character 5 of item 2 might",
    "no character separates it from item 4, \"Delta\"; coding character 2 here might",
    "no character separates it from item 6, \"Zeta\""))
  expect_identical(nrow(delta_check(p, inseparable = FALSE)), 0L)
  expect_error(delta_check(p, inseparable = NA), "inseparable must be TRUE or FALSE, not NA",
               fixed = TRUE)
})

test_that("the notes of the real data sets are the pairs delta_inseparable() finds", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    found <- delta_check(p)
    pairs <- delta_inseparable(p)
    expect_identical(unique(found$kind[found$severity == "note"]),
                     if (nrow(pairs) > 0L) "items no character separates" else character(0),
                     label = name)
    expect_identical(found$item, pairs$item_1, label = name)
    expect_identical(sub(",.*", "", sub("^no character separates it from item ", "",
                                        found$problem)),
                     as.character(pairs$item_2), label = name)
  }
})

test_that("the check follows the parser's lists as they change", {
  p <- fixture_parser(chars = check_chars, specs_lines = "*CHARACTER TYPES 3,RN",
                      items = c("*ITEM DESCRIPTIONS", "# A/ 3,about 6,4"))
  expect_identical(delta_check(p)$kind, c("numeric value not a number", "state the character lacks"))
  p$set_char_type_by_name(3L, "text")
  expect_identical(delta_check(p)$kind, "state the character lacks")
  p$set_items_filename(write_delta_file(c("*ITEM DESCRIPTIONS", "# A/ 6,3")))
  expect_identical(nrow(delta_check(p)), 0L)
})

test_that("texts reach R as UTF-8", {
  p <- fixture_parser(chars = check_chars, specs = FALSE,
                      items = c("*ITEM DESCRIPTIONS", "# Caf\xe9/ 1,4<s\xe9rie>", "# Caf\xe9/ 1,1"))
  found <- delta_check(p, inseparable = FALSE)
  expect_identical(found$attribute, c("1,4<s\u00e9rie>", NA))
  expect_identical(found$problem[2], "the name \"Caf\u00e9\" is also the name of item 1")
  latin <- delta_check(p, encoding = "latin1", inseparable = FALSE)
  expect_identical(latin$attribute, found$attribute)
  # The first item's state 4 does not exist: nothing tells the two apart.
  expect_identical(delta_check(p)$problem[1],
                   "no character separates it from item 2, \"Caf\u00e9\"; coding character 1 here might")
})

test_that("print gives a count per kind of problem, then the rows", {
  found <- planted_check()
  lines <- capture.output(print(found))
  expect_identical(lines[1], "DELTA data check: 18 problems (9 errors, 8 warnings, 1 note)")
  expect_identical(lines[3], " count  severity  problem")
  expect_identical(lines[4], "     2  error     implicit value not a state")
  expect_true(" 4  warning   declared count disagrees" %in% substring(lines, 5))
  header <- grep("^ severity  item  character  attribute", lines)
  expect_length(header, 1L)
  expect_true(header > grep("item name runs on", lines, fixed = TRUE)[1])
  rows <- lines[seq(header + 1L, length(lines))]
  expect_length(rows, 18L)
  expect_identical(rows[10], paste0(" error        1          1  1,4               ",
                                    "\"4\" names no state of character 1, which has states 1 to 3"))
  # A tab is shown escaped, so that the columns stay aligned.
  expect_true(any(grepl("2,2\\t5,1 ", rows, fixed = TRUE)))
})

test_that("print shows the first n rows and says how many more there are", {
  found <- planted_check()
  lines <- capture.output(print(found, n = 3))
  expect_identical(lines[length(lines)], "... and 15 more rows; print(x, n = Inf) shows them all")
  expect_length(grep("^ +[0-9]+  (error|warning|note) ", lines), 14L)
  expect_length(grep("^ (error|warning|note) ", lines), 3L)
  expect_identical(capture.output(print(found, n = Inf)), capture.output(print(found, n = 18)))
  expect_identical(capture.output(print(found[found$severity == "note", ]))[1],
                   "DELTA data check: 1 problem (1 note)")
  # Without its columns it prints as a data frame.
  expect_output(print(found[, c("item", "problem")]), "problem", fixed = TRUE)
  expect_output(expect_invisible(print(found, n = 0)),
                "... and 18 more rows; print(x, n = Inf) shows them all", fixed = TRUE)
})

test_that("delta_check refuses what is not a live parser", {
  p <- fixture_parser()
  expect_error(delta_check("p"), "p must be a DeltaParser (see read_delta())", fixed = TRUE)
  expect_error(delta_check(unserialize(serialize(p, NULL))),
               "This DeltaParser was restored from a saved session and holds no data set",
               fixed = TRUE)
})

test_that("a KEY STATES entry that does not read is a finding, and stops the calls that key by it", {
  p <- fixture_parser(specs_lines = c(fixture_specs, "*KEY STATES 2,~9/10~ 1,1/5 2,x"))
  found <- delta_check(p)
  keyed <- found[found$kind == "key states entry that does not read", ]
  expect_identical(keyed$severity, c("error", "error"))
  expect_identical(keyed$problem,
                   c("*KEY STATES holds \"1,1/5\", which does not read: Key states of character 1: the character has no state 5",
                     "*KEY STATES holds \"2,x\", which does not read: Key states of character 2: \"x\" is not a key state"))
  expect_true(all(is.na(keyed$item) & is.na(keyed$character)))
  expect_error(delta_best(p),
               sprintf("Error parsing %s : Key states of character 1: the character has no state 5",
                       p$get_specs_filename()), fixed = TRUE)
  # Key states are read again by the types the characters have now.
  p <- fixture_parser(specs_lines = "*KEY STATES 4,~5/6~")
  expect_identical(delta_check(p, inseparable = FALSE)$problem,
                   "*KEY STATES holds \"4,~5/6~\", which does not read: Key states: character 4 is neither multistate nor numeric")
  p$set_char_type_by_name(4L, "real_numeric")
  expect_false("key states entry that does not read" %in% delta_check(p)$kind)
})

test_that("a variant item without a main item before it is reported", {
  items <- c("*ITEM DESCRIPTIONS", "#+ Early/ 1,3", "# Carex/ 1,1", "#+ Carex alpine/ 1,2")
  p <- read_delta(write_delta_file(fixture_chars), write_delta_file(items))
  found <- delta_check(p)
  expect_identical(found$item, 1L)
  expect_identical(found$kind, "variant without main item")
})
