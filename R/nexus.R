# The multistate characters of a DELTA data set, and its numeric characters
# through their key states, as a NEXUS data matrix, written from the
# parser's coded matrix: the kind of each cell and the states each item may
# show.

# One symbol per state: 0-9, then the letters; a character with more states
# than symbols cannot be written.
nexus_symbols <- c(as.character(0:9), LETTERS)

write_delta_nexus <- function(p, file, characters = NULL, key_states = NULL) {
  check_parser(p)
  check_file(file)
  key_states <- check_key_states(key_states)
  chosen <- discrete_characters(p, characters, key_states, length(nexus_symbols),
                                "cannot be written with one symbol each",
                                "give them with key_states or a *KEY STATES directive")
  characters <- chosen$characters
  if (length(characters) == 0L) stop("There is no character to write", call. = FALSE)
  n_items <- p$item_count()
  if (n_items == 0L) stop("There is no item to write", call. = FALSE)
  info <- chosen$info

  rows <- .Call(pellux_discrete_rows, p, characters, key_states, "()")
  taxa <- nexus_labels(plain_names(p, parser_encoding(p)), sprintf("item %d", seq_len(n_items)))
  taxa <- nexus_quote(make_distinct(taxa, sprintf("item %d", seq_len(n_items))))
  features <- nexus_labels(info$feature[characters], sprintf("character %d", characters))
  features <- make_distinct(features, sprintf("DELTA %d", characters))
  state_labels <- vapply(discrete_state_labels(p, chosen), function(texts) {
    labels <- nexus_labels(texts, sprintf("state %d", seq_along(texts)))
    paste(nexus_quote(labels), collapse = " ")
  }, "")
  n_out <- length(characters)
  keyed_numeric <- !vapply(chosen$keys, is.null, TRUE) & info$states[characters] == 0L
  ordered <- which(info$type[characters] == "ordered_multistate" | keyed_numeric)
  unordered <- setdiff(seq_len(n_out), ordered)
  files <- c(p$get_filename(), p$get_items_filename(),
             if (p$has_specifications()) p$get_specs_filename())

  lines <- c(
    "#NEXUS",
    sprintf("[Written by Pellux from the DELTA files %s]",
            nexus_comment(paste(basename(files), collapse = ", "))),
    sprintf("[%d items and %d characters, numbered 1 to %d here; the comment before each character label gives its DELTA number]",
            n_items, n_out, n_out),
    "[States are renumbered from 0: DELTA state 1 is written 0, state 11 A]",
    "[Values of one item joined by / or & are written as polymorphisms such as (01); a range gives its two ends for an unordered character, every state between for an ordered one]",
    if (any(!vapply(chosen$keys, is.null, TRUE))) {
      "[Characters with key states are written through them: an item shows every key state that holds one of its states or overlaps the normal range of its values; a value outside every key state is ?]"
    },
    "[? stands for U, V and values not given, unless the specifications give an implicit value]",
    "[- stands for inapplicable, also where a dependency rule makes a character inapplicable]",
    "",
    "BEGIN DATA;",
    sprintf("  DIMENSIONS NTAX=%d NCHAR=%d;", n_items, n_out),
    sprintf("  FORMAT DATATYPE=STANDARD MISSING=? GAP=- SYMBOLS=\"%s\";",
            paste(nexus_symbols[seq_len(max(chosen$states))], collapse = " ")),
    "  CHARSTATELABELS",
    sprintf("    [DELTA %d] %d %s / %s%s", characters, seq_len(n_out), nexus_quote(features),
            state_labels, c(rep(",", n_out - 1L), "")),
    "  ;",
    "  MATRIX",
    sprintf("    %s  %s", format(taxa), rows),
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
  write_file(file, list(enc2utf8(lines)))
  invisible(data.frame(nexus = seq_len(n_out), character = characters,
                       label = features, stringsAsFactors = FALSE))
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
