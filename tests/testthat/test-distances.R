# delta_dist: distances between items, against distances computed by hand
# and, for one state per item, cluster::daisy's Gower distance.

distance_chars <- c(
  "#1. shape/ 1. round/ 2. oval/ 3. square/ 4. flat/",
  "#2. size/ 1. a/ 2. b/ 3. c/ 4. d/ 5. e/",
  "#3. length/ mm/",
  "#4. notes/"
)
distance_specs <- "*CHARACTER TYPES 2,OM 3,RN 4,TE"
# Lengths span 10 to 20 over the items.
distance_items <- c(
  "# A/ 1,1 2,1 3,10 4<x>",
  "# B/ 1,1/2 2,3 3,12-14",
  "# C/ 1,3 2,2-4 3,(5-)20",
  "# D/ 1,U 2,- 3,U",
  "# A/ 1,V 2,5 3,V"
)

test_that("a distance is the mean difference over the characters both items code", {
  p <- fixture_parser(chars = distance_chars, items = distance_items, specs_lines = distance_specs)
  d <- delta_dist(p)
  expect_s3_class(d, "dist")
  expect_identical(attr(d, "Labels"), c("A (item 1)", "B", "C", "D", "A (item 5)"))
  expect_identical(attr(d, "Size"), 5L)
  # Shape: 1 - shared / either; size: nearest states apart over 4; length:
  # the gap between the ranges over 10, extremes left out; text skipped.
  expected <- c((0.5 + 0.5 + 0.2) / 3, (1 + 0.25 + 1) / 3, NA, (0.75 + 1 + 0) / 3,
                (1 + 0 + 0.6) / 3, NA, (0.5 + 0.5 + 0) / 3, NA, (0.75 + 0.25 + 0) / 3, NA)
  expect_equal(as.vector(d), expected)
  expect_equal(as.vector(delta_dist(p, characters = 2)), c(0.5, 0.25, NA, 1, 0, NA, 0.5, NA, 0.25, NA))
  expect_equal(as.vector(delta_dist(p, characters = c(3, 4))), c(0.2, 1, NA, 0, 0.6, NA, 0, NA, 0, NA))
  # Items chosen and ordered; the length keeps the scale of every item.
  d <- delta_dist(p, characters = 3, items = c(3, 1, 3))
  expect_identical(attr(d, "Labels"), c("C", "A (item 1)"))
  expect_equal(as.vector(d), 1)
  expect_equal(as.vector(delta_dist(p, characters = 4)), rep(NA_real_, 10))
})

test_that("the distances feed hclust, ape::nj and cmdscale", {
  p <- oaks()
  d <- delta_dist(p)
  expect_false(anyNA(d))
  expect_true(all(d >= 0 & d <= 1))
  tree <- hclust(d, method = "average")
  expect_identical(tree$labels, delta_items(p)$plain_name)
  expect_identical(dim(cmdscale(d, k = 2)), c(12L, 2L))
  skip_if_not_installed("ape")
  expect_setequal(ape::nj(d)$tip.label, delta_items(p)$plain_name)
})

test_that("with one state per item, the distances are Gower's of cluster::daisy", {
  skip_if_not_installed("cluster")
  set.seed(7)
  n <- 40
  shape <- sample(c(1:4, NA), n, replace = TRUE)
  colour <- sample(c(1:3, NA), n, replace = TRUE)
  # Every state is met, so that daisy's range of ranks is states - 1.
  size <- c(1:5, sample(c(1:5, NA), n - 5, replace = TRUE))
  length <- c(2.5, 31, round(runif(n - 2, 3, 30), 1))
  length[sample(3:n, 5)] <- NA
  width <- round(runif(n, 0, 5), 2)
  code <- function(char, x) ifelse(is.na(x), sprintf("%d,U", char), sprintf("%d,%s", char, x))
  items <- sprintf("# T%d/ %s %s %s %s %s", seq_len(n), code(1, shape), code(2, colour),
                   code(3, size), ifelse(is.na(length), "", paste0("4,", length)),
                   code(5, width))
  chars <- c("#1. shape/ 1. a/ 2. b/ 3. c/ 4. d/", "#2. colour/ 1. a/ 2. b/ 3. c/",
             "#3. size/ 1. a/ 2. b/ 3. c/ 4. d/ 5. e/", "#4. length/ mm/", "#5. width/ mm/")
  p <- fixture_parser(chars = chars, items = items, specs_lines = "*CHARACTER TYPES 3,OM 4-5,RN")
  data <- data.frame(shape = factor(shape), colour = factor(colour), size = ordered(size),
                     length = length, width = width)
  gower <- cluster::daisy(data, metric = "gower")
  expect_equal(as.vector(delta_dist(p)), as.vector(gower))
})

test_that("wrong arguments are refused", {
  p <- fixture_parser(chars = distance_chars, items = distance_items, specs_lines = distance_specs)
  expect_error(delta_dist(p, items = 6), "Item number out of range in items: 6 (the data set has 5 items)",
               fixed = TRUE)
  expect_error(delta_dist(p, characters = "1"), "characters must be a vector of character numbers",
               fixed = TRUE)
  expect_error(delta_dist(1), "p must be a DeltaParser", fixed = TRUE)
  expect_length(delta_dist(p, items = 2), 0L)
})
