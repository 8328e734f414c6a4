# The real DELTA data sets beside the repository. PELLUX_SHARED_DATA names
# their folder; otherwise shared/data is looked for in the working directory
# and its parents (the tests run in tests/testthat, or deeper in a check
# folder under build/). Tests that need them skip when they are absent.

shared_data_dir <- function() {
  dir <- normalizePath(getwd())
  parents <- dir
  while (dirname(dir) != dir) {
    dir <- dirname(dir)
    parents <- c(parents, dir)
  }
  candidates <- c(Sys.getenv("PELLUX_SHARED_DATA"), file.path(parents, "shared", "data"))
  candidates <- candidates[nzchar(candidates)]
  found <- candidates[dir.exists(file.path(candidates, "sample"))]
  if (length(found) == 0L) NULL else normalizePath(found[1])
}

# The characters, items and specifications file of a data set; skips the
# test when the data sets are absent.
data_set_files <- function(name) {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  files <- file.path(dir, name, c("chars", "items", "specs"))
  if (!all(file.exists(files))) skip(paste("the data set", name, "is absent"))
  files
}

# The directives of a specifications file as the DELTA format joins them:
# each the text after its '*', continuation lines added after one blank.
read_directives <- function(path) {
  lines <- sub("\r$", "", readLines(path, encoding = "latin1", warn = FALSE))
  lines <- sub("^[ \t]+", "", lines)
  lines <- lines[nzchar(lines)]
  directives <- character(0)
  for (line in lines) {
    if (startsWith(line, "*")) {
      directives <- c(directives, substring(line, 2))
    } else if (length(directives) > 0L) {
      directives[length(directives)] <- paste(directives[length(directives)], line)
    }
  }
  directives
}

# The blank-separated entries of the directive that begins with name.
directive_entries <- function(directives, name) {
  text <- directives[startsWith(directives, name)]
  if (length(text) == 0L) return(character(0))
  data <- trimws(substring(text[length(text)], nchar(name) + 1L))
  if (!nzchar(data)) character(0) else strsplit(data, "[ \t]+")[[1]]
}

# The characters of "a" or "a-b".
expand_range <- function(text) {
  bounds <- as.integer(strsplit(text, "-", fixed = TRUE)[[1]])
  if (length(bounds) == 1L) bounds else seq(bounds[1], bounds[2])
}

# What a specifications file says, with the DELTA defaults for characters it
# does not list: unordered multistate, two states, no implicit value.
expected_from_specs <- function(path) {
  directives <- read_directives(path)
  n <- as.integer(directive_entries(directives, "NUMBER OF CHARACTERS"))
  codes <- c(UM = 2L, OM = 3L, IN = 4L, RN = 5L, TE = 8L)
  types <- rep(2L, n)
  for (entry in directive_entries(directives, "CHARACTER TYPES")) {
    parts <- strsplit(entry, ",", fixed = TRUE)[[1]]
    types[expand_range(parts[1])] <- codes[[parts[2]]]
  }
  states <- ifelse(bitwAnd(types, 2L) != 0L, 2L, 0L)
  for (entry in directive_entries(directives, "NUMBERS OF STATES")) {
    parts <- strsplit(entry, ",", fixed = TRUE)[[1]]
    states[expand_range(parts[1])] <- as.integer(parts[2])
  }
  implicit <- matrix(0L, n, 2L)
  for (entry in directive_entries(directives, "IMPLICIT VALUES")) {
    parts <- strsplit(entry, "[,:]")[[1]]
    implicit[expand_range(parts[1]), 1L] <- as.integer(parts[2])
    if (length(parts) == 3L) implicit[expand_range(parts[1]), 2L] <- as.integer(parts[3])
  }
  dependencies <- list()
  for (entry in directive_entries(directives, "DEPENDENT CHARACTERS")) {
    parts <- strsplit(entry, ":", fixed = TRUE)[[1]]
    head <- strsplit(parts[1], ",", fixed = TRUE)[[1]]
    dependents <- sort(unique(unlist(lapply(parts[-1], expand_range))))
    for (state in as.integer(strsplit(head[2], "/", fixed = TRUE)[[1]])) {
      key <- paste0(head[1], ",", state)
      if (is.null(dependencies[[key]])) dependencies[[key]] <- dependents
    }
  }
  if (length(dependencies) > 0L) {
    keys <- do.call(rbind, lapply(strsplit(names(dependencies), ","), as.integer))
    dependencies <- dependencies[order(keys[, 1], keys[, 2])]
  }
  list(chars_nb = n, max_items = as.integer(directive_entries(directives,
                                                                "MAXIMUM NUMBER OF ITEMS")),
       max_states = as.integer(directive_entries(directives, "MAXIMUM NUMBER OF STATES")),
       types = types, states = states, implicit = implicit, dependencies = dependencies)
}

# Parsers of the real data sets, by name; none when they are absent.
real_data_parsers <- function() {
  dir <- shared_data_dir()
  if (is.null(dir)) return(list())
  sets <- c("sample", "ponerini", "simple", "inapplicable", "linked")
  parsers <- lapply(sets, function(name) {
    files <- file.path(dir, name, c("chars", "items", "specs"))
    read_delta(files[1], files[2], files[3])
  })
  names(parsers) <- sets
  parsers
}
