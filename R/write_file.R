# Every file the package writes goes through the parser's atomic writer: the
# bytes go to a temporary file beside the target, which replaces the target
# only once all of them were written and the file closed. A failure leaves
# the target as it was and raises an error of class "pellux_write_error"
# that names the file and the cause.

# Writes pieces (a list of raw vectors, written as they are, and character
# vectors, each string in UTF-8 followed by a line feed) to file.
write_file_whole <- function(file, pieces) {
  tryCatch(.Call(pellux_write_file, path.expand(file), pieces),
           tWriteError = function(e) stop(write_error(conditionMessage(e), file)))
  invisible(file)
}

# A condition of class "pellux_write_error": the message names the file and
# the cause.
write_error <- function(message, file) {
  structure(class = c("pellux_write_error", "pellux_error", "error", "condition"),
            list(message = message, call = NULL, file = file))
}
