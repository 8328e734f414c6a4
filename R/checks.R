# The checks of the arguments that the package's functions share. Each stops
# with an argument error (refuse_argument(), R/conditions.R): one sentence
# that names the argument, says what it accepts and shows the value it was
# given.

# Whether p is a DeltaParser whose C++ object still exists (an object
# restored from a saved session keeps its R side only).
parser_alive <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) return(FALSE)
  pointer <- get0(".pointer", envir = as.environment(p), inherits = FALSE)
  methods::is(pointer, "externalptr") && !identical(pointer, methods::new("externalptr"))
}

check_parser <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) {
    refuse_argument("p", "a DeltaParser (see read_delta())", p)
  }
  if (!parser_alive(p)) {
    raise_error("argument", paste0("This DeltaParser was restored from a saved session and ",
                                   "holds no data set; read the files again with read_delta()"),
                argument = "p")
  }
  invisible(p)
}

# A single TRUE or FALSE; NA would reach the parser as TRUE.
check_flag <- function(x, name) {
  if (!is.logical(x) || length(x) != 1L || is.na(x)) {
    refuse_argument(name, "TRUE or FALSE", x)
  }
  invisible(x)
}

# One of the choices: the first when x is the whole vector of choices (the
# argument left at its default).
check_choice <- function(x, choices, name) {
  if (identical(x, choices)) return(choices[1])
  if (!is.character(x) || length(x) != 1L || is.na(x) || !(x %in% choices)) {
    refuse_argument(name, paste("one of", paste0("\"", choices, "\"", collapse = ", ")), x)
  }
  x
}

# One whole number, at least smallest; Inf passes (what it means is said by
# hint). A finite number an integer cannot hold is refused before it is used.
check_count <- function(x, name, smallest, hint) {
  if (!is.numeric(x) || is.object(x) || length(x) != 1L || is.na(x) || x < smallest ||
      (is.finite(x) && x != round(x))) {
    refuse_argument(name, sprintf("one whole number, %d or more (%s)", smallest, hint), x)
  }
  if (is.finite(x) && x > .Machine$integer.max) {
    refuse_argument(name, sprintf("one whole number from %d to %d (%s)", smallest,
                                  .Machine$integer.max, hint), x)
  }
  x
}

# One string, or NULL where null is given (what NULL stands for).
check_string <- function(x, name, null = NULL) {
  if (is.null(x) && !is.null(null)) return(x)
  if (!is.character(x) || is.object(x) || length(x) != 1L || is.na(x)) {
    refuse_argument(name, if (is.null(null)) "one string" else paste("one string, or NULL", null),
                    x)
  }
  x
}

# One file name to write or read.
check_file <- function(file, name = "file") {
  if (!is.character(file) || is.object(file) || length(file) != 1L || is.na(file) || !nzchar(file)) {
    refuse_argument(name, "one file name", file)
  }
  file
}

# Numbers of items or characters (what, e.g. "item"; name, the argument): all
# of them for NULL, else distinct numbers between 1 and count; an error names
# at most five numbers out of range.
check_numbers <- function(x, count, what, name) {
  if (is.null(x)) return(seq_len(count))
  if (!is.numeric(x) || is.object(x) || anyNA(x) || any(x != round(x))) {
    refuse_argument(name, sprintf("a vector of %s numbers", what), x)
  }
  outside <- x < 1 | x > count
  if (any(outside)) {
    raise_error("argument",
                sprintf("%s number%s out of range in %s: %s (the data set has %d %ss)",
                        paste0(toupper(substring(what, 1, 1)), substring(what, 2)),
                        if (sum(outside) > 1L) "s" else "", name,
                        paste(x[outside][seq_len(min(5L, sum(outside)))], collapse = ", "),
                        count, what),
                argument = name)
  }
  unique(as.integer(x))
}

check_items <- function(items, n_items) check_numbers(items, n_items, "item", "items")

check_characters <- function(characters, n_chars) {
  check_numbers(characters, n_chars, "character", "characters")
}

# key_states as the compiled functions take it: NULL, or the entries as one
# string. The key states of the specifications file's *KEY STATES directives
# are read first, so that an error of theirs is the data's (its message,
# the specifications reader's, names the file); then those given, whose
# errors are the argument's ("key_states: ...").
check_key_states <- function(p, key_states) {
  read_key_states <- function(text, fail) {
    tryCatch(.Call(pellux_key_states, p, text), "C++Error" = fail)
  }
  read_key_states(NULL, function(e) {
    raise_error("data", conditionMessage(e), file = p$get_specs_filename())
  })
  if (is.null(key_states)) return(NULL)
  if (!is.character(key_states) || length(key_states) == 0L || anyNA(key_states)) {
    refuse_argument("key_states", paste("NULL or KEY STATES entries such as",
                                        "\"2,~199/200-499/500~ 8,1-3/4-6/7\"",
                                        "(one string or several)"), key_states)
  }
  text <- paste(key_states, collapse = " ")
  read_key_states(text, function(e) {
    raise_error("argument", conditionMessage(e), argument = "key_states")
  })
  text
}

# Checks an encoding argument and returns it: "auto" or a name iconv knows.
check_encoding <- function(encoding) {
  if (!is.character(encoding) || length(encoding) != 1L || is.na(encoding) ||
      !nzchar(encoding)) {
    refuse_argument("encoding", "\"auto\" or the name of an encoding, as one string", encoding)
  }
  if (identical(encoding, "auto")) return(encoding)
  known <- tryCatch(!is.na(iconv("a", encoding, "UTF-8")), error = function(e) FALSE)
  if (!known) {
    refuse_argument("encoding", "\"auto\" or an encoding that iconvlist() names", encoding)
  }
  encoding
}

# One number from low to high (a whole one when whole is set).
check_number_in <- function(x, name, low, high, whole = FALSE) {
  if (!is.numeric(x) || is.object(x) || length(x) != 1L || is.na(x) || x < low || x > high ||
      (whole && x != round(x))) {
    refuse_argument(name, sprintf("one %snumber from %s to %s", if (whole) "whole " else "",
                                  format(low), format(high)), x)
  }
  as.numeric(x)
}

# Scores from 0 to 10 of the characters or items (what, e.g. "character"):
# one per each of count, or named by their numbers (the others 5); NULL
# for none given (5 everywhere). The scores of all count, in order.
check_scores <- function(x, count, what, name) {
  if (is.null(x)) return(numeric(0))
  refuse <- function() {
    refuse_argument(name, sprintf("one number from 0 to 10 per %s, or numbers named by %s numbers",
                                  what, what), x)
  }
  if (!is.numeric(x) || is.object(x) || anyNA(x) || any(x < 0 | x > 10)) refuse()
  if (is.null(names(x))) {
    if (length(x) != count) refuse()
    return(as.numeric(x))
  }
  numbers <- suppressWarnings(as.numeric(names(x)))
  if (anyNA(numbers)) refuse()
  numbers <- check_numbers(numbers, count, what, paste0("names(", name, ")"))
  scores <- rep(5, count)
  scores[numbers] <- as.numeric(x)
  scores
}

# A table of whole numbers, 1 or more, with the given columns: a data frame
# having them, or a matrix of as many columns (named so, or not named);
# NULL for none. An integer matrix, a row per entry.
check_table <- function(x, columns, name) {
  if (is.null(x)) return(matrix(integer(0), 0L, length(columns)))
  given <- x
  refuse <- function() {
    refuse_argument(name, sprintf("a data frame or matrix of whole numbers with the columns %s",
                                  paste(columns, collapse = ", ")), given)
  }
  if (is.data.frame(x)) {
    if (!all(columns %in% names(x))) refuse()
    x <- do.call(cbind, lapply(columns, function(column) x[[column]]))
  } else if (is.matrix(x)) {
    if (ncol(x) != length(columns) ||
        (!is.null(colnames(x)) && !identical(colnames(x), columns))) {
      refuse()
    }
  } else {
    refuse()
  }
  if (!is.numeric(x) || anyNA(x) || any(x < 1 | x != round(x) | x > .Machine$integer.max)) {
    refuse()
  }
  matrix(as.integer(x), ncol = length(columns))
}

# A directives file to read: one name of a file that exists, found as
# directive_path() says.
check_directives_file <- function(p, directives) {
  if (!is.character(directives) || length(directives) != 1L || is.na(directives) ||
      !nzchar(directives)) {
    refuse_argument("directives", "NULL or the name of a directives file", directives)
  }
  existing_directive_file(p, directives)
}

# The characters to emphasize: NULL, one vector for every item, or a list of
# vectors, one per item described; each a vector of character numbers.
check_emphasize <- function(emphasize, items_nb, chars_nb) {
  if (is.null(emphasize)) return(NULL)
  one <- function(x) {
    if (is.null(x)) return(integer())
    check_numbers(x, chars_nb, "character", "emphasize")
  }
  if (is.list(emphasize) && !is.object(emphasize)) {
    if (length(emphasize) != items_nb) {
      refuse_argument("emphasize",
                      sprintf("character numbers, or a list of them with one element per item (%d)",
                              items_nb), emphasize)
    }
    return(lapply(emphasize, function(x) as.integer(one(x))))
  }
  rep(list(as.integer(one(emphasize))), items_nb)
}

# The folder of a data set: one existing folder, named alone.
check_folder <- function(folder, specs) {
  if (!is.character(folder) || length(folder) != 1L || is.na(folder) || !nzchar(folder)) {
    refuse_argument("chars", "a data set's folder, or its characters file with items", folder)
  }
  folder <- path.expand(folder)
  if (!dir.exists(folder)) {
    stop(read_error(sprintf(paste("'%s' is no folder: give a data set's folder, or its characters",
                                  "and items files (read_delta(chars, items, specs))"), folder),
                    folder, NA_character_))
  }
  if (!is.null(specs)) {
    raise_error("argument", "specs is found in the folder: read_delta(folder) takes no other file",
                argument = "specs")
  }
  folder
}

# An error when file exists and is not to be replaced.
check_new_file <- function(file, overwrite) {
  if (file.exists(file) && !dir.exists(file) && !overwrite) {
    raise_error("write", sprintf("The file %s exists already: overwrite = TRUE replaces it", file),
                file = file)
  }
  invisible(file)
}

# The match rules of delta_identify(), checked.
check_match_rules <- function(match, unknown, inapplicable, use_extremes) {
  match <- check_choice(match, c("overlap", "subset", "exact"), "match")
  check_flag(unknown, "unknown")
  check_flag(inapplicable, "inapplicable")
  check_flag(use_extremes, "use_extremes")
  list(match = match)
}

# One item number of the data set.
check_one_item <- function(item, n_items) {
  if (!is.numeric(item) || is.object(item) || length(item) != 1L || is.na(item) ||
      item != round(item)) {
    refuse_argument("item", "one item number", item)
  }
  check_numbers(item, n_items, "item", "item")
}

check_level <- function(level) {
  if (!is.numeric(level) || is.object(level) || length(level) != 1L || is.na(level) ||
      !is.finite(level) || level < 1 || level != round(level) || level > .Machine$integer.max) {
    refuse_argument("level", paste("one whole number, 1 or more (the characters that must tell",
                                   "each other taxon apart)"), level)
  }
  level
}

# The reliabilities as the parser takes them: none (each character 5), or
# one per character, from a full vector or one named by character numbers
# (the others 5).
check_reliabilities <- function(reliabilities, n_chars) {
  if (is.null(reliabilities)) return(numeric(0))
  accepted <- sprintf("NULL, or numbers from 0 to 10: one per character (%d), or named by character numbers such as c(\"2\" = 7, \"25\" = 0)",
                      n_chars)
  if (!is.numeric(reliabilities) || is.object(reliabilities) || anyNA(reliabilities) ||
      any(reliabilities < 0 | reliabilities > 10)) {
    refuse_argument("reliabilities", accepted, reliabilities)
  }
  keys <- names(reliabilities)
  if (is.null(keys)) {
    if (length(reliabilities) != n_chars) {
      raise_error("argument", sprintf("reliabilities must be %s, not %d unnamed numbers",
                                      accepted, length(reliabilities)),
                  argument = "reliabilities")
    }
    return(as.numeric(reliabilities))
  }
  numbers <- suppressWarnings(as.integer(keys))
  wrong <- which(!grepl("^[0-9]+$", keys) | is.na(numbers) | numbers < 1L | numbers > n_chars)
  if (length(wrong) > 0L) {
    raise_error("argument", sprintf("reliabilities must be %s: %s names no character", accepted,
                                    show_value(keys[wrong[1]])),
                argument = "reliabilities")
  }
  full <- rep(5, n_chars)
  full[numbers] <- as.numeric(reliabilities)
  full
}
