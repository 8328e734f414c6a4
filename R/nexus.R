# The multistate characters of a DELTA data set as a NEXUS data matrix, and
# the reading of values texts ('1/3', '2-4(-7)', '1&3<rarely>', 'U') that it
# and the plot share.

# ---- Values texts ---------------------------------------------------------

# The alternatives of every values text without their comments: text (the
# index into texts) and alternatives. They are split the way the items parser
# splits them: a comment ends its alternative and the one character after it
# is stepped over (normally the '/'); a '/' at the very end opens no further
# alternative; an empty values text has none.
split_alternatives <- function(texts) {
  texts <- gsub("(<(?:[^<>]++|(?1))*+>)(?s:.)?", "/", texts, perl = TRUE)
  pieces <- strsplit(texts, "/", fixed = TRUE)
  list(text = rep(seq_along(pieces), lengths(pieces)),
       alternatives = as.character(unlist(pieces, use.names = FALSE)))
}

# The alternatives of every values text, read the way the items parser reads
# them. Returns a list: text (index into texts), alternatives (their texts),
# kind ("value", "range", "combination", "U", "V" or "-") and values (a list
# of numeric vectors: the entries as written, extreme values included).
parse_values <- function(texts) {
  split <- split_alternatives(texts)
  alternatives <- split$alternatives
  text <- split$text
  n <- length(alternatives)
  kind <- rep("value", n)
  values <- vector("list", n)
  first <- substr(alternatives, 1L, 1L)
  pseudo <- first %in% c("U", "V", "-")
  kind[pseudo] <- first[pseudo]

  number <- "(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)"
  single <- !pseudo & grepl(sprintf("^%s$", number), alternatives, perl = TRUE)
  values[single] <- as.list(as.numeric(alternatives[single]))
  # Numbers joined by one separator, extremes around a range: split at once.
  joined <- sprintf("^(?:\\(%1$s-\\))?%1$s(?:-%1$s)*(?:\\(-%1$s\\))?$|^%1$s(?:&%1$s)+$", number)
  simple <- !pseudo & !single & grepl(joined, alternatives, perl = TRUE)
  values[simple] <- lapply(strsplit(gsub("[()]", "", alternatives[simple]), "(?<=[0-9.])[-&]",
                                    perl = TRUE), as.numeric)
  kind[simple] <- ifelse(grepl("&", alternatives[simple], fixed = TRUE), "combination", "range")
  # Anything else is read step by step.
  other <- which(!pseudo & !single & !simple)
  for (i in other) {
    alternative <- parse_alternative(alternatives[i])
    kind[i] <- alternative$kind
    values[[i]] <- alternative$values
  }
  list(text = text, alternatives = alternatives, kind = kind, values = values)
}

# One alternative that is no plain number, range or combination: a leading
# '(x-)' is an extreme minimum; the first '-' or '&' after the first value
# sets the separator; a '(' before a value introduces the extreme maximum
# '(-y)', which ends the alternative. Text that is no number reads as 0.
parse_alternative <- function(text) {
  chars <- strsplit(text, "", fixed = TRUE)[[1L]]
  n <- length(chars)
  values <- numeric(0)
  separator <- ""
  pos <- 1L
  if (n > 0L && chars[1L] == "(") {
    values <- read_number(substring(text, 2L))
    separator <- "-"
    close <- which(chars == ")")
    if (length(close) == 0L) return(list(kind = "range", values = values))
    pos <- close[1L] + 1L
    if (pos > n) return(list(kind = "range", values = values))
  }
  values <- c(values, read_number(substring(text, pos)))
  stop_at <- function(targets) {
    hit <- which(chars[seq_len(n) >= pos] %in% targets)
    if (length(hit) == 0L) n + 1L else pos + hit[1L] - 1L
  }
  at <- stop_at(c("-", "&", "("))
  if (at <= n && chars[at] != "(") {
    separator <- chars[at]
    at <- at + 1L
  }
  pos <- at
  while (pos <= n) {
    if (chars[pos] == "(") {
      values <- c(values, read_number(substring(text, pos + 2L)))
      separator <- "-"
      break
    }
    values <- c(values, read_number(substring(text, pos)))
    at <- stop_at(c(separator, "("))
    pos <- if (at <= n && chars[at] == separator) at + 1L else at
  }
  kind <- if (separator == "&") "combination" else if (separator == "-") "range" else "value"
  list(kind = kind, values = values)
}

# The number at the start of text, as C's atof reads it: leading white space,
# a sign, digits with a fraction and an exponent; 0 when there is none.
read_number <- function(text) {
  found <- regmatches(text, regexpr("^[ \t\n\r\f\v]*[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?",
                                    text, perl = TRUE))
  if (length(found) == 0L) 0 else as.numeric(found)
}

# What each values text says about a character with n_states states: the
# states it names, as the pairs (owner, state) sorted by text, then state
# (ranges reach from their first to their last value, extremes included;
# numbers that are no state of the character are left out), and whether it
# holds an unknown ('U'), variable ('V') or inapplicable ('-') alternative
# or any value (an empty alternative, left by a comment alone, is none).
values_states <- function(texts, n_states) {
  parsed <- parse_values(texts)
  n_texts <- length(texts)
  kind <- parsed$kind
  text <- parsed$text
  # Single values and ranges cover the states from their first to their
  # last value; combinations name their entries.
  is_value <- kind == "value" | kind == "range"
  entries <- parsed$values[is_value]
  flat <- as.numeric(unlist(entries, use.names = FALSE))
  last <- cumsum(lengths(entries))
  low <- pmax(ceiling(flat[last - lengths(entries) + 1L]), 1)
  high <- pmin(floor(flat[last]), n_states)
  counts <- ifelse(low <= high, high - low + 1, 0)
  state <- rep(low, counts) + sequence(counts) - 1
  owner <- rep(text[is_value], counts)
  combination <- kind == "combination"
  entries <- parsed$values[combination]
  entry <- as.numeric(unlist(entries, use.names = FALSE))
  valid <- entry == round(entry) & entry >= 1 & entry <= n_states
  state <- c(state, entry[valid])
  owner <- c(owner, rep(text[combination], lengths(entries))[valid])
  key <- owner * (n_states + 1) + state
  keep <- !duplicated(key)
  order <- order(key[keep])
  flag <- function(k) tabulate(text[kind == k], nbins = n_texts) > 0L
  list(owner = owner[keep][order], state = as.integer(state[keep][order]),
       unknown = flag("U"), variable = flag("V"), inapplicable = flag("-"),
       value = tabulate(text[!kind %in% c("U", "V", "-") & nzchar(parsed$alternatives)],
                        nbins = n_texts) > 0L)
}

# The states of each text from values_states, as a list of integer vectors.
state_lists <- function(parsed, n_texts) {
  split(parsed$state, factor(parsed$owner, levels = seq_len(n_texts)))
}

# ---- NEXUS ----------------------------------------------------------------

# One symbol per state: 0-9, then the letters; a character with more states
# than symbols cannot be written.
nexus_symbols <- c(as.character(0:9), LETTERS)

write_delta_nexus <- function(p, file, characters = NULL) {
  check_parser(p)
  if (!is.character(file) || length(file) != 1L || is.na(file) || !nzchar(file)) {
    stop("file must be one file name", call. = FALSE)
  }
  info <- delta_characters(p)
  n_chars <- nrow(info)
  multistate <- info$character[info$states > 0L]
  if (is.null(characters)) {
    characters <- multistate
  } else {
    characters <- check_characters(characters, n_chars)
    other <- setdiff(characters, multistate)
    if (length(other) > 0L) {
      stop(sprintf("Only multistate characters can be written; %s %s not multistate",
                   paste(other, collapse = ", "), if (length(other) > 1L) "are" else "is"),
           call. = FALSE)
    }
  }
  too_many <- characters[info$states[characters] > length(nexus_symbols)]
  if (length(too_many) > 0L) {
    warning(sprintf("Character%s %s left out: more than %d states cannot be written with one symbol each",
                    if (length(too_many) > 1L) "s" else "", paste(too_many, collapse = ", "),
                    length(nexus_symbols)), call. = FALSE)
    characters <- setdiff(characters, too_many)
  }
  if (length(characters) == 0L) {
    stop("There is no multistate character to write", call. = FALSE)
  }
  if (p$item_count() == 0L) stop("There is no item to write", call. = FALSE)

  values <- delta_matrix(p)
  cells <- nexus_cells(p, values, info, characters)
  states <- delta_states(p)
  state_texts <- split(states$text, factor(states$character, levels = seq_len(n_chars)))
  taxa <- nexus_labels(rownames(values), sprintf("item %d", seq_len(nrow(values))))
  taxa <- nexus_quote(make_distinct(taxa, sprintf("item %d", seq_len(nrow(values)))))
  features <- nexus_labels(info$feature[characters], sprintf("character %d", characters))
  state_labels <- vapply(characters, function(c) {
    labels <- nexus_labels(state_texts[[c]], sprintf("state %d", seq_along(state_texts[[c]])))
    paste(nexus_quote(labels), collapse = " ")
  }, "")
  n_out <- length(characters)
  ordered <- which(info$type[characters] == "ordered_multistate")
  unordered <- setdiff(seq_len(n_out), ordered)
  files <- c(p$get_filename(), p$get_items_filename(),
             if (p$has_specifications()) p$get_specs_filename())

  lines <- c(
    "#NEXUS",
    sprintf("[Written by Pellux from the DELTA files %s]",
            nexus_comment(paste(basename(files), collapse = ", "))),
    sprintf("[%d items and %d multistate characters, numbered 1 to %d here; the comment before each character label gives its DELTA number]",
            nrow(values), n_out, n_out),
    "[States are renumbered from 0: DELTA state 1 is written 0, state 11 A]",
    "[Alternatives, ranges and combinations are written as polymorphisms such as {01}]",
    "[? stands for U, V and values not given, unless the specifications give an implicit value]",
    "[- stands for inapplicable, also where a dependency rule makes a character inapplicable]",
    "",
    "BEGIN DATA;",
    sprintf("  DIMENSIONS NTAX=%d NCHAR=%d;", nrow(values), n_out),
    sprintf("  FORMAT DATATYPE=STANDARD MISSING=? GAP=- SYMBOLS=\"%s\";",
            paste(nexus_symbols[seq_len(max(info$states[characters]))], collapse = " ")),
    "  CHARSTATELABELS",
    sprintf("    [DELTA %d] %d %s / %s%s", characters, seq_len(n_out), nexus_quote(features),
            state_labels, c(rep(",", n_out - 1L), "")),
    "  ;",
    "  MATRIX",
    sprintf("    %s  %s", format(taxa), apply(cells, 1L, paste, collapse = "")),
    "  ;",
    "END;",
    "",
    "BEGIN ASSUMPTIONS;",
    sprintf("  TYPESET * DELTA_TYPES = %s;",
            paste(c(if (length(unordered)) paste("unord:", nexus_ranges(unordered)),
                    if (length(ordered)) paste("ord:", nexus_ranges(ordered))),
                  collapse = ", ")),
    "END;"
  )
  writeLines(enc2utf8(lines), file, useBytes = TRUE)
  invisible(data.frame(nexus = seq_len(n_out), character = characters,
                       label = features, stringsAsFactors = FALSE))
}

# The NEXUS cell of every item (rows) and written character (columns).
nexus_cells <- function(p, values, info, characters) {
  n_items <- nrow(values)
  implicit <- info$implicit_value
  rules <- p$get_all_dependencies()
  controlling <- unique(as.integer(sub(",.*", "", names(rules))))
  needed <- union(characters, controlling)
  read <- lapply(needed, function(c) {
    coded <- which(!is.na(values[, c]))
    parsed <- values_states(values[coded, c], info$states[c])
    list(coded = coded, parsed = parsed)
  })
  names(read) <- needed
  inapplicable <- dependency_inapplicable(rules, read, implicit, n_items)
  cells <- matrix("?", n_items, length(characters))
  for (k in seq_along(characters)) {
    c <- characters[k]
    column <- rep("?", n_items)
    # Not coded: inapplicable by a dependency rule, else the implicit value.
    if (!is.na(implicit[c]) && implicit[c] <= info$states[c]) column[] <- nexus_symbols[implicit[c]]
    column[inapplicable[[as.character(c)]]] <- "-"
    coded <- read[[as.character(c)]]$coded
    parsed <- read[[as.character(c)]]$parsed
    cell <- nexus_states(parsed, length(coded))
    cell[parsed$unknown | parsed$variable | parsed$inapplicable] <- "?"
    cell[parsed$inapplicable & !parsed$value & !parsed$unknown & !parsed$variable] <- "-"
    column[coded] <- cell
    cells[, k] <- column
  }
  cells
}

# For each character made inapplicable by a rule, the items that do not
# code it but whose states of the controlling character (coded, else its
# implicit value) all make it inapplicable.
dependency_inapplicable <- function(rules, read, implicit, n_items) {
  result <- list()
  if (length(rules) == 0L) return(result)
  keys <- do.call(rbind, lapply(strsplit(names(rules), ",", fixed = TRUE), as.integer))
  for (c in unique(keys[, 1L])) {
    # The states of c for every item: NULL when unknown.
    states <- vector("list", n_items)
    if (!is.na(implicit[c])) states[] <- list(implicit[c])
    coded <- read[[as.character(c)]]$coded
    parsed <- read[[as.character(c)]]$parsed
    states[coded] <- list(NULL)
    certain <- !parsed$unknown & !parsed$variable & !parsed$inapplicable
    states[coded[certain]] <- state_lists(parsed, length(coded))[certain]
    rows <- which(keys[, 1L] == c)
    for (d in unique(unlist(rules[rows], use.names = FALSE))) {
      making <- keys[rows, 2L][vapply(rules[rows], function(r) d %in% r, TRUE)]
      hit <- which(vapply(states, function(s) length(s) > 0L && all(s %in% making), TRUE))
      hit <- setdiff(hit, read[[as.character(d)]]$coded)
      key <- as.character(d)
      result[[key]] <- union(result[[key]], hit)
    }
  }
  result
}

# The symbols of the states of each text from values_states: one symbol, a
# polymorphism such as {02}, or ? when no state is named.
nexus_states <- function(parsed, n_texts) {
  counts <- tabulate(parsed$owner, nbins = n_texts)
  cell <- rep("?", n_texts)
  symbols <- nexus_symbols[parsed$state]
  first <- !duplicated(parsed$owner)
  one <- counts == 1L
  cell[one] <- symbols[first][match(which(one), parsed$owner[first])]
  several <- parsed$owner %in% which(counts > 1L)
  if (any(several)) {
    joined <- vapply(split(symbols[several], parsed$owner[several]), paste, "", collapse = "")
    cell[as.integer(names(joined))] <- paste0("{", joined, "}")
  }
  cell
}

# Labels as NEXUS shows them: comments and RTF control words removed, blanks
# squeezed, square brackets (NEXUS comments) turned into round ones; empty
# labels take their fallback.
nexus_labels <- function(x, fallback) {
  x <- remove_comments(x)
  x <- replace_rtf_escapes(x)
  x <- gsub("\\\\[a-zA-Z]+-?[0-9]*(\\{\\}| )?", "", x)
  x <- chartr("[]", "()", x)
  x <- gsub("[[:space:]]+", " ", trimws(x))
  x[is.na(x) | !nzchar(x)] <- fallback[is.na(x) | !nzchar(x)]
  x
}

# RTF escapes of single bytes (\'e9) as the Windows-1252 characters they stand for.
replace_rtf_escapes <- function(x) {
  escaped <- which(grepl("\\\\'[0-9a-fA-F]{2}", x))
  if (length(escaped) == 0L) return(x)
  found <- gregexpr("\\\\'[0-9a-fA-F]{2}", x[escaped])
  regmatches(x[escaped], found) <- lapply(regmatches(x[escaped], found), function(codes) {
    bytes <- lapply(strtoi(substring(codes, 3L), 16L), as.raw)
    text <- iconv(vapply(bytes, rawToChar, ""), "CP1252", "UTF-8")
    ifelse(is.na(text), "", text)
  })
  x
}

# Texts without their comments in angle brackets, nested ones included.
remove_comments <- function(x) gsub("<(?:[^<>]++|(?R))*+>", "", x, perl = TRUE)

# Distinct labels: a repeated one gets its fallback added.
make_distinct <- function(x, fallback) {
  twice <- x %in% x[duplicated(x)]
  x[twice] <- paste0(x[twice], " (", fallback[twice], ")")
  x
}

# A NEXUS quoted token: single quotes, a quote inside doubled.
nexus_quote <- function(x) paste0("'", gsub("'", "''", x, fixed = TRUE), "'")

# Text safe inside a NEXUS comment.
nexus_comment <- function(x) chartr("[]", "()", x)

# Numbers written as NEXUS ranges: 1-3 5 7-8.
nexus_ranges <- function(x) {
  runs <- split(x, cumsum(c(1L, diff(x) != 1L)))
  paste(vapply(runs, function(r) if (length(r) == 1L) as.character(r) else
    paste0(r[1L], "-", r[length(r)]), ""), collapse = " ")
}
