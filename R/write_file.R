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
