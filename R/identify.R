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
  check_count(tolerance, "tolerance", 0L, "Inf for every item")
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

