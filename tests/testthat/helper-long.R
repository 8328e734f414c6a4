# Data sets generated for the tests of long calls: large enough for a call to
# run for seconds, or to be cut into several parts for the threads.

# The files of a data set written from its lines into a fresh folder.
write_data_set <- function(chars, items, specs = NULL) {
  dir <- tempfile("pellux-set-")
  dir.create(dir)
  files <- file.path(dir, c("chars", "items", "specs"))
  writeLines(chars, files[1])
  writeLines(items, files[2])
  if (is.null(specs)) return(files[1:2])
  writeLines(specs, files[3])
  files
}

# A parser on the files of write_data_set.
parser_of_files <- function(files) {
  do.call(new, c(list(DeltaParser), as.list(files)))
}

# chars_nb characters of two states in a cycle of dependency rules, character
# c + 1 absent making character c inapplicable, and items that code the last
# character '-': each pass over the rules makes one more character
# inapplicable, so that the coded matrix takes chars_nb passes over every
# item. 1,000 characters and 10,000 items take seconds.
rule_cycle_files <- function(chars_nb, items_nb) {
  chars <- c("*CHARACTER LIST",
             sprintf("#%d. part %d/ 1. absent/ 2. present/", seq_len(chars_nb), seq_len(chars_nb)))
  items <- c("*ITEM DESCRIPTIONS", sprintf("# item %d/ %d,-", seq_len(items_nb), chars_nb))
  rules <- c(sprintf("%d,1:%d", seq_len(chars_nb - 1L) + 1L, seq_len(chars_nb - 1L)),
             sprintf("1,1:%d", chars_nb))
  write_data_set(chars, items, c("*DEPENDENT CHARACTERS", rules))
}

# items_nb items coding chars_nb characters (multistate, numeric and text in
# turn) with values of every kind, in an order that changes from item to item,
# with implicit values and dependency rules.
varied_files <- function(items_nb, chars_nb = 12L) {
  kinds <- rep_len(c("multistate", "ordered", "numeric", "text"), chars_nb)
  chars <- c("*CHARACTER LIST", ifelse(
    kinds == "numeric", sprintf("#%d. length <of part %d>/ mm/", seq_len(chars_nb), seq_len(chars_nb)),
    ifelse(kinds == "text", sprintf("#%d. notes/", seq_len(chars_nb)),
           sprintf("#%d. part %d/ 1. a/ 2. b <rare>/ 3. many (>9)/", seq_len(chars_nb),
                   seq_len(chars_nb)))))
  values <- list(multistate = c("1", "2/3", "1-3", "U", "V", "-", "1&2", "3<rare>", "2", "1/2/3"),
                 numeric = c("1", "2-3", "(1-)2-4(-9)", "U", "V", "-", "1.5", "12<about>", "2-3.5",
                             "7"),
                 text = c("<tall>", "<short <really>>", "<a> <b>", "U", "<x>", "-", "<y>", "<z>",
                          "<w>", "<v>"))
  values$ordered <- values$multistate
  items <- "*ITEM DESCRIPTIONS"
  attributes <- vapply(seq_len(items_nb), function(i) {
    coded <- setdiff(seq_len(chars_nb), which((i + seq_len(chars_nb)) %% 5L == 0L))
    coded <- if (i %% 2L == 0L) rev(coded) else coded
    texts <- vapply(coded, function(c) {
      values[[kinds[c]]][(i * 7L + c * 3L) %% 10L + 1L]
    }, "")
    paste(sprintf("%d,%s", coded, texts), collapse = "\n")
  }, "")
  items <- c(items, sprintf("# Item <%d> %d/ %s", items_nb - seq_len(items_nb), seq_len(items_nb),
                            attributes))
  ordered <- which(kinds == "ordered")
  specs <- c(sprintf("*CHARACTER TYPES %s", paste(c(sprintf("%d,OM", ordered),
                                                     sprintf("%d,RN", which(kinds == "numeric")),
                                                     sprintf("%d,TE", which(kinds == "text"))),
                                                   collapse = "\n")),
             "*IMPLICIT VALUES 5,2",
             sprintf("*DEPENDENT CHARACTERS 1,1:2:%d 5,2:6", chars_nb))
  write_data_set(chars, items, specs)
}

# What expr gives with options(Pellux.threads = threads).
with_threads <- function(threads, expr) {
  old <- options(Pellux.threads = threads)
  on.exit(options(old))
  force(expr)
}

# The seconds that expr ran for before setTimeLimit(elapsed = limit) stopped
# it; fails when it ended without the time limit's error.
seconds_until_stopped <- function(expr, limit = 1) {
  started <- Sys.time()
  message <- local({
    setTimeLimit(elapsed = limit, transient = TRUE)
    on.exit(setTimeLimit(elapsed = Inf))
    tryCatch({
      force(expr)
      NULL
    }, error = conditionMessage)
  })
  expect_identical(message, "reached elapsed time limit")
  as.numeric(difftime(Sys.time(), started, units = "secs"))
}
