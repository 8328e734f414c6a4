# Writes the identification pages of the browser tests and, beside each,
# what the page must answer (<set>.json): the sequences of sequences.R with
# the taxa left and the best characters that delta_identify and delta_best
# give for the observations each sequence ends with, and each taxon's
# description as delta_describe writes it in HTML.
#   Rscript tests/browser/write_pages.R OUT_DIR
# Sets: the bundled oaks, the oaks with key states for two numeric
# characters, the oaks copied forty times (lists cut at 200 rows), and the
# grass genera of the shared data (skipped when absent).
# The oaks' answers written by hand in sequences.R must be R's as well.

library(Pellux)
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args)) args[[1L]] else "build/browser"
dir.create(out, recursive = TRUE, showWarnings = FALSE)
here <- local({
  file <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
  dirname(normalizePath(file))
})
source(file.path(here, "sequences.R"))

# The observations and tolerance a sequence ends with, as the page keeps them.
replay <- function(steps) {
  observed <- list()
  tol <- 0
  for (step in steps) {
    key <- as.character(step$character)
    switch(step$action,
      check = {
        states <- observed[[key]]
        states <- if (step$state %in% states) setdiff(states, step$state) else sort(c(states, step$state))
        observed[[key]] <- if (length(states)) states else NULL
      },
      type = {
        values <- as.numeric(c(step$from, step$to))
        observed[[key]] <- range(values)
      },
      tolerance = tol <- step$value,
      remove = observed[[key]] <- NULL,
      reset = {
        observed <- list()
        tol <- 0
      }
    )
  }
  list(observed = observed, tolerance = tol)
}

# What R answers for the end of a sequence.
r_answers <- function(p, end) {
  found <- delta_identify(p, end$observed, tolerance = end$tolerance)
  all <- delta_identify(p, end$observed, tolerance = length(end$observed))
  best <- delta_best(p, items = found$item, n = 10,
                     observed = if (length(end$observed)) end$observed)
  differences <- if (nrow(found) >= 2 && nrow(found) <= 8) {
    delta_differences(p, found$item)$character
  }
  list(left = found$item, disagreements = found$disagreements,
       discarded = setdiff(all$item, found$item), best = best$character,
       expected_left = best$expected_left, differences = differences)
}

# A small JSON writer for the test's own lists of numbers and names: a
# vector of length 1 is a scalar, a list an array.
to_json <- function(x) {
  if (is.null(x)) return("null")
  if (is.list(x)) {
    inner <- vapply(x, to_json, "")
    if (is.null(names(x))) return(paste0("[", paste(inner, collapse = ","), "]"))
    return(paste0("{", paste0("\"", names(x), "\":", inner, collapse = ","), "}"))
  }
  if (is.character(x) && length(x) == 1L) return(paste0("\"", gsub("([\"\\\\])", "\\\\\\1", x), "\""))
  if (is.character(x)) return(paste0("[", paste(vapply(x, to_json, ""), collapse = ","), "]"))
  if (is.logical(x)) return(tolower(as.character(x)))
  format(x, digits = 17, scientific = FALSE, trim = TRUE)
}

write_set <- function(name, p, cases) {
  page <- file.path(out, paste0(name, ".html"))
  write_delta_key_html(p, page, title = paste("Browser test:", name))
  entries <- lapply(cases, function(case) {
    end <- replay(case$steps)
    answers <- r_answers(p, end)
    for (field in c("left", "discarded", "best", "differences")) {
      given <- case[[field]]
      if (!is.null(given) && !identical(as.numeric(given), as.numeric(answers[[field]]))) {
        stop(sprintf("%s, \"%s\": the hand-written %s (%s) differ from R's (%s)", name,
                     case$name, field, paste(given, collapse = " "),
                     paste(answers[[field]], collapse = " ")), call. = FALSE)
      }
    }
    expected <- lapply(answers, function(x) if (!is.null(x)) as.list(x))
    list(name = case$name, steps = case$steps, expected = expected)
  })
  json <- to_json(list(page = basename(page), items = p$item_count(),
                       descriptions = as.list(unname(delta_describe(p, format = "html"))),
                       sequences = entries))
  writeLines(json, file.path(out, paste0(name, ".json")), useBytes = TRUE)
  cat(sprintf("%s: %d sequences, answers from delta_identify, delta_best and delta_differences\n",
              name, length(entries)))
}

oaks <- system.file("extdata", "quercus", package = "Pellux")
write_set("oaks", read_delta(file.path(oaks, "chars"), file.path(oaks, "items"),
                             file.path(oaks, "specs")), sequences$oaks)

# The same oaks with key states for two numeric characters, in a specifications
# file of their own.
keyed <- file.path(tempdir(), "oaks-key-states")
dir.create(keyed, showWarnings = FALSE)
invisible(file.copy(file.path(oaks, c("chars", "items", "specs")), keyed, overwrite = TRUE))
cat("\n*KEY STATES 8,~9/10-14/15~ 3,~20/21-30/31~\n", file = file.path(keyed, "specs"), append = TRUE)
write_set("oaks-key-states", read_delta(file.path(keyed, "chars"), file.path(keyed, "items"),
                                        file.path(keyed, "specs")), sequences$oaks_key_states)

# The oaks forty times over, each copy named apart: more taxa than a list shows.
many <- file.path(tempdir(), "many-oaks")
dir.create(many, showWarnings = FALSE)
invisible(file.copy(file.path(oaks, "chars"), many, overwrite = TRUE))
specs <- readLines(file.path(oaks, "specs"))
writeLines(sub("^\\*MAXIMUM NUMBER OF ITEMS .*", "*MAXIMUM NUMBER OF ITEMS 480", specs),
           file.path(many, "specs"))
items <- readLines(file.path(oaks, "items"))
first <- grep("^#", items)[1L]
copies <- unlist(lapply(seq_len(40L), function(k) {
  sub("^# ", sprintf("# Copy %d of ", k), items[first:length(items)])
}))
writeLines(c(items[seq_len(first - 1L)], copies), file.path(many, "items"))
write_set("many-oaks", read_delta(file.path(many, "chars"), file.path(many, "items"),
                                  file.path(many, "specs")), sequences$many_oaks)

shared <- Sys.getenv("PELLUX_SHARED_DATA", file.path(here, "..", "..", "..", "shared", "data"))
grasses <- file.path(shared, "sample")
if (dir.exists(grasses)) {
  write_set("sample", read_delta(file.path(grasses, "chars"), file.path(grasses, "items"),
                                 file.path(grasses, "specs")), sequences$sample)
} else {
  cat("sample: skipped, the shared data are absent\n")
}
