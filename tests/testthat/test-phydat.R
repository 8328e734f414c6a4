# as_phyDat: the discrete characters as phangorn's phyDat, every cell the
# set of states of the coded matrix; parsimony runs on it.

# The set of levels of every item at every character of x, a character
# matrix of sets written "0/2", in the characters' order.
phydat_sets <- function(x) {
  contrast <- attr(x, "contrast")
  levels <- attr(x, "levels")
  sets <- apply(contrast, 1L, function(row) paste(levels[row > 0], collapse = "/"))
  t(vapply(x, function(rows) sets[rows][attr(x, "index")], character(length(attr(x, "index")))))
}

phydat_expected <- rbind(
  # Character 1 of nexus_chars (unordered, three states), 3, 4, 5 and 6
  # (ordered, twelve states), as write_delta_nexus writes them.
  "Carex nigra" = c("0", "0/1", "0", "0", "10"),
  "Poa annua" = c("0/2", "?", "1", "-", "1/11"),
  "Bare" = c("?", "?", "0", "?", "?"),
  "O'Brien's [hybrid] sedge" = c("V", "-", "0/1", "1", "0/1/2/3"),
  "Juncus (item 5)" = c("1", "1", "-", "?", "0/1"),
  "Juncus (item 6)" = c("2", "?", "0", "?", "?"),
  "Luzula" = c("0", "?", "-", "-", "1/2/3/4")
)

# The levels of an expected cell: "?" every level, "-" the gap or every
# level, "V" every state of the character.
expected_sets <- function(expected, levels, gap, states_nb) {
  every <- paste(levels, collapse = "/")
  out <- expected
  out[expected == "?"] <- every
  out[expected == "-"] <- if (gap) "-" else every
  for (k in seq_len(ncol(expected))) {
    out[expected[, k] == "V", k] <- paste(seq_len(states_nb[k]) - 1L, collapse = "/")
  }
  out
}

test_that("every cell holds the set of states the item may show", {
  skip_if_not_installed("phangorn")
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  states_nb <- c(3, 2, 2, 2, 12)
  for (inapplicable in c("missing", "state")) {
    x <- expect_silent(as_phyDat(p, inapplicable = inapplicable))
    expect_identical(attr(x, "left_out"),
                     data.frame(character = 2L,
                                reason = "numeric, without key states",
                                stringsAsFactors = FALSE))
    expect_s3_class(x, "phyDat")
    gap <- inapplicable == "state"
    levels <- c(as.character(0:11), if (gap) "-")
    expect_identical(attr(x, "levels"), levels)
    expect_identical(attr(x, "type"), "USER")
    expect_identical(names(x), rownames(phydat_expected))
    expect_identical(unname(phydat_sets(x)),
                     unname(expected_sets(phydat_expected, levels, gap, states_nb)),
                     label = inapplicable)
  }
})

test_that("the object is the one phangorn::phyDat makes of the same cells", {
  skip_if_not_installed("phangorn")
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  for (inapplicable in c("missing", "state")) {
    x <- as_phyDat(p, characters = c(6, 1, 3, 4, 5, 1), inapplicable = inapplicable)
    contrast <- attr(x, "contrast")
    rownames(contrast) <- attr(x, "allLevels")
    cells <- do.call(rbind, lapply(x, function(rows) attr(x, "allLevels")[rows][attr(x, "index")]))
    made <- phangorn::phyDat(cells, type = "USER", contrast = contrast)
    # What was left out is told beside phangorn's attributes.
    expect_identical(structure(x, left_out = NULL), made, label = inapplicable)
  }
})

test_that("parsimony runs on the bundled oaks, keeping polymorphic sites", {
  skip_if_not_installed("phangorn")
  p <- oaks()
  x <- expect_silent(as_phyDat(p))
  expect_identical(attr(x, "left_out")$character, c(3L, 5L, 8L, 9L, 10L, 13L, 16L, 20L, 21L))
  expect_identical(length(attr(x, "index")), 14L)
  expect_identical(sum(attr(x, "weight")), 14L)
  set.seed(1)
  tree <- phangorn::pratchet(x, trace = 0, minit = 5, maxit = 20)
  expect_setequal(tree$tip.label, names(x))
  score <- phangorn::parsimony(tree, x)
  expect_true(is.numeric(score) && score > 0)
  # A numeric character without key states is left out.
  expect_warning(x <- as_phyDat(p, characters = c(3, 12)),
                 "Numeric character 3 left out: it has no key states", fixed = TRUE)
  expect_identical(length(attr(x, "index")), 1L)
})

test_that("keyed characters come from the specifications file", {
  skip_if_not_installed("phangorn")
  p <- fixture_parser(chars = keyed_chars, items = keyed_items, specs_lines = keyed_specs)
  x <- as_phyDat(p, characters = c(1, 2))
  expect_identical(unname(phydat_sets(x)),
                   unname(rbind(c("0", "0/1"), c("1", "2"), c("0", "1"), c("0/1", "0/1/2"),
                                c("0/1/2", "0/1/2"), c("0/1/2", "0/1/2"), c("0/1/2", "0/1/2"))))
})

test_that("every cell of the real data sets is the model's set", {
  skip_if_not_installed("phangorn")
  kinds_of <- get("pellux_cell_kinds", envir = asNamespace("Pellux"))
  sets_of <- get("pellux_state_sets", envir = asNamespace("Pellux"))
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    x <- as_phyDat(p, inapplicable = "state")
    info <- delta_characters(p)
    chars <- info$character[info$states > 0L & info$states <= 64L]
    found <- phydat_sets(x)
    kinds <- .Call(kinds_of, p, chars)
    bits <- .Call(sets_of, p, chars)
    n <- p$item_count()
    every <- paste(attr(x, "levels"), collapse = "/")
    expected <- vapply(seq_along(chars), function(k) {
      shown <- matrix(as.logical(rawToBits(bits[[k]])), ncol = ncol(bits[[k]]))[seq_len(n), , drop = FALSE]
      sets <- apply(shown, 1L, function(row) paste(which(row) - 1L, collapse = "/"))
      sets[kinds[, k] %in% c(4L, 5L)] <- "-"
      sets[!nzchar(sets)] <- every
      sets
    }, character(n))
    expect_identical(unname(found), unname(expected), label = name)
    expect_identical(names(x), make.unique(names(x)), label = name)
  }
})

test_that("wrong arguments are refused", {
  skip_if_not_installed("phangorn")
  p <- fixture_parser(chars = nexus_chars, items = nexus_items, specs_lines = nexus_specs)
  expect_error(as_phyDat(p, characters = 7),
               "Only multistate and numeric characters can be coded; 7 is not", fixed = TRUE)
  expect_error(as_phyDat(p, inapplicable = "gap"),
               "inapplicable must be one of \"missing\", \"state\", not \"gap\"", fixed = TRUE)
  expect_error(as_phyDat(p, characters = 0), "Character number out of range in characters: 0",
               fixed = TRUE)
  expect_warning(expect_error(as_phyDat(p, characters = 2), "There is no character to code",
                              fixed = TRUE))
  expect_error(as_phyDat(1), "p must be a DeltaParser", fixed = TRUE)
})
