# Files written by the package: whole or not at all.

# Writes file through write(con), a function that writes to the binary
# connection con it is given: into a temporary file beside file, which
# replaces it only once every write and the close succeeded, so that a
# failure leaves file as it was (or absent). A file that was there keeps its
# permissions; a symbolic link is written through. A failure is a
# pellux_write_error naming file. Returns file, invisibly.
write_atomically <- function(file, write) {
  fail <- function(reason) {
    raise_error("write", sprintf("Cannot write the file %s: %s", file, reason), file = file)
  }
  target <- path.expand(file)
  if (nzchar(Sys.readlink(target))) target <- normalizePath(target, mustWork = FALSE)
  folder <- dirname(target)
  if (!dir.exists(folder)) fail(sprintf("there is no folder %s", folder))
  if (dir.exists(target)) fail("it is a folder")

  # R reports a failed open, write or close by a warning: its text is the reason.
  reason <- NULL
  keep_reason <- function(w) {
    if (is.null(reason)) reason <<- conditionMessage(w)
    invokeRestart("muffleWarning")
  }
  temporary <- tempfile(paste0(".", basename(target), "-"), tmpdir = folder)
  con <- tryCatch(withCallingHandlers(file(temporary, "wb"), warning = keep_reason),
                  error = function(e) fail(if (is.null(reason)) conditionMessage(e) else reason))
  open <- TRUE
  replaced <- FALSE
  on.exit({
    if (open) close(con)
    if (!replaced) unlink(temporary)
  })
  withCallingHandlers(write(con), warning = keep_reason)
  if (!is.null(reason)) fail(reason)
  status <- withCallingHandlers(close(con), warning = keep_reason)
  open <- FALSE
  if (!is.null(reason)) fail(reason)
  if (!is.null(status) && !identical(as.integer(status), 0L)) fail("it could not be closed")
  if (file.exists(target)) Sys.chmod(temporary, file.mode(target), use_umask = FALSE)
  if (!withCallingHandlers(file.rename(temporary, target), warning = keep_reason)) {
    fail(if (is.null(reason)) "it could not replace the file there" else reason)
  }
  replaced <- TRUE
  invisible(file)
}
