# Files written by the package: whole or not at all.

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
