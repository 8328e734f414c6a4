# delta_plot and plot(p): an item by character picture of what is coded.

oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

# Draws expr into a PNG file and returns the file's name.
png_of <- function(expr, width = 800, height = 600) {
  file <- tempfile(fileext = ".png")
  grDevices::png(file, width = width, height = height)
  tryCatch(force(expr), finally = grDevices::dev.off())
  file
}

# The fixture with one more item: V, '-', U beside '-', a comment alone, a state beside '-'.
plot_fixture <- function() {
  fixture_parser(items = c(fixture_items, "# Extra/ 1,V 2,- 3,-/U 5<only a comment> 6,2/-"))
}

# The kinds of cells named in the legend of a plot: the texts drawn that are kinds.
legend_kinds <- function(draw) {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  grDevices::dev.control("enable")
  draw()
  drawn <- unlist(lapply(grDevices::recordPlot()[[1]], function(call) {
    Filter(is.character, call[[2]])
  }))
  intersect(c("coded", "implicit", "inapplicable", "inapplicable by rule", "unknown", "variable",
              "not coded"), unlist(drawn))
}

test_that("every cell gets the kind of what the item codes", {
  p <- plot_fixture()
  kinds <- NULL
  png_of(kinds <- delta_plot(p))
  # Columns: leaf shape (multistate), leaf length (numeric), flower colour
  # (multistate, implicit value 1), notes (text), petal number (multistate,
  # implicit value 2) and fruit (multistate); leaf shape 1, 3 or 4 makes 2
  # and 4 to 6 inapplicable, flower colour 2 makes 5 inapplicable.
  expected <- rbind(
    c("coded", "coded", "coded", "coded", "coded", "inapplicable by rule"),
    c("coded", "coded", "unknown", "not coded", "coded", "not coded"),
    c("not coded", "not coded", "implicit", "not coded", "implicit", "not coded"),
    c("coded", "coded", "coded", "not coded", "implicit", "coded"),
    c("coded", "inapplicable by rule", "coded", "inapplicable by rule", "inapplicable by rule",
      "inapplicable by rule"),
    c("variable", "inapplicable", "unknown", "not coded", "unknown", "coded")
  )
  dimnames(expected) <- list(c("Carex", "Poa annua", "Bare", "Festuca rubra", "Juncus", "Extra"),
                             as.character(1:6))
  expect_identical(kinds, expected)
  sub <- NULL
  png_of(sub <- delta_plot(p, items = c(6, 2), characters = c(3, 1)))
  expect_identical(sub, expected[c(6, 2), c(3, 1)])
})

test_that("the legend lists the kinds that occur, in its own order", {
  p <- plot_fixture()
  expect_identical(legend_kinds(function() delta_plot(p)),
                   c("coded", "implicit", "inapplicable", "inapplicable by rule", "unknown",
                     "variable", "not coded"))
  expect_identical(legend_kinds(function() delta_plot(p, items = c(2, 6), characters = 2:3)),
                   c("coded", "inapplicable", "unknown"))
})

test_that("the coded matrix follows every change of the lists", {
  p <- plot_fixture()
  kinds <- function() {
    result <- NULL
    png_of(result <- delta_plot(p))
    unname(result)
  }
  file <- tempfile(fileext = ".nex")
  juncus_leaf_shape <- function() {
    write_delta_nexus(p, file, characters = 1)
    grep("^    Juncus ", readLines(file), value = TRUE)
  }
  expect_identical(kinds()[3, c(3, 5)], c("implicit", "implicit"))
  # A new type, read from the specifications or set by a method.
  p$set_items_filename(write_delta_file(c("# Juncus/ 1,1-3 3,2")))
  expect_identical(juncus_leaf_shape(), "    Juncus  (02)")
  p$set_char_type(1L, 3L)
  expect_identical(juncus_leaf_shape(), "    Juncus  (012)")
  p$parse_characters()
  expect_identical(juncus_leaf_shape(), "    Juncus  (02)")
  p$set_char_type_by_name(1L, "ordered_multistate")
  expect_identical(juncus_leaf_shape(), "    Juncus  (012)")
  p$set_filename_parse(write_delta_file(fixture_chars), TRUE)
  expect_identical(juncus_leaf_shape(), "    Juncus  (02)")
  # New specifications: no implicit values, then the first ones again.
  p$set_specs_filename(write_delta_file("*CHARACTER TYPES 3,OM"))
  expect_identical(kinds()[1, ], c("coded", "not coded", "coded", "not coded", "not coded",
                                   "not coded"))
  p$set_specs_filename_parse(write_delta_file(fixture_specs), TRUE)
  expect_identical(kinds()[1, ], c("coded", "inapplicable by rule", "coded",
                                   "inapplicable by rule", "inapplicable by rule",
                                   "inapplicable by rule"))
  p$set_items_filename_parse(write_delta_file(c("# Bare/", "# Poa/ 1,2")), TRUE)
  expect_identical(kinds()[1, c(3, 5)], c("implicit", "implicit"))
  p$parse_items()
  p$parse_specs()
  expect_identical(dim(kinds()), c(2L, 6L))
  p$set_filename(write_delta_file(fixture_chars[1:5]))
  expect_identical(dim(kinds()), c(2L, 1L))
})

test_that("the picture renders to a PNG file, through plot() too", {
  p <- oaks()
  for (file in list(png_of(delta_plot(p, main = "Oaks")), png_of(plot(p)),
                    png_of(plot(p, items = 1:3, characters = 2:8)))) {
    expect_true(file.exists(file))
    expect_gt(file.size(file), 1000)
  }
  kinds <- NULL
  png_of(kinds <- plot(p))
  expect_identical(dim(kinds), c(12L, 25L))
  # Q. ilex: leaf blade shape V, lobes '-'; Q. alba: peduncle U.
  expect_identical(kinds["Quercus ilex L.", c("11", "13")], c("11" = "variable", "13" = "inapplicable"))
  expect_identical(kinds["Quercus alba L.", "20"], "unknown")
  expect_true(all(kinds[, c("1", "25")] == "coded"))
  # Q. petraea says nothing of its cork layer, which its furrowed bark rules out.
  expect_identical(kinds["Quercus petraea (Matt.) Liebl.", "5"], "inapplicable by rule")
})

test_that("a few hundred items and characters render", {
  n_chars <- 200L
  n_items <- 300L
  chars <- unlist(lapply(seq_len(n_chars), function(c) {
    if (c %% 3L == 0L) sprintf("#%d. length %d/ mm/", c, c) else sprintf("#%d. shape %d/ 1. a/ 2. b/", c, c)
  }))
  values <- c("1", "2", "1/2", "U", "V", "-", "3.5")
  items <- vapply(seq_len(n_items), function(i) {
    coded <- seq(i %% 4L + 1L, n_chars, by = 4L)
    paste0("# Taxon ", i, "/ ", paste0(coded, ",", values[(coded + i) %% 7L + 1L], collapse = " "))
  }, "")
  # Item lines over 255 characters are split at blanks.
  items <- unlist(lapply(items, strwrap, width = 200))
  p <- fixture_parser(specs = FALSE, chars = chars, items = items)
  kinds <- NULL
  file <- png_of(kinds <- delta_plot(p), width = 1200, height = 900)
  expect_gt(file.size(file), 1000)
  expect_identical(dim(kinds), c(n_items, n_chars))
  expect_setequal(unique(as.vector(kinds)), c("coded", "unknown", "variable", "inapplicable",
                                              "not coded"))
})

test_that("wrong items and characters are refused", {
  p <- plot_fixture()
  expect_error(delta_plot(p, items = 7), "Item number out of range in items: 7 (the data set has 6 items)",
               fixed = TRUE)
  expect_error(delta_plot(p, characters = c(0, 9)),
               "Character numbers out of range in characters: 0, 9 (the data set has 6 characters)",
               fixed = TRUE)
  expect_error(delta_plot(p, items = integer(0)), "There is nothing to plot", fixed = TRUE)
  expect_error(delta_plot(NULL), "p must be a DeltaParser", fixed = TRUE)
  expect_error(delta_plot(unserialize(serialize(p, NULL))), "This DeltaParser was restored from a saved session and holds no data set", fixed = TRUE)
})
