# The errors of read_delta(): which file failed, at which line, and why when
# the cause can be recognised from the parser's message or the file's bytes.

file_roles <- c(chars = "characters", items = "items", specs = "specifications")

# An error of class "pellux_read_error": the message, then a line naming
# the file (or files) and the line number when known, then the diagnosis.
read_error <- function(message, file, which, line = NA_integer_, diagnosis = NULL) {
  where <- if (all(is.na(which))) NULL else {
    paste0("In the ", which, " file: ", file, if (!is.na(line)) sprintf(" (line %d)", line))
  }
  pellux_condition("read", paste(c(message, where, diagnosis), collapse = "\n"), file = file,
                   which = which, line = as.integer(line))
}

# The error for a parser that could not be built, from the parser's message.
parse_failure <- function(message, files) {
  role <- failing_role(message, files)
  if (is.na(role)) return(read_error(message, NA_character_, NA_character_))
  path <- files[[role]]
  line <- NA_integer_
  if (grepl("^Parse error line [0-9]+ : ", message)) {
    line <- as.integer(sub("^Parse error line ([0-9]+) : .*", "\\1", message))
  }
  bytes <- file_start(path)
  long <- if (startsWith(message, "Error reading ")) first_long_line(path) else NULL
  if (!is.null(long)) line <- long[["line"]]
  # The items parser raises it only at the first line that is not blank.
  text_first <- role == "items" && identical(message, paste("Error parsing", path))
  if (text_first) line <- first_text_line(bytes)
  # The first cause that fits, the most basic first.
  diagnosis <- not_delta_text(bytes)
  if (is.null(diagnosis)) diagnosis <- other_role(bytes, role)
  if (is.null(diagnosis) && !is.null(long)) {
    diagnosis <- sprintf("Line %d has %d characters; a line of a DELTA file holds at most 255.",
                         long[["line"]], long[["length"]])
  }
  if (is.null(diagnosis) && identical(message, "Failed to parse DELTA files") &&
      role %in% names(unfinished)) {
    diagnosis <- unfinished[[role]]
  }
  if (is.null(diagnosis) && text_first) {
    diagnosis <- paste("An items file begins with a directive ('*') or an item ('#');",
                       "this line begins with neither.")
  }
  if (is.null(diagnosis) && startsWith(message, "Unable to open ") && file.access(path, 4L) != 0L) {
    diagnosis <- "You have no permission to read it."
  }
  read_error(message, path, file_roles[[role]], line, diagnosis)
}

# Why a parse that raised nothing left its list unparsed.
unfinished <- c(
  chars = "The file ends inside a feature, state or unit: the '/' that ends it is missing.",
  items = "The file ends right after an item name, with no attributes."
)

# Which file the message is about: the parser names the file, or only one
# file raises that message; otherwise the files are parsed again one by one,
# in the parser's order, and the first that fails is the one.
failing_role <- function(message, files) {
  if (grepl("^Parse error line [0-9]+ : (character|state) sequence break$", message)) {
    return("chars")
  }
  if (identical(message, "Parse error : end of comment character '>' missing")) return("items")
  if (identical(message, "Too high state number, not considered")) return("specs")
  named <- vapply(files, function(path) {
    message %in% paste0(c("Unable to open ", "Error reading ", "Error parsing "), path) ||
      startsWith(message, paste0("Error parsing ", path, " : "))
  }, TRUE)
  if (sum(named) == 1L) return(names(files)[named])
  first_failing(files)
}

# The first file that fails when the files are parsed one after the other
# on a parser made from empty files; NA when none does. A file without bytes
# is not read again: it may be a pipe that was read already.
first_failing <- function(files) {
  empty <- vapply(names(files), function(name) tempfile(paste0("pellux-", name)), "")
  file.create(empty)
  on.exit(unlink(empty), add = TRUE)
  p <- do.call(new, c(list(DeltaParser), unname(empty)))
  parse <- list(chars = function(path) { p$set_filename(path); p$is_parsed() },
                items = function(path) { p$set_items_filename(path); p$is_items_parsed() },
                specs = function(path) { p$set_specs_filename(path); p$is_specs_parsed() })
  for (name in names(files)) {
    path <- if (isTRUE(file.size(files[[name]]) > 0)) files[[name]] else empty[[name]]
    if (!isTRUE(tryCatch(parse[[name]](path), error = function(e) FALSE))) return(name)
  }
  NA_character_
}

# The first bytes of a file, without a UTF-8 byte-order mark; none for a file
# without bytes (reading a pipe would wait for more).
file_start <- function(path, n = 65536L) {
  if (!isTRUE(file.size(path) > 0)) return(raw(0))
  bytes <- file_bytes(path, n)
  if (starts_with_mark(bytes)) bytes[-(1:3)] else bytes
}

# The first n bytes of the file at path. Where it cannot be opened the error
# names the file and the cause, which R's own ("cannot open the
# connection") leaves to a warning.
file_bytes <- function(path, n) {
  cause <- "it cannot be opened"
  bytes <- withCallingHandlers(
    tryCatch(readBin(path, "raw", n), error = function(e) NULL),
    warning = function(w) {
      cause <<- sub("^cannot open file '.*': ", "", conditionMessage(w))
      invokeRestart("muffleWarning")
    })
  if (is.null(bytes)) {
    raise_error("read", sprintf("Cannot read the file %s: %s", path, cause), file = path)
  }
  bytes
}

# Whether bytes begin with a UTF-8 byte-order mark.
starts_with_mark <- function(bytes) {
  length(bytes) >= 3L && identical(bytes[1:3], as.raw(c(0xef, 0xbb, 0xbf)))
}

# Why bytes are not DELTA text (an archive, UTF-16, binary, lines ended by a
# carriage return alone); NULL when they may be.
not_delta_text <- function(bytes) {
  n <- length(bytes)
  starts <- function(magic) n >= length(magic) && identical(bytes[seq_along(magic)], as.raw(magic))
  if (starts(c(0x50, 0x4b, 0x03, 0x04)) || starts(c(0x50, 0x4b, 0x05, 0x06))) {
    return("It is a zip archive, not DELTA text: unpack it and give the file inside.")
  }
  if (starts(c(0x1f, 0x8b))) {
    return("It is compressed with gzip, not DELTA text: decompress it first.")
  }
  nul <- bytes == as.raw(0L)
  if (starts(c(0xff, 0xfe)) || starts(c(0xfe, 0xff)) ||
      (n >= 2L && max(mean(nul[c(TRUE, FALSE)]), mean(nul[c(FALSE, TRUE)])) > 0.4)) {
    return("It is UTF-16 text; DELTA files are 8-bit text: save it as UTF-8 or Windows-1252.")
  }
  # Tab, line feed, vertical tab, form feed, carriage return and the DOS end
  # of file (Ctrl-Z) are at home in text files.
  control <- bytes < as.raw(0x20) & !(bytes %in% as.raw(c(0x09:0x0d, 0x1a)))
  if (any(nul) || sum(control) > n / 100) {
    return("It holds binary bytes (NUL or other control characters), not DELTA text.")
  }
  cr <- which(bytes == as.raw(0x0d))
  if (length(cr) > 0L && cr[1L] < n && !any(bytes == as.raw(0x0a))) {
    return(paste("Its lines end with a carriage return alone (classic Mac OS), so it reads as one",
                 "line: convert the line ends to LF or CR LF."))
  }
  NULL
}

# The file the bytes declare themselves to be (by *CHARACTER LIST or
# *ITEM DESCRIPTIONS at the start of a line), when it is not the one given.
other_role <- function(bytes, role) {
  declares <- function(directive) {
    length(grepRaw(paste0("(^|\n)[ \t]*\\*", directive), bytes)) > 0L
  }
  found <- if (declares("CHARACTER LIST")) "chars" else if (declares("ITEM DESCRIPTIONS")) "items"
  if (is.null(found) || found == role) return(NULL)
  sprintf(paste("It is %s file (it has *%s): the files may be in the wrong order; read_delta()",
                "takes the characters file, then the items file, then the specifications file."),
          c(chars = "a characters", items = "an items")[[found]],
          c(chars = "CHARACTER LIST", items = "ITEM DESCRIPTIONS")[[found]])
}

# The number of the first line with something other than blanks.
first_text_line <- function(bytes) {
  text <- which(!(bytes %in% as.raw(c(0x09, 0x0a, 0x0d, 0x20))))
  if (length(text) == 0L) return(NA_integer_)
  sum(bytes[seq_len(text[1L])] == as.raw(0x0a)) + 1L
}

# The first line longer than a DELTA line may be (a carriage return before
# its line feed aside) as c(line, length); NULL when there is none.
first_long_line <- function(path, limit = 255L) {
  if (!isTRUE(file.size(path) > 0)) return(NULL)
  file_bytes(path, 0L)  # the error that names the file, where it cannot be opened
  con <- file(path, "rb")
  on.exit(close(con))
  line <- 1L
  length_so_far <- 0  # of the line being read, in earlier chunks
  ends_in_cr <- FALSE  # whether the earlier chunk ended with a carriage return
  first_chunk <- TRUE
  repeat {
    chunk <- readBin(con, "raw", 1048576L)
    if (first_chunk && starts_with_mark(chunk)) chunk <- chunk[-(1:3)]
    first_chunk <- FALSE
    n <- length(chunk)
    if (n == 0L) {
      # As before a line feed, a carriage return ending the file is dropped.
      length_so_far <- length_so_far - ends_in_cr
      if (length_so_far > limit) return(c(line = line, length = length_so_far))
      return(NULL)
    }
    feeds <- which(chunk == as.raw(0x0a))
    lengths <- diff(c(0L, feeds, n + 1L)) - 1
    lengths[1L] <- lengths[1L] + length_so_far
    # A carriage return before a line feed is not part of the line.
    cr_before <- c(ends_in_cr, chunk[-n] == as.raw(0x0d))[feeds]
    ended <- seq_along(feeds)
    lengths[ended] <- lengths[ended] - cr_before
    over <- which(lengths[ended] > limit)
    if (length(over) > 0L) return(c(line = line + over[1L] - 1L, length = lengths[over[1L]]))
    line <- line + length(feeds)
    length_so_far <- lengths[length(lengths)]
    ends_in_cr <- chunk[n] == as.raw(0x0d)
  }
}

# Why a file that the parser read is still no DELTA data set: it is not
# DELTA text, or it declares itself another file of the set, or a
# characters or items file is empty; NULL when none of these.
not_delta_data <- function(path, role, p) {
  bytes <- file_start(path)
  if (role != "specs" && all(bytes %in% as.raw(c(0x09:0x0d, 0x20)))) {
    records <- if (role == "chars") p$get_chars_nb() else p$get_items_nb()
    if (records == 0L) return("The file is empty.")
  }
  diagnosis <- not_delta_text(bytes)
  if (is.null(diagnosis)) diagnosis <- other_role(bytes, role)
  diagnosis
}
