# The key: its shape, words and statistics on a hand-written data set, each
# control as an argument, the printed layouts, the arguments refused, a
# time limit and threads, and on the oaks and every shared data set that
# each item reaches itself and the statistics meet their targets.

key_chars <- c("#1. leaves/ 1. lobed/ 2. entire/", "#2. fruit <when ripe>/ 1. red/ 2. black/ 3. white/")
key_items <- c("# \\i{}Quercus\\i0{} one/ 1,1 2,1", "# Two/ 1,1 2,2", "# Three/ 1,2 2,3",
               "# Four/ 1,U 2,3", "# Five/ 1,2 2,1/2")

key_parser <- function(chars = key_chars, items = key_items, specs = NULL) {
  if (is.null(specs)) return(fixture_parser(specs = FALSE, chars = chars, items = items))
  fixture_parser(chars = chars, items = items, specs_lines = specs)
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
      states <- key$states[[row]]
      length(states) > 0L && !key$keyed[row] && any(states_of[[key$character[row]]][item, states])
    }, TRUE)
    row <- rows[if (any(shows)) which(shows)[1] else 1L]
    if (is.na(key$to_couplet[row])) return(key$to_items[[row]])
    couplet <- key$to_couplet[row]
  }
}

# Every item reaches itself by its states (keys whose couplets are all of
# unkeyed multistate characters); couplets have two to max_states leads and
# go on to later couplets; the statistics count what the key holds.
expect_sound_key <- function(p, key, items, max_states) {
  expect_s3_class(key, "delta_key")
  leads <- table(key$couplet)
  expect_true(all(leads >= 2 & leads <= max_states))
  expect_true(all(is.na(key$to_couplet) | key$to_couplet > key$couplet))
  s <- summary(key)
  expect_identical(s$couplets, length(leads))
  expect_identical(s$items_in_key, length(unlist(key$to_items)))
  expect_identical(s$unresolved_leads, sum(lengths(key$to_items) > 1L))
  if (any(key$keyed | lengths(key$states) == 0L)) return(invisible())
  states_of <- list()
  for (character in unique(key$character)) states_of[[character]] <- shown_states(p, character)
  for (item in items) {
    expect_true(item %in% follow_key(key, states_of, item), info = paste("item", item))
  }
}

test_that("the key of a hand-written data set", {
  p <- key_parser()
  key <- delta_key(p)
  expect_identical(names(key), c("couplet", "lead", "character", "keyed", "states", "low", "high",
                                 "confirmatory", "text", "to_couplet", "to_items"))
  expect_identical(key$couplet, c(1L, 1L, 2L, 2L, 3L, 3L))
  expect_identical(key$character, c(2L, 2L, 1L, 1L, 2L, 2L))
  expect_identical(key$text, c("Fruit red or black", "Fruit white", "Leaves lobed",
                               "Leaves entire", "Fruit red", "Fruit black"))
  expect_identical(key$states, list(1:2, 3L, 1L, 2L, 1L, 2L))
  expect_identical(key$low, rep(NA_real_, 6))
  expect_identical(key$to_couplet, c(2L, NA, 3L, NA, NA, NA))
  # Four's leaves are unknown: nothing tells it from Three.
  expect_identical(key$to_items, list(integer(0), 3:4, integer(0), 5L, 1L, 2L))
  expect_sound_key(p, key, 1:5, 2)
  s <- summary(key)
  expect_identical(s[c("chars_in_data", "chars_included", "chars_in_key", "items_in_data",
                       "items_included", "items_in_key", "couplets", "unresolved_leads",
                       "longest_path")],
                   list(chars_in_data = 2L, chars_included = 2L, chars_in_key = 2L,
                        items_in_data = 5L, items_included = 5L, items_in_key = 5L, couplets = 3L,
                        unresolved_leads = 1L, longest_path = 3L))
  expect_equal(s$mean_path, (3 + 3 + 1 + 1 + 2) / 5)
  expect_equal(s$lower_bound, 2 + 2 - 8 / 5)
  expect_identical(s$characters_used, 1:2)
})

test_that("the key prints its statistics and its bracketed or indented layout", {
  key <- delta_key(key_parser())
  expect_identical(format(key, width = 40), c(
    "1(0). Fruit red or black ............. 2",
    "      Fruit white .......... Three, Four",
    "2(1). Leaves lobed ................... 3",
    "      Leaves entire ............... Five",
    "3(2). Fruit red ............ Quercus one",
    "      Fruit black .................. Two"))
  expect_identical(format(key, layout = "indented", width = 40), c(
    "1. Fruit red or black",
    "  2. Leaves lobed",
    "    3. Fruit red ........... Quercus one",
    "    3'. Fruit black ................ Two",
    "  2'. Leaves entire ............... Five",
    "1'. Fruit white ............ Three, Four"))
  printed <- capture.output(print(key, width = 40))
  expect_identical(printed[1:14], c(
    "Characters: 2 in data, 2 included, 2 in",
    "  key",
    "Characters used: 1-2",
    "Items: 5 in data, 5 included, 5 in key",
    "Couplets: 3; leads ending at several",
    "  items: 1",
    "Mean path: 2.00 couplets (lower bound",
    "  2.40), longest 3; mean cost 2.00,",
    "  highest 3.00",
    "RBASE 1.4, ABASE 2, REUSE 1.01, VARYWT",
    "  0.8",
    "Look-ahead: 2 levels in groups of up to",
    "  12 items, shorter in 0 of 0 groups",
    "  tried"))
  expect_identical(printed[15], "")
  expect_identical(printed[-(1:15)], format(key, width = 40))
  expect_identical(capture.output(print(summary(key))), c(
    "Characters: 2 in data, 2 included, 2 in key",
    "Characters used: 1-2",
    "Items: 5 in data, 5 included, 5 in key",
    "Couplets: 3; leads ending at several items: 1",
    "Mean path: 2.00 couplets (lower bound 2.40), longest 3; mean cost 2.00,",
    "  highest 3.00",
    "RBASE 1.4, ABASE 2, REUSE 1.01, VARYWT 0.8",
    "Look-ahead: 2 levels in groups of up to 12 items, shorter in 0 of 0 groups",
    "  tried"))
  expect_true(all(nchar(format(key)) == 78L))
  cut <- key[1:2, c("couplet", "text")]
  expect_identical(capture.output(print(cut)), capture.output(print(as.data.frame(cut))))
  expect_identical(format(key, "markdown")[c(1, 2, 7, 8)],
                   c("**1(0).** Fruit red or black ... 2\\", "Fruit white ... Three, Four",
                     "**3(2).** Fruit red ... *Quercus* one\\", "Fruit black ... Two"))
  html <- format(key, "html")
  expect_identical(html[c(1, 2, 3, 6, length(html))], c(
    "<table class=\"delta-key\">",
    "<tr id=\"couplet-1\"><td>1(0).</td><td>Fruit red or black</td><td><a href=\"#couplet-2\">2</a></td></tr>",
    "<tr><td></td><td>Fruit white</td><td>Three, Four</td></tr>",
    "<tr id=\"couplet-3\"><td>3(<a href=\"#couplet-2\">2</a>).</td><td>Fruit red</td><td><i>Quercus</i> one</td></tr>",
    "</table>"))
  rtf <- format(key, "rtf")
  expect_identical(rtf[c(1, length(rtf))], c("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1", "}"))
  expect_identical(rtf[8], "\\pard\\li720\\fi-720\\tqr\\tldot\\tx9360 3(2).\\tab Fruit red\\tab \\i{}Quercus\\i0{} one\\par")
  expect_identical(format(delta_key(key_parser(), items = 1)),
                   "No key: fewer than two items, or no character tells them apart.")
})

test_that("texts from the data show as written in every format", {
  p <- key_parser(chars = c("#1. leaves <b>x</b>/ 1. <rare>/ 2. a | [b](http://e.org) *c* & \\par {d}/"),
                  items = c("# <script>alert(1)</script> A & B/ 1,1", "# C [l](u) | `x` @y/ 1,2"))
  key <- delta_key(p)
  # Angle brackets are DELTA's comments (here "<b>x</b>", closed only before the slash): left
  # out, never tags.
  expect_identical(key$text, c("Leaves rare", "Leaves a | [b](http://e.org) *c* & d"))
  expect_identical(format(key, "markdown"),
                   c("**1(0).** Leaves rare ... alert(1) A \\& B\\",
                     "Leaves a \\| \\[b\\](http\\://e.org) \\*c\\* \\& d ... C \\[l\\](u) \\| \\`x\\` \\@y"))
  html <- format(key, "html")
  expect_false(any(grepl("<script|<b>|href=\"http", html)))
  expect_identical(html[3], "<tr><td></td><td>Leaves a | [b](http://e.org) *c* &amp; d</td><td>C [l](u) | `x` @y</td></tr>")
  expect_identical(format(key, "rtf")[5],
                   "\\pard\\li720\\fi-720\\tqr\\tldot\\tx9360 \\tab Leaves a | [b](http://e.org) *c* & d\\tab C [l](u) | `x` @y\\par")
})

test_that("each control changes the key as the DELTA Key program's directive does", {
  two <- c("#1. leaves/ 1. lobed/ 2. entire/", "#2. fruit/ 1. red/ 2. black/")
  # Character 1 divides 2 / 2, character 2 divides 1 / 3.
  even <- c("# A/ 1,1 2,1", "# B/ 1,1 2,2", "# C/ 1,2 2,2", "# D/ 1,2 2,2")
  # Character 1 divides 5 / 4 with H down both leads, character 2 divides 7 / 1.
  varied <- c(sprintf("# %s/ 1,%s 2,%s", LETTERS[1:8], c(1, 1, 1, 1, 2, 2, 2, "1/2"),
                      c(1, 1, 1, 1, 1, 1, 1, 2)))
  unknown <- c("# A/ 1,1 2,1", "# B/ 1,2 2,1", "# C/ 1,U 2,2", "# D/ 1,2 2,2", "# E/ 1,1 2,2")
  lengths_chars <- c("#1. length/ mm/")
  cases <- list(
    defaults = list(even, list(), "Leaves lobed"),
    reliabilities = list(even, list(reliabilities = c(5, 10)), "Fruit red"),
    reliabilities_named = list(even, list(reliabilities = c("2" = 10)), "Fruit red"),
    rbase = list(even, list(reliabilities = c(5, 10), rbase = 1), "Leaves lobed"),
    abundances = list(even, list(abundances = c("1" = 10)), "Fruit red"),
    abase = list(even, list(abundances = c("1" = 10), abase = 1), "Leaves lobed"),
    presets = list(even, list(presets = data.frame(character = 2, column = 1, group = 1)),
                   "Fruit red"),
    characters = list(even, list(characters = 2), "Fruit red"),
    varywt = list(varied, list(varywt = 0), "Fruit red"),
    variable = list(even, list(variable = cbind(item = c(1, 3), character = c(1, 2)),
                               look_ahead = 0),
                    "Leaves lobed", "to", list(integer(0), integer(0), 1L, 2L, c(1L, 3L), 3:4)),
    unknown_sent_down = list(unknown, list(), "Fruit red", "to",
                             list(integer(0), integer(0), 1L, 2L, c(3L, 5L), 3:4)),
    unknown_as_inapplicable = list(unknown, list(unknown_as_inapplicable = TRUE), "Fruit red",
                                   "to", list(integer(0), 3:5, 1L, 2L)),
    max_entries = list(unknown, list(max_entries = 1), "Fruit red", "to",
                       list(integer(0), 3:5, 1L, 2L)),
    max_states = list(c("# A/ 1,1", "# B/ 1,2", "# C/ 1,3"), list(max_states = Inf),
                      "Leaves red", "chars", c("#1. leaves/ 1. red/ 2. blue/ 3. green/")),
    max_states_largest = list(c("# A/ 1,1", "# B/ 1,2", "# C/ 1,3"),
                              list(max_states = .Machine$integer.max),
                           "Leaves red", "chars", c("#1. leaves/ 1. red/ 2. blue/ 3. green/")),
    normal_values = list(c("# A/ 1,2-3(-6)", "# B/ 1,5-7"), list(normal_values = 1),
                         "Length up to 3 mm", "chars", lengths_chars),
    key_states = list(c("# A/ 1,1-3", "# B/ 1,8", "# C/ 1,15"), list(key_states = "1,~5/6~"),
                      "Length up to 5 mm", "chars", lengths_chars),
    confirmatory = list(c("# A/ 1,1 2,1 3,2", "# B/ 1,1 2,2 3,2", "# C/ 1,2 2,2 3,1",
                          "# D/ 1,2 2,2 3,1"), list(confirmatory = 1),
                        "Leaves lobed; bark rough", "chars",
                        c(two, "#3. bark/ 1. smooth/ 2. rough/")),
    allow_improper = list(c("# A/ 1,1/2", "# B/ 1,1"), list(allow_improper = TRUE), "Leaves a",
                          "chars", c("#1. leaves/ 1. a/ 2. b/ 3. c/")),
    reuse = list(c("# A/ 1,1 2,1", "# B/ 1,2 2,2", "# C/ 1,2 2,3", "# D/ 1,2 2,3"),
                 list(reuse = 1), "Fruit p or q", "text",
                 c("Fruit p or q", "Fruit r", "Leaves x", "Leaves y"),
                 c("#1. leaves/ 1. x/ 2. y/", "#2. fruit/ 1. p/ 2. q/ 3. r/")),
    look_ahead = list(varied, list(reliabilities = c(5, 3), look_ahead = 0), "Leaves lobed")
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    chars <- two
    if (length(case) >= 5 && identical(case[[4]], "chars")) chars <- case[[5]]
    if (length(case) >= 6 && identical(case[[4]], "text")) chars <- case[[6]]
    key <- do.call(delta_key, c(list(key_parser(chars = chars, items = case[[1]])), case[[2]]))
    expect_identical(key$text[1], case[[3]], info = name)
    if (length(case) >= 5 && identical(case[[4]], "to")) {
      expect_identical(key$to_items, case[[5]], info = name)
    }
    if (length(case) >= 5 && identical(case[[4]], "text")) {
      expect_identical(key$text, case[[5]], info = name)
    }
  }
  # Looking ahead keys H out first and leaves character 1 to divide the rest.
  ahead <- delta_key(key_parser(chars = two, items = varied), reliabilities = c(5, 3))
  expect_identical(ahead$text[1:2], c("Fruit red", "Fruit black"))
  expect_identical(summary(ahead)[c("items_in_key", "look_ahead_groups", "look_ahead_shorter")],
                   list(items_in_key = 8L, look_ahead_groups = 1L, look_ahead_shorter = 1L))
  expect_identical(nrow(delta_key(key_parser(chars = two, items = c("# A/ 1,1/2", "# B/ 1,1")))),
                   0L)
  expect_identical(delta_key(key_parser(c("#1. leaves/ 1. red/ 2. blue/ 3. green/"),
                                        c("# A/ 1,1", "# B/ 1,2", "# C/ 1,3")),
                             max_states = .Machine$integer.max)$lead, 1:3)
})

test_that("a preset that its group does not have is left out with a warning", {
  p <- key_parser(chars = c("#1. leaves/ 1. lobed/ 2. entire/", "#2. fruit/ 1. red/ 2. black/"),
                  items = c("# A/ 1,1 2,1", "# B/ 1,1 2,2", "# C/ 1,2 2,2", "# D/ 1,2 2,2"))
  expect_warning(key <- delta_key(p, presets = rbind(c(2, 2, 1), c(1, 5, 1))),
                 "Presets not used (their group does not exist, or their character does not divide it): 1,5:1",
                 fixed = TRUE, class = "pellux_left_out_warning")
  expect_identical(key$character[1], 1L)
})

test_that("arguments are refused with the values given", {
  p <- key_parser()
  cases <- list(
    list(quote(delta_key(p, max_states = 1)),
         "max_states must be one whole number, 2 or more (Inf for one lead per state), not 1"),
    list(quote(delta_key(p, max_states = 2.5)),
         "max_states must be one whole number, 2 or more (Inf for one lead per state), not 2.5"),
    list(quote(delta_key(p, max_states = 1e10)),
         "max_states must be one whole number from 2 to 2147483647 (Inf for one lead per state), not 1e+10"),
    list(quote(delta_key(p, items = 6)),
         "Item number out of range in items: 6 (the data set has 5 items)"),
    list(quote(delta_key(p, rbase = 0.5)), "rbase must be one number from 1 to 5, not 0.5"),
    list(quote(delta_key(p, varywt = NA)), "varywt must be one number from 0 to 1, not NA"),
    list(quote(delta_key(p, confirmatory = 5)),
         "confirmatory must be one whole number from 0 to 4, not 5"),
    list(quote(delta_key(p, look_ahead = 3)),
         "look_ahead must be one whole number from 0 to 2, not 3"),
    list(quote(delta_key(p, reliabilities = c(1, 2, 3))),
         "reliabilities must be one number from 0 to 10 per character, or numbers named by character numbers, not c(1, 2, 3)"),
    list(quote(delta_key(p, reliabilities = c("9" = 1))),
         "Character number out of range in names(reliabilities): 9 (the data set has 2 characters)"),
    list(quote(delta_key(p, abundances = c(11, 5, 5, 5, 5))),
         "abundances must be one number from 0 to 10 per item, or numbers named by item numbers, not c(11, 5, 5, 5, 5)"),
    list(quote(delta_key(p, presets = c(1, 1, 1))),
         "presets must be a data frame or matrix of whole numbers with the columns character, column, group, not c(1, 1, 1)"),
    list(quote(delta_key(p, presets = cbind(9, 1, 1))), "Character number out of range"),
    list(quote(delta_key(p, variable = data.frame(item = 9, character = 1))),
         "Item number out of range"),
    list(quote(delta_key(p, max_entries = 0)),
         "max_entries must be one whole number, 1 or more (Inf for no limit), not 0"),
    list(quote(delta_key(p, unknown_as_inapplicable = NA)),
         "unknown_as_inapplicable must be TRUE or FALSE, not NA"),
    list(quote(delta_key(p, key_states = "2,x")), "key_states: "),
    list(quote(format(delta_key(p), "pdf")),
         "format must be one of \"text\", \"markdown\", \"html\", \"rtf\", not \"pdf\""),
    list(quote(format(delta_key(p), layout = "tabular")),
         "layout must be one of \"bracketed\", \"indented\", not \"tabular\""),
    list(quote(format(delta_key(p), width = 10)),
         "width must be one whole number, 20 or more (the characters of a line), not 10")
  )
  for (case in cases) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "pellux_argument_error",
                 info = deparse(case[[1]]))
  }
})

test_that("a directive file sets the controls, and arguments take their place", {
  files <- write_data_set(
    c("*CHARACTER LIST", "#1. leaves/ 1. lobed/ 2. entire/", "#2. fruit/ 1. red/ 2. black/",
      "#3. length/ mm/"),
    c("*ITEM DESCRIPTIONS", "# A/ 1,1 2,1 3,1", "# B/ 1,1 2,2 3,6", "# C/ 1,2 2,2 3,8",
      "# D/ 1,2 2,2 3,9"),
    c("*CHARACTER TYPES 3,RN"))
  folder <- dirname(files[1])
  writeLines(c("*COMMENT the controls of a key", "*INPUT FILE specs",
               "*CHARACTER RELIABILITIES 2,10", "*EXCLUDE ITEMS 4", "*KEY STATES 3,~5/5.1~",
               "*RBASE 2", "*VARYWT .5", "*NUMBER OF CONFIRMATORY CHARACTERS 1"),
             file.path(folder, "tokey"))
  p <- read_delta(folder)
  by_file <- delta_key(p, directives = "tokey")
  by_arguments <- delta_key(p, items = 1:3, reliabilities = c("2" = 10), key_states = "3,~5/5.1~",
                            rbase = 2, varywt = 0.5, confirmatory = 1)
  expect_identical(by_file, by_arguments)
  expect_identical(by_file$text[1], "Fruit red; length up to 5 mm")
  expect_identical(summary(by_file)$settings[c("rbase", "varywt", "confirmatory")],
                   list(rbase = 2, varywt = 0.5, confirmatory = 1L))
  # An argument given replaces its directive; the others stay.
  overridden <- delta_key(p, directives = file.path(folder, "tokey"), rbase = 1, items = 1:4)
  expect_identical(summary(overridden)$settings$rbase, 1)
  expect_identical(summary(overridden)$items_included, 4L)
  expect_identical(summary(overridden)$settings$varywt, 0.5)
  expect_error(delta_key(p, directives = "tokey2"), "Cannot read the directives file ", fixed = TRUE,
               class = "pellux_read_error")
  writeLines("*RBASE 9", file.path(folder, "bad"))
  expect_error(delta_key(p, directives = "bad"),
               sprintf("Error parsing %s, line 1, *RBASE: 9 is not a number from 1 to 5",
                       file.path(folder, "bad")), fixed = TRUE, class = "pellux_data_error")
})

test_that("a time limit stops the key, and threads change nothing", {
  # 3,000 items of 40 characters of three states, a few unknown values.
  set.seed(1)
  values <- matrix(sample(c("1", "2", "3", "U"), 3000 * 40, replace = TRUE,
                          prob = c(0.32, 0.32, 0.32, 0.04)), nrow = 3000)
  chars <- c("*CHARACTER LIST", sprintf("#%d. part %d/ 1. a/ 2. b/ 3. c/", 1:40, 1:40))
  items <- c("*ITEM DESCRIPTIONS", sprintf("# item %d/ %s", 1:3000, apply(values, 1, function(v) {
    paste0(1:40, ",", v, collapse = " ")
  })))
  p <- parser_of_files(write_data_set(chars, items))
  # Looking ahead from every group of the key takes far more than a second.
  seconds <- with_threads(1L, seconds_until_stopped(delta_key(p, look_ahead_items = Inf)))
  expect_lt(seconds, 2)
  expect_identical(p$item_count(), 3000L)
  keys <- lapply(c(1L, 2L, 8L), function(threads) with_threads(threads, delta_key(p)))
  expect_identical(keys[[2]], keys[[1]])
  expect_identical(keys[[3]], keys[[1]])
  expect_gt(summary(keys[[1]])$couplets, 1000L)
})

test_that("every item of the oaks reaches itself", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  for (max_states in c(2, 4)) {
    expect_sound_key(p, delta_key(p, max_states = max_states, characters = which(
      vapply(seq_len(p$char_count()), p$char_type, 1L) %in% c(2L, 3L))),
      seq_len(p$item_count()), max_states)
  }
})

test_that("the keys of the shared data sets meet their targets", {
  for (name in c("sample", "simple", "inapplicable", "linked", "ponerini")) {
    files <- data_set_files(name)
    p <- read_delta(files[1], files[2], files[3])
    key <- delta_key(p)
    n <- p$item_count()
    s <- summary(key)
    expect_lte(s$items_in_key, 2L * n)
    expect_lte(s$couplets, 2L * (n - 1L))
    if (name == "ponerini") expect_lte(s$mean_path, 1.6 * s$lower_bound)
    if (name == "sample") expect_lte(s$mean_path, 1.05 * s$lower_bound)
  }
  # The sample with the reliabilities, exclusions and key states of its tokey file.
  p <- read_delta(dirname(data_set_files("sample")[1]))
  key <- delta_key(p, directives = "tokey")
  expect_identical(summary(key)$chars_included, 80L)
  expect_false(any(summary(key)$characters_used %in% 78:86))
})
