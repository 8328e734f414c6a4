# One measurement in a fresh R process, started by bench/driver.R:
#   Rscript measure.R OPERATION DATA_SET_FOLDER
# Loads the packages the operation needs, reads nothing else, times the call alone and prints
#   RESULT <seconds> <peak resident size in kB> <size of what was read, as a check>
# The operations "baseline-<packages>" load the same packages and do nothing: their peak resident
# size is what the other operations are measured against. The operation "model" parses the data
# set first, untimed, then times the first call that builds the parser's coded matrix; its
# memory figure is the growth of the resident size over that call, in place of the peak.

args <- commandArgs(trailingOnly = TRUE)
operation <- args[[1]]
folder <- args[[2]]

packages <- switch(operation,
  "parse" = , "model" = , "baseline-Pellux" = "Pellux",
  "fread" = , "baseline-data.table" = "data.table",
  "read.nexus.data" = , "baseline-ape" = "ape",
  character()
)
for (package in packages) library(package, character.only = TRUE)

path <- function(name) file.path(folder, name)

parsed <- if (operation == "model") new(DeltaParser, path("chars"), path("items"), path("specs"))

call <- switch(operation,
  "parse" = function() new(DeltaParser, path("chars"), path("items"), path("specs")),
  # The state sets of one character: the coded matrix is built for the call.
  "model" = function() .Call(get("pellux_state_sets", asNamespace("Pellux")), parsed, 1L),
  "readLines" = function() readLines(path("items")),
  "fread" = function() data.table::fread(path("matrix.csv")),
  "read.csv" = function() utils::read.csv(path("matrix.csv")),
  "read.nexus.data" = function() ape::read.nexus.data(path("matrix.nex")),
  if (startsWith(operation, "baseline-")) function() NULL else stop("unknown operation ", operation)
)

# What was read, to check that every reader saw the whole data set.
size_of <- function(result) {
  if (is.null(result)) return(0)
  if (is.data.frame(result)) return(nrow(result))
  if (!is.null(parsed)) return(parsed$item_count())
  if (is.list(result) || is.character(result)) return(length(result))
  result$item_count()
}

status_kb <- function(field) {
  status <- readLines("/proc/self/status")
  as.numeric(sub(sprintf("^%s:\\s*([0-9]+) kB$", field), "\\1", grep(sprintf("^%s:", field), status, value = TRUE)))
}

resident_before <- status_kb("VmRSS")
start <- Sys.time()
result <- call()
seconds <- as.numeric(Sys.time() - start, units = "secs")

memory_kb <- if (operation == "model") status_kb("VmRSS") - resident_before else status_kb("VmHWM")
cat(sprintf("RESULT %.6f %.0f %d\n", seconds, memory_kb, size_of(result)))
