# A DELTA data set written as its characters, items and specifications
# files: a parser's (all of it, or chosen characters and items renumbered),
# or one kept as tables, as a spreadsheet keeps it. The core writes the files
# and checks the tables; R checks the arguments and hands them over.

#' Write a DELTA data set
#'
#' Writes `chars`, `items` and `specs` into a folder, from a parser or from
#' tables; see the help page for the details.
#' @noRd
write_delta <- function(x, dir, items = NULL, characters = NULL, implicit = FALSE,
                        encoding = "source", overwrite = FALSE) {
  check_file(dir, "dir")
  check_flag(implicit, "implicit")
  check_flag(overwrite, "overwrite")
  encoding <- check_choice(encoding, c("source", "UTF-8"), "encoding")
  if (methods::is(x, "Rcpp_DeltaParser")) {
    check_parser(x)
    items <- check_items(items, x$item_count())
    characters <- check_characters(characters, x$char_count())
    from <- if (encoding == "UTF-8") source_encoding(parser_encoding(x)) else NULL
  } else if (is.list(x) && !is.data.frame(x)) {
    tables <- delta_tables(x)
  } else {
    stop(sprintf("x must be a DeltaParser (see read_delta()) or a list of tables (characters, states, matrix), not %s",
                 show_value(x)), call. = FALSE)
  }
  paths <- delta_folder(dir, overwrite)
  notes <- tryCatch(
    if (methods::is(x, "Rcpp_DeltaParser")) {
      .Call(pellux_write_delta, x, paths, characters, items, implicit, from)
    } else {
      write_delta_tables(tables, paths, items, characters, implicit)
    },
    tWriteError = function(e) stop(write_error(conditionMessage(e), dir)))
  if (length(notes) > 0L) {
    warning(paste(c("Some of the data set is not written:", paste0("- ", notes)), collapse = "\n"),
            call. = FALSE)
  }
  invisible(dir)
}

# The names of the three files in dir, made when it does not exist; an error
# when they exist and overwrite is FALSE.
delta_folder <- function(dir, overwrite) {
  dir <- path.expand(dir)
  if (file.exists(dir) && !dir.exists(dir)) {
    stop(write_error(sprintf("Cannot write into '%s': it is a file, not a folder", dir), dir))
  }
  if (!dir.exists(dir) && !dir.create(dir, showWarnings = FALSE, recursive = TRUE)) {
    stop(write_error(sprintf("Cannot write into '%s': the folder cannot be made", dir), dir))
  }
  paths <- file.path(dir, c("chars", "items", "specs"))
  there <- file.exists(paths)
  if (any(there) && !overwrite) {
    stop(write_error(sprintf("'%s' holds %s already: overwrite = TRUE replaces %s", dir,
                             paste(basename(paths[there]), collapse = ", "),
                             if (sum(there) > 1L) "them" else "it"), dir))
  }
  paths
}

# The core's name of the encoding that a parser reads its texts in, for the
# conversion to UTF-8; an error for one it cannot convert.
source_encoding <- function(encoding) {
  names <- c("auto" = "auto", "cp1252" = "windows-1252", "windows-1252" = "windows-1252",
             "latin1" = "latin1", "iso-8859-1" = "latin1", "iso8859-1" = "latin1",
             "utf-8" = "utf-8", "utf8" = "utf-8")
  found <- names[tolower(encoding)]
  if (is.na(found)) {
    stop(sprintf("encoding = \"UTF-8\" converts texts read as Windows-1252 (\"auto\"), ISO-8859-1 or UTF-8, not \"%s\"; write them with encoding = \"source\"",
                 encoding), call. = FALSE)
  }
  unname(found)
}
