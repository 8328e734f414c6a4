# What the items of a data set code, read from the values texts as a
# taxonomist reads them, to check identification against: for a multistate
# character the states (a range gives the states between for an ordered
# character, its two ends for an unordered one; implicit values count), for
# a numeric one the range of the normal values (extremes in brackets set
# aside). A cell that says nothing definite (U, V, -, a comment alone, no
# value at all) is left out.

# One list per item, named by character numbers: states, or c(low, high).
coded_values <- function(p) {
  chars <- delta_characters(p)
  cells <- delta_matrix(p, implicit = TRUE)
  lapply(seq_len(nrow(cells)), function(item) {
    values <- lapply(seq_len(ncol(cells)), function(c) {
      read_cell(cells[item, c], chars$type[c], chars$states[c])
    })
    names(values) <- seq_len(ncol(cells))
    Filter(Negate(is.null), values)
  })
}

read_cell <- function(text, type, states_nb) {
  if (is.na(text) || !type %in% c("unordered_multistate", "ordered_multistate",
                                  "integer_numeric", "real_numeric")) {
    return(NULL)
  }
  repeat {
    without <- gsub("<[^<>]*>", "", text)
    if (identical(without, text)) break
    text <- without
  }
  alternatives <- trimws(strsplit(text, "/", fixed = TRUE)[[1]])
  if ("V" %in% alternatives) return(NULL)
  alternatives <- alternatives[nzchar(alternatives) & !alternatives %in% c("U", "-")]
  if (length(alternatives) == 0L) return(NULL)
  if (type %in% c("integer_numeric", "real_numeric")) {
    normal <- gsub("\\([^()]*\\)", "", alternatives)
    numbers <- suppressWarnings(as.numeric(unlist(strsplit(normal, "[-&]"))))
    numbers <- numbers[!is.na(numbers)]
    return(if (length(numbers) == 0L) NULL else range(numbers))
  }
  states <- unlist(lapply(alternatives, function(alternative) {
    if (grepl("-", alternative, fixed = TRUE)) {
      ends <- suppressWarnings(as.numeric(strsplit(alternative, "-", fixed = TRUE)[[1]]))
      if (type == "ordered_multistate" && !anyNA(ends)) seq(min(ends), max(ends)) else ends
    } else {
      suppressWarnings(as.numeric(strsplit(alternative, "&", fixed = TRUE)[[1]]))
    }
  }))
  states <- states[!is.na(states) & states == round(states) & states >= 1 & states <= states_nb]
  if (length(states) == 0L) NULL else sort(unique(states))
}

# The bundled oaks.
bundled_oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

# A parser of a shared data set; skips when the data sets are absent.
shared_parser <- function(name) {
  files <- data_set_files(name)
  read_delta(files[1], files[2], files[3])
}

shared_sets <- c("sample", "ponerini", "simple", "inapplicable", "linked")
