# Long calls: the threads they use, an interrupt (or a time limit) that stops
# them within about a second and leaves the parser working, and the same
# answers for any number of threads.

test_that("the thread count follows Pellux.threads, then PELLUX_THREADS, then the cores", {
  threads <- function() .Call(Pellux:::pellux_threads)
  old_variable <- Sys.getenv("PELLUX_THREADS", unset = NA)
  on.exit(if (is.na(old_variable)) Sys.unsetenv("PELLUX_THREADS") else
    Sys.setenv(PELLUX_THREADS = old_variable), add = TRUE)
  Sys.unsetenv("PELLUX_THREADS")
  cores <- parallel::detectCores()
  default <- with_threads(NULL, threads())
  expect_true(default >= 1L && default <= max(1L, cores %/% 2L))
  expect_identical(with_threads(1L, threads()), 1L)
  expect_identical(with_threads(2, threads()), min(2L, cores))
  expect_identical(with_threads(10000, threads()), cores)
  Sys.setenv(PELLUX_THREADS = "1")
  expect_identical(with_threads(NULL, threads()), 1L)
  expect_identical(with_threads(2L, threads()), min(2L, cores))  # the option wins
})

test_that("a thread setting that is no whole number from 1 up is refused", {
  threads <- function() .Call(Pellux:::pellux_threads)
  option_message <- "The option Pellux.threads must be one whole number, 1 or more: the threads a call uses"
  for (setting in list(0, -1, 2.5, NA, "many", c(1, 2), TRUE)) {
    expect_error(with_threads(setting, threads()), option_message, fixed = TRUE)
  }
  p <- fixture_parser()
  expect_error(with_threads(0, delta_check(p)), option_message, fixed = TRUE)
  old_variable <- Sys.getenv("PELLUX_THREADS", unset = NA)
  on.exit(if (is.na(old_variable)) Sys.unsetenv("PELLUX_THREADS") else
    Sys.setenv(PELLUX_THREADS = old_variable), add = TRUE)
  Sys.setenv(PELLUX_THREADS = "four")
  expect_error(with_threads(NULL, threads()),
               "The environment variable PELLUX_THREADS must be a whole number, 1 or more: the threads a call uses",
               fixed = TRUE)
})

test_that("a time limit stops the building of the coded matrix and leaves the parser working", {
  p <- parser_of_files(rule_cycle_files(1000L, 10000L))
  seconds <- with_threads(1L, seconds_until_stopped(summary(p)))
  expect_lt(seconds, 2)
  expect_identical(p$item_count(), 10000L)
  expect_identical(nrow(delta_states(p)), 2000L)
  expect_identical(delta_items(p)$name[10000], "item 10000")
})

test_that("the coded matrix is the same on 1, 2 and 8 threads", {
  p <- parser_of_files(varied_files(5000L))
  answers <- lapply(c(1L, 2L, 8L), function(threads) {
    with_threads(threads, {
      p$set_char_type(1L, p$char_type(1L))  # a list changed: the matrix is built again
      list(kinds = .Call(Pellux:::pellux_cell_kinds, p, seq_len(p$char_count())),
           sets = .Call(Pellux:::pellux_state_sets, p, seq_len(p$char_count())),
           check = delta_check(p))
    })
  })
  expect_identical(answers[[2]], answers[[1]])
  expect_identical(answers[[3]], answers[[1]])
})
