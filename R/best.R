# The best characters to look at next: the characters ranked in C++ by the
# expected number of items an observation of one of their states leaves.

#' The Characters That Best Separate Items
#'
#' @description Ranks the characters not yet observed by how well they split a set of
#' items (taxa): the characters that leave the fewest items, on average,
#' once observed come first. For each character it gives how many items
#' each of its states would leave.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers still in question, for example the
#'   `item` column of [delta_identify()]; `NULL` (the
#'   default) takes the items that `observed` leaves with the defaults
#'   of `delta_identify`, or every item when nothing is observed.
#' @param n the number of characters to return, at most; `Inf` returns
#'   every character that separates the items.
#' @param observed the observations made so far, as for
#'   [delta_identify()], or `NULL`: the characters observed
#'   are not ranked again.
#' @param key_states `NULL`, or one string of \samp{KEY STATES}
#'   entries, such as `"8,~9/10-15/16~ 12,1/2-3"` (or `"12-14,1/2-3"` for
#'   characters that share their key states): the states a
#'   character is split by, which replace those of the specifications
#'   file's \samp{*KEY STATES} directives for the characters it names.
#' @param reliabilities the characters' reliabilities, from 0 to 10 as in
#'   \samp{*CHARACTER RELIABILITIES}: `NULL` for 5 each, one per character,
#'   or named by character numbers (`c("2" = 7, "25" = 0)`, the others 5).
#'   A more reliable character ranks higher; one of reliability 0 is not
#'   ranked.
#' @param rbase the base of the reliabilities' weights, 1 or more: a
#'   character of reliability \eqn{r} weighs \eqn{rbase^{r - 5}}{rbase^(r - 5)}
#'   (1.4, the default, is the DELTA key program's RBASE; 1 leaves the
#'   reliabilities out).
#'
#' @details The characters ranked are the multistate characters and the numeric
#' characters that have key states. A multistate character is split by its
#' states, or by its key states when it has some; a numeric character by
#' its key states (\samp{~9} is 9 and below, \samp{16~} 16 and above,
#' \samp{10-15} the range between).
#'
#' For each state \eqn{s}, \eqn{n_s} is the number of the items whose coded
#' value (see [delta_matrix()]: implicit values and dependent
#' characters applied) could show \eqn{s}: an item of several states counts
#' in each of them; a numeric item counts in every key state its normal
#' range meets (its extremes do not count); an unknown or inapplicable
#' item, or one whose value no key state covers, counts in every state,
#' since observing the character would not remove it.
#'
#' The score of the character is the expected number of items left after
#' observing it,
#' \deqn{E = \frac{\sum_s n_s^2}{\sum_s n_s},}{E = sum(n_s^2) / sum(n_s),}
#' the mean of \eqn{n_s} when every pair of an item and a state it could
#' show is equally likely. \eqn{E} is smallest when the states split the
#' items into many groups of equal size. Characters are ranked by
#' increasing \eqn{E}, ties by character number. A character with \eqn{E}
#' equal to the number of items, which no observation would narrow, is
#' not listed.
#'
#' With `reliabilities`, as an interactive key weighs them, a character of
#' weight \eqn{w} ranks by \eqn{w (N - E)}{w * (N - E)}, the items an
#' observation is expected to remove (\eqn{N} items) times its weight,
#' greatest first, ties to the smaller \eqn{E}, then to the lower number:
#' with every reliability 5 the order is that of \eqn{E}.
#'
#' The counts run in compiled code on the bit sets of the coded matrix.
#'
#' @return A data frame with at most `n` rows, best character first, with the
#' columns
#' \item{character}{the character number (integer).}
#' \item{feature}{the character's feature text (UTF-8).}
#' \item{type}{the character's type, as in [delta_characters()].}
#' \item{states}{the number of states it is split by (integer).}
#' \item{expected_left}{the score \eqn{E} above (numeric).}
#' \item{left}{a list column: for each character an integer vector giving
#'   \eqn{n_s}, named by the state numbers, or by the key states as
#'   \samp{KEY STATES} writes them (`"~9"`, `"10-15"`).}
#' It has no rows when no character separates the items (for instance for
#' a single item).
#'
#' @section Errors:
#' An error names the argument and the value at fault: `items` not
#' item numbers or out of range, `n` not a whole number of 1 or more,
#' `key_states` not one string or not valid \samp{KEY STATES}
#' entries, `reliabilities` not numbers from 0 to 10 or `rbase` not one
#' number of 1 or more, and the errors of `observed` that
#' [delta_identify()] raises.
#'
#' @seealso [delta_identify()], [delta_differences()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_best(p, n = 5)
#' # After observing lobed leaves, which character to look at next?
#' best <- delta_best(p, observed = list("leaf margin" = "lobed"), n = 3)
#' best
#' best$left[[1]]
#' # Numeric characters ranked by key states given here.
#' best <- delta_best(p, n = Inf, key_states = "8,~9/10-15/16~")
#' best[best$character == 8, ]
#' best$left[best$character == 8]
#'
#' @keywords utilities
#' @export
delta_best <- function(p, items = NULL, n = 10, observed = NULL, key_states = NULL,
                       reliabilities = NULL, rbase = 1.4) {
  check_parser(p)
  n_items <- p$item_count()
  check_count(n, "n", 1L, "Inf for every character")
  key_states <- check_key_states(p, key_states)
  reliabilities <- check_reliabilities(reliabilities, p$char_count())
  if (!is.numeric(rbase) || length(rbase) != 1L || is.na(rbase) || !is.finite(rbase) || rbase < 1) {
    refuse_argument("rbase", "one number, 1 or more", rbase)
  }
  observations <- if (is.null(observed)) NULL else resolve_observed(p, observed)
  if (!is.null(items)) {
    items <- check_items(items, n_items)
  } else if (!is.null(observations)) {
    items <- items_left(p, observations)
  } else {
    items <- seq_len(n_items)
  }
  ranked <- run_core(.Call(pellux_best, p, items, as.integer(observations$characters),
                           key_states, as.numeric(reliabilities), as.numeric(rbase)))
  rows <- seq_len(min(n, length(ranked$character)))
  characters <- ranked$character[rows]
  result <- data.frame(
    character = characters,
    feature = to_utf8(vapply(characters, p$char_feature, ""), parser_encoding(p)),
    type = vapply(characters, p$char_type_name, ""),
    states = lengths(ranked$left[rows]),
    expected_left = ranked$expected_left[rows],
    stringsAsFactors = FALSE
  )
  result$left <- ranked$left[rows]
  result
}

