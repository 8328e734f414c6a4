# The bundled oaks (inst/extdata/quercus) read back as they were written.

example_parser <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  new(DeltaParser, file("chars"), file("items"), file("specs"))
}

test_that("the bundled data set loads from its three files", {
  p <- example_parser()
  expect_true(p$is_parsed())
  expect_true(p$is_items_parsed())
  expect_true(p$is_specs_parsed())
  expect_identical(p$char_count(), 25L)
  expect_identical(p$item_count(), 12L)
})

test_that("the character types come from the specifications file", {
  p <- example_parser()
  # TE 1 and 25; UM 2, 4, 7, 11, 12, 15, 17, 19, 23, 24; OM 6, 14, 18, 22;
  # IN 13, 16; RN 3, 5, 8-10, 20, 21.
  expect_identical(
    vapply(1:25, p$char_type, 0L),
    c(8L, 2L, 5L, 2L, 5L, 3L, 2L, 5L, 5L, 5L, 2L, 2L, 4L, 3L, 2L, 4L, 2L, 3L, 2L, 5L, 5L, 3L,
      2L, 2L, 8L)
  )
})

test_that("features, units and states read back as written", {
  p <- example_parser()
  cases <- data.frame(
    char = c(1L, 3L, 12L, 13L, 14L, 20L, 25L),
    feature = c("<nomenclature:> authority, synonyms and common names", "<mature> height",
                "leaf margin", "lobes <number on each side of the blade>",
                "sinuses between the lobes <depth, measured towards the midrib>",
                "peduncle <stalk of the acorn> length", "native range"),
    type = c("text", "real_numeric", "unordered_multistate", "integer_numeric",
             "ordered_multistate", "real_numeric", "text"),
    unit = c("", "m", "", "lobes", "", "mm", ""),
    states = c(0L, 0L, 3L, 0L, 3L, 0L, 0L)
  )
  for (i in seq_len(nrow(cases))) {
    row <- cases[i, ]
    info <- paste("character", row$char)
    expect_identical(p$char_feature(row$char), row$feature, info = info)
    expect_identical(p$char_type_name(row$char), row$type, info = info)
    expect_identical(p$char_unit(row$char), row$unit, info = info)
    expect_identical(p$state_count(row$char), row$states, info = info)
  }
  expect_identical(p$states(12L), c("entire", "toothed <serrate to spiny, not lobed>", "lobed"))
  expect_identical(p$state_name(6L, 2L), "marcescent <dead leaves held into winter>")
  expect_identical(p$state_name(23L, 4L), "fused in concentric rings")
})

test_that("item names read back with and without their comments", {
  p <- example_parser()
  written <- p$item_names()
  expect_length(written, 12L)
  expect_identical(written[c(1L, 2L, 12L)],
                   c("Quercus robur L. <pedunculate oak>",
                     "Quercus petraea (Matt.) Liebl. <sessile oak>",
                     "Quercus coccifera L. <kermes oak>"))
  expect_identical(p$item_names_comments(FALSE)[c(1L, 2L)],
                   c("Quercus robur L. ", "Quercus petraea (Matt.) Liebl. "))
})

test_that("the attributes of one taxon read back as written", {
  p <- example_parser()
  expect_identical(p$attribute_count(2L), 24L)
  table <- p$item_attributes(2L)
  rows <- table[table$character %in% c(1L, 10L, 18L, 20L, 25L), ]
  rownames(rows) <- NULL
  expect_identical(rows, data.frame(
    character = c(1L, 10L, 18L, 20L, 25L),
    attribute = c("1<sessile oak, durmast oak>,", "10,10-25<distinctly stalked>",
                  "18,2<stellate hairs along the veins>", "20<acorns nearly sessile>,(0-)2-10",
                  "25<Europe and Anatolia>,"),
    comment = c("sessile oak, durmast oak", "distinctly stalked",
                "stellate hairs along the veins", "acorns nearly sessile",
                "Europe and Anatolia")
  ))
  # The nested comment of the first taxon's first attribute is kept whole.
  expect_identical(p$attribute_string(1L, 1L),
                   "1<pedunculate oak, English oak <syn. Q. pedunculata Ehrh.>>,")
})

test_that("implicit values and dependent characters read back as written", {
  p <- example_parser()
  expect_identical(p$implicit_values(1L), replace(integer(25), c(2L, 18L, 23L, 24L), 1L))
  expect_identical(p$implicit_values(2L), replace(integer(25), 18L, 2L))
  expect_identical(p$get_all_dependencies(), list(
    "4,1" = 5L, "4,2" = 5L, "4,3" = 5L, "6,4" = 7L, "12,1" = 13:15, "12,2" = 13:15
  ))
})

test_that("identification queries find the taxa coded for the values", {
  p <- example_parser()
  queries <- list(
    lobed = list(12L, 3, TRUE, TRUE, c(1L, 2L, 3L, 4L, 5L, 6L, 9L, 10L)),
    acorn_30mm = list(21L, 30, TRUE, TRUE, c(1L, 2L, 3L, 4L, 7L, 8L, 9L, 10L, 12L)),
    acorn_30mm_no_extremes = list(21L, 30, TRUE, FALSE, c(2L, 3L, 4L, 8L, 9L, 10L, 12L)),
    biennial = list(19L, 2, TRUE, TRUE, c(4L, 5L, 6L, 8L, 9L, 12L)),
    shell_glabrous = list(24L, 1, TRUE, TRUE, c(1L, 2L, 3L, 10L)),
    shell_glabrous_or_unknown =
      list(24L, 1, FALSE, TRUE, c(1L, 2L, 3L, 7L, 8L, 9L, 10L, 11L, 12L)),
    autumn_yellow_or_missing = list(7L, 1, FALSE, TRUE, c(1L, 2L, 4L, 8L, 9L, 10L, 11L)),
    scales_tuberculate_and_reflexed = list(23L, c(2, 3), TRUE, TRUE, c(3L, 10L)),
    blade_lanceolate_variable = list(11L, 4, TRUE, TRUE, 7L)
  )
  for (name in names(queries)) {
    q <- queries[[name]]
    expect_identical(p$find_all_matching(q[[1]], q[[2]], q[[3]], q[[4]]), q[[5]], info = name)
  }
  found <- Reduce(intersect, list(p$find_all_matching_default(12L, 3),
                                  p$find_all_matching_default(21L, 30),
                                  p$find_all_matching_default(19L, 2)))
  expect_identical(found, c(4L, 9L))
  expect_identical(p$item_names_comments(FALSE)[found],
                   c("Quercus rubra L. ", "Quercus cerris L. "))
})
