# What a set of taxa records of each character, counted in C++ from the
# kinds of the cells of the coded matrix.

#' What a Set of Taxa Records of Each Character
#'
#' @description For a set of taxa, per character: how many have a value, how
#' many are unknown, inapplicable or not coded at all (and which are not
#' coded), the taxa that may show each state of a multistate character, and
#' the range of the values of a numeric one. Interactive keys call this
#' SUMMARY; the taxa not coded are their uncoded lists.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the taxa, as item numbers; `NULL` for every one, for example
#'   the `item` column of [delta_identify()] for the taxa left.
#' @param characters the characters, in the order wanted; `NULL` for every one.
#'
#' @details The counts are of the cells of the coded matrix (see
#' [delta_matrix()]): a taxon that gives no attribute for a character has
#' the character's implicit value where the specifications give one, is
#' inapplicable where a dependency rule says so, and is not coded
#' otherwise. Each taxon is in exactly one of `recorded`, `unknown`,
#' `inapplicable` and `not_coded`.
#'
#' @return A data frame, one row per character:
#' \item{character}{integer: the character number.}
#' \item{feature}{character: its feature text.}
#' \item{type}{character: its type, as [delta_characters()] names it.}
#' \item{recorded}{integer: the taxa with a value: coded, by the implicit
#'   value, or \samp{V}.}
#' \item{implicit}{integer: of them, those by the implicit value.}
#' \item{unknown}{integer: the taxa coded \samp{U}, or with a comment alone.}
#' \item{inapplicable}{integer: the taxa coded \samp{-}, or made inapplicable
#'   by a dependency rule.}
#' \item{not_coded}{integer: the taxa without attribute, implicit value or rule.}
#' \item{minimum, maximum}{numeric: the lowest and highest ends of the
#'   normal ranges of a numeric character (extremes aside); `NaN` otherwise.}
#' \item{mean}{numeric: the mean of the midpoints of those ranges; `NaN`
#'   otherwise.}
#' \item{states}{list of integer vectors named by the state numbers: the taxa
#'   that may show each state (a taxon of several states counts in each,
#'   \samp{V} in all); empty for other characters.}
#' \item{not_coded_items}{list of integer vectors: the taxa not coded, ascending.}
#'
#' @seealso [delta_matrix()], [delta_identify()], [delta_check()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' # The oaks with lobed leaves: what do they record?
#' left <- delta_identify(p, list("12" = 3))$item
#' s <- delta_summary(p, left)
#' s[, c("character", "recorded", "not_coded", "minimum", "maximum")]
#' s$states[[19]]
#'
#' @keywords utilities
#' @export
delta_summary <- function(p, items = NULL, characters = NULL) {
  check_parser(p)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  found <- run_core(.Call(pellux_item_summary, p, items, characters))
  result <- data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), parser_encoding(p)),
    type = vapply(found$character, p$char_type_name, ""),
    recorded = found$recorded,
    implicit = found$implicit,
    unknown = found$unknown,
    inapplicable = found$inapplicable,
    not_coded = found$not_coded,
    minimum = found$minimum,
    maximum = found$maximum,
    mean = found$mean,
    stringsAsFactors = FALSE
  )
  result$states <- found$states
  result$not_coded_items <- found$not_coded_items
  result
}
