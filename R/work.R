# Long calls of the compiled code (the coded matrix, keys, distances, descriptions,
# the page, the exports) show a cli progress bar once they have run for two seconds,
# and stop at Ctrl-C: the compiled code asks this function whether the session is
# one that shows the bar.

# Whether a long call shows a progress bar: in an interactive session, never while
# knitr writes a document or testthat runs tests.
progress_shown <- function() {
  interactive() && !isTRUE(getOption("knitr.in.progress")) &&
    !identical(Sys.getenv("TESTTHAT"), "true")
}

# Writes parts (raw vectors as they are, character vectors as lines, their
# strings' bytes as they are) to file whole or not at all: into a temporary
# file beside it, renamed once every write and the close succeeded, so that
# an error or an interrupt leaves file as it was. Answers file, invisibly.
write_file <- function(file, parts) {
  invisible(.Call(pellux_write_file, path.expand(file), parts))
}
