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
  attributes <- vapply(seq_len(n_items), p$attribute_count, 0L)
  specs <- p$has_specifications()
  structure(list(
    characters = n_chars,
    types = types,
    items = n_items,
    attributes = sum(attributes),
    coded_cells = count_coded_cells(p, n_chars, attributes),
    cells = as.numeric(n_items) * n_chars,
    specifications = specs,
    implicit_values = if (specs) sum(p$implicit_values(1L) != 0L) else 0L,
    dependency_rules = if (specs) count_rules(p$get_all_dependencies()) else 0L,
    directives = if (specs) count_directives(p$specs_filename()) else 0L
  ), class = "summary.Rcpp_DeltaParser")
}

# The item x character cells that an item codes: characters of the data set
# for which it has at least one attribute (attributes: the count of each item).
count_coded_cells <- function(p, n_chars, attributes) {
  items <- which(attributes > 0L)
  characters <- unlist(lapply(items, function(item) p$item_attributes(item)$character))
  owners <- rep(items, attributes[items])
  inside <- !is.na(characters) & characters >= 1L & characters <= n_chars
  length(unique((owners[inside] - 1) * n_chars + characters[inside]))
}

# The directives of a specifications file: its lines that begin with '*' and
# something after it, blanks before the '*' allowed; NA when the file cannot
# be read any more.
count_directives <- function(file) {
  lines <- tryCatch(suppressWarnings(readLines(file, warn = FALSE, encoding = "bytes")),
                    error = function(e) NULL)
  if (is.null(lines)) return(NA_integer_)
  if (length(lines) > 0L) lines[1L] <- sub("^\xef\xbb\xbf", "", lines[1L], useBytes = TRUE)
  sum(grepl("^[ \t]*\\*.", lines, useBytes = TRUE))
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
           if (is.na(x$directives)) {
             row("specification directives", "?", "(the file cannot be read any more)")
           } else {
             row("specification directives", number(x$directives))
           })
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
