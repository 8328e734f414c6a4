# Queries on a parsed data set, in one R process started by bench/driver.R:
#   Rscript queries.R DATA_SET_FOLDER CALLS OPERATION...
# Parses the data set once, then times each operation alone, after a collection of what the
# operations before left: its median over CALLS calls (fewer when one call takes more than a
# minute). Prints per operation
#   QUERY <operation> <median seconds> <calls> <note>
# or, when the installed package lacks the function or the call fails,
#   QUERY <operation> NA 0 <reason>

args <- commandArgs(trailingOnly = TRUE)
folder <- args[[1]]
calls <- as.integer(args[[2]])
operations <- args[-(1:2)]

library(Pellux)
p <- new(DeltaParser, file.path(folder, "chars"), file.path(folder, "items"), file.path(folder, "specs"))
items_nb <- p$item_count()
chars_nb <- p$char_count()
types <- vapply(seq_len(chars_nb), p$get_char_type, 0L)

share <- function(found) length(found) / items_nb

# A query that a fair share of items agree with: the candidate whose share is nearest 30 %.
fair_query <- function(candidates) {
  shares <- vapply(candidates, function(q) share(p$find_all_matching(q$char, q$values, TRUE, TRUE)), 0)
  best <- which.min(abs(shares - 0.3))
  c(candidates[[best]], share = shares[[best]])
}

multistate_query <- function() {
  chars <- head(which(types %in% c(2L, 3L)), 40)
  candidates <- list()
  for (char in chars) {
    for (state in seq_len(min(3L, p$state_count(char)))) {
      candidates[[length(candidates) + 1]] <- list(char = char, values = state)
    }
  }
  fair_query(candidates)
}

# Values written for a numeric character in the first items, as query candidates.
numeric_query <- function() {
  chars <- head(which(types %in% c(4L, 5L)), 10)
  candidates <- list()
  for (char in chars) {
    written <- character()
    for (item in seq_len(min(100L, items_nb))) {
      attributes <- p$item_attributes(item)
      written <- c(written, attributes$attribute[attributes$character == char])
    }
    values <- sub(".*,", "", written)
    numbers <- suppressWarnings(as.numeric(unlist(strsplit(values, "[^0-9.]+"))))
    numbers <- unique(numbers[!is.na(numbers)])
    for (value in head(numbers, 10)) {
      candidates[[length(candidates) + 1]] <- list(char = char, values = value)
    }
  }
  fair_query(candidates)
}

# Five observations of multistate characters, taken from an item in the middle of the list, so
# that at least that item agrees with all of them.
observations <- function() {
  item <- max(1L, items_nb %/% 2L)
  attributes <- p$item_attributes(item)
  values <- sub("^[0-9]+(<[^>]*>)?,", "", attributes$attribute)
  simple <- grepl("^[0-9]+$", values) & types[attributes$character] %in% c(2L, 3L)
  chosen <- head(which(simple), 5)
  observed <- as.list(as.numeric(values[chosen]))
  names(observed) <- as.character(attributes$character[chosen])
  observed
}

exported <- function(name) {
  if (name %in% getNamespaceExports("Pellux")) getExportedValue("Pellux", name) else NULL
}

setup <- function(operation) {
  switch(operation,
    "find_all_matching-multistate" = {
      q <- multistate_query()
      list(run = function() p$find_all_matching(q$char, q$values, TRUE, TRUE),
           note = sprintf("character %d, state %g: %.0f%% of items", q$char, q$values, 100 * q$share))
    },
    "find_all_matching-numeric" = {
      q <- numeric_query()
      list(run = function() p$find_all_matching(q$char, q$values, TRUE, TRUE),
           note = sprintf("character %d, value %g: %.0f%% of items", q$char, q$values, 100 * q$share))
    },
    "item_names" = list(run = function() p$item_names(), note = ""),
    "write_delta_nexus" = {
      f <- exported("write_delta_nexus")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".nex")
      list(run = function() f(p, file), note = "the multistate characters, to a file")
    },
    "write_delta_nexus-keyed" = {
      f <- exported("write_delta_nexus")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".nex")
      numeric <- which(types %in% c(4L, 5L))
      keys <- paste0(numeric, ",~1/1.01-10/10.01-100/100.01~", collapse = " ")
      list(run = function() suppressWarnings(f(p, file, key_states = keys)),
           note = sprintf("the multistate characters and %d numeric ones through four key states each, to a file",
                          length(numeric)))
    },
    "write_delta_tnt" = {
      f <- exported("write_delta_tnt")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".tnt")
      list(run = function() suppressWarnings(f(p, file)),
           note = "the numeric characters as continuous ones and the multistate ones, to a file")
    },
    "as_phyDat" = {
      f <- exported("as_phyDat")
      if (is.null(f) || !requireNamespace("phangorn", quietly = TRUE)) return(NULL)
      list(run = function() suppressWarnings(f(p)), note = "the multistate characters")
    },
    "delta_dist-1000" = ,
    "delta_dist-5000" = {
      f <- exported("delta_dist")
      if (is.null(f)) return(NULL)
      n <- min(items_nb, as.integer(sub("^delta_dist-", "", operation)))
      list(run = function() f(p, items = seq_len(n)),
           note = sprintf("the first %d items over every character (%d)", n, chars_nb))
    },
    "delta_plot" = {
      f <- exported("delta_plot")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".png")
      list(run = function() {
        grDevices::png(file, width = 1200, height = 900)
        on.exit(grDevices::dev.off())
        f(p)
      }, note = "every item and character, into a PNG file of 1200 x 900 pixels")
    },
    "get_all_dependencies" = list(run = function() p$get_all_dependencies(), note = ""),
    # The tables hand their texts to R as they are asked for: the same call, then every text
    # asked for once.
    "delta_attributes-every-text" = {
      f <- exported("delta_attributes")
      if (is.null(f)) return(NULL)
      list(run = function() {
        table <- f(p)
        for (name in c("attribute", "comment", "values")) nchar(table[[name]], "bytes")
      }, note = "the call, then nchar() of every text")
    },
    "delta_matrix-every-text" = {
      f <- exported("delta_matrix")
      if (is.null(f)) return(NULL)
      list(run = function() nchar(f(p), "bytes"), note = "the call, then nchar() of every text")
    },
    # What the two above are held against: fread's table, its texts asked for the same way.
    "fread-every-text" = {
      if (!requireNamespace("data.table", quietly = TRUE)) return(NULL)
      csv <- file.path(folder, "matrix.csv")
      list(run = function() {
        table <- data.table::fread(csv, showProgress = FALSE)
        for (column in table) if (is.character(column)) nchar(column, "bytes")
      }, note = "data.table::fread(matrix.csv), then nchar() of every text")
    },
    "delta_identify" = {
      f <- exported("delta_identify")
      if (is.null(f)) return(NULL)
      observed <- observations()
      list(run = function() f(p, observed),
           note = paste0("observed ", paste(names(observed), unlist(observed), sep = ":", collapse = " ")))
    },
    "delta_best" = {
      f <- exported("delta_best")
      if (is.null(f)) return(NULL)
      list(run = function() f(p, n = Inf), note = "every character ranked, for every item")
    },
    "delta_differences" = {
      f <- exported("delta_differences")
      if (is.null(f)) return(NULL)
      compared <- c(1L, max(1L, items_nb %/% 2L))
      list(run = function() f(p, compared),
           note = paste("items", paste(compared, collapse = " and ")))
    },
    "delta_diagnose-one" = {
      f <- exported("delta_diagnose")
      if (is.null(f)) return(NULL)
      item <- max(1L, items_nb %/% 2L)
      list(run = function() f(p, items = item),
           note = sprintf("item %d among every item, level 2", item))
    },
    "delta_diagnose-5000" = {
      f <- exported("delta_diagnose")
      if (is.null(f)) return(NULL)
      first <- seq_len(min(5000L, items_nb))
      list(run = function() f(p, items = first, from = first),
           note = sprintf("each of the first %d items among them, level 2", length(first)))
    },
    "delta_separate" = {
      f <- exported("delta_separate")
      if (is.null(f)) return(NULL)
      item <- max(1L, items_nb %/% 2L)
      list(run = function() f(p, item), note = sprintf("item %d from every item", item))
    },
    "delta_similar" = {
      f <- exported("delta_similar")
      if (is.null(f)) return(NULL)
      item <- max(1L, items_nb %/% 2L)
      list(run = function() f(p, item), note = sprintf("the 10 items nearest item %d", item))
    },
    "delta_inseparable" = ,
    "delta_inseparable-5000" = {
      f <- exported("delta_inseparable")
      if (is.null(f)) return(NULL)
      first <- if (operation == "delta_inseparable") NULL else seq_len(min(5000L, items_nb))
      list(run = function() f(p, items = first),
           note = if (is.null(first)) "every pair of items" else
             sprintf("every pair of the first %d items", length(first)))
    },
    "delta_key" = {
      f <- exported("delta_key")
      if (is.null(f)) return(NULL)
      items <- seq_len(min(1000L, p$item_count()))
      list(run = function() f(p, items = items),
           note = sprintf("a dichotomous key to the first %d items", length(items)))
    },
    # Data in and out: the DELTA files written back, against data.table::fwrite of the matrix
    # CSV read beforehand; SDD written, and read back into a DELTA folder.
    "write_delta" = {
      f <- exported("write_delta")
      if (is.null(f)) return(NULL)
      dir <- tempfile("bench-delta")
      list(run = function() f(p, dir, overwrite = TRUE), note = "the whole data set, to a folder")
    },
    "fwrite-matrix-csv" = {
      if (!requireNamespace("data.table", quietly = TRUE)) return(NULL)
      table <- data.table::fread(file.path(folder, "matrix.csv"), showProgress = FALSE)
      file <- tempfile(fileext = ".csv")
      list(run = function() data.table::fwrite(table, file, showProgress = FALSE),
           note = sprintf("data.table::fwrite of matrix.csv read beforehand, %d threads",
                          data.table::getDTthreads()))
    },
    "write_delta_sdd" = {
      f <- exported("write_delta_sdd")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".sdd.xml")
      list(run = function() suppressWarnings(f(p, file, overwrite = TRUE)),
           note = "the whole data set, as SDD 1.1")
    },
    "read_sdd" = {
      f <- exported("read_sdd")
      if (is.null(f)) return(NULL)
      file <- tempfile(fileext = ".sdd.xml")
      suppressWarnings(getExportedValue("Pellux", "write_delta_sdd")(p, file))
      dir <- tempfile("bench-sdd")
      list(run = function() suppressWarnings(f(file, dir, overwrite = TRUE)),
           note = sprintf("the data set's SDD (%.0f MB), into a DELTA folder and a parser",
                          file.size(file) / 1e6))
    },
    "delta_describe" = {
      f <- exported("delta_describe")
      if (is.null(f)) return(NULL)
      list(run = function() f(p), note = "every item, as text")
    },
    "delta_describe-layout" = {
      f <- exported("delta_describe")
      layout <- file.path(Sys.getenv("PELLUX_SHARED_DATA", "../shared/data"), "sample", "layout")
      if (is.null(f) || !("directives" %in% names(formals(f))) || !file.exists(layout)) {
        return(NULL)
      }
      list(run = function() f(p, directives = layout),
           note = "every item, as text, with the layout directives of the sample data set")
    },
    {
      f <- exported(operation)
      if (is.null(f)) return(NULL)
      list(run = function() f(p), note = "")
    }
  )
}

for (operation in operations) {
  task <- setup(operation)
  if (is.null(task)) {
    cat(sprintf("QUERY %s NA 0 not in the installed package\n", operation))
    next
  }
  # What the operations before left behind is collected first: each starts
  # from the heap a fresh parse leaves.
  invisible(gc())
  times <- numeric()
  failure <- NULL
  for (i in seq_len(calls)) {
    start <- Sys.time()
    outcome <- tryCatch({
      task$run()
      NULL
    }, error = function(e) conditionMessage(e))
    seconds <- as.numeric(Sys.time() - start, units = "secs")
    if (!is.null(outcome)) {
      failure <- outcome
      break
    }
    times <- c(times, seconds)
    if (sum(times) > 60) break
  }
  if (!is.null(failure)) {
    cat(sprintf("QUERY %s NA 0 failed: %s\n", operation, gsub("[\r\n]+", " ", failure)))
  } else {
    cat(sprintf("QUERY %s %.6f %d %s\n", operation, median(times), length(times), task$note))
  }
}
