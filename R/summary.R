# What base R's generics answer for a DeltaParser: its size, a summary of the
# data set, the tables as a data frame and a matrix, and the first and last
# rows of that data frame.

#' Summary, Size, Data Frame and Matrix of a DELTA Data Set
#'
#' @description What R's generic functions give for a [`DeltaParser`]:
#' `summary` counts what the data set holds, `dim` gives its items
#' by characters, `as.data.frame` its table of attributes
#' ([delta_attributes()]) and `as.matrix` its item by character
#' matrix ([delta_matrix()]). `head` and `tail` give the first and last
#' rows of that table of attributes, and `View(p)` shows it, as they do for
#' a data frame.
#'
#' @param object,x a [`DeltaParser`], for example from
#'   [read_delta()]; for `print`, a summary.
#' @param row.names `NULL`, or the row names to give the data frame.
#' @param optional not used: the column names are always those of
#'   [delta_attributes()].
#' @param n for `head` and `tail`, the number of rows, as for a data frame
#'   (a negative number all but that many).
#' @param ... for `as.data.frame` and `as.matrix`, passed on to
#'   [delta_attributes()] and [delta_matrix()] (such as
#'   `encoding`); not used by `summary` and `print`; for `head` and
#'   `tail`, passed on to their data frame methods.
#'
#' @return `summary`: a list of class `"summary.Rcpp_DeltaParser"`, printed
#' one count a line, with the elements
#' \item{characters}{the number of characters.}
#' \item{types}{the number of characters of each type, named by the type
#'   names of [delta_characters()]: `unordered_multistate`,
#'   `ordered_multistate`, `integer_numeric`, `real_numeric`,
#'   `text` and `unknown`.}
#' \item{items}{the number of items.}
#' \item{attributes}{the number of attributes of all items.}
#' \item{coded_cells}{the number of item by character cells that an item
#'   describes: characters of the data set for which the item has an
#'   attribute (a variant item, or its main item), a character described
#'   twice counting once (the non-`NA` cells of [delta_matrix()]).}
#' \item{cells}{the number of items times the number of characters; the
#'   printed percentage is `coded_cells` of `cells`.}
#' \item{specifications}{whether the data set has a specifications file.}
#' \item{implicit_values}{the number of characters with an implicit value.}
#' \item{dependency_rules}{the number of dependency rules: the states of one
#'   character that make the same characters inapplicable, as a
#'   `DEPENDENT CHARACTERS` directive writes them.}
#' \item{directives}{the number of directives of the specifications file as
#'   it was parsed (lines that begin with `*` and something after it).}
#' Without a specifications file the last three are 0.
#'
#' `dim`: an integer vector, the number of items and the number of
#' characters; `nrow` and `ncol` give each of them.
#'
#' `as.data.frame`: the data frame of [delta_attributes()].
#' `as.matrix`: the matrix of [delta_matrix()].
#' `head`, `tail`: the first or last `n` rows of that data frame.
#'
#' Each raises the error of the table functions for an object that is not a
#' live parser, such as one restored from a saved session.
#'
#' @seealso [`DeltaParser`]; [delta_characters()] and
#'   [delta_items()] for the tables behind the counts.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' summary(p)
#' dim(p)
#' head(p)
#' tail(p, 3)
#' as.matrix(p)[1:3, c("12", "21")]
#'
#' @keywords methods
#' @method summary Rcpp_DeltaParser
#' @export
summary.Rcpp_DeltaParser <- function(object, ...) {
  p <- check_parser(object)
  n_chars <- p$char_count()
  n_items <- p$item_count()
  types <- tabulate(match(vapply(seq_len(n_chars), p$char_type_name, ""), names(type_labels)),
                    length(type_labels))
  names(types) <- names(type_labels)
  counts <- run_core(.Call(pellux_summary_counts, p))
  structure(list(
    characters = n_chars,
    types = types,
    items = n_items,
    attributes = counts$attributes,
    coded_cells = counts$coded_cells,
    cells = as.numeric(n_items) * n_chars,
    specifications = p$has_specifications(),
    implicit_values = counts$implicit_values,
    dependency_rules = counts$dependency_rules,
    directives = counts$directives
  ), class = "summary.Rcpp_DeltaParser")
}

#' @rdname summary.Rcpp_DeltaParser
#' @method print summary.Rcpp_DeltaParser
#' @export
print.summary.Rcpp_DeltaParser <- function(x, ...) {
  number <- function(n) formatC(n, format = "d", big.mark = ",")
  types <- x$types[x$types > 0L]
  # One row per count: a label, a value aligned on the right, a note.
  row <- function(label, value, note = "") list(label = label, value = value, note = note)
  rows <- c(
    list(row("characters", number(x$characters))),
    lapply(names(types), function(type) {
      row(paste0("  ", sub("^of ", "", type_labels[[type]])), number(types[[type]]))
    }),
    list(row("items", number(x$items)),
         row("attributes", number(x$attributes)),
         row("coded cells",
             if (x$cells > 0) sprintf("%.1f%%", 100 * x$coded_cells / x$cells) else "-",
             sprintf("(%s of %s items x characters)", number(x$coded_cells), number(x$cells)))),
    if (x$specifications) {
      list(row("characters with implicit values", number(x$implicit_values)),
           row("dependency rules", number(x$dependency_rules)),
           row("specifications file directives", number(x$directives)))
    } else {
      list(row("specifications", "none"))
    }
  )
  column <- function(name) vapply(rows, `[[`, "", name)
  lines <- sprintf("  %-*s  %*s  %s", max(nchar(column("label"))), column("label"),
                   max(nchar(column("value"))), column("value"), column("note"))
  cat(paste0(c("DELTA data set summary", sub(" +$", "", lines)), "\n"), sep = "")
  invisible(x)
}

#' @rdname summary.Rcpp_DeltaParser
#' @export
dim.Rcpp_DeltaParser <- function(x) {
  check_parser(x)
  c(x$item_count(), x$char_count())
}

#' @rdname summary.Rcpp_DeltaParser
#' @method as.data.frame Rcpp_DeltaParser
#' @export
as.data.frame.Rcpp_DeltaParser <- function(x, row.names = NULL, optional = FALSE, ...) {
  frame <- delta_attributes(x, ...)
  if (!is.null(row.names)) row.names(frame) <- row.names
  frame
}

#' @rdname summary.Rcpp_DeltaParser
#' @export
as.matrix.Rcpp_DeltaParser <- function(x, ...) delta_matrix(x, ...)

#' @rdname summary.Rcpp_DeltaParser
#' @importFrom utils head
#' @export
head.Rcpp_DeltaParser <- function(x, n = 6L, ...) utils::head(delta_attributes(x), n, ...)

#' @rdname summary.Rcpp_DeltaParser
#' @importFrom utils tail
#' @export
tail.Rcpp_DeltaParser <- function(x, n = 6L, ...) utils::tail(delta_attributes(x), n, ...)
