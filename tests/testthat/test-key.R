# The key: its shape and words on a hand-written data set, items that go
# down both leads, the printed layouts, and on the oaks and every shared
# data set that each item reaches itself by its own values.

key_chars <- c("#1. leaves/ 1. lobed/ 2. entire/", "#2. fruit <when ripe>/ 1. red/ 2. black/ 3. white/")
key_items <- c("# \\i{}Quercus\\i0{} one/ 1,1 2,1", "# Two/ 1,1 2,2", "# Three/ 1,2 2,3",
               "# Four/ 1,U 2,3", "# Five/ 1,2 2,1/2")

key_parser <- function() {
  fixture_parser(specs = FALSE, chars = key_chars, items = key_items)
}

# Whether each item may show each state of character, a logical matrix.
shown_states <- function(p, character) {
  sets <- .Call(Pellux:::pellux_state_sets, p, as.integer(character))[[1]]
  n <- p$item_count()
  matrix(vapply(seq_len(ncol(sets)), function(s) as.logical(rawToBits(sets[, s]))[seq_len(n)],
                logical(n)), nrow = n)
}

# The items the key ends at for item, following the first lead whose
# states the item may show (the first lead when it shows none of them).
follow_key <- function(key, states_of, item) {
  couplet <- 1L
  repeat {
    rows <- which(key$couplet == couplet)
    shows <- vapply(rows, function(row) {
      any(states_of[[key$character[row]]][item, key$states[[row]]])
    }, TRUE)
    row <- rows[if (any(shows)) which(shows)[1] else 1L]
    if (is.na(key$to_couplet[row])) return(key$to_items[[row]])
    couplet <- key$to_couplet[row]
  }
}

# Every item reaches itself; couplets have two to max_states leads and go
# on to later couplets.
expect_sound_key <- function(p, key, items, max_states) {
  expect_s3_class(key, "delta_key")
  leads <- table(key$couplet)
  expect_true(all(leads >= 2 & leads <= max_states))
  expect_true(all(is.na(key$to_couplet) | key$to_couplet > key$couplet))
  expect_false(any(key$keyed))
  states_of <- list()
  for (character in unique(key$character)) states_of[[character]] <- shown_states(p, character)
  for (item in items) {
    expect_true(item %in% follow_key(key, states_of, item), info = paste("item", item))
  }
}

test_that("the key of a hand-written data set", {
  p <- key_parser()
  key <- delta_key(p)
  expect_identical(names(key), c("couplet", "lead", "character", "keyed", "states", "text",
                                 "to_couplet", "to_items"))
  expect_identical(key$couplet, c(1L, 1L, 2L, 2L, 3L, 3L, 4L, 4L))
  expect_identical(key$character, c(2L, 2L, 1L, 1L, 2L, 2L, 1L, 1L))
  expect_identical(key$text, c("Fruit red or black", "Fruit white", "Leaves lobed",
                               "Leaves entire", "Fruit red", "Fruit black", "Leaves lobed",
                               "Leaves entire"))
  expect_identical(key$states, list(1:2, 3L, 1L, 2L, 1L, 2L, 1L, 2L))
  expect_identical(key$to_couplet, c(2L, 4L, 3L, NA, NA, NA, NA, NA))
  expect_identical(key$to_items, list(integer(0), integer(0), integer(0), 5L, 1L, 2L, 4L, 3:4))
  expect_sound_key(p, key, 1:5, 2)
})

test_that("the key prints in the indented numbered layout, markdown and HTML", {
  p <- key_parser()
  key <- delta_key(p)
  expect_identical(format(key), c(
    "1. Fruit red or black ... 2",
    "-. Fruit white .......... 4",
    "  2. Leaves lobed ....... 3",
    "  -. Leaves entire ...... Five",
    "    3. Fruit red ........ Quercus one",
    "    -. Fruit black ...... Two",
    "  4. Leaves lobed ....... Four",
    "  -. Leaves entire ...... Three, Four"))
  expect_identical(capture.output(print(key)), format(key))
  cut <- key[1:2, c("couplet", "text")]
  expect_identical(capture.output(print(cut)), capture.output(print(as.data.frame(cut))))
  expect_identical(format(key, "markdown")[c(1, 2, 7, 8)],
                   c("| Couplet | Lead | Go to |", "|---|---|---|",
                     "| 3 | Fruit red | *Quercus* one |", "|  | Fruit black | Two |"))
  html <- format(key, "html")
  expect_identical(html[c(1, 2, 3, 6, length(html))], c(
    "<table class=\"delta-key\">",
    "<tr id=\"couplet-1\"><td>1.</td><td>Fruit red or black</td><td><a href=\"#couplet-2\">2</a></td></tr>",
    "<tr><td>&ndash;</td><td>Fruit white</td><td><a href=\"#couplet-4\">4</a></td></tr>",
    "<tr id=\"couplet-3\"><td>3.</td><td>Fruit red</td><td><i>Quercus</i> one</td></tr>",
    "</table>"))
})

test_that("items, characters and max_states are followed", {
  p <- key_parser()
  cases <- list(
    list(args = list(items = c(1, 3)), couplets = c(1L, 1L), to_items = list(1L, 3L)),
    list(args = list(characters = 1), couplets = c(1L, 1L), to_items = list(c(1:2, 4L), 3:5)),
    list(args = list(items = 1:2, characters = 1), couplets = integer(0), to_items = list()),
    list(args = list(max_states = 3), couplets = c(1L, 1L, 1L, 2L, 2L, 3L, 3L, 4L, 4L),
         to_items = list(integer(0), integer(0), integer(0), 1L, 5L, 2L, 5L, 4L, 3:4))
  )
  for (case in cases) {
    key <- do.call(delta_key, c(list(p), case$args))
    expect_identical(key$couplet, case$couplets, info = deparse(case$args))
    expect_identical(key$to_items, case$to_items, info = deparse(case$args))
  }
  expect_identical(format(delta_key(p, items = 1)),
                   "No key: fewer than two items, or no character tells them apart.")
})

test_that("arguments are checked", {
  p <- key_parser()
  expect_error(delta_key(p, max_states = 1), "max_states must be one whole number, 2 or more, not 1",
               fixed = TRUE)
  expect_error(delta_key(p, max_states = 2.5),
               "max_states must be one whole number, 2 or more, not 2.5", fixed = TRUE)
  expect_error(delta_key(p, items = 6),
               "Item number out of range in items: 6 (the data set has 5 items)", fixed = TRUE)
  expect_error(format(delta_key(p), "rtf"),
               "format must be one of \"text\", \"markdown\", \"html\", not \"rtf\"", fixed = TRUE)
})

test_that("every item of the oaks reaches itself", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  for (max_states in c(2, 4)) {
    expect_sound_key(p, delta_key(p, max_states = max_states), seq_len(p$item_count()),
                     max_states)
  }
})

test_that("every item of every shared data set reaches itself", {
  for (name in c("sample", "simple", "inapplicable", "linked", "ponerini")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    expect_sound_key(p, delta_key(p), seq_len(p$item_count()), 2)
  }
})
