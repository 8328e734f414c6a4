# delta_summary(): what a set of taxa records of each character.

summary_chars <- c(
  "*CHARACTER LIST",
  "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/",
  "#2. size/ 1. small/ 2. medium/ 3. large/",
  "#3. length/ mm/",
  "#4. notes/",
  "#5. colour/ 1. green/ 2. grey/ 3. red/",
  "#6. hairs/ 1. absent/ 2. present/"
)
# A flat shape leaves no hairs; colour is grey unless coded.
summary_specs <- c("*CHARACTER TYPES 2,OM 3,RN", "*IMPLICIT VALUES 5,2",
                   "*DEPENDENT CHARACTERS 1,4:6")
summary_items <- c(
  "*ITEM DESCRIPTIONS",
  "# A/ 1,4 3,U",
  "# B/ 1,1/2 3,2-4 5,1 6,2",
  "# C/ 1,- 3,6-8 6,V 4<long>",
  "# D/ 1,2"
)

test_that("each character's cells of the taxa are counted by kind", {
  p <- fixture_parser(chars = summary_chars, items = summary_items, specs_lines = summary_specs)
  s <- delta_summary(p, items = c(3, 1, 2, 1))
  expect_named(s, c("character", "feature", "type", "recorded", "implicit", "unknown",
                    "inapplicable", "not_coded", "minimum", "maximum", "mean", "states",
                    "not_coded_items"))
  expect_identical(s$character, 1:6)
  expect_identical(s$type, c("unordered_multistate", "ordered_multistate", "real_numeric", "text",
                             "unordered_multistate", "unordered_multistate"))
  expect_identical(s$recorded, c(2L, 0L, 2L, 1L, 3L, 2L))
  expect_identical(s$implicit, c(0L, 0L, 0L, 0L, 2L, 0L))
  expect_identical(s$unknown, c(0L, 0L, 1L, 0L, 0L, 0L))
  expect_identical(s$inapplicable, c(1L, 0L, 0L, 0L, 0L, 1L))
  expect_identical(s$not_coded, c(0L, 3L, 0L, 2L, 0L, 0L))
  expect_identical(s$minimum, c(NaN, NaN, 2, NaN, NaN, NaN))
  expect_identical(s$maximum, c(NaN, NaN, 8, NaN, NaN, NaN))
  expect_identical(s$mean[3], 5)
  expect_identical(s$states[[1]], c("1" = 1L, "2" = 1L, "3" = 0L, "4" = 1L))
  expect_identical(s$states[[5]], c("1" = 1L, "2" = 2L, "3" = 0L))
  # C's 'V' shows both states.
  expect_identical(s$states[[6]], c("1" = 1L, "2" = 2L))
  expect_identical(s$states[[3]], setNames(integer(0), character(0)))
  expect_identical(s$not_coded_items, list(integer(0), 1:3, integer(0), 1:2, integer(0),
                                           integer(0)))
})

test_that("every taxon and chosen characters by default and on request", {
  p <- fixture_parser(chars = summary_chars, items = summary_items, specs_lines = summary_specs)
  s <- delta_summary(p, characters = c(6, 2))
  expect_identical(s$character, c(6L, 2L))
  expect_identical(s$not_coded_items[[2]], 1:4)
  expect_identical(s$recorded + s$unknown + s$inapplicable + s$not_coded, c(4L, 4L))
  expect_identical(nrow(delta_summary(oaks())), 25L)
  expect_error(delta_summary(p, items = 5), "Item number out of range in items: 5 (the data set has 4 items)",
               fixed = TRUE)
  expect_error(delta_summary(p, characters = "x"), "characters must be a vector of character numbers, not \"x\"",
               fixed = TRUE)
})
