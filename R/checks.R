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
