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
