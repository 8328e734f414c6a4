# The multistate characters of a DELTA data set, and its numeric characters
# through their key states, as a NEXUS data matrix, written from the
# parser's coded matrix: the kind of each cell and the states each item may
# show.

# One symbol per state: 0-9, then the letters; a character with more states
# than symbols cannot be written.
nexus_symbols <- c(as.character(0:9), LETTERS)

#' Write the Discrete Characters as a NEXUS Matrix
#'
#' @description Writes the multistate characters of a DELTA data set, and its numeric
#' characters through their key states, as a NEXUS file with a `DATA`
#' block, for phylogenetic programs and `ape::read.nexus.data`.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write (replaced when it exists).
#' @param characters the numbers of the characters to write, in the order
#'   wanted: multistate characters, and numeric characters with key states.
#'   `NULL` (the default) writes every multistate and numeric character
#'   in DELTA order.
#' @param x the result of `write_delta_nexus` or `write_delta_tnt`.
#' @param ... not used.
#' @param key_states `NULL` (the default), or key states in the syntax
#'   of the \samp{*KEY STATES} directive, as one string or several that are
#'   joined: \samp{"2,~199/200-499/500~ 8,1-3/4-6/7"}. They are added to
#'   those of the specifications file; a character they name has theirs
#'   only.
#'
#' @details The file holds one `DATA` block (`DIMENSIONS`,
#' `FORMAT DATATYPE=STANDARD MISSING=? GAP=-` with its
#' `SYMBOLS`, `CHARSTATELABELS` and `MATRIX`) and an
#' `ASSUMPTIONS` block whose `TYPESET` marks the ordered
#' multistate characters `ord` and the others `unord`.
#'
#' **Cells.** States are renumbered from 0: DELTA state 1 is written
#' \samp{0}, state 2 \samp{1}, and so on; states 11 to 36 are written with
#' the letters \samp{A} to \samp{Z}. A character with more than 36 states
#' cannot be written with one symbol per state: it is left out (see
#' **Left out** below). The cells come from the parser's coded matrix, which reads the
#' values of an item's first attribute for the character as DELTA means
#' them: every state an item may show is written, one state as its symbol
#' and several (alternatives \samp{1/3}, combinations \samp{1&3}) as the
#' NEXUS polymorphism \samp{(02)}. A range \samp{1-3} names the states
#' between its ends for an ordered character and its two ends only for an
#' unordered one, extreme values included. Beside values, \samp{U} and
#' \samp{-} add nothing (\samp{1/-} is written \samp{0}); numbers that are
#' not states of the character are left out. The cell is \samp{?} for an
#' unknown (\samp{U}, or a comment without value) or variable (\samp{V})
#' item and when no state is left; it is \samp{-} when the character is
#' coded as inapplicable.
#'
#' An item that does not code a character gets \samp{-} when a rule of the
#' specifications file (\samp{*DEPENDENT CHARACTERS}) makes the character
#' inapplicable: every state the item may show for the controlling character
#' (coded, or its implicit value) is among the states of the rules that name
#' the character, or the controlling character is inapplicable itself (down
#' a chain of rules). Otherwise it gets the implicit value of the character
#' (\samp{*IMPLICIT VALUES}, the first one) when there is one, else
#' \samp{?}. A coded value always counts before the rules and the implicit
#' values.
#'
#' **Key states.** A numeric character is written as an ordered
#' multistate character through its key states: those of a \samp{*KEY
#' STATES} directive of the specifications file, and those of
#' `key_states`. In \samp{2,~199/200-499/500~}, \samp{~199} holds the
#' values up to 199, \samp{500~} those from 500, \samp{200-499} a closed
#' range and \samp{7} one value. An item shows every key state that the
#' normal range of its values overlaps (its extremes, in brackets, are left
#' out); a range outside every key state gives \samp{?}. The state labels are
#' the key states with the character's unit (\samp{"200-499 mm"}). For a
#' multistate character, key states regroup the states (\samp{8,1-3/4-6/7}:
#' states 1 to 3 become the first state written, and so on; their labels
#' join the state texts with \samp{/}); an item shows every group that holds
#' one of its states. Numeric characters without key states are left out.
#'
#' **Labels.** Character labels are the features and state labels the
#' state texts, each with its comments in angle brackets and RTF control
#' words (such as \samp{\\i\{\}}) removed, blanks squeezed and square brackets
#' (NEXUS comments) turned into round ones; \samp{\\endash}, \samp{\\emdash}
#' and \samp{\\deg} give an en dash, an em dash and a degree sign. A text that
#' is only a comment (\samp{<longevity of plants>}) gives the comment's text.
#' They are written as NEXUS quoted tokens: in single quotes, a quote inside
#' doubled. An empty label becomes \samp{character 12} or \samp{state 2}; a
#' character label that occurs twice gets its DELTA number (\samp{hairs
#' (DELTA 9)}). Texts are written in UTF-8.
#'
#' Taxon labels are the plain item names as one word of ASCII letters,
#' digits and \samp{_}, which NEXUS readers take unquoted and
#' \pkg{Claddis}'s `read_nexus_matrix()` takes too: blanks and every other
#' character become \samp{_} (accented letters lose their accents where the
#' system's `iconv` can say so), \samp{Quercus petraea (Matt.) Liebl.}
#' becomes \samp{Quercus_petraea_Matt_Liebl}. An empty name becomes
#' \samp{item_3}; a name that occurs twice gets its item number added
#' (\samp{Juncus_item_5}).
#'
#' **Numbering.** The NEXUS characters are numbered 1 to the number
#' written; each entry of `CHARSTATELABELS` starts with a comment
#' \samp{[DELTA 12]} that gives the DELTA number of the character, and the
#' attribute `"characters"` of the result holds the same mapping.
#'
#' @return `file`, invisibly, of class `"delta_export"`, with two attributes:
#' `"characters"`, a data frame with one row per character written, `nexus`
#' (its number in the file), `character` (its DELTA number) and `label`
#' (its label); and `"left_out"`, a data frame of the characters left out,
#' `character` and `reason`. Printing it names the file and lists the
#' characters left out. Nothing is printed while the file is written.
#'
#' **Left out.** Characters that cannot be written are left out: by default
#' quietly, listed in the attribute `"left_out"` of the result, which its
#' `print` shows; when they were asked for by number in `characters`, also
#' with a warning of class `pellux_left_out_warning`.
#'
#' @section Errors:
#' An argument error (`pellux_argument_error`, see [`pellux_error`]) names
#' the problem when `file` is not one file name, when `characters` holds
#' numbers out of range or characters that are neither multistate nor
#' numeric, and when `key_states` is not text or its entries are wrong (the
#' message of the key states reader). A data error (`pellux_data_error`)
#' says when there is no character or no item to write, or when the key
#' states of the specifications file are wrong. A write error
#' (`pellux_write_error`) says why the file cannot be written; the file is
#' written whole or not at all, so that a file already there is left as it
#' was.
#'
#' @note `phangorn::read.phyDat(type = "STANDARD")` drops every character
#' that holds a polymorphism such as \samp{(01)}, with a warning: use
#' [as_phyDat()], which keeps them, to make a `phyDat`
#' object.
#'
#' `ape::read.nexus.data` reads the matrix only: it ignores the labels
#' of the characters and states, turns the blanks of taxon labels into
#' underscores and drops their quotes, gives polymorphisms as \samp{"0/2"}
#' and letters in lower case.
#'
#' The coded matrix is built once, on the first call that needs it, and
#' built again after a list of the parser changes (a new file, a new parse,
#' a new character type).
#'
#' @seealso [as_phyDat()] for phangorn, [write_delta_tnt()]
#'   for TNT (numeric characters as continuous ones),
#'   [delta_matrix()] for the values texts themselves.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".nex")
#' written <- write_delta_nexus(p, file)
#' written   # the numeric characters without key states are left out
#' head(attr(written, "characters"))
#' cat(readLines(file), sep = "\n")
#' if (requireNamespace("ape", quietly = TRUE)) {
#'   ape::read.nexus.data(file)[["Quercus_robur_L."]]
#' }
#' # Three characters only, in this order.
#' write_delta_nexus(p, file, characters = c(12, 2, 19))
#' # A numeric character through key states given here.
#' write_delta_nexus(p, file, characters = c(2, 3), key_states = "3,~10/10.1-20/20.1~")
#' unlink(file)
#'
#' @keywords file
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
write_delta_nexus <- function(p, file, characters = NULL, key_states = NULL) {
  check_parser(p)
  check_file(file)
  key_states <- check_key_states(p, key_states)
  chosen <- discrete_characters(p, characters, key_states, length(nexus_symbols),
                                "cannot be written with one symbol each",
                                "give them with key_states or a *KEY STATES directive")
  characters <- chosen$characters
  if (length(characters) == 0L) {
    raise_error("data", "There is no character to write", file = NA_character_)
  }
  n_items <- p$item_count()
  if (n_items == 0L) raise_error("data", "There is no item to write", file = NA_character_)
  info <- chosen$info

  rows <- run_core(.Call(pellux_discrete_rows, p, characters, key_states, "()"))
  # Words of letters, digits and '_', which Claddis's reader takes besides the others.
  taxa <- claddis_taxon_names(p)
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
    # UNTITLED, the name Claddis's reader looks for.
    sprintf("  TYPESET * UNTITLED = %s;",
            paste(c(if (length(unordered)) paste("unord:", nexus_ranges(unordered)),
                    if (length(ordered)) paste("ord:", nexus_ranges(ordered))),
                  collapse = ", ")),
    "END;"
  )
  write_file_whole(file, list(lines))
  invisible(export_result(file, "NEXUS",
                          data.frame(nexus = seq_len(n_out), character = characters,
                                     label = features, stringsAsFactors = FALSE),
                          chosen$left_out))
}

# The file written and what was left out of it.
#' @rdname write_delta_nexus
#' @export
print.delta_export <- function(x, ...) {
  characters <- attr(x, "characters")
  left_out <- attr(x, "left_out")
  cat(sprintf("%s file %s: %s written\n", attr(x, "format"), encodeString(unclass(x)[1L]),
              plural(nrow(characters), "character")))
  if (NROW(left_out) > 0L) {
    cat(sprintf("%s left out:\n", plural(nrow(left_out), "character")))
    for (reason in unique(left_out$reason)) {
      cat(strwrap(sprintf("%s: %s", paste(left_out$character[left_out$reason == reason],
                                          collapse = ", "), reason),
                  indent = 2L, exdent = 4L), sep = "\n")
    }
  }
  invisible(x)
}

# Labels as NEXUS shows them: plain labels (plain_label: comments and RTF
# control words removed, a text that is only a comment giving the comment's
# text, blanks squeezed), square brackets (NEXUS comments) turned into round
# ones; empty labels take their fallback.
nexus_labels <- function(x, fallback) {
  x <- chartr("[]", "()", plain_label(x))
  x[is.na(x) | !nzchar(x)] <- fallback[is.na(x) | !nzchar(x)]
  x
}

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
