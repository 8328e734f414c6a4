# Writes the identification pages of the browser tests and, beside each,
# what the page must answer (<set>.json): the sequences of sequences.R with
# the taxa left, the best characters, the differences and, where a sequence
# asks, the tools of one taxon (separate, diagnose, similar taxa) and the
# summary of the taxa left, as delta_identify, delta_best,
# delta_differences, delta_separate, delta_diagnose, delta_similar and
# delta_summary give them for the observations and settings the sequence
# ends with; and each taxon's description as delta_describe writes it in HTML.
#   Rscript tests/browser/write_pages.R OUT_DIR
# Sets: the bundled oaks with directive files of their own (notes,
# reliabilities, keywords, headings, images made up here as small PNGs); the
# oaks with the settings of a directive file; the oaks with key states for
# two numeric characters; the oaks copied forty times (lists cut at 200
# rows); the grass genera of the shared data with their toint and made-up
# images (skipped when absent); and a data set of hostile texts.
# The oaks' answers written by hand in sequences.R must be R's as well.

library(Pellux)
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args)) args[[1L]] else "build/browser"
dir.create(out, recursive = TRUE, showWarnings = FALSE)
out <- normalizePath(out)
here <- local({
  file <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
  dirname(normalizePath(file))
})
source(file.path(here, "sequences.R"))

# ---- Made-up images: PNG files of two colours, left and right ----------------

# Exclusive or of 32-bit numbers (bitwXor takes R's 31-bit integers alone).
xor32 <- function(a, b) {
  hi <- bitwXor(as.integer(a %/% 65536), as.integer(b %/% 65536))
  lo <- bitwXor(as.integer(a %% 65536), as.integer(b %% 65536))
  hi * 65536 + lo
}
crc_table <- vapply(0:255, function(n) {
  c <- n
  for (k in 1:8) c <- if (c %% 2 == 1) xor32(0xEDB88320, c %/% 2) else c %/% 2
  c
}, 0)
crc32 <- function(bytes) {
  c <- 0xFFFFFFFF
  for (b in as.integer(bytes)) c <- xor32(crc_table[bitwXor(as.integer(c %% 256), b) + 1], c %/% 256)
  xor32(c, 0xFFFFFFFF)
}
be32 <- function(x) as.raw(c(x %/% 16777216, x %/% 65536 %% 256, x %/% 256 %% 256, x %% 256))
png_chunk <- function(type, body) {
  typed <- c(charToRaw(type), body)
  c(be32(length(body)), typed, be32(crc32(typed)))
}
write_png <- function(path, width = 120L, height = 90L, left = c(60, 140, 60), right = c(170, 120, 60)) {
  row <- function() {
    pixels <- unlist(lapply(seq_len(width), function(x) if (x <= width / 2) left else right))
    c(0, pixels)
  }
  raw_rows <- as.raw(rep(row(), height))
  header <- c(be32(width), be32(height), as.raw(c(8, 2, 0, 0, 0)))
  bytes <- c(as.raw(c(0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A)), png_chunk("IHDR", header),
             png_chunk("IDAT", memCompress(raw_rows, "gzip")), png_chunk("IEND", raw(0)))
  writeBin(bytes, path)
}

# ---- What R answers ----------------------------------------------------------

# The observations, settings and tolerance a sequence ends with, as the page keeps them.
replay <- function(steps, defaults) {
  state <- list(observed = list(), tolerance = defaults$tolerance, match = defaults$match,
                unknown = defaults$unknown, inapplicable = defaults$inapplicable)
  history <- list()
  for (step in steps) {
    key <- as.character(step$character)
    if (step$action != "undo") history[[length(history) + 1L]] <- state
    switch(step$action,
      check = , hotspot = {
        states <- state$observed[[key]]
        states <- if (step$state %in% states) setdiff(states, step$state) else sort(c(states, step$state))
        state$observed[[key]] <- if (length(states)) states else NULL
      },
      type = state$observed[[key]] <- range(as.numeric(c(step$from, step$to))),
      tolerance = state$tolerance <- step$value,
      match = state$match <- step$value,
      unknown = state$unknown <- step$value,
      inapplicable = state$inapplicable <- step$value,
      remove = state$observed[[key]] <- NULL,
      reset = state <- list(observed = list(), tolerance = defaults$tolerance,
                            match = defaults$match, unknown = defaults$unknown,
                            inapplicable = defaults$inapplicable),
      undo = {
        state <- history[[length(history)]]
        history[[length(history)]] <- NULL
      }
    )
  }
  state
}

# The page's settings of a set: its directives' reliabilities and used characters.
page_settings <- function(p, directives) {
  n <- p$char_count()
  reliabilities <- rep(5, n)
  used <- rep(TRUE, n)
  defaults <- list(match = "overlap", unknown = TRUE, inapplicable = TRUE, tolerance = 0, level = 2)
  for (file in directives) {
    d <- suppressWarnings(delta_directives(p, file))
    for (k in seq_len(nrow(d))) {
      a <- d$arguments[[k]]
      switch(d$name[k],
        "CHARACTER RELIABILITIES" = reliabilities[a$character] <- a$value,
        "EXCLUDE CHARACTERS" = { used[] <- TRUE; used[a] <- FALSE },
        "SET TOLERANCE" = defaults$tolerance <- a,
        "SET DIAGLEVEL" = defaults$level <- a,
        "SET MATCH" = {
          words <- toupper(strsplit(a, "[ ,]+")[[1L]])
          defaults$match <- if ("EXACT" %in% words) "exact" else if ("SUBSET" %in% words) "subset" else "overlap"
          defaults$unknown <- "UNKNOWNS" %in% words
          defaults$inapplicable <- "INAPPLICABLES" %in% words
        }
      )
    }
  }
  types <- delta_characters(p)$type
  list(reliabilities = reliabilities, characters = which(used & types != "text"), defaults = defaults)
}

# What R answers for the end of a sequence.
r_answers <- function(p, end, settings, case) {
  rules <- list(match = end$match, unknown = end$unknown, inapplicable = end$inapplicable)
  found <- do.call(delta_identify, c(list(p, end$observed, tolerance = end$tolerance), rules))
  all <- do.call(delta_identify, c(list(p, end$observed, tolerance = Inf), rules))
  ranked <- delta_best(p, items = found$item, n = Inf,
                       observed = if (length(end$observed)) end$observed,
                       reliabilities = settings$reliabilities)
  best <- ranked[ranked$character %in% settings$characters, ][seq_len(min(10, nrow(ranked))), ]
  best <- best[!is.na(best$character), ]
  differences <- if (nrow(found) >= 2 && nrow(found) <= 8) {
    found_differences <- delta_differences(p, found$item)$character
    found_differences[found_differences %in% settings$characters]
  }
  answers <- list(left = found$item, disagreements = found$disagreements,
                  discarded = setdiff(all$item, found$item), best = best$character,
                  expected_left = best$expected_left, differences = differences,
                  identified = if (nrow(found) == 1L && length(end$observed)) found$item)
  if (!is.null(case$tools)) {
    item <- case$tools
    from <- if (nrow(found) > 1 && item %in% found$item) found$item else seq_len(p$item_count())
    separated <- do.call(delta_separate, c(list(p, item, from = from,
                                                characters = settings$characters,
                                                reliabilities = settings$reliabilities), rules))
    level <- if (is.null(case$level)) settings$defaults$level else case$level
    diagnosis <- do.call(delta_diagnose, c(list(p, item, level = level,
                                                characters = settings$characters,
                                                reliabilities = settings$reliabilities), rules))
    similar <- do.call(delta_similar, c(list(p, item, n = 10, characters = settings$characters),
                                        rules))
    answers$tools <- list(
      item = item, level = level,
      separate = lapply(seq_len(nrow(separated)), function(k) {
        list(character = separated$character[k], separated = separated$separated[k])
      }),
      diagnosis = as.list(diagnosis$characters[[1L]]),
      unresolved = as.list(diagnosis$unresolved[[1L]]),
      similar = lapply(seq_len(nrow(similar)), function(k) {
        list(item = similar$item[k], differences = similar$differences[k],
             agreements = similar$agreements[k])
      })
    )
  }
  if (isTRUE(case$summary)) {
    s <- delta_summary(p, found$item, characters = settings$characters)
    answers$summary <- lapply(seq_len(nrow(s)), function(k) {
      list(character = s$character[k], recorded = s$recorded[k], implicit = s$implicit[k],
           unknown = s$unknown[k], inapplicable = s$inapplicable[k], not_coded = s$not_coded[k],
           states = if (length(s$states[[k]])) paste(s$states[[k]], collapse = ","),
           range = if (!is.nan(s$minimum[k])) list(s$minimum[k], s$maximum[k], s$mean[k]))
    })
  }
  answers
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
  if (is.character(x) && length(x) == 1L) {
    escaped <- gsub("([\"\\\\])", "\\\\\\1", x)
    escaped <- gsub("\n", "\\n", escaped, fixed = TRUE)
    return(paste0("\"", escaped, "\""))
  }
  if (is.character(x)) return(paste0("[", paste(vapply(x, to_json, ""), collapse = ","), "]"))
  if (is.logical(x)) return(tolower(as.character(x)))
  format(x, digits = 17, scientific = FALSE, trim = TRUE)
}

write_set <- function(name, p, cases, directives = NULL, title = paste("Browser test:", name),
                      extra = list()) {
  page <- file.path(out, paste0(name, ".html"))
  written <- withCallingHandlers(
    write_delta_key_html(p, page, title = title, directives = directives),
    warning = function(w) {
      message(sprintf("%s: %s", name, conditionMessage(w)))
      invokeRestart("muffleWarning")
    })
  settings <- page_settings(p, directives)
  entries <- lapply(cases, function(case) {
    end <- replay(case$steps, settings$defaults)
    answers <- r_answers(p, end, settings, case)
    for (field in c("left", "discarded", "best", "differences")) {
      given <- case[[field]]
      if (!is.null(given) && !identical(as.numeric(given), as.numeric(answers[[field]]))) {
        stop(sprintf("%s, \"%s\": the hand-written %s (%s) differ from R's (%s)", name,
                     case$name, field, paste(given, collapse = " "),
                     paste(answers[[field]], collapse = " ")), call. = FALSE)
      }
    }
    expected <- lapply(answers, function(x) if (!is.null(x)) if (is.list(x)) x else as.list(x))
    list(name = case$name, steps = case$steps, expected = expected)
  })
  json <- to_json(c(list(page = basename(page), items = p$item_count(),
                         characters = as.list(settings$characters),
                         defaults = settings$defaults,
                         descriptions = as.list(unname(delta_describe(
                           p, items = seq_len(p$item_count()), format = "html",
                           directives = if (length(directives)) directives[[1]]))),
                         sequences = entries), extra))
  writeLines(json, file.path(out, paste0(name, ".json")), useBytes = TRUE)
  cat(sprintf("%s: %d sequences, answers from R\n", name, length(entries)))
}

# ---- The sets ----------------------------------------------------------------

oaks <- system.file("extdata", "quercus", package = "Pellux")
copy_set <- function(from, name) {
  folder <- file.path(tempdir(), name)
  dir.create(folder, showWarnings = FALSE)
  invisible(file.copy(list.files(from, full.names = TRUE), folder, overwrite = TRUE))
  folder
}

write_set("oaks", read_delta(oaks), sequences$oaks)

# The oaks with a directive file of their own, and the files it reads.
noted <- copy_set(oaks, "oaks-directives")
dir.create(file.path(noted, "images"), showWarnings = FALSE)
write_png(file.path(noted, "images", "margin.png"))
write_png(file.path(noted, "robur.png"), left = c(90, 120, 40), right = c(90, 120, 40))
writeLines(c(
  "*SHOW ~ The oaks' interactive key.",
  "*HEADING Oaks of Europe and North America",
  "*CHARACTER RELIABILITIES 3,3 4,6 12,8 19,7 24,0",
  "*EXCLUDE CHARACTERS 5",
  "*INPUT FILE cnotes",
  "*INPUT FILE cimages",
  "*INPUT FILE timages",
  "*DEFINE CHARACTERS \"leaves\" 6-18",
  "*DEFINE CHARACTERS 'acorns' 19-23",
  "*DEFINE TAXA \"red oaks\" 4-6",
  "*ITEM SUBHEADINGS",
  "#2. \\b{}Habit.\\b0{}",
  "#6. \\b{}Leaves.\\b0{}",
  "#19. \\b{}Acorns \\endash{} and their cups.\\b0{}"
), file.path(noted, "toint"))
writeLines(c(
  "*CHARACTER NOTES",
  "#12. Look at a \\i{}fully grown\\i0{} leaf\\endash{}not a shoot leaf; 5 mm\\super{}2\\nosupersub{}",
  "  at 20\\deg{}. \\par{} See also <character> 13.",
  "#21. Measured without the cup."
), file.path(noted, "cnotes"))
writeLines(c(
  "*CHARACTER IMAGES",
  "#12. margin.png <@subject Leaf \\i{}margins\\i0{}> <@feature x=10 y=10 w=400 h=-1>",
  "     <@state 1 x=10 y=800 w=300 h=-1 x=0 y=0 w=333 h=1000>",
  "     <@state 2 x=350 y=800 w=300 h=-1 x=333 y=0 w=333 h=1000 e>",
  "     <@state 3 x=690 y=800 w=300 h=-1 x=666 y=0 w=334 h=1000 n t=deeply \\i{}lobed\\i0{}>",
  "#19. cups.gif <@subject Acorn cups>"
), file.path(noted, "cimages"))
writeLines(c(
  "*TAXON IMAGES",
  "# Quercus robur L. <pedunculate oak>/ robur.png <@subject Habit of \\i{}Q. robur\\i0{}>",
  "     <@item x=20 y=20 w=600 h=-1>"
), file.path(noted, "timages"))
write_set("oaks-directives", read_delta(noted), sequences$oaks_directives, directives = "toint",
          title = NULL)

# The oaks with the settings of a directive file: exact matches, unknown and
# inapplicable values disagree, one disagreement allowed, diagnoses at level 1.
settled <- copy_set(oaks, "oaks-settings")
writeLines(c("*SET MATCH EXACT", "*SET TOLERANCE 1", "*SET DIAGLEVEL 1"),
           file.path(settled, "intkey.ink"))
write_set("oaks-settings", read_delta(settled), sequences$oaks_settings, directives = "intkey.ink")

# The same oaks with key states for two numeric characters, in a specifications
# file of their own.
keyed <- copy_set(oaks, "oaks-key-states")
cat("\n*KEY STATES 8,~9/10-14/15~ 3,~20/21-30/31~\n", file = file.path(keyed, "specs"), append = TRUE)
write_set("oaks-key-states", read_delta(keyed), sequences$oaks_key_states)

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
write_set("many-oaks", read_delta(many), sequences$many_oaks)

# Texts that would be markup or script if the page took them as HTML.
hostile <- file.path(tempdir(), "hostile")
dir.create(hostile, showWarnings = FALSE)
writeLines(c(
  "*CHARACTER LIST",
  "#1. leaf <img src=x onerror=window.pwned=1> shape/",
  "  1. round <b>bold</b>/",
  "  2. </script><script>window.pwned=2</script> oval/",
  "#2. length &amp; \"width\"/ mm<sup>2</sup>/",
  "#3. notes/",
  # Markup hidden behind RTF escapes.
  "#4. \\u60?script\\u62?window.pwned=11\\u60?/script\\u62? \\'3cb\\'3ehidden\\'3c/b\\'3e/",
  "  1. yes/ 2. no/",
  "#5. depth/ \\i{}cm\\i0{} \\u60?i\\u62?/"
), file.path(hostile, "chars"))
writeLines(c(
  "*ITEM DESCRIPTIONS",
  "# \\i{}Evil\\i0{} </script><script>window.pwned=3</script> & co <img src=y onerror=window.pwned=4>/ 1,1 2,3-5 3<<script>window.pwned=5</script>> 4,1 5,-3",
  "# javascript:alert(1) \u2028 \"quoted\"/ 1,2 2,6 4,2 5,2-4",
  "# '); window.pwned=6; ('/ 1,1/2 2,1"
), file.path(hostile, "items"))
writeLines(c("*CHARACTER TYPES 2,RN 3,TE 5,RN", "*NUMBERS OF STATES 1,2"), file.path(hostile, "specs"))
writeLines(c(
  "*CHARACTER NOTES",
  "#1. <script>window.pwned=7</script> and <img src=z onerror=window.pwned=8>",
  "*CHARACTER IMAGES",
  "#1. ../../../../etc/passwd <@subject <img src=w onerror=window.pwned=9>>",
  "*DEFINE CHARACTERS \"<b>group</b>\" 1-2"
), file.path(hostile, "toint"))
write_set("hostile", read_delta(hostile), sequences$hostile, directives = "toint",
          title = "</title><script>window.pwned=10</script> & <b>title</b> /* script */ <!-- data -->")

shared <- Sys.getenv("PELLUX_SHARED_DATA", file.path(here, "..", "..", "..", "shared", "data"))
grasses <- file.path(shared, "sample")
if (dir.exists(grasses)) {
  sample <- copy_set(grasses, "sample")
  dir.create(file.path(sample, "images"), showWarnings = FALSE)
  # Images under the names the sample's image directives give (PNG bytes: the
  # page reads a file's kind from its bytes); el01.gif stays missing.
  for (file in c("pet01.gif", "pet02.gif", "nod01.gif", "lig01.gif", "inf01.gif", "ch19.gif",
                 "cy01.gif", "ag01.gif", "ag25.gif")) {
    write_png(file.path(sample, "images", file))
  }
  write_set("sample", read_delta(sample), sequences$sample, directives = "toint", title = NULL)
} else {
  cat("sample: skipped, the shared data are absent\n")
}
