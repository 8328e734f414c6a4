# Identification from several observations, as interactive keys do it: the
# coded matrix of the parser is searched in C++, here the arguments are
# checked and the result made a data frame.

delta_identify <- function(p, observed, match = c("overlap", "subset", "exact"), unknown = TRUE,
                           inapplicable = TRUE, tolerance = 0, use_extremes = FALSE) {
  check_parser(p)
  match <- check_choice(match, c("overlap", "subset", "exact"), "match")
  check_flag(unknown, "unknown")
  check_flag(inapplicable, "inapplicable")
  check_flag(use_extremes, "use_extremes")
  if (!is.numeric(tolerance) || length(tolerance) != 1L || is.na(tolerance) ||
      tolerance < 0 || tolerance != round(tolerance)) {
    stop(sprintf("tolerance must be one whole number, 0 or more (Inf for every item), not %s",
                 show_value(tolerance)), call. = FALSE)
  }
  observations <- resolve_observed(p, observed)
  # No more disagreements than observations.
  most <- as.integer(min(tolerance, length(observations$characters)))
  found <- .Call(pellux_identify, p, observations$characters, observations$values, match,
                 unknown, inapplicable, most, use_extremes)
  result <- data.frame(
    item = found$item,
    name = plain_text(to_utf8(found$name, parser_encoding(p))),
    disagreements = found$disagreements,
    stringsAsFactors = FALSE
  )
  result$disagreeing <- found$disagreeing
  result
}

# The items left by observations with the defaults of delta_identify().
items_left <- function(p, observations) {
  .Call(pellux_identify, p, observations$characters, observations$values, "overlap", TRUE, TRUE,
        0L, FALSE)$item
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
