# Reads a DELTA data set: the file names are checked first, so that one
# message names every missing file; the parse errors are those of DeltaParser.
read_delta <- function(chars, items, specs = NULL, encoding = "auto") {
  encoding <- check_encoding(encoding)
  files <- list(chars = chars, items = items, specs = specs)
  files <- files[!vapply(files, is.null, TRUE)]
  for (name in names(files)) {
    file <- files[[name]]
    if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file)) {
      stop(sprintf("%s must be one file name", name), call. = FALSE)
    }
  }
  files <- lapply(files, path.expand)
  # A folder is no DELTA file either.
  missing <- unlist(files[!file.exists(unlist(files)) | dir.exists(unlist(files))])
  if (length(missing) > 0L) {
    stop(sprintf("DELTA file%s not found: %s", if (length(missing) > 1L) "s" else "",
                 paste0("'", missing, "'", collapse = ", ")), call. = FALSE)
  }
  p <- if (is.null(files$specs)) {
    new(DeltaParser, files$chars, files$items)
  } else {
    new(DeltaParser, files$chars, files$items, files$specs)
  }
  attr(p, "delta_encoding") <- encoding
  p
}
