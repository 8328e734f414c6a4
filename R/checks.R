# The checks of the arguments that the package's functions share. Each stops
# with one sentence that names the argument, says what it accepts and shows
# the value it was given.

# A value as R code, short enough for a message.
show_value <- function(x) {
  text <- paste(deparse(x, width.cutoff = 60L, nlines = 2L), collapse = " ")
  if (nchar(text) > 60L) text <- paste0(substr(text, 1L, 57L), "...")
  text
}

# Whether p is a DeltaParser whose C++ object still exists (an object
# restored from a saved session keeps its R side only).
parser_alive <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) return(FALSE)
  pointer <- get0(".pointer", envir = as.environment(p), inherits = FALSE)
  methods::is(pointer, "externalptr") && !identical(pointer, methods::new("externalptr"))
}

check_parser <- function(p) {
  if (!methods::is(p, "Rcpp_DeltaParser")) {
    stop(sprintf("p must be a DeltaParser (see read_delta()), not %s", show_value(p)),
         call. = FALSE)
  }
  if (!parser_alive(p)) {
    stop("This DeltaParser was restored from a saved session and holds no data set; ",
         "read the files again with read_delta()", call. = FALSE)
  }
  invisible(p)
}

# A single TRUE or FALSE; NA would reach the parser as TRUE.
check_flag <- function(x, name) {
  if (!is.logical(x) || length(x) != 1L || is.na(x)) {
    stop(sprintf("%s must be TRUE or FALSE, not %s", name, show_value(x)), call. = FALSE)
  }
  invisible(x)
}

# One of the choices: the first when x is the whole vector of choices (the
# argument left at its default).
check_choice <- function(x, choices, name) {
  if (identical(x, choices)) return(choices[1])
  if (!is.character(x) || length(x) != 1L || is.na(x) || !(x %in% choices)) {
    stop(sprintf("%s must be one of %s, not %s", name,
                 paste0("\"", choices, "\"", collapse = ", "), show_value(x)), call. = FALSE)
  }
  x
}

# One whole number, at least smallest; Inf passes (what it means is said by hint).
check_count <- function(x, name, smallest, hint) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x) || x < smallest ||
      (is.finite(x) && x != round(x))) {
    stop(sprintf("%s must be one whole number, %d or more (%s), not %s", name, smallest, hint,
                 show_value(x)), call. = FALSE)
  }
  x
}

# One file name to write or read.
check_file <- function(file, name = "file") {
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file)) {
    stop(sprintf("%s must be one file name, not %s", name, show_value(file)), call. = FALSE)
  }
  file
}

# Numbers of items or characters (what, e.g. "item"; name, the argument): all
# of them for NULL, else distinct numbers between 1 and count; an error names
# at most five numbers out of range.
check_numbers <- function(x, count, what, name) {
  if (is.null(x)) return(seq_len(count))
  if (!is.numeric(x) || is.object(x) || anyNA(x) || any(x != round(x))) {
    stop(sprintf("%s must be a vector of %s numbers, not %s", name, what, show_value(x)),
         call. = FALSE)
  }
  outside <- x < 1 | x > count
  if (any(outside)) {
    stop(sprintf("%s number%s out of range in %s: %s (the data set has %d %ss)",
                 paste0(toupper(substring(what, 1, 1)), substring(what, 2)),
                 if (sum(outside) > 1L) "s" else "", name,
                 paste(x[outside][seq_len(min(5L, sum(outside)))], collapse = ", "), count, what),
         call. = FALSE)
  }
  unique(as.integer(x))
}

check_items <- function(items, n_items) check_numbers(items, n_items, "item", "items")

check_characters <- function(characters, n_chars) {
  check_numbers(characters, n_chars, "character", "characters")
}

# key_states as the parser's functions take it: NULL, or the entries as one string.
check_key_states <- function(key_states) {
  if (is.null(key_states)) return(NULL)
  if (!is.character(key_states) || length(key_states) == 0L || anyNA(key_states)) {
    stop(sprintf("key_states must be NULL or KEY STATES entries such as \"2,~199/200-499/500~ 8,1-3/4-6/7\" (one string or several), not %s",
                 show_value(key_states)), call. = FALSE)
  }
  paste(key_states, collapse = " ")
}

# Checks an encoding argument and returns it: "auto" or a name iconv knows.
check_encoding <- function(encoding) {
  if (!is.character(encoding) || length(encoding) != 1L || is.na(encoding) ||
      !nzchar(encoding)) {
    stop(sprintf("encoding must be \"auto\" or the name of an encoding, as one string, not %s",
                 show_value(encoding)), call. = FALSE)
  }
  if (identical(encoding, "auto")) return(encoding)
  known <- tryCatch(!is.na(iconv("a", encoding, "UTF-8")), error = function(e) FALSE)
  if (!known) {
    stop(sprintf("encoding must be \"auto\" or an encoding that iconvlist() names, not \"%s\"",
                 encoding), call. = FALSE)
  }
  encoding
}

# One number from low to high (a whole one when whole is set).
check_number_in <- function(x, name, low, high, whole = FALSE) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x) || x < low || x > high ||
      (whole && x != round(x))) {
    stop(sprintf("%s must be one %snumber from %s to %s, not %s", name,
                 if (whole) "whole " else "", format(low), format(high), show_value(x)),
         call. = FALSE)
  }
  as.numeric(x)
}

# Scores from 0 to 10 of the characters or items (what, e.g. "character"):
# one per each of count, or named by their numbers (the others 5); NULL
# for none given (5 everywhere). The scores of all count, in order.
check_scores <- function(x, count, what, name) {
  if (is.null(x)) return(numeric(0))
  shape <- sprintf("%s must be one number from 0 to 10 per %s, or numbers named by %s numbers, not %s",
                   name, what, what, show_value(x))
  if (!is.numeric(x) || is.object(x) || anyNA(x) || any(x < 0 | x > 10)) {
    stop(shape, call. = FALSE)
  }
  if (is.null(names(x))) {
    if (length(x) != count) stop(shape, call. = FALSE)
    return(as.numeric(x))
  }
  numbers <- suppressWarnings(as.numeric(names(x)))
  if (anyNA(numbers)) stop(shape, call. = FALSE)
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
  shape <- sprintf("%s must be a data frame or matrix of whole numbers with the columns %s, not %s",
                   name, paste(columns, collapse = ", "), show_value(x))
  if (is.data.frame(x)) {
    if (!all(columns %in% names(x))) stop(shape, call. = FALSE)
    x <- do.call(cbind, lapply(columns, function(column) x[[column]]))
  } else if (is.matrix(x)) {
    if (ncol(x) != length(columns) ||
        (!is.null(colnames(x)) && !identical(colnames(x), columns))) {
      stop(shape, call. = FALSE)
    }
  } else {
    stop(shape, call. = FALSE)
  }
  if (!is.numeric(x) || anyNA(x) || any(x < 1 | x != round(x) | x > .Machine$integer.max)) {
    stop(shape, call. = FALSE)
  }
  matrix(as.integer(x), ncol = length(columns))
}
