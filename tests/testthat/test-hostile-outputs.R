# What the outputs make of hostile data: numbers with a sign, texts that are
# markup in the format they go into, files of mixed encodings, full disks.

# A data set read from its lines, in a fresh folder.
read_lines_set <- function(chars, items, specs = NULL, ...) {
  files <- write_data_set(chars, items, specs)
  do.call(read_delta, c(as.list(files), list(...)))
}

# ---------------------------------------------------------------------------
# Numeric values with a sign

signed_chars <- c("*CHARACTER LIST", "#1. leaf shape/ 1. ovate/ 2. linear/", "#2. leaf length/ mm/")
signed_specs <- c("*CHARACTER TYPES 2,RN", "*NUMBER OF STATES 1,2")
# Item 1 is read; each other gives a value DELTA cannot read as a number.
signed_values <- c(
  readable = "1-5",
  minus = "-5",
  signed_range = "-2--1",
  range_to_signed = "1--5",
  signed_in_combination = "3&-4",
  signed_extreme = "(-3-)4-6",
  signed_exponent = "1.5e-3",
  plus = "+2",
  beside_a_number = "4/-5",
  letters = "abc"
)
signed_set <- function() {
  items <- c("*ITEM DESCRIPTIONS",
             sprintf("# %s/ 1,%d 2,%s", names(signed_values), seq_along(signed_values) %% 2 + 1,
                     signed_values))
  read_lines_set(signed_chars, items, signed_specs)
}

test_that("a numeric value with a sign is a data check error, never another value", {
  p <- signed_set()
  check <- as.data.frame(delta_check(p))
  errors <- check[check$severity == "error", ]
  expect_identical(errors$item, 2:10)
  expect_true(all(errors$kind == "numeric value not a number"))
  sign_note <- paste0(" is not a number: character 2 is numeric, and DELTA numbers have no sign ",
                      "(a leading \"-\" is the pseudo-value inapplicable, a \"-\" between values ",
                      "a range)")
  expect_identical(errors$problem[errors$item == 3L], paste0("\"-2--1\"", sign_note))
  expect_identical(errors$problem[errors$item == 10L],
                   "\"abc\" is not a number: character 2 is numeric")
  expect_identical(errors$problem[errors$item == 9L], paste0("\"-5\"", sign_note))
})

test_that("every output takes a numeric value with a sign for unknown", {
  p <- signed_set()
  unknown <- names(signed_values)[-1]
  # The coded matrix and its tables: unknown, with the text kept.
  expect_identical(unname(delta_matrix(p)[, 2]), unname(signed_values))
  # Descriptions say nothing of the character.
  described <- delta_describe(p)
  expect_match(described[1], "Leaf length 1–5 mm", fixed = TRUE)
  expect_false(any(grepl("length", described[-1], fixed = TRUE)))
  # Identification: unknown agrees with any value unless unknowns are excluded.
  agree <- delta_identify(p, list("2" = 100))$name
  expect_identical(agree, unknown)
  expect_identical(delta_identify(p, list("2" = 3), unknown = FALSE)$name, "readable")
  # TNT: missing.
  tnt <- tempfile()
  write_delta_tnt(p, tnt)
  rows <- readLines(tnt)
  cont <- rows[seq(which(rows == "&[cont]") + 1L, length.out = length(signed_values))]
  expect_identical(sub("^\\S+\\s+", "", cont), c("1-5", rep("?", length(unknown))))
  # Distances: the character is not compared.
  d <- as.matrix(delta_dist(p, characters = 2L))
  expect_true(all(is.na(d[1, -1])))
  # SDD: unknown, with a note.
  sdd <- tempfile(fileext = ".sdd.xml")
  expect_warning(write_delta_sdd(p, sdd), "9 attributes of numeric characters give a value")
  expect_identical(sum(grepl("DataUnavailable", readLines(sdd), fixed = TRUE)), 9L)
})
