# Every file the package writes goes through the compiled core's writer: the
# bytes go to a temporary file beside the target, which replaces the target
# only once all of them were written and the file closed; a target that was
# there keeps its permissions, and a symbolic link is written through. A
# failure leaves the target as it was and raises a pellux_write_error that
# names the file and the cause.

# Writes pieces (a list of raw vectors, written as they are, and character
# vectors, each string in UTF-8 followed by a line feed) to file. Returns
# file, invisibly.
write_file_whole <- function(file, pieces) {
  tryCatch(.Call(pellux_write_file, path.expand(file), pieces),
           tWriteError = function(e) raise_error("write", conditionMessage(e), file = file))
  invisible(file)
}

# Writes file through write(con), a function that writes to the binary
# connection con it is given, then hands what it wrote to the compiled
# core's writer (write_file_whole): a failure leaves file as it was (or
# absent). R reports a write that failed by a warning, which is a
# pellux_write_error naming file too. Returns file, invisibly.
write_atomically <- function(file, write) {
  reason <- NULL
  keep_reason <- function(w) {
    if (is.null(reason)) reason <<- conditionMessage(w)
    invokeRestart("muffleWarning")
  }
  con <- rawConnection(raw(0), "wb")
  on.exit(close(con))
  withCallingHandlers(write(con), warning = keep_reason)
  if (!is.null(reason)) {
    raise_error("write", sprintf("Cannot write the file %s: %s", file, reason), file = file)
  }
  write_file_whole(file, list(rawConnectionValue(con)))
}
