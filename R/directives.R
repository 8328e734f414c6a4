# The directive files of a data set (tonat, tokey, toint, ...), read by the
# parser's directive reader with the files their INPUT FILE directives name.

#' The Directives of a DELTA Directive File
#'
#' @description Reads a directive file of the DELTA programs (`tonat`, `layout`,
#' `tokey`, `toint`, `cnotes`, `cimages`, `timages`, `kimages`, ...) with the
#' files its \samp{*INPUT FILE} directives name, and returns its directives,
#' one row each, with their arguments read by type: what an author asks of
#' natural-language descriptions, keys and interactive keys, there to inspect.
#'
#' @param x a [`DeltaParser`] (from [read_delta()]), whose data set the
#'   directives are read against; or the path of a directive file; or, with
#'   `file`, the folder of one. For `print`, the result of `delta_directives`.
#' @param file the directive file: with a parser, a path from the working
#'   directory, or where there is no such file there, from the parser's folder
#'   (the one given to [read_delta()], else that of its characters file); with
#'   a folder `x`, relative to it; `NULL` when `x` is the file itself.
#' @param encoding how the texts are read: `"auto"` or an encoding name (see
#'   [read_delta()]); `NULL` takes the parser's, else `"auto"`.
#' @param n the number of rows to print; `Inf` prints them all.
#' @param ... not used.
#'
#' @details A directive is a \samp{*} and its name, up to four upper-case
#' words, at the start of a line (or after a blank, for a name Pellux knows, as
#' in \samp{*TRANSLATE INTO NATURAL LANGUAGE  *PRINT WIDTH 132}); its arguments
#' run to the next directive. A name may be abbreviated as the DELTA programs
#' allow: only the first three letters of each word count, so
#' \samp{*CHAR RELIAB} is \samp{*CHARACTER RELIABILITIES}. The rows give the
#' full name. Every directive of the format-conversion, key, distance and
#' interactive-key programs of the DELTA User's Guide is known, and so are the
#' interactive key's own \samp{*DEFINE CHARACTERS}, \samp{*DEFINE TAXA}
#' (a keyword, in quotes when it has blanks, and numbers), \samp{*SET MATCH},
#' \samp{*SET TOLERANCE}, \samp{*SET DIAGLEVEL}, \samp{*SET RBASE} and
#' \samp{*SET RELIABILITIES}, which [write_delta_key_html()] follows; a
#' directive it does not know is kept, with its text, as type `"unknown"`.
#'
#' \samp{*INPUT FILE f} reads `f` relative to the folder of the file that names
#' it, and its directives follow the \samp{*INPUT FILE} row. With a parser, the
#' data set's own characters, items and specifications files are recognised
#' and not read again; without one, a file whose first directive is
#' \samp{*CHARACTER LIST} or \samp{*ITEM DESCRIPTIONS} is recognised as data. A
#' file that is missing (as `ofonts` often is) is left out with a warning;
#' files that name each other, directly or through others, are an error.
#'
#' With a parser, character and item numbers are checked against the data set,
#' items named in \samp{# name/} entries are found among its items (a name it
#' lacks gives a warning), and key states are read against its characters
#' (without one, \samp{*KEY STATES} is kept unread).
#'
#' @return A data frame of class `"delta_directives"`, one row per directive in
#' reading order:
#' \item{file}{the file the directive is in.}
#' \item{line}{the line of its \samp{*}.}
#' \item{name}{its full name; for an unknown directive its words as written.}
#' \item{type}{the type of its arguments: `"none"`, `"text"`, `"lines"`,
#'   `"file"`, `"number"`, `"character"`, `"character list"`, `"item list"`,
#'   `"number list"`, `"character values"`, `"item values"`,
#'   `"character types"`, `"implicit values"`, `"preset characters"`,
#'   `"dependencies"`, `"character sets"`, `"character texts"`,
#'   `"numbered texts"`, `"item texts"`, `"item characters"`,
#'   `"character images"`, `"item images"`, `"images"`, `"key states"`,
#'   `"keyword characters"`, `"keyword items"`, `"data"` or `"unknown"`.}
#' \item{text}{its arguments as written, lines joined by a line feed.}
#' \item{arguments}{a list: the arguments read, `NULL` for a directive without
#'   arguments, data and unknown directives. A text or file name is a string
#'   (\samp{*INPUT FILE} gives a list of `file`, the `path` looked for and
#'   `read_as`: `"directives"`, `"characters"`, `"items"`,
#'   `"specifications"` or `"missing"`); a number a number; a list of
#'   characters or items an integer vector with the ranges expanded; a keyword
#'   and its characters or items (\samp{*DEFINE CHARACTERS "leaves" 6-17}) a
#'   list of `keyword` and `characters` or `items`; character
#'   sets (\samp{*LINK CHARACTERS 2-3:5}) a list of integer vectors; the others
#'   a data frame, one row per character or entry: character values
#'   (`character`, `value`), item values (`item`, `value`), character types
#'   (`character`, `type`), implicit values (`character`, `value`,
#'   `value_2`), preset characters (`character`, `column`, `group`),
#'   dependencies (`character`, `state`, `dependent`), character texts such as
#'   \samp{*ITEM SUBHEADINGS} and \samp{*CHARACTER NOTES} (`character`,
#'   `text`), numbered texts such as \samp{*VOCABULARY} (`number`, `comment`,
#'   `text`), item texts (`item`, `name`, `text`), item characters such as
#'   \samp{*EMPHASIZE CHARACTERS} (`item`, `name`, `character`), key states
#'   (`character`, `key_state`, `low`, `high`, `states`) and images
#'   (`character` or `item` and `name`, then `file`, `subject`, `sound`,
#'   `comments` and `overlays`, a data frame per image of its annotators:
#'   `kind`, `value`, `x`, `y`, `w`, `h`, `hotspots`, `text`).}
#'
#' @section Errors:
#' A directive whose arguments cannot be read is an error of class
#' `"pellux_read_error"` that names the file, the line and the directive, and
#' says what is wrong: \code{"Error parsing <file>, line 15, *EXCLUDE
#' CHARACTERS: character 95 is out of range (the data set has 89
#' characters)"}. So are a line of more than 255 characters
#' (`"Error reading <file>"`) and files that name each other.
#'
#' @seealso [read_delta()], whose folder the directive files are found in.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(dir)
#' layout <- file.path(tempdir(), "layout")
#' writeLines(c("*COMMENT ~ Layout of the descriptions.",
#'              "*OMIT INNER COMMENTS",
#'              "*LINK CHARACTERS 2-4 12:14-15",
#'              "*ITEM SUBHEADINGS",
#'              "#1. Habit.",
#'              "#12. Leaves and acorns."), layout)
#' d <- delta_directives(p, layout)
#' d
#' d$arguments[[which(d$name == "LINK CHARACTERS")]]
#' d$arguments[[which(d$name == "ITEM SUBHEADINGS")]]
#'
#' @keywords file
#' @export
delta_directives <- function(x, file = NULL, encoding = NULL) {
  parser <- NULL
  if (methods::is(x, "Rcpp_DeltaParser")) {
    check_parser(x)
    if (is.null(file)) {
      refuse_argument("file", "the name of a directive file of the parser's folder, such as \"tonat\"",
                      file)
    }
    check_file(file)
    parser <- x
    path <- file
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
  path <- existing_directive_file(parser, path)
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

# The path of a directive file named for a parser: an absolute path as it is,
# a relative one from the working directory where the file is there, else from
# the folder the data set was read from (or its characters file's folder).
directive_path <- function(p, file) {
  file <- path.expand(file)
  if (grepl("^(/|[A-Za-z]:[/\\\\]|\\\\\\\\)", file) || file.exists(file)) return(file)
  file.path(parser_folder(p), file)
}

# The folder of a parser's data set: the one given to read_delta(), else
# that of its characters file.
parser_folder <- function(p) {
  folder <- attr(p, "delta_folder", exact = TRUE)
  if (is.null(folder)) dirname(p$get_filename()) else folder
}

# The path of an existing directive file, for a parser (its folder searched as
# directive_path() says) or none; a read error naming the path when there is
# no such file.
existing_directive_file <- function(p, file) {
  path <- if (is.null(p)) path.expand(file) else directive_path(p, file)
  if (!file.exists(path) || dir.exists(path)) {
    stop(directive_error(sprintf("Cannot read the directives file %s: there is no such file",
                                 path), path))
  }
  path
}

# The directive files of the folder a parser was read from (read_delta(dir)):
# its files other than the data set's own that the directive reader reads
# with a directive or more; none for a parser read from its files.
folder_directive_files <- function(p) {
  folder <- attr(p, "delta_folder", exact = TRUE)
  if (is.null(folder)) return(character(0))
  data_files <- normalizePath(c(p$get_filename(), p$get_items_filename(),
                                if (p$has_specifications()) p$get_specs_filename()))
  paths <- file.path(folder, list.files(folder))
  paths <- paths[!dir.exists(paths) & !normalizePath(paths) %in% data_files]
  Filter(function(path) {
    read <- tryCatch(.Call(pellux_directives, p, path), error = function(e) NULL)
    !is.null(read) && length(read$name) > 0L
  }, paths)
}

# The reliabilities that the data set's directive files give its characters:
# those of *CHARACTER RELIABILITIES in the interactive key's file (toint),
# else in the key's (tokey), in the data set's folder (not the working
# directory, as for files the user names), with the file they come from in
# the attribute file; numeric(0) (5 each) when neither gives any. A file that
# cannot be read is passed over with a warning.
directive_reliabilities <- function(p) {
  for (name in c("toint", "tokey")) {
    path <- file.path(parser_folder(p), name)
    if (!file.exists(path) || dir.exists(path)) next
    read <- tryCatch(suppressWarnings(.Call(pellux_directives, p, path)), error = function(e) {
      raise_warning("left_out", sprintf("The reliabilities of %s are not read: %s", path,
                                        conditionMessage(e)), file = path)
      NULL
    })
    given <- read$arguments[read$name == "CHARACTER RELIABILITIES"]
    if (length(given) == 0L) next
    reliabilities <- rep(5, p$char_count())
    for (entries in given) reliabilities[entries$character] <- entries$value
    return(structure(reliabilities, file = path))
  }
  numeric(0)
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

#' @rdname delta_directives
#' @export
print.delta_directives <- function(x, n = 20L, ...) {
  # Cut to other columns, it prints as the data frame it is.
  if (!all(c("file", "line", "name", "arguments") %in% names(x))) return(NextMethod())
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
