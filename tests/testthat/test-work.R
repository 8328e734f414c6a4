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

test_that("a time limit stops each long call within about a second, leaving no file behind", {
  under_valgrind <- nzchar(Sys.getenv("PELLUX_VALGRIND"))
  p <- parser_of_files(rule_cycle_files(1000L, 10000L))
  folder <- tempfile("pellux-out-")
  dir.create(folder)
  target <- file.path(folder, "out")
  # Each call builds the coded matrix first, which takes seconds here.
  calls <- list(
    summary = function() summary(p),
    delta_check = function() delta_check(p),
    delta_describe = function() delta_describe(p),
    delta_key = function() delta_key(p),
    delta_dist = function() delta_dist(p),
    write_delta_key_html = function() write_delta_key_html(p, target),
    write_delta_nexus = function() write_delta_nexus(p, target),
    write_delta_tnt = function() write_delta_tnt(p, target),
    as_phyDat = function() {
      skip_if_not_installed("phangorn")
      as_phyDat(p)
    }
  )
  if (under_valgrind) calls <- calls[c("summary", "write_delta_key_html")]
  for (name in names(calls)) {
    seconds <- with_threads(1L, seconds_until_stopped(calls[[name]]()))
    if (!under_valgrind) expect_lt(seconds, 2, label = name)
    expect_identical(list.files(folder, all.files = TRUE, no.. = TRUE), character(0), label = name)
    expect_identical(p$item_count(), 10000L, label = name)
  }
})

# (The key's own time limit is tested in test-key.R.)
test_that("a time limit stops the long work of distances after the coded matrix", {
  skip_if(nzchar(Sys.getenv("PELLUX_VALGRIND")), "too slow under valgrind")
  p <- parser_of_files(varied_files(8000L, 150L))
  invisible(delta_check(p))  # the coded matrix, built before the limit
  expect_lt(with_threads(1L, seconds_until_stopped(delta_dist(p))), 2)
  expect_identical(dim(as.matrix(delta_dist(p, items = 1:20))), c(20L, 20L))
})

# A page's bytes but its nonce, which is new for every page written.
page_without_nonce <- function(page) {
  gsub("nonce(-|=\")[0-9a-f]{32}", "nonce", readChar(page, file.size(page), useBytes = TRUE),
       useBytes = TRUE)
}

test_that("every long call answers the same on 1, 2 and 8 threads", {
  skip_if(nzchar(Sys.getenv("PELLUX_VALGRIND")), "too slow under valgrind")
  files <- varied_files(5000L)
  # The items eight times over: an items file large enough to be read in parts.
  items <- readLines(files[2])
  writeLines(c(items, rep(items[-1], 7)), files[2])
  expect_gt(file.size(files[2]), 3 * 2^20)
  folder <- tempfile("pellux-out-")
  dir.create(folder)
  answers <- lapply(c(1L, 2L, 8L), function(threads) {
    with_threads(threads, {
      p <- parser_of_files(files)
      page <- file.path(folder, sprintf("page-%d.html", threads))
      write_delta_key_html(p, page)
      nexus <- file.path(folder, sprintf("data-%d.nex", threads))
      suppressWarnings(write_delta_nexus(p, nexus, key_states = "3,~1.9/2-3.9/4~"))
      list(items = delta_items(p), attributes = delta_attributes(p), matrix = delta_matrix(p),
           implicit = delta_matrix(p, implicit = TRUE), check = delta_check(p),
           dist = delta_dist(p, items = 1:1500), describe = delta_describe(p, items = 1:3000),
           key = delta_key(p, items = 1:400), page = page_without_nonce(page),
           nexus = readLines(nexus))
    })
  })
  expect_identical(nrow(answers[[1]]$items), 40000L)
  for (name in names(answers[[1]])) {
    expect_identical(answers[[2]][[name]], answers[[1]][[name]], label = name)
    expect_identical(answers[[3]][[name]], answers[[1]][[name]], label = name)
  }
})
