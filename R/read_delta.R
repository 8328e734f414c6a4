# Reads a DELTA data set. The file names are checked first, so that one
# message names every missing file; every failure is an error of class
# "pellux_read_error" that says which file failed, where and, when the cause
# can be recognised, why.

#' Read a DELTA Data Set
#'
#' @description Checks that the files of a DELTA data set exist, parses them and returns
#' the [`DeltaParser`] that holds the data set, with the encoding in
#' which the table functions read its texts. A failure is an error that says
#' which file failed, at which line and, when it can tell, why.
#'
#' @param chars the characters file (`*CHARACTER LIST`).
#' @param items the items file (`*ITEM DESCRIPTIONS`).
#' @param specs the specifications file, or `NULL` for a data set of two
#'   files.
#' @param encoding how the texts of the files are read by
#'   [delta_characters()] and the other table functions:
#'   `"auto"`, or the name of an encoding that [iconv()] knows
#'   (`"latin1"`, `"CP1252"`, `"UTF-8"`, ...).
#'
#' @details A leading `~` in a file name is expanded. Every file name is checked
#' before anything is read, and one error names all the files that are
#' missing (a folder counts as missing).
#'
#' DELTA files are 8-bit text, by convention in the Windows-1252 encoding. With
#' `"auto"`, a text that is valid UTF-8 (ASCII included) is kept as it is
#' and any other is read as Windows-1252, text by text. With a named encoding
#' every text is read in it. The table functions return UTF-8 strings, marked
#' as such (`Encoding()` gives `"UTF-8"` for those that are not
#' ASCII); a byte that the encoding does not define is kept as `<xx>`, its
#' hexadecimal code, with a warning. The methods of the parser itself return the
#' bytes of the files unchanged.
#'
#' The encoding is stored in the attribute `"delta_encoding"` of the
#' returned object, where the table functions find it; their own
#' `encoding` argument overrides it.
#'
#' @return A [`DeltaParser`], with the attribute `"delta_encoding"`.
#'
#' @section Errors:
#' Every failure to read the data set is an error of class
#' `"pellux_read_error"`. Its message begins with the parser's own message
#' (the one `new(DeltaParser, ...)` gives, such as
#' `"Error reading <file>"` or \code{"Parse error line 12 : character
#' sequence break"}); the next line names the file that failed and its path,
#' with the line number when it is known; a last line gives the cause when it
#' can be recognised:
#' \itemize{
#'   \item a line of more than 255 characters, with its number and length;
#'   \item a file that is not DELTA text: a zip or gzip archive, UTF-16 text,
#'   binary bytes, or an empty characters or items file;
#'   \item files given in the wrong order: an items file (with
#'   `*ITEM DESCRIPTIONS`) given as the characters file, or a characters
#'   file (with `*CHARACTER LIST`) given as another;
#'   \item lines ended by a carriage return alone (classic Mac OS);
#'   \item a feature, state, unit or item name left unfinished at the end of
#'   the file;
#'   \item a file that the user may not read.
#' }
#' A file that the parser reads without an error is refused all the same when
#' it is not DELTA text, declares itself another file of the set, or is an
#' empty characters or items file; the first line then reads
#' `"Not a DELTA <which> file: '<path>'"`. Missing files give
#' `"DELTA file not found: '<path>'"`.
#'
#' The condition has the fields `file` (the path), `which`
#' (`"characters"`, `"items"` or `"specifications"`; a vector
#' when several files are missing) and `line` (an integer, `NA`
#' when unknown); both `file` and `which` are `NA` in the
#' rare case where the failing file cannot be told. Arguments of the wrong
#' kind (not one file name, an unknown encoding) are plain errors.
#'
#' @seealso [`DeltaParser`] for its methods; [delta_characters()],
#'   [delta_states()], [delta_items()],
#'   [delta_attributes()], [delta_matrix()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' p
#'
#' # Two files: no specifications
#' read_delta(file.path(dir, "chars"), file.path(dir, "items"), encoding = "CP1252")
#'
#' # One message for every missing file
#' try(read_delta("~/no-chars", "no-items"))
#'
#' # Files in the wrong order: which file, which line and why
#' e <- tryCatch(read_delta(file.path(dir, "items"), file.path(dir, "chars")),
#'               pellux_read_error = function(e) e)
#' cat(conditionMessage(e), "\n")
#' c(e$which, e$line)
#'
#' @keywords file
#' @export
read_delta <- function(chars, items, specs = NULL, encoding = "auto") {
  encoding <- check_encoding(encoding)
  files <- list(chars = chars, items = items, specs = specs)
  files <- files[!vapply(files, is.null, TRUE)]
  for (name in names(files)) {
    check_file(files[[name]], name)
  }
  files <- lapply(files, path.expand)
  # A folder is no DELTA file either.
  missing <- names(files)[!file.exists(unlist(files)) | dir.exists(unlist(files))]
  if (length(missing) > 0L) {
    paths <- unlist(files[missing], use.names = FALSE)
    stop(read_error(sprintf("DELTA file%s not found: %s", if (length(missing) > 1L) "s" else "",
                            paste0("'", paths, "'", collapse = ", ")),
                    paths, unname(file_roles[missing])))
  }
  p <- tryCatch(do.call(new, c(list(DeltaParser), unname(files))), error = identity)
  if (inherits(p, "error")) stop(parse_failure(conditionMessage(p), files))
  # What the parser reads without an error may still be no DELTA data set.
  for (name in names(files)) {
    problem <- not_delta_data(files[[name]], name, p)
    if (!is.null(problem)) {
      stop(read_error(sprintf("Not a DELTA %s file: '%s'", file_roles[[name]], files[[name]]),
                      files[[name]], file_roles[[name]], diagnosis = problem))
    }
  }
  attr(p, "delta_encoding") <- encoding
  p
}
