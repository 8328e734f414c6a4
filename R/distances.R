# Distances between the items of a DELTA data set, computed in C++ from the
# coded matrix, as a dist object for hclust, ape::nj or cmdscale.

#' Distances Between Items
#'
#' @description Computes the distance between every two items (taxa) of a DELTA data set
#' from what they code, as a `dist` object for `hclust`,
#' `ape::nj`, `cmdscale` and other phenetic methods.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param characters the numbers of the characters to compare items on;
#'   `NULL` (the default) takes every character. Text characters are
#'   always left out.
#' @param items the numbers of the items to compare, in the order wanted;
#'   `NULL` (the default) takes every item.
#'
#' @details The distance between two items is the mean, over the characters that
#' both items code, of the difference of each character, from 0 to 1 (a
#' Gower distance that takes sets of states and ranges):
#' \itemize{
#'   \item an unordered multistate character differs by
#'   \eqn{1 - |A \cap B| / |A \cup B|} for the sets of states \eqn{A} and
#'   \eqn{B} the two items may show;
#'   \item an ordered multistate character by the smallest distance between a
#'   state of \eqn{A} and a state of \eqn{B}, divided by the number of
#'   states less one;
#'   \item a numeric character by the gap between the two normal ranges
#'   (extremes left out; 0 when they overlap), divided by the range of the
#'   character over every item of the data set, whichever items are
#'   compared.
#' }
#' The sets and ranges come from the parser's coded matrix: the values of an
#' item's first attribute for the character, implicit values, and the
#' dependency rules. An unknown or uncoded cell, an inapplicable one, values
#' that name no state and text characters are left out of the mean;
#' \samp{V} (variable) is every state of a multistate character and
#' overlaps any range of a numeric one. Two items that no character
#' compares have the distance `NA`.
#'
#' With one state or one value per item and every state of the ordered
#' characters met, the distance is Gower's, as
#' `cluster::daisy(metric = "gower")` computes it with factors for the
#' unordered characters and ordered factors for the ordered ones.
#'
#' The work is quadratic in the number of items: it runs in C++ on the
#' threads that `options(Pellux.threads)` gives (else the environment
#' variable `PELLUX_THREADS`, else half the machine's cores), with the same
#' distances for any number of threads; 5,000 items over 500 characters take
#' seconds. A call that runs for more than two seconds in an interactive
#' session shows a progress bar, and Ctrl-C stops it. The distances of
#' \eqn{n} items take \eqn{8 n (n - 1) / 2} bytes: a call whose distances
#' would take more memory than the machine has is refused before any is
#' computed, with an error that says how much.
#'
#' @return A `dist` object over the items: its labels are the plain names of
#' the items, a name that occurs twice with its item number added
#' (\samp{"Juncus (item 5)"}), and its `method` is `"delta"`.
#'
#' @section Errors:
#' An error names the problem when `characters` or `items` hold
#' numbers out of range or are not numbers, and when the distances would not
#' fit in the machine's memory (\samp{The distances between 100000 items
#' would take 40.0 GB of memory ...}).
#'
#' @seealso [as_phyDat()] for parsimony trees.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' d <- delta_dist(p)
#' round(as.matrix(d)[1:4, 1:4], 2)
#' plot(hclust(d, method = "average"))
#' if (requireNamespace("ape", quietly = TRUE)) {
#'   plot(ape::nj(d), type = "unrooted")
#' }
#' # The leaf characters only, between four oaks.
#' delta_dist(p, characters = 8:18, items = c(1, 2, 4, 8))
#'
#' @keywords multivariate
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
delta_dist <- function(p, characters = NULL, items = NULL) {
  check_parser(p)
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, p$item_count())
  distances <- run_core(.Call(pellux_item_distances, p, characters, items))
  structure(distances, Size = length(items), Labels = export_item_labels(p)[items],
            Diag = FALSE, Upper = FALSE, method = "delta", call = match.call(), class = "dist")
}
