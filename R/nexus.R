# The multistate characters of a DELTA data set as a NEXUS data matrix,
# written from the parser's coded matrix: the kind of each cell and the
# states each item may show.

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
  n_items <- p$item_count()
  if (n_items == 0L) stop("There is no item to write", call. = FALSE)

  cells <- nexus_cells(p, characters)
  states <- delta_states(p)
  state_texts <- split(states$text, factor(states$character, levels = seq_len(n_chars)))
  taxa <- nexus_labels(plain_names(p, parser_encoding(p)), sprintf("item %d", seq_len(n_items)))
  taxa <- nexus_quote(make_distinct(taxa, sprintf("item %d", seq_len(n_items))))
  features <- nexus_labels(info$feature[characters], sprintf("character %d", characters))
  features <- make_distinct(features, sprintf("DELTA %d", characters))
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
            n_items, n_out, n_out),
    "[States are renumbered from 0: DELTA state 1 is written 0, state 11 A]",
    "[Values of one item joined by / or & are written as polymorphisms such as (01); a range gives its two ends for an unordered character, every state between for an ordered one]",
    "[? stands for U, V and values not given, unless the specifications give an implicit value]",
    "[- stands for inapplicable, also where a dependency rule makes a character inapplicable]",
    "",
    "BEGIN DATA;",
    sprintf("  DIMENSIONS NTAX=%d NCHAR=%d;", n_items, n_out),
    sprintf("  FORMAT DATATYPE=STANDARD MISSING=? GAP=- SYMBOLS=\"%s\";",
            paste(nexus_symbols[seq_len(max(info$states[characters]))], collapse = " ")),
    "  CHARSTATELABELS",
    sprintf("    [DELTA %d] %d %s / %s%s", characters, seq_len(n_out), nexus_quote(features),
            state_labels, c(rep(",", n_out - 1L), "")),
    "  ;",
    "  MATRIX",
    sprintf("    %s  %s", format(taxa), do.call(paste0, cells)),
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

# The NEXUS cells of every item, a vector per character, from the coded
# matrix: the symbol of the one state an item may show, a
# polymorphism such as (02) for several, ? for an unknown, variable or
# uncoded cell and for values that name no state, - for an inapplicable one.
nexus_cells <- function(p, characters) {
  kinds <- .Call(pellux_cell_kinds, p, characters)
  sets <- .Call(pellux_state_sets, p, characters)
  n_items <- p$item_count()
  # The cell of each kind that is not written with states (-1 for ?, -2 for
  # -), among the numbers of state sets; Inf for the kinds written with states.
  kind_cells <- c("not coded" = -1, coded = Inf, implicit = Inf, inapplicable = -2,
                  "inapplicable by rule" = -2, unknown = -1, variable = -1)[cell_kinds]
  lapply(seq_along(characters), function(k) {
    state_set_symbols(sets[[k]], kind_cells[kinds[, k]], n_items)
  })
}

# The cells of one character, from the bits of its state sets (a raw
# matrix, a column per state) and the cells its kinds give (kind_cells):
# the symbol of the one state an item may show, (...) for several, ? for
# none.
state_set_symbols <- function(bits, by_kind, n_items) {
  n_states <- ncol(bits)
  shown <- matrix(as.integer(rawToBits(bits)), ncol = n_states)
  # Each item's set of states as one number, a bit per state; the kinds
  # without states as their negative numbers.
  code <- if (n_states == 0L) numeric(n_items) else
    as.vector(shown %*% 2^(seq_len(n_states) - 1L))[seq_len(n_items)]
  code <- pmin(code, by_kind)
  distinct <- unique(code)
  symbols <- vapply(distinct, function(set) {
    if (set == -1) return("?")
    if (set == -2) return("-")
    states <- which(set %/% 2^(seq_len(n_states) - 1L) %% 2 == 1)
    if (length(states) == 0L) return("?")
    if (length(states) == 1L) return(nexus_symbols[states])
    paste0("(", paste(nexus_symbols[states], collapse = ""), ")")
  }, "")
  symbols[match(code, distinct)]
}

# Labels as NEXUS shows them: comments and RTF control words removed (a
# text that is only a comment gives the comment's text), blanks squeezed,
# square brackets (NEXUS comments) turned into round ones; empty labels take
# their fallback.
nexus_labels <- function(x, fallback) {
  plain <- remove_comments(x)
  only_comment <- !is.na(plain) & !nzchar(trimws(plain))
  plain[only_comment] <- gsub("[<>]", "", x[only_comment])
  x <- rich_text(plain, "text")
  x <- chartr("[]", "()", x)
  x <- gsub("[[:space:]]+", " ", trimws(x))
  x[is.na(x) | !nzchar(x)] <- fallback[is.na(x) | !nzchar(x)]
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
