# What sets taxa apart: delta_diagnose(), delta_separate(), delta_similar()
# and delta_inseparable(), on eight plants whose answers are known by hand,
# then on the real data sets, where each answer is held against
# delta_identify() and delta_differences().

separation_chars <- c(
  "*CHARACTER LIST",
  "#1. shape/ 1. round/ 2. oval/ 3. linear/",
  "#2. colour/ 1. white/ 2. yellow/ 3. red/",
  "#3. length/ mm/",
  "#4. hairs/ 1. absent/ 2. present/",
  "#5. notes/",
  "#6. fruit/ 1. capsule/ 2. berry/"
)
# A is told from B, C and D by one character each (shape, colour, hairs):
# its diagnosis needs the three. E and F differ only where F is not coded
# (fruit); G and H are coded alike.
separation_items <- c(
  "*ITEM DESCRIPTIONS",
  "# A/ 1,1 2,1 3,10-12 4,1 5<tall> 6,1",
  "# B/ 1,2 2,1 3,10-12 4,1 6,1",
  "# C/ 1,1 2,2 3,11 4,1 6,1",
  "# D/ 1,1 2,1 3,9-11 4,2 6,1",
  "# E/ 1,3 2,3 3,20 4,2 6,1",
  "# F/ 1,3 2,3 3,20 4,2",
  "# G/ 1,2/3 2,2 3,30-40 4,1 6,2",
  "# H/ 1,2/3 2,2 3,30-40 4,1 6,2"
)

plants <- function() {
  fixture_parser(chars = separation_chars, items = separation_items,
                 specs_lines = "*CHARACTER TYPES 3,RN")
}

test_that("a diagnosis holds the characters that tell the taxon from every other", {
  p <- plants()
  cases <- list(
    list(name = "needs three characters", args = list(items = 1, level = 1),
         characters = c(1L, 2L, 4L), unresolved = integer(0), by = integer(0)),
    list(name = "level two leaves the taxa one character tells apart",
         args = list(items = 1, level = 2),
         characters = c(1L, 2L, 4L), unresolved = 2:4, by = c(1L, 1L, 1L)),
    list(name = "a taxon coded as another", args = list(items = 7, level = 1),
         characters = 3L, unresolved = 8L, by = 0L),
    list(name = "a pair separated only by an unknown cell", args = list(items = 5, level = 1),
         characters = 2L, unresolved = 6L, by = 0L),
    list(name = "unknown values separate when they do not agree",
         args = list(items = 5, level = 1, unknown = FALSE),
         characters = c(2L, 6L), unresolved = integer(0), by = integer(0)),
    list(name = "a character of reliability 0 is left out",
         args = list(items = 1, level = 1, reliabilities = c("1" = 0)),
         characters = c(2L, 4L), unresolved = 2L, by = 0L),
    list(name = "a reliable character first, then dropped",
         args = list(items = 1, level = 1, reliabilities = c(5, 5, 10, 5, 5, 5)),
         characters = c(1L, 2L, 4L), unresolved = integer(0), by = integer(0)),
    list(name = "among a few taxa", args = list(items = 1, level = 1, from = c(2, 3, 5)),
         characters = 1:2, unresolved = integer(0), by = integer(0)),
    list(name = "by the given characters", args = list(items = 1, level = 1, characters = c(4, 1)),
         characters = c(1L, 4L), unresolved = 3L, by = 0L)
  )
  for (case in cases) {
    d <- do.call(delta_diagnose, c(list(p), case$args))
    expect_identical(d$characters, list(case$characters), label = case$name)
    expect_identical(d$unresolved, list(case$unresolved), label = case$name)
    expect_identical(d$unresolved_by, list(case$by), label = case$name)
    expect_identical(d$complete, length(case$unresolved) == 0L, label = case$name)
  }
})

test_that("a diagnosis is a data frame of every taxon by default, ready for delta_identify()", {
  p <- plants()
  d <- delta_diagnose(p)
  expect_s3_class(d, "data.frame")
  expect_named(d, c("item", "name", "characters", "complete", "unresolved", "unresolved_by",
                    "observed"))
  expect_identical(d$item, 1:8)
  expect_identical(d$name, LETTERS[1:8])
  expect_identical(attr(d, "level"), 2L)
  expect_identical(d$observed[[1]], list("1" = 1, "2" = 1, "4" = 1))
  expect_identical(delta_diagnose(p, items = 7, level = 1)$observed[[1]], list("3" = c(30, 40)))
  expect_identical(delta_diagnose(p, items = c(8, 2))$item, c(8L, 2L))
  # The taxa its values leave, allowing level - 1 disagreements, are the
  # taxon and those it cannot reach.
  for (k in seq_len(nrow(d))) {
    left <- delta_identify(p, d$observed[[k]], tolerance = 1)$item
    expect_setequal(left, c(d$item[k], d$unresolved[[k]]))
  }
})

test_that("a diagnosis can be read as sentences", {
  p <- plants()
  d <- delta_diagnose(p, items = c(1, 7), level = 1, describe = TRUE)
  expect_identical(d$description, c(
    unname(delta_describe(p, items = 1, characters = c(1, 2, 4))),
    unname(delta_describe(p, items = 7, characters = 3))))
  expect_match(d$description[1], "round", fixed = TRUE)
})

test_that("the arguments of delta_diagnose() are checked", {
  p <- plants()
  errors <- list(
    list(quote(delta_diagnose(p, level = 0)),
         "level must be one whole number, 1 or more (the characters that must tell each other taxon apart), not 0"),
    list(quote(delta_diagnose(p, level = Inf)),
         "level must be one whole number, 1 or more (the characters that must tell each other taxon apart), not Inf"),
    list(quote(delta_diagnose(p, reliabilities = c(1, 2))),
         "reliabilities must be NULL, or numbers from 0 to 10: one per character (6), or named by character numbers such as c(\"2\" = 7, \"25\" = 0), not 2 unnamed numbers"),
    list(quote(delta_diagnose(p, reliabilities = c("7" = 1))),
         "reliabilities must be NULL, or numbers from 0 to 10: one per character (6), or named by character numbers such as c(\"2\" = 7, \"25\" = 0): \"7\" names no character"),
    list(quote(delta_diagnose(p, reliabilities = c("1" = 11))),
         "reliabilities must be NULL, or numbers from 0 to 10: one per character (6), or named by character numbers such as c(\"2\" = 7, \"25\" = 0), not c(\"1\" = 11)"),
    list(quote(delta_diagnose(p, items = 9)),
         "Item number out of range in items: 9 (the data set has 8 items)"),
    list(quote(delta_diagnose(p, from = 0)),
         "Item number out of range in from: 0 (the data set has 8 items)"),
    list(quote(delta_diagnose(p, match = "some")),
         "match must be one of \"overlap\", \"subset\", \"exact\", not \"some\""),
    list(quote(delta_diagnose(p, describe = NA)), "describe must be TRUE or FALSE, not NA"),
    list(quote(delta_diagnose("p")), "p must be a DeltaParser (see read_delta()), not \"p\"")
  )
  for (case in errors) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "pellux_argument_error")
  }
})

test_that("delta_separate() ranks the characters by the taxa they set the item apart from", {
  p <- plants()
  s <- delta_separate(p, 1)
  expect_identical(s, data.frame(character = c(1L, 2L, 3L, 4L, 6L),
                                 feature = c("shape", "colour", "length", "hairs", "fruit"),
                                 separated = c(5L, 5L, 4L, 3L, 2L), left = c(2L, 2L, 3L, 4L, 5L),
                                 reliability = rep(5, 5), stringsAsFactors = FALSE))
  s <- delta_separate(p, 1, from = c(1, 2, 3, 4))
  expect_identical(s$character, c(1L, 2L, 4L))
  expect_identical(s$left, c(2L, 2L, 2L))
  # From the taxa left by an observation: oval or linear shapes leave B, E, F, G, H.
  s <- delta_separate(p, 1, observed = list(shape = c(2, 3)))
  expect_identical(s$character, c(1L, 2L, 3L, 4L, 6L))
  expect_identical(s$separated, c(5L, 4L, 4L, 2L, 2L))
  # F's fruit is unknown: E's capsule sets it apart only when unknown values disagree.
  expect_identical(delta_separate(p, 5, from = 6, characters = 6)$character, integer(0))
  expect_identical(delta_separate(p, 5, from = 6, characters = 6, unknown = FALSE)$character, 6L)
  expect_identical(delta_separate(p, 6, from = 5, characters = 6, unknown = FALSE)$character,
                   integer(0))
  expect_error(delta_separate(p, 1, from = 2, observed = list("1" = 1)),
               "Give from (the taxa to set the item apart from) or observed (whose taxa left are those), not both",
               fixed = TRUE)
  expect_error(delta_separate(p, c(1, 2)), "item must be one item number, not c(1, 2)", fixed = TRUE)
  expect_error(delta_separate(p, 9), "Item number out of range in item: 9 (the data set has 8 items)",
               fixed = TRUE)
})

# The plants as a folder, with the directive files given (name = lines).
plants_folder <- function(files = list()) {
  dir <- tempfile("plants")
  dir.create(dir)
  writeLines(separation_chars, file.path(dir, "chars"))
  writeLines(separation_items, file.path(dir, "items"))
  writeLines("*CHARACTER TYPES 3,RN", file.path(dir, "specs"))
  for (name in names(files)) writeLines(files[[name]], file.path(dir, name))
  read_delta(dir)
}

test_that("without reliabilities, diagnoses and separations take those of the folder's toint, else tokey", {
  toint <- c("*SHOW interactive key", "*CHARACTER RELIABILITIES 1,0 2,9")
  tokey <- "*CHARACTER RELIABILITIES 2,0"
  cases <- list(
    none = list(files = list(), file = NULL, separated = c(1L, 2L, 3L, 4L, 6L),
                diagnosis = c(1L, 2L, 4L)),
    toint = list(files = list(toint = toint, tokey = tokey), file = "toint",
                 separated = c(2L, 3L, 4L, 6L), diagnosis = c(2L, 4L)),
    tokey = list(files = list(tokey = tokey), file = "tokey",
                 separated = c(1L, 3L, 4L, 6L), diagnosis = c(1L, 4L)),
    toint_without_reliabilities = list(files = list(toint = "*SHOW none", tokey = tokey),
                                       file = "tokey", separated = c(1L, 3L, 4L, 6L),
                                       diagnosis = c(1L, 4L))
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    p <- plants_folder(case$files)
    from <- if (is.null(case$file)) NULL else file.path(attr(p, "delta_folder"), case$file)
    s <- delta_separate(p, 1)
    expect_identical(s$character, case$separated, label = name)
    expect_identical(attr(s, "reliabilities"), from, label = name)
    d <- delta_diagnose(p, items = 1, level = 1)
    expect_identical(d$characters[[1]], case$diagnosis, label = name)
    expect_identical(attr(d, "reliabilities"), from, label = name)
    # Reliabilities given take the place of the files'.
    expect_identical(delta_separate(p, 1, reliabilities = rep(5, 6))$character,
                     c(1L, 2L, 3L, 4L, 6L), label = name)
    expect_null(attr(delta_diagnose(p, items = 1, reliabilities = rep(5, 6)), "reliabilities"))
  }
  p <- plants_folder(list(toint = toint))
  expect_identical(delta_separate(p, 1)$reliability, c(9, 5, 5, 5))
  # A toint that cannot be read is passed over, with a warning that names it.
  p <- plants_folder(list(toint = "*CHARACTER RELIABILITIES 1,x", tokey = tokey))
  expect_warning(s <- delta_separate(p, 1), "The reliabilities of .*toint are not read",
                 class = "pellux_left_out_warning")
  expect_identical(s$character, c(1L, 3L, 4L, 6L))
})

test_that("delta_similar() gives the nearest taxa with their differences and agreements", {
  p <- plants()
  s <- delta_similar(p, 1)
  expect_named(s, c("item", "name", "differences", "agreements", "unweighted", "distance"))
  expect_identical(s$item, c(2L, 3L, 4L, 5L, 7L, 8L, 6L))
  expect_identical(s$differences, c(1L, 1L, 1L, 4L, 4L, 4L, 4L))
  expect_identical(s$agreements, c(4L, 4L, 4L, 1L, 1L, 1L, 0L))
  expect_equal(s$unweighted, c(0.2, 0.2, 0.2, 0.8, 0.8, 0.8, 1))
  expect_equal(s$distance, as.matrix(delta_dist(p))[1, s$item], ignore_attr = TRUE)
  expect_identical(delta_similar(p, 1, n = 2)$item, c(2L, 3L))
  expect_identical(delta_similar(p, 7, items = c(1, 8))$item, c(8L, 1L))
  expect_equal(delta_similar(p, 7, n = 1)$distance, 0)
  s <- delta_similar(p, 1, characters = 6, items = c(6, 7))
  expect_identical(s$item, c(7L, 6L))
  expect_identical(s$unweighted, c(1, NaN))
  expect_identical(s$distance, c(1, NaN))
  expect_error(delta_similar(p, 1, n = 0), "n must be one whole number, 1 or more (Inf for every item), not 0",
               fixed = TRUE)
})

test_that("delta_inseparable() gives the pairs no character separates, and the cells to score", {
  p <- plants()
  pairs <- delta_inseparable(p)
  expect_named(pairs, c("item_1", "item_2", "name_1", "name_2", "group", "unknown_1", "unknown_2"))
  expect_identical(pairs$item_1, c(5L, 7L))
  expect_identical(pairs$item_2, c(6L, 8L))
  expect_identical(pairs$name_2, c("F", "H"))
  expect_identical(pairs$group, 1:2)
  expect_identical(pairs$unknown_1, list(integer(0), integer(0)))
  expect_identical(pairs$unknown_2, list(6L, integer(0)))
  expect_identical(delta_inseparable(p, unknown = FALSE)$item_1, 7L)
  # By length and fruit alone A, B, C and D form one group of six pairs.
  pairs <- delta_inseparable(p, characters = c(3, 6), items = 1:4)
  expect_identical(paste(pairs$item_1, pairs$item_2), c("1 2", "1 3", "1 4", "2 3", "2 4", "3 4"))
  expect_identical(unique(pairs$group), 1L)
  expect_identical(nrow(delta_inseparable(oaks())), 0L)
})

test_that("on the real data sets, every diagnosis tells its taxon apart at its level", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    for (level in 1:2) {
      d <- delta_diagnose(p, level = level)
      for (k in seq_len(nrow(d))) {
        left <- delta_identify(p, d$observed[[k]], tolerance = level - 1)$item
        expect_setequal(left, c(d$item[k], d$unresolved[[k]]))
        expect_true(all(d$unresolved_by[[k]] < level))
      }
    }
  }
})

test_that("on the real data sets, the pairs are those without differences", {
  for (name in c("sample", "ponerini", "simple", "inapplicable", "linked")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    pairs <- delta_inseparable(p)
    all_pairs <- utils::combn(p$item_count(), 2)
    none <- apply(all_pairs, 2, function(pair) nrow(delta_differences(p, pair)) == 0L)
    expect_identical(paste(pairs$item_1, pairs$item_2),
                     paste(all_pairs[1, none], all_pairs[2, none]), label = name)
    # No character tells the two of a pair apart.
    for (k in seq_len(nrow(pairs))) {
      s <- delta_similar(p, pairs$item_1[k], n = Inf)
      expect_identical(s$differences[s$item == pairs$item_2[k]], 0L)
    }
  }
})

# items_nb items of chars_nb characters of three states, drawn at random.
drawn_files <- function(items_nb, chars_nb) {
  set.seed(29)
  chars <- c("*CHARACTER LIST",
             sprintf("#%d. part %d/ 1. a/ 2. b/ 3. c/", seq_len(chars_nb), seq_len(chars_nb)))
  values <- matrix(sample(c("1", "2", "3", "1/2", "U"), chars_nb * items_nb, TRUE), items_nb)
  attributes <- matrix(sprintf("%d,%s", rep(seq_len(chars_nb), each = items_nb), values), items_nb)
  # Twenty attributes a line: a line holds 255 characters at most.
  lines <- apply(attributes, 1, function(a) {
    paste(tapply(a, (seq_along(a) - 1L) %/% 20L, paste, collapse = " "), collapse = "\n")
  })
  write_data_set(chars, c("*ITEM DESCRIPTIONS", sprintf("# item %d/ %s", seq_len(items_nb), lines)))
}

test_that("a time limit stops the diagnoses, and the parser answers afterwards", {
  p <- parser_of_files(drawn_files(6000L, 100L))
  seconds <- with_threads(1L, seconds_until_stopped(delta_diagnose(p, level = 20)))
  expect_lt(seconds, 2)
  expect_identical(nrow(delta_diagnose(p, items = 1:2, level = 1)), 2L)
})

test_that("diagnoses and inseparable pairs are the same on 1, 2 and 8 threads", {
  p <- parser_of_files(drawn_files(1500L, 12L))
  answers <- lapply(c(1L, 2L, 8L), function(threads) {
    with_threads(threads, list(diagnoses = delta_diagnose(p, level = 3),
                               pairs = delta_inseparable(p, max_pairs = Inf)))
  })
  expect_gt(nrow(answers[[1]]$pairs), 100L)
  expect_identical(answers[[2]], answers[[1]])
  expect_identical(answers[[3]], answers[[1]])
})

test_that("many taxa coded alike give the first pairs with a warning, or an error for the diagnoses", {
  alike <- write_data_set(separation_chars[1:3],
                          c("*ITEM DESCRIPTIONS", sprintf("# T%d/ 1,U", 1:5001)))
  p <- parser_of_files(alike)
  expect_warning(pairs <- delta_inseparable(p, max_pairs = 20),
                 "More than 20 pairs of taxa are separated by no character: the first 20 are listed (max_pairs = Inf lists them all)",
                 fixed = TRUE, class = "pellux_truncated_warning")
  expect_identical(tryCatch(delta_inseparable(p, max_pairs = 20), warning = function(w) w$limit),
                   20)
  expect_identical(nrow(pairs), 20L)
  expect_identical(pairs$item_2[20], 21L)
  expect_warning(delta_inseparable(p), "More than 10,000 pairs", fixed = TRUE)
  expect_silent(delta_inseparable(p, items = 1:100, max_pairs = 4950))
  expect_error(delta_diagnose(p),
               "The diagnoses of 5001 items would name more than 25000000 unresolved items in all: diagnose fewer items at a time, or among fewer",
               fixed = TRUE, class = "pellux_data_error")
  expect_identical(lengths(delta_diagnose(p, items = 1)$unresolved), 5000L)
  found <- delta_check(p)
  expect_identical(found$problem[1],
                   "more than 1000 pairs of items are separated by no character: the first 1000 are noted")
  expect_identical(nrow(found), 1001L)
})
