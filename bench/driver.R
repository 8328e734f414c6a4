# Runs the measurements of bench/run.sh and writes the results table. Each reading figure is the
# median of BENCH_RUNS fresh R processes (bench/measure.R); the runs go in rounds over all
# operations of a data set, so that a slow spell of the machine hits Pellux and its peers alike.
# Queries on a parsed data set run in one process per data set (bench/queries.R).

env <- function(name, default) {
  value <- Sys.getenv(name)
  if (nzchar(value)) value else default
}
here <- normalizePath(dirname(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))))
runs <- as.integer(env("BENCH_RUNS", "5"))
query_calls <- as.integer(env("BENCH_QUERY_CALLS", "11"))
sets <- strsplit(trimws(env("BENCH_SETS", "small medium large")), "[[:space:]]+")[[1]]
lib <- env("BENCH_LIB", file.path(here, "..", "build", "bench", "Rlib"))
data <- env("BENCH_DATA", file.path(here, "data"))
out <- env("BENCH_OUT", file.path(here, "results.md"))
.libPaths(c(lib, .libPaths()))
child_env <- sprintf("R_LIBS=%s", shQuote(paste(c(lib, Sys.getenv("R_LIBS")[nzchar(Sys.getenv("R_LIBS"))]),
                                                 collapse = ":")))
rscript <- file.path(R.home("bin"), "Rscript")
# The core's parse on its own (bench/parse_threads.cpp), built by run.sh.
core_program <- env("BENCH_CORE", "")
# The numbers of threads Pellux's figures are measured with (PELLUX_THREADS in the child
# processes), by default 1, 2, 8 and every core; the figures compared with the other readers and
# with the targets are those of two threads.
thread_counts <- sort(unique(as.integer(strsplit(trimws(env("BENCH_THREADS",
  paste(1, 2, 8, parallel::detectCores()))), "[[:space:]]+")[[1]])))
main_threads <- if (2L %in% thread_counts) 2L else thread_counts[[1]]
# An operation measured on n threads is named "operation@n".
on_threads <- function(operation, threads = main_threads) sprintf("%s@%d", operation, threads)
threads_of <- function(operation) {
  if (!grepl("@", operation)) return(NA_integer_)
  as.integer(sub(".*@", "", operation))
}
base_operation <- function(operation) sub("@.*", "", operation)

mb <- 1e6     # file sizes and speeds in MB (10^6 bytes)
mib <- 2^20   # memory in MiB

# ---- what is measured --------------------------------------------------------------------------

# Reading the whole data set: operation, what it reads, the package it needs, and its baseline.
# The package "core" stands for the core's parse program.
# Pellux's readers are measured on each number of threads.
readers <- data.frame(
  operation = c("parse", "model", "core", "readLines", "fread", "read.csv", "read.nexus.data"),
  label = c("Pellux new(DeltaParser, chars, items, specs)",
            "Pellux coded matrix, built after the parse", "Pellux core (C++) parse",
            "readLines(items)", "data.table::fread(matrix.csv)",
            "utils::read.csv(matrix.csv)", "ape::read.nexus.data(matrix.nex)"),
  reads = c("chars, items, specs", "the parsed lists", "chars, items, specs",
            "items", "matrix.csv", "matrix.csv", "matrix.nex"),
  package = c("Pellux", "Pellux", "core", "", "data.table", "", "ape"),
  threaded = c(TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE),
  stringsAsFactors = FALSE
)
reader_sets <- list(read.nexus.data = c("small", "medium"),   # ape is quadratic: not on large
                    # the small items file is read in one part either way
                    core = c("medium", "large"))

# Queries after one parse, by data set.
queries <- c("find_all_matching-multistate", "find_all_matching-numeric", "item_names",
             "get_all_dependencies")
tables <- c("delta_characters", "delta_states", "delta_items", "delta_attributes", "delta_matrix")
exports <- c("write_delta_nexus", "delta_plot")
# Into phylogenetic and phenetic tools; delta_dist is quadratic in items, so it takes the first
# 1,000 items of the medium set and the first 5,000 of the large one.
phylo <- c("as_phyDat", "write_delta_nexus-keyed", "write_delta_tnt")
# Data in and out (issue 31): DELTA files written back, against fwrite of the matrix CSV; SDD.
exchange <- c("write_delta", "fwrite-matrix-csv")
# What sets taxa apart, on the large set: one taxon among 40,000, and every taxon of the first
# 5,000 (500 characters each) among themselves.
separation <- c("delta_diagnose-one", "delta_diagnose-5000", "delta_separate", "delta_similar",
                "delta_inseparable", "delta_inseparable-5000", "delta_summary")
# The text tables again, with every text then asked for once.
every_text <- c("delta_attributes-every-text", "delta_matrix-every-text", "fread-every-text")
query_sets <- list(
  small = c(queries, tables, "delta_best", exports, phylo, "delta_check"),
  medium = c(queries, tables, every_text, "delta_identify", "delta_best", exports, phylo,
             "delta_dist-1000", "delta_check", "delta_describe", "delta_key", exchange,
             "write_delta_sdd", "read_sdd"),
  large = c(queries, tables, every_text, "delta_identify", "delta_best", "delta_differences",
            exports, phylo, "delta_dist-5000", "delta_check", separation,
            "delta_describe-layout", exchange)
)

# ---- running the child processes ---------------------------------------------------------------

run_program <- function(program, arguments, env = character()) {
  output <- suppressWarnings(system2(program, shQuote(arguments), stdout = TRUE, stderr = TRUE,
                                     env = env))
  status <- attr(output, "status")
  list(ok = is.null(status) || status == 0, output = output)
}

run_child <- function(script, arguments, threads = NA) {
  env <- child_env
  if (!is.na(threads)) env <- c(env, sprintf("PELLUX_THREADS=%d", threads))
  run_program(rscript, c(file.path(here, script), arguments), env)
}

failure_text <- function(output) {
  lines <- trimws(output[nzchar(trimws(output))])
  errors <- grep("^Error", lines, value = TRUE)
  text <- if (length(errors)) errors[[1]] else if (length(lines)) lines[[length(lines)]] else "no output"
  substr(gsub("\\|", "/", text), 1, 120)
}

# One run of one operation: seconds, peak kB and the check count, or an error text.
measure_once <- function(operation, folder) {
  threads <- threads_of(operation)
  child <- if (base_operation(operation) == "core") {
    run_program(core_program, c(threads, folder))
  } else if (operation == "baseline-core") {
    run_program(core_program, c(0, folder))
  } else {
    run_child("measure.R", c(base_operation(operation), folder), threads)
  }
  line <- grep("^RESULT ", child$output, value = TRUE)
  if (!child$ok || length(line) != 1) return(list(error = failure_text(child$output)))
  fields <- strsplit(line, " ")[[1]]
  list(seconds = as.numeric(fields[[2]]), peak_kb = as.numeric(fields[[3]]),
       check = as.numeric(fields[[4]]))
}

have_package <- function(package) {
  if (package == "core") return(nzchar(core_program) && file.exists(core_program))
  !nzchar(package) || requireNamespace(package, quietly = TRUE)
}

log_line <- function(...) {
  cat(sprintf(...), "\n", sep = "")
  flush(stdout())
}

raw <- list()   # every run, written to data/last-run.tsv
record_raw <- function(set, operation, run, result) {
  raw[[length(raw) + 1]] <<- data.frame(set = set, operation = operation, run = run,
    seconds = if (is.null(result$seconds)) NA else result$seconds,
    peak_kb = if (is.null(result$peak_kb)) NA else result$peak_kb,
    error = if (is.null(result$error)) "" else result$error, stringsAsFactors = FALSE)
}

# Medians of the runs of each operation on one folder, run in rounds.
measure_rounds <- function(operations, folder, set) {
  results <- setNames(vector("list", length(operations)), operations)
  for (run in seq_len(runs)) {
    for (operation in operations) {
      if (!is.null(results[[operation]]$error)) next
      result <- measure_once(operation, folder)
      record_raw(set, operation, run, result)
      if (!is.null(result$error)) {
        results[[operation]] <- list(error = result$error)
        log_line("  %s %s run %d: failed: %s", set, operation, run, result$error)
        next
      }
      results[[operation]]$seconds <- c(results[[operation]]$seconds, result$seconds)
      results[[operation]]$peak_kb <- c(results[[operation]]$peak_kb, result$peak_kb)
      results[[operation]]$check <- result$check
      log_line("  %s %s run %d: %.4f s, peak %.0f MiB", set, operation, run, result$seconds,
               result$peak_kb / 1024)
    }
  }
  lapply(results, function(r) {
    if (!is.null(r$error)) return(r)
    list(seconds = median(r$seconds), peak_kb = median(r$peak_kb), check = r$check,
         spread = if (length(r$seconds) > 1) (max(r$seconds) - min(r$seconds)) / median(r$seconds) else 0)
  })
}

# ---- the machine -------------------------------------------------------------------------------

first_match <- function(lines, pattern) {
  hit <- grep(pattern, lines, value = TRUE)
  if (length(hit)) trimws(sub(pattern, "", hit[[1]])) else "unknown"
}
cpuinfo <- tryCatch(readLines("/proc/cpuinfo"), error = function(e) character())
meminfo <- tryCatch(readLines("/proc/meminfo"), error = function(e) character())
cpu <- first_match(cpuinfo, "^model name\\s*:")
cores <- parallel::detectCores()
memory_gib <- as.numeric(sub("^MemTotal:\\s*([0-9]+) kB$", "\\1", grep("^MemTotal:", meminfo, value = TRUE))) / 2^20
package_version_text <- function(package) {
  if (have_package(package)) as.character(utils::packageVersion(package, lib.loc = .libPaths())) else "not installed"
}
dt_threads <- if (have_package("data.table")) data.table::getDTthreads() else NA
pellux_state <- env("BENCH_INSTALLED", "unknown")
started <- Sys.time()
load_average <- function() {
  text <- tryCatch(readLines("/proc/loadavg", n = 1), error = function(e) "")
  if (nzchar(text)) paste(strsplit(text, " ")[[1]][1:3], collapse = " ") else "unknown"
}
load_at_start <- load_average()

# ---- baselines ---------------------------------------------------------------------------------

log_line("bench: %d runs per figure; data sets: %s", runs, paste(sets, collapse = " "))
log_line("bench: baselines (the same library() calls without the operation)")
baseline_of <- function(package) paste0("baseline-", if (nzchar(package)) package else "base")
groups <- unique(readers$package)
baseline_ops <- vapply(groups, baseline_of, "")
available <- vapply(groups, have_package, TRUE)
baselines <- measure_rounds(baseline_ops[available], data, "baseline")
baseline_kb <- function(package) {
  b <- baselines[[baseline_of(package)]]
  if (is.null(b) || !is.null(b$error)) NA else b$peak_kb
}

# ---- the data sets -----------------------------------------------------------------------------

reading <- list()
query_results <- list()
set_info <- list()
for (set in sets) {
  folder <- file.path(data, set)
  files <- file.path(folder, c("chars", "items", "specs", "matrix.csv", "matrix.nex"))
  if (!all(file.exists(files))) stop("bench: the ", set, " data set is incomplete in ", folder)
  for (file in files) invisible(readBin(file, "raw", file.size(file)))   # into the page cache
  items_mb <- file.size(file.path(folder, "items")) / mb
  set_info[[set]] <- list(items_mb = items_mb, csv_mb = file.size(files[[4]]) / mb,
                          nex_mb = file.size(files[[5]]) / mb,
                          shape = readLines(file.path(folder, ".generated")))

  log_line("bench: %s data set (items file %.1f MB)", set, items_mb)
  all_ops <- unlist(lapply(seq_len(nrow(readers)), function(k) {
    if (readers$threaded[k]) on_threads(readers$operation[k], thread_counts) else readers$operation[k]
  }))
  reader_of <- function(op) readers[readers$operation == base_operation(op), ]
  wanted <- all_ops[vapply(all_ops, function(op) {
    sets_of <- reader_sets[[base_operation(op)]]
    is.null(sets_of) || set %in% sets_of
  }, TRUE)]
  runnable <- wanted[vapply(wanted, function(op) have_package(reader_of(op)$package), TRUE)]
  results <- measure_rounds(runnable, folder, set)
  for (op in all_ops) {
    row <- reader_of(op)
    r <- if (!op %in% wanted) list(error = "not run on this data set")
         else if (row$package == "core" && !op %in% runnable) list(error = "core program not built")
         else if (!op %in% runnable) list(error = sprintf("package %s not installed", row$package))
         else results[[op]]
    r$set <- set
    r$operation <- op
    r$items_mb <- items_mb
    # The model's memory figure is the growth over the call already.
    r$baseline_kb <- if (base_operation(op) == "model") 0 else baseline_kb(row$package)
    reading[[length(reading) + 1]] <- r
  }

  for (threads in thread_counts) {
  log_line("bench: queries on the parsed %s data set, %d threads", set, threads)
  ops <- query_sets[[set]]
  child <- run_child("queries.R", c(folder, query_calls, ops), threads)
  lines <- grep("^QUERY ", child$output, value = TRUE)
  for (op in ops) {
    line <- grep(paste0("^QUERY ", op, " "), lines, value = TRUE)
    r <- list(set = set, operation = on_threads(op, threads), items_mb = items_mb)
    if (length(line) != 1) {
      r$error <- if (child$ok) "no result" else failure_text(child$output)
    } else {
      fields <- strsplit(sub("^QUERY ", "", line), " ")[[1]]
      r$note <- paste(fields[-(1:3)], collapse = " ")
      if (fields[[2]] == "NA") {
        r$error <- r$note
      } else {
        r$seconds <- as.numeric(fields[[2]])
        r$calls <- as.integer(fields[[3]])
      }
    }
    log_line("  %s %s: %s", set, op, if (is.null(r$error)) sprintf("%.4f s", r$seconds) else r$error)
    query_results[[length(query_results) + 1]] <- r
  }
  }
}

# ---- the identification page in Chromium ------------------------------------------------------

# write_delta_key_html's page for the medium and large sets, opened in Debian's Chromium by
# bench/key_page.mjs (puppeteer-core of the browser test, tests/browser): the time from a change
# to the next frame, the page's own share of it, and the time the page takes to load. Measured
# when node, chromium and the browser test's npm packages are there.
repo <- env("BENCH_REPO", file.path(here, ".."))
chromium <- env("PELLUX_CHROMIUM", "/usr/bin/chromium")
page_script <- file.path(repo, "bench", "key_page.mjs")
page_ready <- nzchar(Sys.which("node")) && file.exists(chromium) &&
  dir.exists(file.path(repo, "tests", "browser", "node_modules", "puppeteer-core"))
page_missing <- "not measured: needs node, chromium and npm ci in tests/browser"
page_results <- list()
json_number <- function(json, name) {
  found <- regmatches(json, regexpr(sprintf("\"%s\":[-0-9.eE+]+", name), json))
  if (length(found)) as.numeric(sub(".*:", "", found)) else NA
}
# BENCH_PAGE_SETS: the sets whose page is measured.
page_sets <- strsplit(env("BENCH_PAGE_SETS", "medium large"), "[[:space:]]+")[[1]]
for (set in intersect(c("medium", "large"), sets)) {
  r <- list(set = set)
  if (!set %in% page_sets) {
    r$error <- "not measured: not in BENCH_PAGE_SETS"
  } else if (!page_ready) {
    r$error <- page_missing
  } else {
    log_line("bench: the identification page of the %s data set in Chromium", set)
    folder <- file.path(data, set)
    page <- file.path(tempdir(), paste0("key-", set, ".html"))
    script <- file.path(tempdir(), "write_page.R")
    # A note for every character, as a data set's cnotes gives them, read with the page.
    notes <- file.path(tempdir(), paste0("cnotes-", set))
    writeLines(c("*CHARACTER NOTES", sprintf(
      "#%d. How to observe character %d: look at a \\i{}fully grown\\i0{} organ, in good light.",
      seq_len(500), seq_len(500))), notes)
    writeLines(c("args <- commandArgs(trailingOnly = TRUE)", "library(Pellux)",
                 "p <- read_delta(file.path(args[1], 'chars'), file.path(args[1], 'items'), file.path(args[1], 'specs'))",
                 "t0 <- Sys.time()", "write_delta_key_html(p, args[2], directives = args[3])",
                 "cat('WRITTEN', as.numeric(Sys.time() - t0, units = 'secs'), '\\n')"), script)
    written <- run_program(rscript, c(script, folder, page, notes), child_env)
    line <- grep("^WRITTEN ", written$output, value = TRUE)
    if (!written$ok || length(line) != 1) {
      r$error <- failure_text(written$output)
    } else {
      r$write_s <- as.numeric(sub("^WRITTEN ", "", line))
      r$megabytes <- file.size(page) / mb
      measured <- run_program("node", c(page_script, page, as.character(runs)))
      json <- grep("^\\{", measured$output, value = TRUE)
      if (!measured$ok || length(json) != 1) {
        r$error <- failure_text(measured$output)
      } else {
        for (name in c("load_s", "changes", "median_ms", "max_ms", "script_median_ms")) {
          r[[name]] <- json_number(json, name)
        }
        if (!grepl("\"errors\":\\[\\]", json)) r$error <- "the page raised errors"
      }
    }
    unlink(page)
    log_line("  %s page: %s", set, if (is.null(r$error)) sprintf("%.1f ms a change", r$median_ms) else r$error)
  }
  page_results[[set]] <- r
}

# ---- keys ------------------------------------------------------------------------------------

# delta_key with its default settings over every item and character, in a fresh R process per
# data set (bench/key.R): the published sample and ponerini sets, the sparse set, and the large
# set when it is measured.
shared_data <- env("PELLUX_SHARED_DATA", file.path(repo, "..", "shared", "data"))
key_sets <- c(sample = file.path(shared_data, "sample"), ponerini = file.path(shared_data, "ponerini"),
              sparse = file.path(data, "sparse"))
if ("large" %in% sets) key_sets <- c(key_sets, large = file.path(data, "large"))
key_results <- list()
for (name in names(key_sets)) {
  r <- list(set = name)
  if (!file.exists(file.path(key_sets[[name]], "items"))) {
    r$error <- "not measured: the data set is absent"
  } else {
    log_line("bench: the key of the %s data set", name)
    child <- run_child("key.R", c(key_sets[[name]], if (name == "large") min(runs, 3L) else runs),
                       main_threads)
    line <- grep("^KEY ", child$output, value = TRUE)
    fields <- if (length(line) == 1) strsplit(sub("^KEY ", "", line), " ")[[1]] else "NA"
    if (!child$ok || fields[[1]] == "NA") {
      r$error <- if (length(fields) > 1) paste(fields[-1], collapse = " ") else failure_text(child$output)
    } else {
      values <- as.numeric(fields)
      names(values) <- c("seconds", "peak_kb", "growth_kb", "couplets", "entries", "items",
                         "mean_path", "lower_bound", "unresolved", "longest")
      r <- c(r, as.list(values))
    }
  }
  log_line("  %s key: %s", name, if (is.null(r$error)) sprintf("%.3f s", r$seconds) else r$error)
  key_results[[name]] <- r
}

# ---- the table ---------------------------------------------------------------------------------

format_seconds <- function(s) {
  if (is.null(s) || is.na(s)) return("-")
  if (s < 0.001) sprintf("%.6f", s) else if (s < 1) sprintf("%.4f", s) else sprintf("%.2f", s)
}
format_number <- function(x, digits = 1) if (is.null(x) || is.na(x)) "-" else formatC(x, format = "f", digits = digits, big.mark = ",")
row_md <- function(...) paste0("| ", paste(..., sep = " | "), " |")

# A figure of an operation on a set; Pellux's on main_threads threads unless op names its threads.
find_reading <- function(set, op, threads = main_threads) {
  threaded <- op %in% readers$operation[readers$threaded]
  if (threaded) op <- on_threads(op, threads)
  for (r in reading) if (r$set == set && r$operation == op) return(r)
  NULL
}
find_query <- function(set, op, threads = main_threads) {
  op <- on_threads(op, threads)
  for (r in query_results) if (r$set == set && r$operation == op) return(r)
  NULL
}
threads_label <- function(threads) sprintf("%d thread%s", threads, if (threads == 1L) "" else "s")
seconds_of <- function(r) if (is.null(r) || !is.null(r$error)) NA else r$seconds
memory_per_mb <- function(r) {
  if (is.null(r) || !is.null(r$error) || is.na(r$baseline_kb)) return(NA)
  max(0, r$peak_kb - r$baseline_kb) * 1024 / mib / r$items_mb
}

md <- c("# Pellux benchmark: reading DELTA data side by side with R's readers", "",
        "Written by `make bench` (bench/run.sh); bench/README.md says what each figure means.", "",
        "## Machine", "",
        row_md("what", "value"), row_md("---", "---"),
        row_md("CPU", cpu), row_md("cores", cores), row_md("memory", sprintf("%.1f GiB", memory_gib)),
        row_md("R", R.version.string),
        row_md("date", format(started, "%Y-%m-%d %H:%M %Z")),
        row_md("load average (1, 5, 15 min)", sprintf("%s at the start, %s at the end (other work on the machine)",
                                                      load_at_start, load_average())),
        row_md("Pellux", sprintf("%s (working tree at %s)", package_version_text("Pellux"), pellux_state)),
        row_md("data.table", sprintf("%s, %s threads", package_version_text("data.table"), dt_threads)),
        row_md("ape", package_version_text("ape")),
        row_md("runs", sprintf("%d fresh R processes per reading figure; queries: median of up to %d calls after one parse",
                               runs, query_calls)),
        "", "## Data sets (bench/data, generated by ../shared/tools/gen_delta.py)", "",
        row_md("set", "generated with", "items file MB", "matrix.csv MB", "matrix.nex MB"),
        row_md("---", "---", "---:", "---:", "---:"))
for (set in sets) {
  i <- set_info[[set]]
  md <- c(md, row_md(set, i$shape, format_number(i$items_mb, 2), format_number(i$csv_mb, 2),
                     format_number(i$nex_mb, 2)))
}

md <- c(md, "", "## Reading a whole data set", "",
        sprintf("Median of %d runs, each in a fresh R process, timed around the call alone. MB/s: items-file MB (10^6 bytes) per second, for every reader, so that the rows compare. Memory: peak resident size (VmHWM) above the baseline of a process that loaded the same packages, in MiB per MB of items file. Ratios: Pellux's figure divided by this row's figure, same set, same run of the benchmark.", runs), "",
        row_md("set", "operation", "seconds", "MB/s", "MiB per MB", "Pellux / this, time", "Pellux / this, memory", "spread", "read"),
        row_md("---", "---", "---:", "---:", "---:", "---:", "---:", "---:", "---:"))
for (set in sets) {
  pellux <- find_reading(set, "parse")
  for (r in reading[vapply(reading, function(r) r$set == set, TRUE)]) {
    op <- r$operation
    label <- readers$label[readers$operation == base_operation(op)]
    if (!is.na(threads_of(op))) label <- sprintf("%s, %s", label, threads_label(threads_of(op)))
    if (!is.null(r$error)) {
      md <- c(md, row_md(set, label, r$error, "-", "-", "-", "-", "-", "-"))
      next
    }
    mem <- memory_per_mb(r)
    time_ratio <- seconds_of(pellux) / r$seconds
    mem_ratio <- memory_per_mb(pellux) / mem
    md <- c(md, row_md(set, label, format_seconds(r$seconds), format_number(r$items_mb / r$seconds),
                       format_number(mem), format_number(time_ratio, 3),
                       if (is.finite(mem_ratio)) format_number(mem_ratio, 2) else "-",
                       sprintf("%.0f%%", 100 * r$spread), format_number(r$check, 0)))
  }
}

md <- c(md, "", "## The identification page in Chromium", "",
        sprintf("write_delta_key_html's page (its descriptions in, and a note for every character) opened from a file in Debian's Chromium (headless, bench/key_page.mjs); %d rounds of six changes (a state ticked and unticked, a value typed and removed, the tolerance set to 1 and back to 0), each timed from the event to the next frame drawn. Script: the page's own work (identification, best characters, lists), drawing aside.", runs), "",
        row_md("set", "page MB", "written in s", "loaded in s", "changes", "median ms a change", "slowest ms", "script ms (median)"),
        row_md("---", "---:", "---:", "---:", "---:", "---:", "---:", "---:"))
for (r in page_results) {
  md <- c(md, if (!is.null(r$error)) row_md(r$set, r$error, "-", "-", "-", "-", "-", "-") else
    row_md(r$set, format_number(r$megabytes), format_number(r$write_s), format_number(r$load_s),
           r$changes, format_number(r$median_ms), format_number(r$max_ms), format_number(r$script_median_ms)))
}

md <- c(md, "", "## Keys", "",
        sprintf("delta_key with its default settings (dichotomous, max_entries = 2, look-ahead 2 levels for groups of up to 12 items) over every item and character, in a fresh R process per data set after its parse and coded matrix, on %d threads (PELLUX_THREADS): the median of %d calls (of up to 3 on the large set). Entries: the items at the end of the key's leads, an item at the end of k leads counted k times. Mean path: couplets passed to reach an item; lower bound: k + 2 - 2^(k+1) / n, k = floor(log2 n). Peak: the process's resident peak (VmHWM) with the parsed data set; growth: its rise over the calls.", main_threads, runs), "",
        row_md("set", "items", "seconds", "couplets", "entries", "entries / items", "mean path", "lower bound", "mean / bound", "longest", "leads at several items", "peak MiB", "growth MiB"),
        row_md("---", "---:", "---:", "---:", "---:", "---:", "---:", "---:", "---:", "---:", "---:", "---:", "---:"))
for (r in key_results) {
  md <- c(md, if (!is.null(r$error)) row_md(r$set, r$error, "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-") else
    row_md(r$set, format_number(r$items, 0), format_seconds(r$seconds), format_number(r$couplets, 0),
           format_number(r$entries, 0), format_number(r$entries / r$items, 2),
           format_number(r$mean_path, 2), format_number(r$lower_bound, 2),
           format_number(r$mean_path / r$lower_bound, 2), format_number(r$longest, 0),
           format_number(r$unresolved, 0), format_number(r$peak_kb / 1024, 0),
           format_number(r$growth_kb / 1024, 0)))
}

md <- c(md, "", "## Queries on a parsed data set", "",
        sprintf("Each timed alone after one parse: the median of several calls in one R process (fewer calls when they add up to more than a minute), on %s threads (PELLUX_THREADS); the last columns give each figure on %s threads divided by the figure on that number of threads, same set. R functions that the installed package does not have are listed as such.",
                paste(thread_counts, collapse = ", "), thread_counts[[1]]), "",
        row_md("set", "operation", "threads", "seconds", "MB/s", "calls",
               sprintf("%d / this", thread_counts[[1]]), "query"),
        row_md("---", "---", "---:", "---:", "---:", "---:", "---:", "---"))
for (r in query_results) {
  op <- base_operation(r$operation)
  label <- sub("-(multistate|numeric)$", " (\\1)", op)
  threads <- threads_of(r$operation)
  if (!is.null(r$error)) {
    md <- c(md, row_md(r$set, label, threads, "-", "-", "-", "-", r$error))
  } else {
    gain <- seconds_of(find_query(r$set, op, thread_counts[[1]])) / r$seconds
    md <- c(md, row_md(r$set, label, threads, format_seconds(r$seconds),
                       format_number(r$items_mb / r$seconds), r$calls, format_number(gain, 2),
                       if (nzchar(r$note)) r$note else "-"))
  }
}

with_unit <- function(text, unit) if (text == "-") text else paste(text, unit)

# Targets: figure, target text, measured value (text), met (TRUE/FALSE/NA).
targets <- list()
target <- function(figure, goal, value, met, shown) {
  targets[[length(targets) + 1]] <<- row_md(figure, goal, shown,
                                            if (is.na(met)) "not measured" else if (met) "yes" else "**no**")
}
large <- find_reading("large", "parse")
medium <- find_reading("medium", "parse")
small <- find_reading("small", "parse")
large_fread <- find_reading("large", "fread")
speed <- if (is.null(large)) NA else large$items_mb / seconds_of(large)
target("parse speed, net, per MB of items file (large)", ">= 100 MB/s", speed, speed >= 100,
       with_unit(format_number(speed), "MB/s"))
ratio_fread <- seconds_of(large) / seconds_of(large_fread)
target("parse time / fread time, same matrix, same run (large)", "<= 0.4", ratio_fread, ratio_fread <= 0.4,
       format_number(ratio_fread, 3))
mem <- memory_per_mb(large)
target("peak memory per MB of items file (large)", "<= 10 MiB", mem, mem <= 10, with_unit(format_number(mem, 2), "MiB"))
growth <- seconds_of(large) / seconds_of(medium)
size_growth <- if (is.null(large) || is.null(medium)) NA else large$items_mb / medium$items_mb
target(sprintf("parse time large / medium (%s x the data)", format_number(size_growth, 2)), "<= 4.4",
       growth, growth <= 4.4, format_number(growth, 2))
threads_gain <- seconds_of(find_reading("large", "core", 2L)) /
  seconds_of(find_reading("large", "core", 1L))
target(sprintf("core parse time, two threads / one thread (large, %d cores)", cores), "< 1",
       threads_gain, threads_gain < 1, format_number(threads_gain, 3))
# What eight threads gain over one.
if (8L %in% thread_counts && 1L %in% thread_counts) {
  read_and_code <- function(threads) {
    seconds_of(find_reading("large", "parse", threads)) + seconds_of(find_reading("large", "model", threads))
  }
  gain <- read_and_code(1L) / read_and_code(8L)
  target(sprintf("read + coded matrix (large), 1 thread / 8 threads (%d cores)", cores), ">= 2.5",
         gain, gain >= 2.5, format_number(gain, 2))
  gain <- seconds_of(find_query("large", "delta_dist-5000", 1L)) /
    seconds_of(find_query("large", "delta_dist-5000", 8L))
  target(sprintf("delta_dist of 5,000 items (large), 1 thread / 8 threads (%d cores)", cores),
         ">= 4", gain, gain >= 4, format_number(gain, 2))
}
small_s <- seconds_of(small)
target("net parse of the small data set", "<= 10 ms", small_s, small_s <= 0.010,
       with_unit(format_number(1000 * small_s, 2), "ms"))
for (kind in c("multistate", "numeric")) {
  s <- seconds_of(find_query("large", paste0("find_all_matching-", kind)))
  target(sprintf("one find_all_matching over the large set (%s)", kind), "<= 20 ms", s, s <= 0.020,
         with_unit(format_number(1000 * s, 2), "ms"))
}
function_target <- function(op, set, limit) {
  r <- find_query(set, op)
  s <- seconds_of(r)
  shown <- if (!is.null(r) && !is.null(r$error)) r$error else with_unit(format_seconds(s), "s")
  target(sprintf("%s, %s set", op, set), sprintf("< %g s", limit), s, s < limit, shown)
}
for (op in tables) {
  function_target(op, "small", 1)
  function_target(op, "medium", 15)
}
function_target("delta_identify", "medium", 1)
function_target("delta_best", "small", 1)
function_target("delta_best", "medium", 10)
for (op in c("delta_describe", "delta_key")) {
  r <- find_query("medium", op)
  s <- seconds_of(r)
  target(sprintf("%s, medium set", op), "<= 2 s", s, s <= 2,
         if (!is.null(r) && !is.null(r$error)) r$error else with_unit(format_seconds(s), "s"))
}
local({
  r <- find_query("large", "delta_describe-layout")
  s <- seconds_of(r)
  target("delta_describe with the sample's layout, large set", "< 2 s", s, s < 2,
         if (!is.null(r) && !is.null(r$error)) r$error else with_unit(format_seconds(s), "s"))
})
# The coded matrix and what is built on it, against the parse and fread of the same run.
ratio_target <- function(figure, numerator, denominator, limit) {
  ratio <- seconds_of(numerator) / seconds_of(denominator)
  target(figure, sprintf("<= %g", limit), ratio, ratio <= limit, format_number(ratio, 3))
}
for (set in c("medium", "large")) {
  fread_r <- find_reading(set, "fread")
  ratio_target(sprintf("coded matrix build / parse (%s)", set), find_reading(set, "model"),
               find_reading(set, "parse"), 1)
  model_mem <- memory_per_mb(find_reading(set, "model"))
  target(sprintf("coded matrix memory per MB of items file (%s)", set), "<= 4 MiB", model_mem,
         model_mem <= 4, with_unit(format_number(model_mem, 2), "MiB"))
  ratio_target(sprintf("delta_matrix / fread (%s)", set), find_query(set, "delta_matrix"), fread_r, 0.5)
  ratio_target(sprintf("delta_attributes / fread (%s)", set), find_query(set, "delta_attributes"),
               fread_r, 1)
  # With every text asked for, against fread's table with its texts asked for the same way.
  fread_every <- find_query(set, "fread-every-text")
  ratio_target(sprintf("delta_matrix, every text asked for / fread, every text asked for (%s)", set),
               find_query(set, "delta_matrix-every-text"), fread_every, 0.5)
  ratio_target(sprintf("delta_attributes, every text asked for / fread, every text asked for (%s)", set),
               find_query(set, "delta_attributes-every-text"), fread_every, 1)
  ratio_target(sprintf("write_delta_nexus / fread (%s)", set), find_query(set, "write_delta_nexus"),
               fread_r, 1)
  for (op in phylo) {
    ratio_target(sprintf("%s / fread (%s)", op, set), find_query(set, op), fread_r, 1)
  }
}
ratio_target("write_delta / fwrite of the matrix CSV (large)", find_query("large", "write_delta"),
             find_query("large", "fwrite-matrix-csv"), 1)
for (op in c("write_delta_sdd", "read_sdd")) {
  limit <- if (op == "read_sdd") 10 else 5
  r <- find_query("medium", op)
  s <- seconds_of(r)
  target(sprintf("%s, medium set", op), sprintf("< %g s", limit), s, s < limit,
         if (!is.null(r) && !is.null(r$error)) r$error else with_unit(format_seconds(s), "s"))
}
# The check's figure finds the coded matrix built: a first call on a fresh parse builds it too.
check_s <- seconds_of(find_query("large", "delta_check")) + seconds_of(find_reading("large", "model"))
target("delta_check with the coded matrix's build, large set", "< 1 s", check_s, check_s < 1,
       with_unit(format_seconds(check_s), "s"))
# Identification on the coded matrix of the large set.
millisecond_target <- function(figure, op, limit_ms) {
  s <- seconds_of(find_query("large", op))
  target(figure, sprintf("<= %g ms", limit_ms), s, s <= limit_ms / 1000,
         with_unit(format_number(1000 * s, 2), "ms"))
}
millisecond_target("delta_identify, five observations (large)", "delta_identify", 20)
millisecond_target("delta_best, every character for every item (large)", "delta_best", 200)
ratio_target("delta_best / parse (large)", find_query("large", "delta_best"), large, 0.5)
millisecond_target("delta_differences of two items (large)", "delta_differences", 5)
# What sets taxa apart (issue 29).
function_target("delta_inseparable", "large", 10)
function_target("delta_inseparable-5000", "large", 1)
function_target("delta_diagnose-5000", "large", 10)
millisecond_target("delta_diagnose of one taxon among every one (large)", "delta_diagnose-one", 100)
millisecond_target("delta_separate of one taxon from every one (large)", "delta_separate", 50)
millisecond_target("delta_similar, the 10 nearest of one taxon (large)", "delta_similar", 50)
# delta_dist over 5,000 items of the large set is a figure only, in the queries table.
function_target("delta_dist-1000", "medium", 2)
plot_s <- seconds_of(find_query("large", "delta_plot"))
target("delta_plot, large set", "<= 2 s", plot_s, plot_s <= 2, with_unit(format_seconds(plot_s), "s"))

# Every change is to be answered within 100 ms: the slowest as well as the median.
for (set in names(page_results)) {
  r <- page_results[[set]]
  figures <- c(median = "median_ms", slowest = "max_ms")
  for (name in names(figures)) {
    ms <- if (is.null(r$error)) r[[figures[[name]]]] else NA
    target(sprintf("identification page, a change answered in Chromium (%s set, %s)", set, name),
           "<= 100 ms", ms, ms <= 100, if (is.na(ms)) "-" else with_unit(format_number(ms), "ms"))
  }
}

# The page of the large set, its descriptions and a note per character in (issue 30): written
# in under 2 s, loaded in under 2 s, a change answered in under 50 ms (median).
page_large <- page_results[["large"]]
page_figure <- function(name) if (is.null(page_large) || !is.null(page_large$error)) NA else page_large[[name]]
for (figure in list(list("write_delta_key_html with descriptions and notes (large)", "write_s", 2, "s"),
                    list("identification page loaded in Chromium (large)", "load_s", 2, "s"),
                    list("identification page, a change answered (large, median)", "median_ms", 50, "ms"))) {
  value <- page_figure(figure[[2]])
  target(figure[[1]], sprintf("< %g %s", figure[[3]], figure[[4]]), value, value < figure[[3]],
         if (is.na(value)) "-" else with_unit(format_number(value), figure[[4]]))
}

key_of <- function(name) {
  r <- key_results[[name]]
  if (is.null(r) || !is.null(r$error)) NULL else r
}
key_target <- function(name, figure, goal, value, limit, shown) {
  r <- key_of(name)
  v <- if (is.null(r)) NA else value(r)
  l <- if (is.null(r)) NA else limit(r)
  target(sprintf("delta_key, %s: %s", name, figure), goal, v, v <= l,
         if (is.na(v)) "-" else shown(r, v))
}
ratio_shown <- function(r, v) format_number(v, 2)
count_shown <- function(of) function(r, v) sprintf("%s (%s)", format_number(v, 0), of(r))
key_target("ponerini", "couplets", "<= 2 (n - 1)", function(r) r$couplets, function(r) 2 * (r$items - 1),
           count_shown(function(r) sprintf("limit %d", 2 * (r$items - 1))))
key_target("ponerini", "entries", "<= 2 n", function(r) r$entries, function(r) 2 * r$items,
           count_shown(function(r) sprintf("limit %d", 2 * r$items)))
key_target("ponerini", "mean path / lower bound", "<= 1.6", function(r) r$mean_path / r$lower_bound,
           function(r) 1.6, ratio_shown)
key_target("sample", "mean path / lower bound", "<= 1.05", function(r) r$mean_path / r$lower_bound,
           function(r) 1.05, ratio_shown)
key_target("sparse", "entries", "<= 3 n", function(r) r$entries, function(r) 3 * r$items,
           count_shown(function(r) sprintf("limit %d", 3 * r$items)))
key_target("sparse", "seconds", "< 2 s", function(r) r$seconds, function(r) 2 - 1e-9,
           function(r, v) with_unit(format_seconds(v), "s"))
key_target("large", "seconds", "< 30 s", function(r) r$seconds, function(r) 30 - 1e-9,
           function(r, v) with_unit(format_seconds(v), "s"))
key_target("large", "peak memory with the parsed set", "< 2 GB", function(r) r$peak_kb * 1024,
           function(r) 2e9 - 1, function(r, v) with_unit(format_number(v / mib, 0), "MiB"))

md <- c(md, "", "## Targets", "",
        paste("Parse and queries: issue 5; tidy tables: issue 7; identification: issue 8;",
              "the coded matrix and the functions built on it: issue 13 (ratios to the parse and",
              "to fread of the same run); the two-thread reading: issue 19; identification on",
              "the coded matrix: issue 15; the exports to phylogenetic and phenetic tools and",
              "delta_dist: issue 16; the identification page: issue 18; diagnoses, separation,",
              "similar taxa and inseparable pairs: issue 29; keys: issue 26; data in and out:",
              "issue 31; N threads: issue 24."), "",
        row_md("figure", "target", "measured", "met"), row_md("---", "---", "---:", "---"),
        unlist(targets), "",
        sprintf("Finished in %.1f minutes.", as.numeric(Sys.time() - started, units = "mins")))

writeLines(md, out)
raw_table <- do.call(rbind, raw)
if (!is.null(raw_table)) utils::write.table(raw_table, file.path(data, "last-run.tsv"), sep = "\t",
                                           quote = FALSE, row.names = FALSE)
cat("\n")
writeLines(md)
cat(sprintf("\nbench: written to %s\n", out))
