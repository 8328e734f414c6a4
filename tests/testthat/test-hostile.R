# Whatever R code or a file gives the package, the answer is an R error with a
# clear message or the neutral answer: never a crash of the R session.

# Under valgrind (make valgrind sets PELLUX_VALGRIND) the loops are shorter
# and the resident size is valgrind's own.
under_valgrind <- nzchar(Sys.getenv("PELLUX_VALGRIND"))

# What a call gives, warnings set aside: its value, or its error message.
quiet_outcome <- function(expr) suppressWarnings(outcome(expr))

# Checks a table of cases: each an expression (quoted) and either the error
# message it must raise or the value it must give.
expect_outcomes <- function(cases, env = parent.frame()) {
  for (name in names(cases)) {
    case <- cases[[name]]
    got <- quiet_outcome(eval(case$expr, env))
    want <- if (is.null(case$error)) list(value = case$value) else list(error = case$error)
    expect_identical(got, want, label = name)
  }
}

fails <- function(expr, message) list(expr = substitute(expr), error = message)
gives <- function(expr, value) list(expr = substitute(expr), value = value)

test_that("numbers of the wrong type, shape or range give an R error or the neutral answer", {
  p <- fixture_parser()
  not_integer <- function(type) {
    sprintf("Not compatible with requested type: [type=%s; target=integer].", type)
  }
  expect_outcomes(list(
    text = fails(p$get_char_feature("1"), not_integer("character")),
    null = fails(p$get_state(NULL, 1L), "Expecting a single value: [extent=0]."),
    empty = fails(p$get_attribute(integer(0), 1L), "Expecting a single value: [extent=0]."),
    two = fails(p$get_item_name(1:2), "Expecting a single value: [extent=2]."),
    list = fails(p$get_char_feature(list(1L)), not_integer("list")),
    na = fails(p$get_char_feature(NA), "Character number out of range"),
    na_state = fails(p$get_state(1L, NA_integer_), "State number out of range"),
    nan = fails(p$get_item_name(NaN), "Item number out of range"),
    inf = fails(p$get_attribute(1L, Inf), "Attribute number out of range"),
    minus_inf = fails(p$get_states(-Inf), "Character number out of range"),
    above_int = fails(p$get_char_feature(2^31), "Character number out of range"),
    below_int = fails(p$get_char_unit(-2^31 - 1), "Character number out of range"),
    huge = fails(p$item_attributes(1e300), "Item number out of range"),
    negative = fails(p$get_item_data(-1L), "Item number out of range"),
    # A factor counts as its codes, as when it indexes an R vector.
    factor = gives(p$get_char_feature(factor("b", levels = c("a", "b"))), "leaf length"),
    fraction = gives(p$get_char_feature(2.9), "leaf length"),
    # The specifications queries answer neutrally.
    spec_na = gives(p$get_implicit_value(NA, 1L), 0L),
    spec_which_nan = gives(p$get_implicit_value(5L, NaN), 0L),
    spec_huge = gives(p$get_depchar(1e10, 1L, 1L), 0L),
    spec_all_na = gives(p$implicit_values(NA), rep(0L, 6)),
    spec_dependent_nan = gives(p$is_dependent(NaN, 1L, 1L), FALSE),
    spec_list_na = gives(p$get_all_depchar(NA, NA), integer(0)),
    spec_text = fails(p$dependent_count("1", 1L), not_integer("character")),
    # Type names and codes.
    type_name_na = fails(p$set_char_type_by_name(1L, NA_character_),
                         "Invalid character type name"),
    type_name_two = fails(p$set_char_type_by_name(1L, c("text", "text")),
                          "Expecting a single string value: [type=character; extent=2]."),
    type_na_char = fails(p$set_char_type(NA, 2L), "Character number out of range"),
    type_name_number = fails(p$set_char_type_by_name(1L, 8L),
                             "Expecting a single string value: [type=integer; extent=1]."),
    # A file name of another type.
    name_logical = fails(p$set_filename(NA),
                         "Expecting a single string value: [type=logical; extent=1].")
  ))
  expect_identical(p$get_char_type(1L), 2L)
  expect_identical(p$get_chars_nb(), 6L)
})

test_that("an NA logical is refused; other logical arguments read as R reads them", {
  p <- fixture_parser()
  chars <- p$get_filename()
  not_na <- "Expecting TRUE or FALSE, not NA"
  expect_outcomes(list(
    names_na = fails(p$item_names_comments(NA), not_na),
    name_na_integer = fails(p$item_name_comments(1L, NA_integer_), not_na),
    data_nan = fails(p$get_item_data_comments(1L, NaN), not_na),
    parse_na = fails(p$set_filename_parse(chars, NA), not_na),
    items_parse_na = fails(p$set_items_filename_parse(p$get_items_filename(), NA), not_na),
    specs_parse_na = fails(p$set_specs_filename_parse(p$get_specs_filename(), NA), not_na),
    first_na = fails(p$first_matching(1L, 2, NA, TRUE), not_na),
    next_na = fails(p$next_matching(1L, 2, TRUE, NA), not_na),
    matches_na = fails(p$matches(1L, 1L, 2, TRUE, NA_real_), not_na),
    find_na = fails(p$find_all_matching(1L, 2, NA, NA), not_na),
    empty = fails(p$item_names_comments(logical(0)), "Expecting a single value: [extent=0]."),
    two = fails(p$item_names_comments(c(TRUE, NA)), "Expecting a single value: [extent=2]."),
    text = fails(p$item_names_comments("TRUE"),
                 "Not compatible with requested type: [type=character; target=logical]."),
    zero = gives(p$item_name_comments(1L, 0), "Carex "),
    two_as_true = gives(p$item_name_comments(1L, 2L), "Carex <sedge>"),
    defaults = gives(p$find_all_matching_default(1L, 2), c(2L, 4L))
  ))
  # The refused calls changed nothing: the characters file is still parsed.
  expect_true(p$is_parsed())
  expect_identical(p$get_chars_nb(), 6L)
})

test_that("query values of any kind give an R error or the neutral answer", {
  p <- fixture_parser()
  not_double <- function(type) {
    sprintf("Not compatible with requested type: [type=%s; target=double].", type)
  }
  expect_outcomes(list(
    text = fails(p$find_all_matching(1L, "2", TRUE, TRUE), not_double("character")),
    null = fails(p$first_matching(1L, NULL, TRUE, TRUE), not_double("NULL")),
    list = fails(p$matches(1L, 1L, list(1), TRUE, TRUE), not_double("list")),
    # NA agrees with no stored value: only 'U' and a missing attribute do.
    na = gives(p$find_all_matching(3L, NA, FALSE, TRUE), c(2L, 3L)),
    na_excluded = gives(p$find_all_matching(3L, NA_real_, TRUE, TRUE), integer(0)),
    # No value: a range agrees, a single value does not.
    empty = gives(p$find_all_matching(2L, numeric(0), TRUE, TRUE), c(1L, 2L)),
    inf = gives(p$find_all_matching(2L, Inf, TRUE, TRUE), integer(0)),
    nan = gives(p$matches(1L, 2L, NaN, TRUE, TRUE), FALSE),
    integers = gives(p$find_all_matching(1L, 2L, TRUE, TRUE), c(2L, 4L)),
    logical = gives(p$find_all_matching(1L, TRUE, TRUE, TRUE), 1L),
    many = gives(p$find_all_matching(2L, as.numeric(1:100000), TRUE, FALSE), integer(0)),
    no_item = gives(p$first_matching(99L, 1, TRUE, TRUE), 0L),
    next_first = gives(p$next_matching(-5L, 1, FALSE, TRUE), 1L)
  ))
})

# Files that are no DELTA files at all, made without a random generator.
hostile_files <- function() {
  dir <- tempfile("hostile")
  dir.create(dir)
  garbage <- file.path(dir, "garbage")
  writeBin(as.raw((seq_len(4000) * 97 + 11) %% 256), garbage)
  nul <- file.path(dir, "nul")
  writeBin(raw(1000), nul)
  nul_lines <- file.path(dir, "nul lines")
  writeBin(rep(as.raw(c(0, 0, 10)), 100), nul_lines)
  list(dir = dir, garbage = garbage, nul = nul, nul_lines = nul_lines)
}

test_that("file names and files of every kind give an R error or a parsed object", {
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  specs <- write_delta_file(fixture_specs)
  f <- hostile_files()
  percent <- file.path(f$dir, "no%s%n%d%x file")
  percent_items <- file.path(f$dir, "items%s%n")
  writeLines(c("text before", "# A/ 1,1"), percent_items)
  percent_specs <- write_delta_file("*DEPENDENT CHARACTERS x%s%n%d")
  make <- function(...) new(DeltaParser, ...)
  expect_outcomes(list(
    empty_name = fails(make("", items), "Unable to open "),
    na_chars = fails(make(NA_character_, items), "Expecting a file name, not NA"),
    na_items = fails(make(chars, NA_character_), "Expecting a file name, not NA"),
    na_specs = fails(make(chars, items, NA_character_), "Expecting a file name, not NA"),
    na_logical = fails(make(NA, items), "Expecting a single string value: [type=logical; extent=1]."),
    two_names = fails(make(c(chars, chars), items),
                      "Expecting a single string value: [type=character; extent=2]."),
    no_name = fails(make(chars, character(0)),
                    "Expecting a single string value: [type=character; extent=0]."),
    folder = fails(make(f$dir, items), paste("Unable to open", f$dir)),
    folder_specs = fails(make(chars, items, f$dir), paste("Unable to open", f$dir)),
    # Garbage ends inside a text, has a line that is no item, or holds no
    # directive that the specifications know.
    garbage_chars = fails(make(f$garbage, items), "Failed to parse DELTA files"),
    garbage_items = fails(make(chars, f$garbage), paste("Error parsing", f$garbage)),
    garbage_specs = gives(make(chars, items, f$garbage)$is_specs_parsed(), TRUE),
    nul_chars = fails(make(f$nul, items), paste("Error reading", f$nul)),
    nul_items = fails(make(chars, f$nul), paste("Error reading", f$nul)),
    nul_specs = fails(make(chars, items, f$nul), paste("Error reading", f$nul)),
    percent_missing = fails(make(percent, items), paste("Unable to open", percent)),
    long_name = fails(make(strrep("n", 5000), items), paste("Unable to open", strrep("n", 5000))),
    same_file_thrice = gives(make(chars, chars, chars)$get_items_nb(), 6L),
    percent_parse = fails(make(chars, percent_items), paste("Error parsing", percent_items)),
    percent_rule = fails(make(chars, items, percent_specs),
                         paste("Error parsing", percent_specs, ": x%s%n%d"))
  ))
  # Lines of NUL bytes read as empty lines: empty lists, parsed.
  empty <- make(f$nul_lines, f$nul_lines, f$nul_lines)
  expect_identical(c(empty$get_chars_nb(), empty$get_items_nb()), c(0L, 0L))
  expect_true(empty$is_specs_parsed())
})

test_that("a device gives an R error: no endless read", {
  skip_if_not(file.exists("/dev/zero"))
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  expect_identical(error_message(new(DeltaParser, "/dev/zero", items)), "Error reading /dev/zero")
  expect_identical(error_message(new(DeltaParser, chars, "/dev/zero")), "Error reading /dev/zero")
  expect_identical(error_message(new(DeltaParser, chars, items, "/dev/zero")),
                   "Error reading /dev/zero")
  p <- new(DeltaParser, "/dev/null", "/dev/null", "/dev/null")
  expect_identical(c(p$get_chars_nb(), p$get_items_nb()), c(0L, 0L))
})

test_that("the setters refuse the same names and leave the object usable", {
  p <- fixture_parser()
  f <- hostile_files()
  setters <- list(
    chars = function(name) p$set_filename(name),
    chars_later = function(name) p$set_filename_parse(name, TRUE),
    items = function(name) p$set_items_filename(name),
    items_later = function(name) p$set_items_filename_parse(name, TRUE),
    specs = function(name) p$set_specs_filename(name),
    specs_later = function(name) p$set_specs_filename_parse(name, TRUE)
  )
  names_and_messages <- list(
    list(NA_character_, "Expecting a file name, not NA"),
    list(c("a", "b"), "Expecting a single string value: [type=character; extent=2]."),
    list(f$dir, paste("Unable to open", f$dir)),
    list(f$nul, paste("Error reading", f$nul)),
    list(file.path(f$dir, "%n%n%n%s"), paste("Unable to open", file.path(f$dir, "%n%n%n%s")))
  )
  for (setter in names(setters)) {
    for (case in names_and_messages) {
      expect_identical(quiet_outcome(setters[[setter]](case[[1]])), list(error = case[[2]]),
                       label = paste(setter, case[[2]]))
    }
  }
  p$set_filename(write_delta_file(fixture_chars))
  p$set_items_filename(write_delta_file(fixture_items))
  expect_identical(p$get_chars_nb(), 6L)
  expect_identical(p$item_names()[5], "Juncus")
})

test_that("a parser read back from a saved file raises an R error in every method", {
  path <- tempfile(fileext = ".rds")
  saveRDS(fixture_parser(), path)
  restored <- readRDS(path)
  methods <- DeltaParser@methods
  for (name in names(methods)) {
    args <- rep(list(1L), methods[[name]]$nargs)
    expect_identical(quiet_outcome(do.call(do.call("$", list(restored, name)), args)),
                     list(error = "external pointer is not valid"), label = name)
  }
  # So do the package's functions that hand R whole columns.
  columns <- list(pellux_attribute_table = list(TRUE), pellux_value_matrix = list(FALSE, TRUE),
                  pellux_cell_kinds = list(1L), pellux_state_sets = list(1L),
                  pellux_key_states = list(NULL), pellux_discrete_rows = list(1L, NULL, "()"),
                  pellux_discrete_patterns = list(1L, NULL, TRUE),
                  pellux_continuous_rows = list(1L), pellux_item_distances = list(1L, 1:2),
                  pellux_key_page = list("t", character(0), character(0), "/", "auto"))
  for (name in names(columns)) {
    routine <- get(name, envir = asNamespace("Pellux"))
    expect_identical(quiet_outcome(do.call(.Call, c(list(routine, restored), columns[[name]]))),
                     list(error = "external pointer is not valid"), label = name)
  }
  # Printing says what the object is, without an error.
  printed <- outcome(capture.output(print(restored)))
  expect_named(printed, "value")
  expect_gt(length(printed$value), 0L)
  image <- tempfile(fileext = ".RData")
  kept <- fixture_parser()
  save(kept, file = image)
  rm(kept)
  load(image)
  expect_identical(error_message(kept$get_items_nb()), "external pointer is not valid")
})

test_that("the column functions refuse characters out of range and what is no parser", {
  p <- fixture_parser()
  for (name in c("pellux_cell_kinds", "pellux_state_sets")) {
    routine <- get(name, envir = asNamespace("Pellux"))
    for (characters in list(0L, 7L, c(1L, NA_integer_), -1L)) {
      expect_identical(quiet_outcome(.Call(routine, p, characters)),
                       list(error = "Character number out of range"), label = name)
    }
    expect_identical(dim(.Call(routine, p, integer(0))), if (name == "pellux_cell_kinds") c(5L, 0L))
    expect_false(is.null(quiet_outcome(.Call(routine, 1, 1L))$error), label = name)
  }
  routine <- get("pellux_value_matrix", envir = asNamespace("Pellux"))
  expect_identical(quiet_outcome(.Call(routine, p, NA, TRUE)),
                   list(error = "Expecting TRUE or FALSE, not NA"))
})

test_that("the export functions refuse numbers out of range and wrong arguments", {
  p <- fixture_parser()
  cases <- list(
    list("pellux_discrete_rows", list(0L, NULL, "()"), "Character number out of range"),
    list("pellux_discrete_rows", list(1L, NULL, "("), "brackets must be two characters"),
    list("pellux_discrete_patterns", list(c(1L, NA), NULL, TRUE), "Character number out of range"),
    list("pellux_discrete_patterns", list(1L, NULL, NA), "Expecting TRUE or FALSE, not NA"),
    list("pellux_continuous_rows", list(7L), "Character number out of range"),
    list("pellux_item_distances", list(1L, c(1L, 6L)), "Item number out of range"),
    list("pellux_item_distances", list(1L, NA_integer_), "Item number out of range"),
    list("pellux_key_states", list("1,1-9"),
         "key_states: Key states of character 1: the character has no state 9")
  )
  for (case in cases) {
    routine <- get(case[[1]], envir = asNamespace("Pellux"))
    expect_identical(quiet_outcome(do.call(.Call, c(list(routine, p), case[[2]]))),
                     list(error = case[[3]]), label = case[[1]])
  }
})

# Lines of the process's status file, in kB; NA where /proc is absent.
process_status_kb <- function(field) {
  status <- "/proc/self/status"
  if (!file.exists(status)) return(NA_real_)
  line <- grep(paste0("^", field, ":"), readLines(status), value = TRUE)
  as.numeric(gsub("[^0-9]", "", line))
}

open_files <- function() length(list.files("/proc/self/fd"))

test_that("ten thousand parsers made without a collection keep no file open", {
  skip_if_not(dir.exists("/proc/self/fd"))
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  specs <- write_delta_file(fixture_specs)
  before <- open_files()
  parsers <- if (under_valgrind) 500L else 10000L
  made <- 0L
  for (i in seq_len(parsers)) {
    p <- new(DeltaParser, chars, items, specs)
    made <- made + p$get_chars_nb()
  }
  expect_identical(made, 6L * parsers)
  expect_lte(open_files(), before + 2L)
})

test_that("memory comes back after gc(): no growth over create-and-drop cycles", {
  skip_if(is.na(process_status_kb("VmRSS")))
  skip_if(under_valgrind, "the resident size under valgrind is valgrind's")
  # A data set of some size, so that a leak of its records would show.
  chars <- write_delta_file(c(fixture_chars, sprintf("#%d. character %d/ 1. a/ 2. b/", 7:200, 7:200)))
  attribute_lines <- vapply(0:5, function(k) {
    paste(sprintf("%d,1/2<c>", k * 10 + 1:10), collapse = " ")
  }, "")
  items <- write_delta_file(c(fixture_items, unlist(lapply(1:2000, function(i) {
    c(sprintf("# Item %d <note %d>/", i, i), attribute_lines)
  }))))
  cycle <- function() {
    parsers <- lapply(1:20, function(i) new(DeltaParser, chars, items))
    stopifnot(parsers[[20]]$get_items_nb() == 2005L)
    rm(parsers)
    invisible(gc())
    process_status_kb("VmRSS")
  }
  rss <- vapply(1:8, function(i) cycle(), numeric(1))
  # Once the first cycles have taken what the allocator keeps, the resident
  # size stays level (give or take what the allocator returns). Twenty
  # parsers of this data set hold about 80 MB: a leak would add that much
  # per cycle, 400 MB over the last five.
  expect_lt(max(rss[6:8]), max(rss[1:3]) + 40 * 1024)
})

test_that("pathological but valid files parse with the right counts", {
  n <- 100000L
  chars <- write_delta_file(c("#1. many states/", sprintf("%d. s%d/", 1:n, 1:n),
                              "#2. deep/", "#3. many alternatives/", "1. one/"))
  # One item with 100,000 attributes, ten to a line; one attribute with
  # 100,000 alternatives, each line ending inside a comment ('<' then '>'
  # on the next line) so that the line breaks do not split the attribute.
  groups <- split(1:n, (1:n - 1L) %/% 30L)
  alternative_lines <- vapply(groups, function(g) paste(g, collapse = "/"), "")
  alternative_lines <- paste0(c("3,", rep(">/", length(groups) - 1L)), alternative_lines,
                              c(rep("<", length(groups) - 1L), ""))
  many_items <- write_delta_file(c(
    "# Many/",
    vapply(split(1:n, (1:n - 1L) %/% 10L), function(g) paste0(g, ",1", collapse = " "), ""),
    "# Alternatives/",
    alternative_lines
  ))
  # An item name and an attribute comment nested a million levels deep,
  # over lines of 200 brackets.
  deep <- 1000000L
  k <- deep %/% 200L
  opens <- strrep("<", 200L)
  closes <- strrep(">", 200L)
  deep_items <- write_delta_file(c("# Deep", rep(opens, k), "x", rep(closes, k), "name/",
                                   paste0("2", opens), rep(opens, k - 1L), "x",
                                   rep(closes, k - 1L), paste0(closes, ",1 1,3")))
  nested <- paste0(strrep("<", deep), "x", strrep(">", deep))

  p <- new(DeltaParser, chars, many_items)
  expect_identical(p$state_count(1L), n)
  expect_identical(p$state_name(1L, n), paste0("s", n))
  expect_length(p$states(1L), n)
  expect_identical(p$attribute_count(1L), n)
  expect_identical(nrow(p$item_attributes(1L)), n)
  expect_identical(p$attribute_string(1L, n), paste0(n, ",1"))
  expect_identical(p$attribute_count(2L), 1L)
  expect_identical(p$find_all_matching(3L, n, TRUE, TRUE), 2L)
  expect_true(p$matches(2L, 3L, 1, TRUE, TRUE))
  expect_false(p$matches(2L, 3L, n + 1, TRUE, TRUE))

  p$set_items_filename(deep_items)
  expect_identical(p$get_items_nb(), 1L)
  expect_identical(p$item_name_comments(1L, FALSE), "Deep  name")
  expect_identical(p$attribute_count(1L), 2L)
  expect_identical(p$attribute_string(1L, 2L), "1,3")
  expect_identical(gsub(" ", "", p$attribute_string(1L, 1L)), paste0("2", nested, ",1"))
  expect_true(p$matches(1L, 2L, 1, TRUE, TRUE))
  expect_identical(p$find_all_matching(1L, 3, TRUE, TRUE), 1L)
})

test_that("a rule that repeats a long range lists each dependent character once", {
  n <- 20000L
  chars <- write_delta_file(c("#1. controlling/ 1. a/ 2. b/", sprintf("#%d. c%d/", 2:n, 2:n)))
  rule <- paste0("1,1", strrep(paste0(":2-", n), 40L))
  while (nchar(rule) > 230L) rule <- sub(":[0-9-]+$", "", rule)
  repeats <- lengths(regmatches(rule, gregexpr(":", rule)))
  p <- new(DeltaParser, chars, write_delta_file("# A/ 1,1"),
           write_delta_file(paste("*DEPENDENT CHARACTERS", rule)))
  expect_identical(p$dependent_count(1L, 1L), repeats * (n - 1L))
  expect_identical(p$dependent_characters(1L, 1L), 2:n)
  expect_identical(names(p$get_all_dependencies()), "1,1")
})

# Each exported function and argument given values of every kind: the answer
# is a value or an error of the package, and never R's warning of a number
# coerced, a crash, or an error that does not say what is wrong.
test_that("every exported function refuses bad arguments with an error of the package", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(dir)
  closed <- file(tempfile())
  close(closed)
  bad <- list(null = NULL, na = NA, text = "x", list = list(1), empty = integer(0), two = c(1, 2),
              negative = -1, huge = 1e10, inf = Inf, nan = NaN, frame = data.frame(a = 1),
              closed = closed, parser = structure(list(), class = "DeltaParser"))
  out <- tempfile("pellux-args-")
  dir.create(out)
  sdd <- file.path(out, "set.sdd")
  suppressWarnings(write_delta_sdd(p, sdd))
  valid <- list(p = p, file = file.path(out, "file"), dir = file.path(out, "dir"), item = 1L,
                observed = list("2" = 1), x = p, chars = dir)
  special <- list(read_sdd = list(file = sdd), delta_directives = list(file = "toint"))
  old <- setwd(out)
  on.exit(setwd(old))
  functions <- setdiff(getNamespaceExports("Pellux"), "DeltaParser")
  for (name in sort(functions)) {
    fun <- get(name, asNamespace("Pellux"))
    if (!is.function(fun)) next
    args <- names(formals(fun))
    base <- c(special[[name]], valid[setdiff(intersect(args, names(valid)), names(special[[name]]))])
    for (arg in args) {
      for (kind in names(bad)) {
        call <- base
        call[arg] <- list(bad[[kind]])
        coerced <- NULL
        got <- withCallingHandlers(
          tryCatch({
            do.call(fun, call)
            "value"
          }, error = identity),
          warning = function(w) {
            if (grepl("coercion|NAs introduced", conditionMessage(w))) coerced <<- w
            invokeRestart("muffleWarning")
          })
        label <- sprintf("%s(%s = %s)", name, arg, kind)
        expect_null(coerced, label = label)
        if (!identical(got, "value")) expect_true(inherits(got, "pellux_error"), label = label)
      }
    }
  }
  grDevices::graphics.off()
})

test_that("numbers that an integer cannot hold are refused before they are used", {
  p <- fixture_parser()
  expect_outcomes(list(
    max_states = fails(delta_key(p, max_states = 1e10),
                       "max_states must be one whole number from 2 to 2147483647 (Inf for one lead per state), not 1e+10"),
    max_entries = fails(delta_key(p, max_entries = 2^31),
                        "max_entries must be one whole number from 1 to 2147483647 (Inf for no limit), not 2147483648"),
    level = fails(delta_diagnose(p, level = 1e10),
                  "level must be one whole number, 1 or more (the characters that must tell each other taxon apart), not 1e+10"),
    n = fails(delta_similar(p, 1, n = 1e12),
              "n must be one whole number from 1 to 2147483647 (Inf for every item), not 1e+12"),
    connection = fails(delta_key(p, max_states = structure(3L, class = c("file", "connection"))),
                       "max_states must be one whole number, 2 or more (Inf for one lead per state), not structure(3L, class = c(\"file\", \"connection\"))"),
    main = fails(delta_plot(p, main = list("x")), "main must be one string, or NULL for none, not list(\"x\")"),
    # Inf keeps its meaning.
    inf = gives(class(delta_key(p, max_states = Inf))[1], "delta_key")
  ))
})

test_that("errors name what is wrong, not the machinery that met it", {
  p <- fixture_parser()
  chars <- write_delta_file(fixture_chars)
  needs <- paste("DeltaParser needs a characters file and an items file:",
                 "new(DeltaParser, chars, items) or new(DeltaParser, chars, items, specs)")
  expect_outcomes(list(
    one_file = fails(new(DeltaParser, chars), needs),
    four_files = fails(new(DeltaParser, chars, chars, chars, chars), needs),
    # A long name is a pattern the approximate matching cannot compile.
    long_feature = fails(delta_identify(p, setNames(list(1), strrep("z", 1e5))),
                         paste0("In observed, \"", strrep("z", 56), "... = 1: no feature matches \"",
                                strrep("z", 56), "...; the nearest: 1 \"leaf shape\", 2 \"leaf length\", ",
                                "3 \"flower colour\", 4 \"notes\", 5 \"petal number\""))
  ))
})

test_that("a file that cannot be opened is named with the cause", {
  folder <- tempfile()
  dir.create(folder)
  expect_outcomes(list(
    folder = fails(Pellux:::file_bytes(folder, 10L),
                   sprintf("Cannot read the file %s: it is a directory", folder)),
    missing = fails(Pellux:::file_bytes(file.path(folder, "none"), 10L),
                    sprintf("Cannot read the file %s: No such file or directory",
                            file.path(folder, "none")))
  ))
})
