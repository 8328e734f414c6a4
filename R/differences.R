# The characters that tell given items apart, found in C++ on the coded
# matrix, with each item's values as written.

#' The Characters That Tell Items Apart
#'
#' @description Lists the characters for which at least two of the given items (taxa)
#' have known values that do not overlap: the differences between them, as
#' interactive keys show them.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the numbers of at least two items, for example the
#'   `item` column of [delta_identify()].
#'
#' @details Values are the cells of the coded matrix (see [delta_matrix()]):
#' implicit values of the specifications count as known; unknown,
#' inapplicable and variable values do not. Two values of a multistate
#' character differ when they share no state; two numeric values when
#' their normal ranges do not intersect (the extremes, as in
#' \samp{(0-)2-10}, do not count).
#'
#' @return A data frame ordered by character number, with the columns
#' \item{character}{the character number (integer).}
#' \item{feature}{the character's feature text (UTF-8).}
#' and one column per given item, named by its item number as text
#' (`"12"`), holding the values text of the item's attribute for the
#' character as written in the items file (UTF-8), `NA` where the item
#' does not code it. It has no rows when the values of the items overlap
#' for every character.
#'
#' @section Errors:
#' An error names the value at fault when `items` is missing, has
#' fewer than two items, or holds values that are not item numbers of the
#' data set.
#'
#' @seealso [delta_identify()], [delta_best()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' # What tells the pedunculate oak from the sessile oak?
#' delta_differences(p, c(1, 2))
#' # And the oaks left by lobed leaves and acorns maturing in the second year.
#' left <- delta_identify(p, list("12" = 3, "19" = 2))$item
#' delta_differences(p, left)
#'
#' @keywords utilities
#' @export
delta_differences <- function(p, items) {
  check_parser(p)
  if (missing(items)) {
    raise_error("argument", "items must be a vector of at least two item numbers; none was given",
                argument = "items")
  }
  if (is.null(items)) {
    refuse_argument("items", "a vector of at least two item numbers", NULL)
  }
  items <- check_items(items, p$item_count())
  if (length(items) < 2L) {
    refuse_argument("items", "a vector of at least two item numbers", items)
  }
  found <- run_core(.Call(pellux_differences, p, items))
  encoding <- parser_encoding(p)
  result <- data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), encoding),
    stringsAsFactors = FALSE
  )
  values <- matrix(to_utf8(as.vector(found$values), encoding), nrow = nrow(found$values),
                   ncol = length(items))
  for (k in seq_along(items)) result[[as.character(items[k])]] <- values[, k]
  result
}
