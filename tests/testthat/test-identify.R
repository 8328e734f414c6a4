# delta_identify: the items that agree with several observations, on the
# coded matrix (implicit values and dependency rules applied).

# The fixture's items, as the coded matrix reads them (helper-fixtures.R):
#   leaf shape  flower colour  leaf length     fruit
# 1 Carex       1        1              10-12           inapplicable by rule
# 2 Poa annua   2/3      U              (1-)2-4(-7)     not coded
# 3 Bare        not coded, 1 (implicit) not coded       not coded
# 4 Festuca     2        1&2            5               1
# 5 Juncus      3        2              inapplicable by rule

identified <- function(...) {
  found <- delta_identify(fixture_parser(), ...)
  found$item
}

test_that("items are listed by disagreements, then by number, with what they disagree with", {
  p <- fixture_parser()
  observed <- list("1" = 2, "3" = 1)
  expected <- data.frame(item = c(2L, 3L, 4L, 1L, 5L),
                         name = c("Poa annua", "Bare", "Festuca rubra", "Carex", "Juncus"),
                         disagreements = c(0L, 0L, 0L, 1L, 2L), stringsAsFactors = FALSE)
  expected$disagreeing <- list(integer(0), integer(0), integer(0), 1L, c(1L, 3L))
  expect_identical(delta_identify(p, observed, tolerance = 2), expected)
  expect_identical(delta_identify(p, observed, tolerance = Inf), expected)
  expect_identical(delta_identify(p, observed), expected[1:3, ])
  expect_identical(names(delta_identify(p, observed)),
                   c("item", "name", "disagreements", "disagreeing"))
})

test_that("the match kinds, unknown, inapplicable and extreme values decide who agrees", {
  cases <- list(
    # Festuca's 1&2 shares state 1; Poa's U and Bare's implicit 1 agree.
    "overlap of a combination" = list(list(observed = list("3" = 1)), c(1L, 2L, 3L, 4L)),
    "unknown refused" = list(list(observed = list("3" = 1), unknown = FALSE), c(1L, 3L, 4L)),
    "subset" = list(list(observed = list("1" = c(3, 2)), match = "subset"), c(2L, 3L)),
    "exact" = list(list(observed = list("3" = c(2, 1)), match = "exact"), c(2L, 4L)),
    "exact without unknown" = list(list(observed = list("3" = c(1, 2, 1)), match = "exact",
                                        unknown = FALSE), 4L),
    "implicit value is known" = list(list(observed = list("3" = 1), match = "exact",
                                          unknown = FALSE), c(1L, 3L)),
    "inapplicable by rule agrees" = list(list(observed = list("6" = 2)), c(1L, 2L, 3L, 5L)),
    "inapplicable refused" = list(list(observed = list("6" = 2), inapplicable = FALSE),
                                  c(2L, 3L)),
    "a range" = list(list(observed = list("2" = c(5, 4))), c(2L, 3L, 4L, 5L)),
    "a range within" = list(list(observed = list("2" = c(11, 10)), match = "subset"),
                            c(1L, 3L, 5L)),
    "extremes aside" = list(list(observed = list("2" = 6)), c(3L, 5L)),
    "extremes used" = list(list(observed = list("2" = 6), use_extremes = TRUE), c(2L, 3L, 5L)),
    "exact range with extremes" = list(list(observed = list("2" = c(1, 7)), match = "exact",
                                            use_extremes = TRUE, unknown = FALSE,
                                            inapplicable = FALSE), 2L)
  )
  for (name in names(cases)) {
    expect_identical(do.call(identified, cases[[name]][[1]]), cases[[name]][[2]], label = name)
  }
})

test_that("no item close enough gives an empty table; no observation keeps every item", {
  p <- fixture_parser()
  none <- delta_identify(p, list("1" = 1, "3" = 2), unknown = FALSE)
  expect_identical(nrow(none), 0L)
  expect_identical(names(none), c("item", "name", "disagreements", "disagreeing"))
  expect_type(none$item, "integer")
  expect_type(none$name, "character")
  expect_type(none$disagreeing, "list")
  everything <- delta_identify(p, list())
  expect_identical(everything$item, 1:5)
  expect_identical(everything$disagreements, rep(0L, 5))
})

test_that("names are the items' plain names, as delta_items() gives them", {
  for (p in list(fixture_parser(), bundled_oaks())) {
    everything <- delta_identify(p, list())
    expect_identical(everything$name, delta_items(p)$plain_name)
  }
})

test_that("characters are named by number or feature, states by number or text", {
  p <- fixture_parser()
  by_numbers <- delta_identify(p, list("1" = 2, "3" = 1, "2" = c(4, 5)), tolerance = 3)
  same <- list(
    list("leaf shape" = 2, "flower colour" = "white", "leaf length" = c(5, 4)),
    list("LEAF   Shape" = "lanceolate", "flower" = "WHI", "leaf l" = c(4, 5)),
    list(" 1 " = "2", "Flower Colour <of the petals>" = 1, "2" = c(4, 5)),
    list("2" = c(5, 4), "3" = c("1", "white"), "1" = c(2, 2))
  )
  for (observed in same) {
    expect_identical(delta_identify(p, observed, tolerance = 3), by_numbers,
                     label = deparse(observed))
  }
})

test_that("features are compared as plain text: RTF and comments removed", {
  chars <- c(fixture_chars[1:9], "#5. \\i{}petal\\i0{} <number of> number/", fixture_chars[11:12],
             "#6. <fruit type>/", "   1. capsule/", "   2. berry/")
  p <- fixture_parser(chars = chars)
  expect_identical(delta_identify(p, list("petal number" = 1, "fruit type" = "berry"),
                                  tolerance = 2),
                   delta_identify(p, list("5" = 1, "6" = 2), tolerance = 2))
})

test_that("a real data set keeps what the issue found lost", {
  p <- shared_parser("sample")
  # A genus coded 86,1&2&3&5&6 (Poa) may be found in the Holarctic.
  holarctic <- delta_identify(p, list("86" = 1))
  expect_true("Poa" %in% holarctic$name)
  expect_identical(nrow(holarctic), 12L)
  # Nine genera are not pseudopetiolate by the implicit value.
  expect_identical(nrow(delta_identify(p, list("6" = 2), unknown = FALSE)), 13L)
  expect_identical(nrow(delta_identify(p, list("6" = "not pseudo"), unknown = FALSE)), 13L)
  expect_identical(delta_identify(p, list(subfamily = 1, supertribes = 1))$item,
                   delta_identify(p, list("78" = 1, "79" = 1))$item)
  expect_true(all(validUTF8(holarctic$name)))
})

test_that("every item is identified from its own values, whatever their order", {
  parsers <- list(quercus = bundled_oaks())
  for (set in shared_sets) {
    files <- data_set_files(set)
    parsers[[set]] <- read_delta(files[1], files[2], files[3])
  }
  for (set in names(parsers)) {
    p <- parsers[[set]]
    own <- coded_values(p)
    for (item in seq_along(own)) {
      observed <- own[[item]]
      label <- sprintf("%s, item %d", set, item)
      for (match in c("overlap", "subset", "exact")) {
        found <- delta_identify(p, observed, match = match, unknown = FALSE,
                                inapplicable = FALSE)
        expect_true(item %in% found$item, label = paste(label, match))
        expect_identical(found$disagreements[found$item == item], 0L, label = paste(label, match))
      }
      found <- delta_identify(p, observed, tolerance = 2)
      reversed <- lapply(rev(observed), rev)
      expect_identical(delta_identify(p, reversed, tolerance = 2), found, label = label)
    }
  }
})

test_that("observations and arguments that cannot be read are refused, naming them", {
  p <- fixture_parser()
  cases <- list(
    "not a list" = list(c("1" = 2),
      "observed must be a list of observations named by character numbers or features, such as list(\"12\" = 3, \"leaf blade length\" = c(9, 11)), not c(\"1\" = 2)"),
    "no name" = list(list("1" = 2, 3),
      "Every observation must be named by a character number or feature, such as list(\"12\" = 3, \"leaf blade length\" = c(9, 11)): observation 2, 3, has no name"),
    "character 0" = list(list("0" = 1),
      "In observed, \"0\" = 1: there is no character 0; the data set has characters 1 to 6"),
    "character above the count" = list(list("1" = 2, "70" = 1),
      "In observed, \"70\" = 1: there is no character 70; the data set has characters 1 to 6"),
    "a character twice" = list(list("1" = 2, "leaf shape" = 3),
      "In observed, \"leaf shape\" = 3: character 1 is observed twice, also as \"1\"; give all its values in one vector"),
    "an unknown feature" = list(list("leaf colour" = 1),
      "In observed, \"leaf colour\" = 1: no feature matches \"leaf colour\"; the nearest: "),
    "an ambiguous feature" = list(list("leaf" = 1),
      "In observed, \"leaf\" = 1: \"leaf\" names 2 characters: 1 \"leaf shape\", 2 \"leaf length\"; give more of the feature or the character number"),
    "a text character" = list(list("notes" = 1),
      "In observed, \"notes\" = 1: character 4 is a text character; only multistate and numeric characters can be observed"),
    "a state the character lacks" = list(list("1" = c(1, 4)),
      "In observed, \"1\" = c(1, 4): character 1 has no state 4; its states are 1 to 3, given by their numbers or texts"),
    "a fractional state" = list(list("1" = 1.5),
      "In observed, \"1\" = 1.5: character 1 has no state 1.5"),
    "an unknown state text" = list(list("1" = "round"),
      "In observed, \"1\" = \"round\", character 1: no state text matches \"round\"; the nearest: "),
    "an ambiguous state text" = list(list("1" = "l"),
      "In observed, \"1\" = \"l\", character 1: \"l\" names 2 states: 2 \"lanceolate\", 3 \"linear\"; give more of the state text or the state number"),
    "an empty state text" = list(list("6" = ""),
      "In observed, \"6\" = \"\", character 6: no state text matches \"\""),
    "no value" = list(list("1" = numeric(0)),
      "In observed, \"1\" = numeric(0): the values must be state numbers or state texts, without NA"),
    "NA" = list(list("2" = c(1, NA)),
      "In observed, \"2\" = c(1, NA): the values must be one number or a range c(low, high), without NA"),
    "a factor" = list(list("1" = factor(2)),
      "the values must be state numbers or state texts, without NA"),
    "three numbers" = list(list("2" = c(1, 2, 3)),
      "In observed, \"2\" = c(1, 2, 3): character 2 is numeric: its value must be one finite number or a range c(low, high) of two"),
    "an infinite number" = list(list("2" = Inf), "character 2 is numeric: its value must be one finite number"),
    "text for a number" = list(list("2" = "5"), "character 2 is numeric: its value must be one finite number")
  )
  for (name in names(cases)) {
    expect_error(delta_identify(p, cases[[name]][[1]]), cases[[name]][[2]], fixed = TRUE,
                 label = name)
  }
  observed <- list("1" = 2)
  arguments <- list(
    list(list(tolerance = -1), "tolerance must be one whole number, 0 or more (Inf for every item), not -1"),
    list(list(tolerance = 0.5), "tolerance must be one whole number, 0 or more (Inf for every item), not 0.5"),
    list(list(tolerance = c(0, 1)), "tolerance must be one whole number, 0 or more (Inf for every item), not c(0, 1)"),
    list(list(unknown = NA), "unknown must be TRUE or FALSE, not NA"),
    list(list(inapplicable = "yes"), "inapplicable must be TRUE or FALSE, not \"yes\""),
    list(list(use_extremes = c(TRUE, FALSE)), "use_extremes must be TRUE or FALSE, not c(TRUE, FALSE)"),
    list(list(match = "within"), "match must be one of \"overlap\", \"subset\", \"exact\", not \"within\""),
    list(list(match = NA), "match must be one of \"overlap\", \"subset\", \"exact\", not NA")
  )
  for (case in arguments) {
    expect_error(do.call(delta_identify, c(list(p, observed), case[[1]])), case[[2]],
                 fixed = TRUE)
  }
  expect_error(delta_identify(list(), observed), "p must be a DeltaParser", fixed = TRUE)
  restored <- unserialize(serialize(p, NULL))
  expect_error(delta_identify(restored, observed),
               "This DeltaParser was restored from a saved session and holds no data set",
               fixed = TRUE)
})

test_that("a variant item is identified by what it takes from its main item", {
  items <- c("*ITEM DESCRIPTIONS", "# Carex/ 1,1 2,10-12 3,1", "#+ Carex alpine/ 2,3-5",
             "# Juncus/ 1,3 3,2")
  p <- read_delta(write_delta_file(fixture_chars), write_delta_file(items),
                  write_delta_file(fixture_specs))
  found <- delta_identify(p, list("1" = 1, "3" = 1), unknown = FALSE)
  expect_identical(found$item, 1:2)
  expect_identical(found$name, c("Carex", "Carex alpine"))
  expect_identical(delta_identify(p, list("2" = 4), unknown = FALSE, inapplicable = FALSE)$item,
                   2L)
  differences <- delta_differences(p, 1:2)
  expect_identical(differences$character, 2L)
  expect_identical(c(differences[["1"]], differences[["2"]]), c("10-12", "3-5"))
})
