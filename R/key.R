# A conventional identification key, built in C++ by the DELTA Key
# program's comparison function with its controls; R checks the arguments,
# names the items and prints the key's statistics with its lines.

#' A Conventional Identification Key
#'
#' @description Builds an identification key as the DELTA Key program does:
#' each couplet divides the items left by the character that scores best on
#' reliability, evenness of the division and the items it sends down several
#' leads, and each lead, a group of states, leads on to the items that can
#' show them. The key carries its statistics, printed with it, and lays out
#' as a bracketed or indented key in text, markdown, HTML or RTF.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers the key leads to (INCLUDE ITEMS); `NULL`
#'   (the default) for every item.
#' @param characters the character numbers the key may use (INCLUDE
#'   CHARACTERS); `NULL` (the default) for every character. Text characters
#'   are never used.
#' @param max_states the most leads a couplet may have: 2 (the default) for
#'   a dichotomous key, more for polytomous leads, `Inf` for one lead per
#'   state as the DELTA Key program makes them.
#' @param directives a DELTA directive file that sets the key's controls:
#'   the data set's `tokey` (TRANSLATE INTO KEY FORMAT) or a directives file
#'   of the DELTA Key program, read with the files its INPUT FILE directives
#'   name (see [delta_directives()]); a relative path that names no file of the
#'   working directory is looked for in the data set's folder. Its CHARACTER RELIABILITIES, ITEM ABUNDANCES,
#'   INCLUDE or EXCLUDE CHARACTERS and ITEMS, KEY STATES, RBASE, ABASE,
#'   REUSE, VARYWT, PRESET CHARACTERS, NUMBER OF CONFIRMATORY CHARACTERS,
#'   TREAT UNKNOWN AS INAPPLICABLE, ALLOW IMPROPER SUBGROUPS, TREAT CHARACTERS
#'   AS VARIABLE and USE NORMAL VALUES are taken; an argument given takes
#'   the place of its directive (`key_states` of the characters it names).
#'   `NULL` (the default) for none.
#' @param reliabilities the characters' reliabilities (CHARACTER
#'   RELIABILITIES), from 0 to 10: one number per character, or numbers
#'   named by character numbers (`c("66" = 8, "68" = 2)`), the others 5;
#'   `NULL` for 5 everywhere. A character of reliability \eqn{r} costs
#'   \eqn{RBASE^{5 - r}}{RBASE^(5 - r)}.
#' @param abundances the items' abundances (ITEM ABUNDANCES), from 0 to 10,
#'   in the same forms as `reliabilities`: an item of abundance \eqn{a}
#'   counts \eqn{ABASE^{a - 5}}{ABASE^(a - 5)} times.
#' @param key_states KEY STATES entries, as one string or several
#'   (`"2,~199/200-499/500~ 8,1-3/4-6/7"`; an entry may name a range of
#'   characters that share its key states, `"9-11,1/2-3"`): they replace the
#'   key states of the specifications file for the characters they name;
#'   `NULL` for the file's own.
#' @param rbase,abase,reuse the bases of the reliability and abundance
#'   scales and the factor by which the cost of a character used in an
#'   earlier column is divided (RBASE, ABASE, REUSE): numbers from 1 to 5.
#' @param varywt the weight against items sent down several leads
#'   (VARYWT), from 0 (never) to 1 (no weight).
#' @param presets characters chosen by hand (PRESET CHARACTERS): a data
#'   frame or matrix with the columns `character`, `column` and `group`, one
#'   row per preset; column 1 divides every item, group \eqn{g} of a column
#'   is the \eqn{g}-th group of two items or more that the column before
#'   leaves, counted from the top of the tabular key.
#' @param confirmatory the number of confirmatory characters sought for
#'   each couplet (NUMBER OF CONFIRMATORY CHARACTERS), 0 to 4: characters
#'   that divide its items exactly as its character does, named in its leads
#'   after a semicolon.
#' @param unknown_as_inapplicable whether an unknown value makes a
#'   character unusable for the groups holding the item (TREAT UNKNOWN AS
#'   INAPPLICABLE) instead of sending the item down every lead.
#' @param allow_improper whether a character may make a lead that keeps
#'   every item of its group (ALLOW IMPROPER SUBGROUPS).
#' @param variable cells treated as variable (TREAT CHARACTERS AS
#'   VARIABLE): a data frame or matrix with the columns `item` and
#'   `character`; the item goes down every lead of the character.
#' @param normal_values the numeric characters whose extreme values are
#'   left out (USE NORMAL VALUES); the others use their whole range.
#' @param max_entries the key's entries per item at most, 1 or more (2 by
#'   default), `Inf` for no limit: a key to \eqn{n} items ends at most
#'   `max_entries` \eqn{\times n}{x n} times at an item. The entries that a
#'   division adds (items sent down several leads by an unknown or variable
#'   value) come out of its group's share, and what is left is shared among
#'   its leads in proportion to the work of their subkeys
#'   (\eqn{m \log_2 m}{m log2 m} for \eqn{m} items); a character that would
#'   add more does not divide the group. So items of little coded data cannot
#'   multiply the key.
#' @param look_ahead levels a small group looks down before choosing its
#'   character: 0, 1 or 2 (the default).
#' @param look_ahead_items the largest group that looks ahead, 2 or more
#'   (12 by default).
#' @param x a key from `delta_key`.
#' @param format `"text"`, `"markdown"`, `"html"` or `"rtf"` (a whole RTF
#'   document).
#' @param layout `"bracketed"` (the default: each couplet numbered with
#'   the couplet that leads to it, its leads one under another) or
#'   `"indented"` (each lead followed by the couplets below it).
#' @param width the width the text and markdown lines are wrapped to, 20
#'   or more (78 by default); in text a row of dots leads from each lead's
#'   words to where it goes at the right margin. HTML and RTF are wrapped
#'   by their readers (RTF's right tab stop is at the width).
#' @param object a key from `delta_key`, for `summary`.
#' @param ... passed on to `format` by `print`; ignored by `format` and
#'   `summary`.
#'
#' @details The key is built column by column of its tabular key. For a
#' group of \eqn{n} items, each character that can divide it is scored by
#' the comparison function of the DELTA Key program (its User's Guide,
#' section 5.4):
#' \deqn{K = c + c_{min} \left(\frac{\sum_j f_j \log_2 n_j}{\sum_j f_j} + V\right),
#'   \quad V = \frac{1 - v}{v} \, \frac{n + 8}{n \log_2 n} \left(\sum_j n_j - n\right)}{K = c + c_min (sum(f_j log2 n_j) / sum(f_j) + V),
#'   V = (1 - v) / v (n + 8) / (n log2 n) (sum(n_j) - n)}
#' where the character's leads take \eqn{n_j} items of total frequency
#' \eqn{f_j}, \eqn{c} is its cost, \eqn{c_{min}}{c_min} the lowest cost
#' among the characters scored and \eqn{v} is VARYWT; the character of
#' lowest \eqn{K} divides the group (ties to the lower character number).
#' A character is not scored when it is inapplicable to an item of the
#' group (or unknown, with `unknown_as_inapplicable`), when the group shows
#' one value of it, when one of its leads would keep every item (unless
#' `allow_improper`, which multiplies \eqn{V} by \eqn{1 + 100m} for
#' \eqn{m} such leads), or when it would add more entries than the group
#' has left (see `max_entries`). Inapplicable means so by a dependency rule,
#' or coded `-` for a character that depends on another, whose controlling
#' character then divides the group first; a `-` coded for a character that
#' depends on none reads as unknown, so that a stray dash does not keep a
#' character out of the whole key. An item whose value is unknown or variable goes down
#' every lead; an item of several states down each lead holding one; a
#' state that only such items show makes no lead. When more states are
#' shown than `max_states`, they are grouped: neighbouring states of an
#' ordered character (or key states) together, every grouping into two
#' leads of up to 12 states of an unordered one, more greedily; the grouping
#' of lowest \eqn{K} is taken.
#'
#' A numeric character divides by its key states when it has some, else at
#' a split point the key finds: the first lead takes the values below it,
#' the second those from it on, the point chosen, among those that score
#' best, in the widest gap between the items' values and as round a number
#' as the gap allows ("less than 5 mm", "5 mm or more"; "up to 4", "5 or
#' more" for an integer character); an item whose range spans it goes down
#' both leads. An item's range holds its extreme values unless the character
#' is one of `normal_values`.
#'
#' Beyond the DELTA Key program, a group of at most `look_ahead_items` items
#' (in columns after the presets', and not with `allow_improper`) is keyed again choosing, at each of its
#' couplets, among the four best-scored characters the one whose subkeys one
#' or two levels down (the rest keyed by the comparison function) cost
#' least; its subkey is kept when it costs less than the comparison
#' function's own. A subkey's cost is the mean cost of the paths to its
#' items, each item counted by its frequency, plus the weight that VARYWT
#' gives to extra entries and, for a lead naming \eqn{k} items,
#' \eqn{\log_2 k}{log2 k} couplets more. A group that no character divides
#' ends in one lead naming all its items. Couplets are numbered depth first.
#'
#' @section Statistics: `print` shows them above the key and `summary`
#' returns them (`attr(key, "statistics")` holds them too):
#' \describe{
#'   \item{Characters}{in the data set, included (`characters`), and in the
#'     key (used by a couplet; confirmatory characters counted apart), then
#'     the characters used, as DELTA lists numbers (`2-5 7`).}
#'   \item{Items}{in the data set, included (`items`), and in the key: its
#'     entries, an item at the end of \eqn{k} leads counting \eqn{k} times.}
#'   \item{Couplets}{and the leads that end at two items or more, which no
#'     character tells apart.}
#'   \item{Mean path}{the couplets passed to reach an item, averaged over
#'     its entries and over the items (each counted by its frequency, the
#'     same for all unless `abundances`), with the longest path and the
#'     lower bound \eqn{L_{min} = k + 2 - 2^{k + 1} / n}{L_min = k + 2 -
#'     2^(k+1) / n}, \eqn{k = \lfloor \log_2 n \rfloor}{k = floor(log2 n)},
#'     the fewest couplets of two leads a key to \eqn{n} items needs on
#'     average.}
#'   \item{Mean cost}{the same for the sum of the costs of the characters
#'     passed, with the highest.}
#'   \item{Look-ahead}{the small groups where the look-ahead was tried (those
#'     keyed at the lower bound are not) and those where it made the shorter
#'     subkey.}
#' }
#'
#' @return An object of class `"delta_key"`: a data frame with one row per
#' lead, by couplet then lead, and the columns
#' \item{couplet}{the couplet number (integer).}
#' \item{lead}{the lead's number in its couplet, from 1 (integer).}
#' \item{character}{the character the couplet uses (integer).}
#' \item{keyed}{whether `states` are key states of the character
#'   (logical).}
#' \item{states}{a list column: the states (or key states) of the lead;
#'   empty for a split point.}
#' \item{low, high}{a split point's range: the values from `low` up to
#'   `high` (not included), `-Inf` or `Inf` at an open end; `NA` for
#'   states.}
#' \item{confirmatory}{a list column: the couplet's confirmatory
#'   characters.}
#' \item{text}{the lead's words, feature and states (UTF-8).}
#' \item{to_couplet}{the couplet the lead goes on to (integer), `NA`
#'   where it ends at items.}
#' \item{to_items}{a list column: the item numbers the lead ends at;
#'   empty where it goes on.}
#' It has no rows when fewer than two items are given or no character
#' tells them apart. A preset that its group does not have, or whose
#' character does not divide the group, is left out with a warning.
#' `format` returns the key's lines, `print` prints the statistics and
#' the lines and returns `x` invisibly, `summary` returns the statistics
#' (a list of class `"summary.delta_key"`).
#'
#' @seealso [delta_best()], [delta_describe()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' key <- delta_key(p)
#' key
#' summary(key)$mean_path
#' key[1:2, c("couplet", "lead", "text", "to_couplet")]
#' print(delta_key(p, items = 1:6, max_states = 3), layout = "indented")
#' cat(format(key, "markdown"), sep = "\n")
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
delta_key <- function(p, items = NULL, characters = NULL, max_states = 2, directives = NULL,
                      reliabilities = NULL, abundances = NULL, key_states = NULL,
                      rbase = 1.4, abase = 2, reuse = 1.01, varywt = 0.8, presets = NULL,
                      confirmatory = 0, unknown_as_inapplicable = FALSE,
                      allow_improper = FALSE, variable = NULL, normal_values = NULL,
                      max_entries = 2, look_ahead = 2, look_ahead_items = 12) {
  check_parser(p)
  n_items <- p$item_count()
  n_chars <- p$char_count()
  if (!is.null(items)) items <- check_items(items, n_items)
  if (!is.null(characters)) characters <- check_characters(characters, n_chars)
  # The controls given; the others keep their defaults.
  given <- list(
    max_states = if (!missing(max_states))
      check_count(max_states, "max_states", 2L, "Inf for one lead per state"),
    rbase = if (!missing(rbase)) check_number_in(rbase, "rbase", 1, 5),
    abase = if (!missing(abase)) check_number_in(abase, "abase", 1, 5),
    reuse = if (!missing(reuse)) check_number_in(reuse, "reuse", 1, 5),
    varywt = if (!missing(varywt)) check_number_in(varywt, "varywt", 0, 1),
    reliabilities = check_scores(reliabilities, n_chars, "character", "reliabilities"),
    abundances = check_scores(abundances, n_items, "item", "abundances"),
    presets = if (!is.null(presets)) check_table(presets, c("character", "column", "group"), "presets"),
    confirmatory = if (!missing(confirmatory))
      check_number_in(confirmatory, "confirmatory", 0, 4, whole = TRUE),
    unknown_as_inapplicable = if (!missing(unknown_as_inapplicable))
      check_flag(unknown_as_inapplicable, "unknown_as_inapplicable"),
    allow_improper = if (!missing(allow_improper)) check_flag(allow_improper, "allow_improper"),
    variable = if (!is.null(variable)) check_table(variable, c("item", "character"), "variable"),
    normal_values = if (!is.null(normal_values)) check_characters(normal_values, n_chars),
    max_entries = if (!missing(max_entries))
      check_count(max_entries, "max_entries", 1L, "Inf for no limit"),
    look_ahead = if (!missing(look_ahead))
      check_number_in(look_ahead, "look_ahead", 0, 2, whole = TRUE),
    look_ahead_items = if (!missing(look_ahead_items))
      check_count(look_ahead_items, "look_ahead_items", 2L, "Inf for every group"),
    key_states = check_key_states(p, key_states)
  )
  settings <- given[!vapply(given, function(x) is.null(x) || length(x) == 0L, TRUE)]
  if (!is.null(directives)) {
    check_file(directives, "directives")
    settings$directives <- existing_directive_file(p, directives)
  }
  # Counts past the integers mean "no limit", which the largest integer says exactly.
  for (name in intersect(c("max_states", "max_entries", "look_ahead_items", "confirmatory",
                           "look_ahead"), names(settings))) {
    settings[[name]] <- as.integer(min(settings[[name]], .Machine$integer.max))
  }
  built <- run_core(.Call(pellux_key, p, items, characters, settings))
  if (length(built$notes) > 0L) {
    warning(paste0("Some directives were left unread:\n",
                   paste0("  ", to_utf8(built$notes, parser_encoding(p)), collapse = "\n")),
            call. = FALSE)
  }
  unused <- built$presets_unused
  if (nrow(unused) > 0L) {
    raise_warning("left_out", sprintf(
      "Presets not used (their group does not exist, or their character does not divide it): %s",
      paste0(unused[, 1], ",", unused[, 2], ":", unused[, 3], collapse = " ")),
      characters = unused[, 1])
  }
  rich <- to_utf8(built$words, parser_encoding(p))
  key <- new_data_frame(list(
    couplet = built$couplet,
    lead = built$lead,
    character = built$character,
    keyed = built$keyed,
    states = built$states,
    low = built$low,
    high = built$high,
    confirmatory = built$confirmatory,
    text = rich_text(rich, "plain"),
    to_couplet = built$to_couplet,
    to_items = built$to_items
  ))
  reached <- sort(unique(c(built$items, unlist(built$to_items))))
  names <- rep(NA_character_, n_items)
  names[reached] <- to_utf8(vapply(reached, p$item_name_comments, "", FALSE),
                            parser_encoding(p))
  statistics <- built$statistics
  attr(key, "rich_text") <- rich
  attr(key, "item_names") <- names
  attr(key, "statistics") <- statistics
  class(key) <- c("delta_key", "data.frame")
  key
}

# A key cut by `[` loses its texts' attributes: it prints as the data frame it is.
#' @rdname delta_key
#' @export
print.delta_key <- function(x, ...) {
  if (!is_whole_key(x)) return(NextMethod())
  lines <- format(x, ...)
  width <- list(...)$width
  cat(statistics_lines(attr(x, "statistics"), if (is.null(width)) 78L else width), "", lines,
      sep = "\n")
  invisible(x)
}

#' @rdname delta_key
#' @export
format.delta_key <- function(x, format = c("text", "markdown", "html", "rtf"),
                             layout = c("bracketed", "indented"), width = 78, ...) {
  if (!is_whole_key(x)) return(NextMethod())
  format <- check_choice(format, c("text", "markdown", "html", "rtf"), "format")
  layout <- check_choice(layout, c("bracketed", "indented"), "layout")
  width <- check_count(width, "width", 20L, "the characters of a line")
  if (nrow(x) == 0L) {
    return("No key: fewer than two items, or no character tells them apart.")
  }
  .Call(pellux_key_layout, x$couplet, x$to_couplet, attr(x, "rich_text"),
        attr(x, "item_names"), x$to_items, format, layout,
        as.integer(min(width, .Machine$integer.max)))
}

#' @rdname delta_key
#' @export
summary.delta_key <- function(object, ...) {
  statistics <- attr(object, "statistics")
  if (is.null(statistics)) return(NextMethod())
  structure(statistics, class = "summary.delta_key")
}

#' @export
print.summary.delta_key <- function(x, ...) {
  cat(statistics_lines(x, 78L), sep = "\n")
  invisible(x)
}

# The statistics as the lines printed above a key, wrapped to width.
statistics_lines <- function(s, width) {
  number <- function(x) formatC(x, digits = 2, format = "f")
  used <- if (length(s$characters_used)) number_ranges(s$characters_used) else "none"
  confirmatory <- if (s$confirmatory_chars > 0L) {
    sprintf(" (and %d confirmatory)", s$confirmatory_chars)
  } else {
    ""
  }
  look <- if (s$settings$look_ahead == 0L) "none" else {
    sprintf("%d level%s in groups of up to %s items, shorter in %d of %d groups tried",
            s$settings$look_ahead, if (s$settings$look_ahead > 1L) "s" else "",
            if (s$settings$look_ahead_items == .Machine$integer.max) "any number of" else
              s$settings$look_ahead_items,
            s$look_ahead_shorter, s$look_ahead_groups)
  }
  lines <- c(
    sprintf("Characters: %d in data, %d included, %d in key%s", s$chars_in_data,
            s$chars_included, s$chars_in_key, confirmatory),
    sprintf("Characters used: %s", used),
    sprintf("Items: %d in data, %d included, %d in key", s$items_in_data, s$items_included,
            s$items_in_key),
    sprintf("Couplets: %d; leads ending at several items: %d", s$couplets, s$unresolved_leads),
    sprintf("Mean path: %s couplets (lower bound %s), longest %d; mean cost %s, highest %s",
            number(s$mean_path), number(s$lower_bound), s$longest_path, number(s$mean_cost),
            number(s$highest_cost)),
    sprintf("RBASE %s, ABASE %s, REUSE %s, VARYWT %s", format(s$settings$rbase),
            format(s$settings$abase), format(s$settings$reuse), format(s$settings$varywt)),
    sprintf("Look-ahead: %s", look))
  unlist(lapply(lines, strwrap, width = width, exdent = 2L))
}

# Ascending numbers as DELTA writes a list of them: "2-5 7 11-13".
number_ranges <- function(numbers) {
  starts <- c(TRUE, diff(numbers) != 1L)
  first <- numbers[starts]
  last <- numbers[c(starts[-1], TRUE)]
  paste(ifelse(first == last, first, paste0(first, "-", last)), collapse = " ")
}

# Whether x has the columns and attributes that delta_key() gives a key.
is_whole_key <- function(x) {
  all(c("couplet", "lead", "to_couplet", "to_items") %in% names(x)) &&
    !is.null(attr(x, "rich_text")) && !is.null(attr(x, "item_names"))
}
