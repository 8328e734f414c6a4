# Reads a DELTA data set, from its folder or from its files. The file names
# are checked first, so that one message names every missing file; every
# failure is an error of class "pellux_read_error" that says which file
# failed, where and, when the cause can be recognised, why.

#' Read a DELTA Data Set
#'
#' @description Checks that the files of a DELTA data set exist, parses them and returns
#' the [`DeltaParser`] that holds the data set, with the encoding in
#' which the table functions read its texts. A data set is given as its
#' folder, or as its files. A failure is an error that says which file
#' failed, at which line and, when it can tell, why.
#'
#' @param chars the folder of the data set, which holds its files under their
#'   usual names `chars`, `items` and (optionally) `specs`; or, with `items`,
#'   the characters file (`*CHARACTER LIST`).
#' @param items the items file (`*ITEM DESCRIPTIONS`); `NULL` when `chars` is
#'   the folder.
#' @param specs the specifications file, or `NULL` for a data set of two
#'   files (or one read from its folder).
#' @param encoding how the texts of the files are read by
#'   [delta_characters()] and the other table functions:
#'   `"auto"`, or the name of an encoding that [iconv()] knows
#'   (`"latin1"`, `"CP1252"`, `"UTF-8"`, ...).
#'
#' @details A data set's folder holds its characters, items and specifications
#' files beside the directive files that its authors wrote for the DELTA
#' programs (`tonat`, `tokey`, `toint`, `layout`, `cnotes`, ...).
#' `read_delta(folder)` reads `chars`, `items` and, when it is there, `specs`
#' (a name in another case, such as `CHARS`, is found too); the parser keeps
#' the folder in its attribute `"delta_folder"`, where [delta_directives()]
#' finds the directive files by name.
#'
#' A leading `~` in a file name is expanded. Every file name is checked
#' before anything is read, and one error names all the files that are
#' missing (a folder counts as missing).
#'
#' A `*CHARACTER TYPES` entry that a character's type cannot take (a type the
#' characters file contradicts, such as `IN` for a character the characters
#' file gives numbered states) leaves the character its type, as the DELTA
#' programs do, and the parse goes on with the next entries; one warning
#' lists every such entry, and [delta_check()] reports each.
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
#' @return A [`DeltaParser`], with the attribute `"delta_encoding"` (and
#'   `"delta_folder"` when read from a folder).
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
#' `"DELTA file not found: '<path>'"`, those missing from a folder included;
#' a `chars` that is neither a folder nor given with `items` gives
#' `"'<path>' is no folder: ..."`.
#'
#' The condition has the fields `file` (the path), `which`
#' (`"characters"`, `"items"` or `"specifications"`; a vector
#' when several files are missing) and `line` (an integer, `NA`
#' when unknown); both `file` and `which` are `NA` in the
#' rare case where the failing file cannot be told. Arguments of the wrong
#' kind (not one file name, an unknown encoding) are plain errors.
#'
#' @seealso [`DeltaParser`] for its methods; [delta_directives()] for the
#'   directive files of a data set's folder; [delta_characters()],
#'   [delta_states()], [delta_items()],
#'   [delta_attributes()], [delta_matrix()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' # The data set's folder
#' p <- read_delta(dir)
#' p
#' attr(p, "delta_folder")
#'
#' # Its files, one by one
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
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
read_delta <- function(chars, items = NULL, specs = NULL, encoding = "auto") {
  encoding <- check_encoding(encoding)
  folder <- NULL
  if (is.null(items)) {
    folder <- check_folder(chars, specs)
    files <- folder_files(folder)
  } else {
    files <- list(chars = chars, items = items, specs = specs)
    files <- files[!vapply(files, is.null, TRUE)]
    for (name in names(files)) {
      check_file(files[[name]], name)
    }
    files <- lapply(files, path.expand)
  }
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
  warn_type_conflicts(p)
  attr(p, "delta_encoding") <- encoding
  if (!is.null(folder)) attr(p, "delta_folder") <- normalizePath(folder)
  p
}

# The data files of a folder by their usual names, chars, items and specs
# (in any case, as data sets made on Windows may write them); specs only
# when it is there.
folder_files <- function(folder) {
  present <- list.files(folder, all.files = TRUE, no.. = TRUE)
  files <- list()
  for (role in c("chars", "items", "specs")) {
    found <- present[present == role]
    if (length(found) == 0L) found <- present[tolower(present) == role]
    if (length(found) == 1L) {
      files[[role]] <- file.path(folder, found)
    } else if (role != "specs") {
      files[[role]] <- file.path(folder, role)
    }
  }
  files
}

# One warning for the CHARACTER TYPES entries the characters could not take.
warn_type_conflicts <- function(p) {
  conflicts <- .Call(pellux_type_conflicts, p)
  n <- length(conflicts$sentence)
  if (n == 0L) return(invisible())
  shown <- conflicts$sentence[seq_len(min(n, 10L))]
  warning(paste0(
    sprintf(paste("The specifications give %s a type the characters file does not allow;",
                  "%s the type it has (delta_check() reports each):\n"),
            plural(n, "character"), if (n == 1L) "it keeps" else "each keeps"),
    paste0("  ", shown, collapse = "\n"),
    if (n > length(shown)) sprintf("\n  ... and %s", plural(n - length(shown), "more")) else ""
  ), call. = FALSE)
}
