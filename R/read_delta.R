# Reads a DELTA data set. The file names are checked first, so that one
# message names every missing file; every failure is an error of class
# "pellux_read_error" that says which file failed, where and, when the cause
# can be recognised, why.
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
