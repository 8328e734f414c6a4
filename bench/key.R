# The key of one data set, in a fresh R process started by bench/driver.R:
#   Rscript key.R DATA_SET_FOLDER CALLS
# Parses the data set and builds its coded matrix (untimed), then times delta_key with its
# default settings over every item and character: the median of CALLS calls. Prints
#   KEY <median seconds> <peak resident kB> <growth of the peak over the calls, kB> <couplets>
#       <entries> <items> <mean path> <lower bound> <unresolved leads> <longest path>
# or, when the call fails,
#   KEY NA <reason>

args <- commandArgs(trailingOnly = TRUE)
folder <- args[[1]]
calls <- as.integer(args[[2]])

library(Pellux)
status_kb <- function(field) {
  status <- readLines("/proc/self/status")
  as.numeric(sub(sprintf("^%s:\\s*([0-9]+) kB$", field), "\\1", grep(sprintf("^%s:", field), status, value = TRUE)))
}
files <- file.path(folder, c("chars", "items", "specs"))
p <- do.call(new, c(list(DeltaParser), as.list(files[file.exists(files)])))
invisible(delta_best(p, items = 1:2, n = 1))   # the coded matrix, built before the timing
peak_before <- status_kb("VmHWM")
seconds <- numeric()
key <- NULL
for (call in seq_len(calls)) {
  key <- NULL
  invisible(gc())
  start <- Sys.time()
  key <- tryCatch(delta_key(p), error = function(e) conditionMessage(e))
  seconds <- c(seconds, as.numeric(Sys.time() - start, units = "secs"))
  if (is.character(key)) break
}
if (is.character(key)) {
  cat("KEY NA", gsub("[\r\n]+", " ", key), "\n")
} else {
  s <- summary(key)
  peak <- status_kb("VmHWM")
  cat(sprintf("KEY %.6f %.0f %.0f %d %d %d %.6f %.6f %d %d\n", median(seconds), peak,
              peak - peak_before, s$couplets, s$items_in_key, s$items_included, s$mean_path,
              s$lower_bound, s$unresolved_leads, s$longest_path))
}
