# Reads a DELTA data set, from its folder or from its files. The file names
# are checked first, so that one message names every missing file; every
# failure is an error of class "pellux_read_error" that says which file
# failed, where and, when the cause can be recognised, why.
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

# The folder of a data set: one existing folder, named alone.
check_folder <- function(folder, specs) {
  if (!is.character(folder) || length(folder) != 1L || is.na(folder) || !nzchar(folder)) {
    stop(sprintf("chars must be a data set's folder, or its characters file with items, not %s",
                 show_value(folder)), call. = FALSE)
  }
  folder <- path.expand(folder)
  if (!dir.exists(folder)) {
    stop(read_error(sprintf(paste("'%s' is no folder: give a data set's folder, or its characters",
                                  "and items files (read_delta(chars, items, specs))"), folder),
                    folder, NA_character_))
  }
  if (!is.null(specs)) {
    stop("specs is found in the folder: read_delta(folder) takes no other file", call. = FALSE)
  }
  folder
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
