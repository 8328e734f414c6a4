# The directive files of a data set (tonat, tokey, toint, ...), read by the
# parser's directive reader with the files their INPUT FILE directives name.

#' The directives of a DELTA directive file
#'
#' Reads a directive file of the DELTA programs (`tonat`, `layout`, `tokey`,
#' `toint`, `cnotes`, `cimages`, ...) with the files its `*INPUT FILE`
#' directives name, and returns its directives with their arguments read by
#' type.
#'
#' @param x a [DeltaParser] (from [read_delta()]), whose data set the
#'   directives are read against; or the path of a directive file; or, with
#'   `file`, the folder of one.
#' @param file the directive file, relative to the parser's folder (the one
#'   given to [read_delta()], else that of its characters file) or to the
#'   folder `x`; `NULL` when `x` is the file.
#' @param encoding how the texts are read, as in [read_delta()]; `NULL` for
#'   the parser's encoding (`"auto"` without one).
#' @return A data frame of class `"delta_directives"`, one row per directive
#'   in reading order: `file`, `line`, `name`, `type`, `text` and the list
#'   column `arguments`.
#' @export
delta_directives <- function(x, file = NULL, encoding = NULL) {
  parser <- NULL
  if (methods::is(x, "Rcpp_DeltaParser")) {
    check_parser(x)
    if (is.null(file)) {
      stop("file must name a directive file of the parser's folder, such as \"tonat\"",
           call. = FALSE)
    }
    check_file(file)
    parser <- x
    path <- directive_path(x, file)
  } else {
    check_file(x, "x")
    if (is.null(file)) {
      path <- path.expand(x)
    } else {
      check_file(file)
      path <- file.path(path.expand(x), file)
    }
  }
  encoding <- if (is.null(parser)) check_encoding(if (is.null(encoding)) "auto" else encoding)
              else parser_encoding(parser, encoding)
  if (!file.exists(path) || dir.exists(path)) {
    stop(directive_error(sprintf("Directive file not found: '%s'", path), path))
  }
  read <- tryCatch(.Call(pellux_directives, parser, path), error = function(e) {
    stop(directive_error(conditionMessage(e), path))
  })
  if (length(read$notes) > 0L) {
    warning(paste0("Some directives were left unread:\n",
                   paste0("  ", to_utf8(read$notes, encoding), collapse = "\n")), call. = FALSE)
  }
  directives <- new_data_frame(list(
    file = to_utf8(read$file, encoding),
    line = read$line,
    name = to_utf8(read$name, encoding),
    type = read$type,
    text = to_utf8(read$text, encoding),
    arguments = lapply(read$arguments, utf8_arguments, encoding)
  ))
  class(directives) <- c("delta_directives", "data.frame")
  directives
}

# The path of a parser's directive file: relative to the folder it was read
# from, else to its characters file's folder.
directive_path <- function(p, file) {
  file <- path.expand(file)
  if (grepl("^(/|[A-Za-z]:[/\\\\]|\\\\\\\\)", file)) return(file)
  folder <- attr(p, "delta_folder", exact = TRUE)
  if (is.null(folder)) folder <- dirname(p$get_filename())
  file.path(folder, file)
}

# An error of reading a directive file, with its file.
directive_error <- function(message, path) {
  condition <- read_error(message, path, NA_character_)
  condition$which <- "directives"
  condition
}

# The texts in arguments, however nested, as UTF-8 strings.
utf8_arguments <- function(x, encoding) {
  if (is.character(x)) return(to_utf8(x, encoding))
  if (!is.list(x)) return(x)
  kept <- attributes(x)
  x <- lapply(x, utf8_arguments, encoding)
  attributes(x) <- kept
  x
}

#' @export
print.delta_directives <- function(x, n = 20L, ...) {
  rows <- nrow(x)
  files <- unique(x$file)
  cat(sprintf("DELTA directives: %s from %s\n\n", plural(rows, "directive"),
              plural(length(files), "file")))
  n <- as.integer(min(rows, max(0, n)))
  if (n > 0L) {
    shown <- seq_len(n)
    cat(text_columns(list(file = basename(x$file[shown]), line = x$line[shown],
                          name = paste0("*", x$name[shown]),
                          arguments = vapply(x$arguments[shown], arguments_summary, "")),
                     right = "line"), sep = "\n")
  }
  if (n < rows) {
    cat(sprintf("... and %s; print(x, n = Inf) shows them all\n", plural(rows - n, "more row")))
  }
  invisible(x)
}

# A few words on one directive's arguments, for printing.
arguments_summary <- function(arguments) {
  if (is.null(arguments)) return("")
  if (is.data.frame(arguments)) {
    return(sprintf("%s (%s)", plural(nrow(arguments), "row"),
                   paste(names(arguments), collapse = ", ")))
  }
  if (is.list(arguments) && !is.null(arguments$read_as)) {
    return(sprintf("%s (%s)", arguments$file, arguments$read_as))
  }
  if (is.list(arguments)) return(plural(length(arguments), "set"))
  text <- paste(arguments, collapse = " ")
  if (nchar(text) > 50L) text <- paste0(substr(text, 1L, 47L), "...")
  text
}
