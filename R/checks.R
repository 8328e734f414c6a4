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

# One whole number, at least smallest; Inf passes (what it means is said by hint).
check_count <- function(x, name, smallest, hint) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x) || x < smallest ||
      (is.finite(x) && x != round(x))) {
    refuse_argument(name, sprintf("one whole number, %d or more (%s)", smallest, hint), x)
  }
  x
}

# One file name to write or read.
check_file <- function(file, name = "file") {
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file)) {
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
# are read first, so that an error of theirs is the data's; then those given,
# whose errors are the argument's.
check_key_states <- function(p, key_states) {
  read_key_states <- function(text, fail) {
    tryCatch(.Call(pellux_key_states, p, text), "C++Error" = fail)
  }
  read_key_states(NULL, function(e) {
    file <- p$get_specs_filename()
    raise_error("data", sprintf("In the specifications file %s: %s", file, conditionMessage(e)),
                file = file)
  })
  if (is.null(key_states)) return(NULL)
  if (!is.character(key_states) || length(key_states) == 0L || anyNA(key_states)) {
    refuse_argument("key_states", paste("NULL or KEY STATES entries such as",
                                        "\"2,~199/200-499/500~ 8,1-3/4-6/7\"",
                                        "(one string or several)"), key_states)
  }
  text <- paste(key_states, collapse = " ")
  read_key_states(text, function(e) {
    raise_error("argument", paste("key_states:", conditionMessage(e)), argument = "key_states")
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
  if (!is.numeric(x) || length(x) != 1L || is.na(x) || x < low || x > high ||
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
