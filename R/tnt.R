# A DELTA data set as a TNT matrix (xread): the numeric characters as
# continuous characters, the multistate ones as discrete states, from the
# parser's coded matrix.

# TNT writes a discrete state with one symbol, 0-9 then A-V.
tnt_states_max <- 32L

#' Write the Data Set as a TNT Matrix
#'
#' @description Writes the numeric and multistate characters of a DELTA data set as a
#' TNT `xread` file: the numeric characters as continuous characters,
#' the multistate ones as discrete states.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write (replaced when it exists).
#' @param characters the numbers of the characters to write: numeric and
#'   multistate characters. `NULL` (the default) writes every one.
#'   TNT wants the continuous characters first: the numeric characters come
#'   first in the file, each kind in the order given.
#'
#' @details The file holds `xread`, a title in single quotes, the numbers of
#' characters and taxa, an `&[cont]` block with the continuous
#' characters, an `&[num]` block with the discrete ones, \samp{;}, a
#' `cnames` block and `proc/;`.
#'
#' **Continuous cells** are the normal range of an item's values
#' (extremes left out) written \samp{min-max}, or one number when both are
#' equal, with up to 15 significant digits; \samp{?} for an unknown,
#' variable, inapplicable or uncoded cell.
#'
#' **Discrete cells** are written as in [write_delta_nexus()]:
#' states renumbered from 0 with the symbols \samp{0}-\samp{9} and
#' \samp{A}-\samp{V}, several states in square brackets (\samp{[02]}),
#' \samp{?} for unknown and variable, \samp{-} for inapplicable, implicit
#' values and dependency rules applied. A \samp{*KEY STATES} directive of the
#' specifications file regroups the states of a multistate character. A
#' character of more than 32 states is left out: by default quietly, listed
#' in the attribute `"left_out"` of the result, which its `print` shows;
#' when it was asked for by number in `characters`, also with a warning of
#' class `pellux_left_out_warning`.
#'
#' **Names.** Taxon names are the plain item names with every blank and
#' every character other than letters, digits, \samp{_}, \samp{.}, \samp{+}
#' and \samp{-} turned into \samp{_}; a name that occurs twice gets
#' \samp{_item_5} (its item number) added. In `cnames`, characters are
#' numbered from 0 in the file's order (\samp{\{ 0 leaf_shape ovate
#' linear;}), named by their features as one word of ASCII letters, digits
#' and \samp{_} (the form \pkg{TreeTools}' `ReadTntCharacters()` reads), and
#' followed by their state texts, made safe as the taxon names. The title says
#' which DELTA characters the TNT characters are; the attribute `"characters"`
#' of the result holds the same mapping.
#'
#' @return `file`, invisibly, of class `"delta_export"`, with two attributes:
#' `"characters"`, a data frame with one row per character written, `tnt`
#' (its number in the file, from 0), `character` (its DELTA number), `label`
#' (its label) and `type` (`"continuous"` or `"discrete"`); and
#' `"left_out"`, a data frame of the characters left out, `character` and
#' `reason`. Printing it names the file and lists the characters left out.
#' Nothing is printed while the file is written.
#'
#' @section Errors:
#' An argument error (`pellux_argument_error`, see [`pellux_error`]) names
#' the problem when `file` is not one file name or `characters` holds
#' numbers out of range or text characters; a data error
#' (`pellux_data_error`) says when there is no character or no item to
#' write, or when the key states of the specifications file are wrong; a
#' write error (`pellux_write_error`) says why the file cannot be written,
#' which is written whole or not at all.
#'
#' @seealso [write_delta_nexus()], [as_phyDat()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".tnt")
#' written <- write_delta_tnt(p, file)
#' written
#' head(attr(written, "characters"))
#' cat(readLines(file), sep = "\n")
#' unlink(file)
#'
#' @keywords file
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
write_delta_tnt <- function(p, file, characters = NULL) {
  check_parser(p)
  check_file(file)
  check_key_states(p, NULL)
  info <- delta_characters(p)
  is_numeric <- info$type %in% c("integer_numeric", "real_numeric")
  if (!is.null(characters)) {
    characters <- check_characters(characters, nrow(info))
    other <- characters[!(is_numeric | info$states > 0L)[characters]]
    if (length(other) > 0L) {
      raise_error("argument",
                  sprintf("Only multistate and numeric characters can be written; %s %s not",
                          paste(other, collapse = ", "), if (length(other) > 1L) "are" else "is"),
                  argument = "characters")
    }
    continuous <- characters[is_numeric[characters]]
    multistate <- characters[!is_numeric[characters]]
  } else {
    continuous <- info$character[is_numeric]
    multistate <- NULL
  }
  discrete <- if (is.null(characters) || length(multistate) > 0L) {
    discrete_characters(p, multistate, NULL, tnt_states_max,
                        "cannot be written with one TNT symbol each", "", numeric = FALSE)
  } else {
    list(characters = integer(0), left_out = data.frame(character = integer(0),
                                                        reason = character(0)))
  }
  n_cont <- length(continuous)
  n_discrete <- length(discrete$characters)
  if (n_cont + n_discrete == 0L) {
    raise_error("data", "There is no character to write", file = NA_character_)
  }
  n_items <- p$item_count()
  if (n_items == 0L) raise_error("data", "There is no item to write", file = NA_character_)

  taxa <- format(tnt_taxon_names(p))
  blocks <- character(0)
  if (n_cont > 0L) {
    rows <- run_core(.Call(pellux_continuous_rows, p, continuous))
    blocks <- c(blocks, "&[cont]", paste(taxa, rows))
  }
  if (n_discrete > 0L) {
    rows <- run_core(.Call(pellux_discrete_rows, p, discrete$characters, NULL, "[]"))
    blocks <- c(blocks, "&[num]", paste(taxa, rows))
  }

  written <- c(continuous, discrete$characters)
  labels <- nexus_labels(info$feature[written], sprintf("character %d", written))
  labels <- make_distinct(labels, sprintf("DELTA %d", written))
  # TreeTools reads a character name of letters, digits and '_' only.
  names <- claddis_taxon_names_of(labels, sprintf("character_%d", written))
  state_names <- c(rep("", n_cont), if (n_discrete > 0L) {
    vapply(discrete_state_labels(p, discrete), function(texts) {
      fallback <- sprintf("state_%d", seq_along(texts))
      paste0(" ", paste(tnt_safe(nexus_labels(texts, fallback), fallback), collapse = " "))
    }, "")
  })
  numbers <- seq_along(written) - 1L
  files <- c(p$get_filename(), p$get_items_filename(),
             if (p$has_specifications()) p$get_specs_filename())
  map <- c(if (n_cont > 0L) sprintf("TNT characters %s: the continuous DELTA characters %s",
                                    tnt_span(0L, n_cont - 1L), paste(continuous, collapse = " ")),
           if (n_discrete > 0L) sprintf("TNT characters %s: the multistate DELTA characters %s (states renumbered from 0)",
                                        tnt_span(n_cont, n_cont + n_discrete - 1L),
                                        paste(discrete$characters, collapse = " ")))
  title <- sprintf("Written by Pellux from the DELTA files %s. %s.",
                   paste(basename(files), collapse = ", "), paste(map, collapse = "; "))
  lines <- c(
    "xread",
    paste0("'", gsub("'", "\"", title, fixed = TRUE), "'"),
    sprintf("%d %d", length(written), n_items),
    blocks,
    ";",
    "cnames",
    sprintf("{ %d %s%s;", numbers, names, state_names),
    ";",
    "proc/;"
  )
  write_file_whole(file, list(lines))
  invisible(export_result(file, "TNT",
                          data.frame(tnt = numbers, character = written, label = labels,
                                     type = rep(c("continuous", "discrete"), c(n_cont, n_discrete)),
                                     stringsAsFactors = FALSE),
                          discrete$left_out))
}

# "0" or "0 to 4".
tnt_span <- function(first, last) {
  if (first == last) as.character(first) else sprintf("%d to %d", first, last)
}

# Names TNT reads as one word: letters, digits and _ . + - only, blanks and
# anything else turned into _; empty names take their fallback.
tnt_safe <- function(x, fallback) {
  x <- gsub("[^\\p{L}\\p{N}_.+-]+", "_", enc2utf8(x), perl = TRUE)
  x <- gsub("^_+|_+$", "", x)
  x[!nzchar(x)] <- fallback[!nzchar(x)]
  x
}

# Taxon names: the plain names made TNT-safe, a name that occurs twice with
# its item number added.
tnt_taxon_names <- function(p) taxon_words(p, tnt_safe)
