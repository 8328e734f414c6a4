# Identification from several observations, as interactive keys do it: the
# coded matrix of the parser is searched in C++, here the arguments are
# checked and the result made a data frame.

#' Identify a Specimen from Several Observations
#'
#' @description Finds the items (taxa) whose coded values agree with every observed value
#' of a specimen, or with all but a few of them, as interactive keys do.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param observed a list of the observations, one element per character.
#'   Each element is named by the character number (`"12"`) or by the
#'   character's feature text (`"leaf margin"`): the text is compared
#'   without its comments and RTF marks, without regard to case and runs of
#'   blanks, first whole, else as the beginning of a single feature. It
#'   holds the observed values: for a multistate character state numbers or
#'   state texts (matched as feature texts are), in any order; for a
#'   numeric character one number or a range `c(low, high)`, in either
#'   order. For example `list("12" = 3, "leaf blade length" = c(9, 11))`:
#'   leaf margin lobed, blade 9 to 11 cm long. An empty list observes
#'   nothing.
#' @param match how the item's value must agree with an observation:
#'   `"overlap"` (the default), they share a state or their ranges
#'   intersect; `"subset"`, every observed state is one of the item's,
#'   or the observed range lies within the item's; `"exact"`, the same
#'   states or the same range.
#' @param unknown `TRUE` or `FALSE`: whether an unknown value
#'   (\samp{U}, or a character the item does not code when it has no
#'   implicit value) agrees with any observation. By default it does, so
#'   that gaps in the data never exclude a taxon.
#' @param inapplicable `TRUE` or `FALSE`: whether an inapplicable
#'   value (\samp{-}, or made inapplicable by a dependent character) agrees
#'   with any observation.
#' @param tolerance the number of observations an item may disagree with
#'   and still be listed: 0 lists only the items that agree with all of
#'   them, `Inf` every item.
#' @param use_extremes `TRUE` or `FALSE`: whether the extreme
#'   values of a numeric range, as in \samp{(15-)20-30(-45)}, count as part
#'   of it.
#'
#' @details The value of an item is its cell of the coded matrix (see
#' [delta_matrix()]): the states or the range of its first
#' attribute for the character, its implicit value from the specifications
#' when it does not code the character, and inapplicable where a dependent
#' character rule makes it so. A variable value (\samp{V}) always agrees. A
#' combination such as \samp{1&3} is the set of states 1 and 3, so an
#' observation of state 1 agrees with it under `"overlap"` and
#' `"subset"`. The result does not depend on the order of the
#' observations nor of the values within one.
#'
#' The search runs in compiled code on the bit sets of the coded matrix,
#' which is built once per parser.
#'
#' @return A data frame with one row per item listed, ordered by the number of
#' disagreements, then by item number, with the columns
#' \item{item}{the item number (integer).}
#' \item{name}{the item name without its comments or RTF marks (UTF-8, in
#'   the encoding given to [read_delta()]).}
#' \item{disagreements}{the number of observations the item disagrees with
#'   (integer, at most `tolerance`).}
#' \item{disagreeing}{a list column: for each item an integer vector of the
#'   numbers of the characters it disagrees with, ascending.}
#' It has no rows when no item is close enough.
#'
#' @section Errors:
#' An error names the argument and the value at fault and says what is
#' accepted: `observed` not a list, an element without a name, a
#' character number outside the data set, a name that matches no feature
#' or several (the message lists the candidates), a character observed
#' twice, a text character, a state the character does not have, a state
#' text that matches none or several, `NA` or non-finite values, more
#' than two numbers for a numeric character; `match` not one of its
#' choices, `tolerance` not a whole number of 0 or more, a flag not
#' `TRUE` or `FALSE`.
#'
#' @seealso [delta_best()] for the characters worth observing next,
#'   [delta_differences()] for what tells the items left apart.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' # Lobed leaves, acorns maturing in the second year, blades 13 cm long.
#' observed <- list("12" = 3, "19" = 2, "8" = 13)
#' delta_identify(p, observed)
#' # Allow one disagreement: the disagreeing column tells which.
#' delta_identify(p, observed, tolerance = 1)
#' # The same with features and state texts, a blade 12 to 14 cm long.
#' delta_identify(p, list("leaf margin" = "lobed",
#'                        "acorns maturing" = "in the second year",
#'                        "leaf blade length" = c(14, 12)))
#' # Only the items with lobed leaves and nothing else.
#' delta_identify(p, list("leaf margin" = "lobed"), match = "exact")
#'
#' @keywords utilities
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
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
  found <- run_core(.Call(pellux_identify, p, observations$characters, observations$values,
                          match, unknown, inapplicable, most, use_extremes))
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
  run_core(.Call(pellux_identify, p, observations$characters, observations$values, "overlap",
                 TRUE, TRUE, 0L, FALSE))$item
}

