# One measurement in a fresh R process, started by bench/driver.R:
#   Rscript measure.R OPERATION DATA_SET_FOLDER
# Loads the packages the operation needs, reads nothing else, times the call alone and prints
#   RESULT <seconds> <peak resident size in kB> <size of what was read, as a check>
# The operations "baseline-<packages>" load the same packages and do nothing: their peak resident
# size is what the other operations are measured against.

args <- commandArgs(trailingOnly = TRUE)
operation <- args[[1]]
folder <- args[[2]]

packages <- switch(operation,
  "parse" = , "baseline-Pellux" = "Pellux",
  "fread" = , "baseline-data.table" = "data.table",
  "read.nexus.data" = , "baseline-ape" = "ape",
  character()
)
for (package in packages) library(package, character.only = TRUE)

path <- function(name) file.path(folder, name)

call <- switch(operation,
  "parse" = function() new(DeltaParser, path("chars"), path("items"), path("specs")),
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
  if (is.list(result) || is.character(result)) return(length(result))
  result$item_count()
}

start <- Sys.time()
result <- call()
seconds <- as.numeric(Sys.time() - start, units = "secs")

status <- readLines("/proc/self/status")
peak_kb <- as.numeric(sub("^VmHWM:\\s*([0-9]+) kB$", "\\1", grep("^VmHWM:", status, value = TRUE)))
cat(sprintf("RESULT %.6f %.0f %d\n", seconds, peak_kb, size_of(result)))
