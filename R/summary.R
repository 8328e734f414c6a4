# What base R's generics answer for a DeltaParser: its size, a summary of the
# data set, and the tables as a data frame and a matrix.

dim.Rcpp_DeltaParser <- function(x) {
  check_parser(x)
  c(x$item_count(), x$char_count())
}

as.data.frame.Rcpp_DeltaParser <- function(x, row.names = NULL, optional = FALSE, ...) {
  frame <- delta_attributes(x, ...)
  if (!is.null(row.names)) row.names(frame) <- row.names
  frame
}

as.matrix.Rcpp_DeltaParser <- function(x, ...) delta_matrix(x, ...)

summary.Rcpp_DeltaParser <- function(object, ...) {
  p <- check_parser(object)
  n_chars <- p$char_count()
  n_items <- p$item_count()
  types <- tabulate(match(vapply(seq_len(n_chars), p$char_type_name, ""), names(type_labels)),
                    length(type_labels))
  names(types) <- names(type_labels)
  counts <- .Call(pellux_summary_counts, p)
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
