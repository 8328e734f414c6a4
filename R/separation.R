# What sets taxa apart, found in C++ on the coded matrix by the match rules
# of delta_identify(): diagnoses, the characters that separate one taxon from
# others, the taxa most alike, and the pairs that nothing separates. Here the
# arguments are checked and the results made data frames.

#' Diagnostic Descriptions: the Few Characters That Set Each Taxon Apart
#'
#' @description For each taxon, a short set of characters whose values, as
#' the taxon has them, rule out every other taxon at least `level` times:
#' the diagnostic description of floras and of interactive keys' DIAGNOSE
#' (DIAGLEVEL is `level`). Reliable characters are preferred, and few. The
#' taxa that no choice of characters rules out `level` times are named, with
#' the number of characters that do rule them out.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the taxa to diagnose, as item numbers; `NULL` for every one.
#' @param level the number of characters that must rule out each other
#'   taxon: 1 or more. Two (the default) leaves room for one error of
#'   observation or in the data.
#' @param characters the characters to choose from; `NULL` for every one.
#'   Text characters rule out nothing.
#' @param reliabilities the characters' reliabilities, from 0 to 10 as in
#'   the DELTA directive \samp{*CHARACTER RELIABILITIES}: a vector of one per
#'   character, or a vector named by character numbers (`c("2" = 7, "25" =
#'   0)`, the others 5); `NULL` (the default) for those of the data set's
#'   directive files: the \samp{*CHARACTER RELIABILITIES} of its `toint` (the
#'   interactive key's), else of its `tokey` (the key's), in the folder the
#'   parser was read from (else its characters file's), the characters they
#'   do not name 5; 5 each when neither file gives any. A character of
#'   reliability 0 is never chosen.
#' @param from the taxa each one is told from (itself aside); `NULL` for
#'   every taxon of the data set. `items = g, from = g` diagnoses the taxa of
#'   a group among themselves.
#' @param match,unknown,inapplicable,use_extremes the match rules of
#'   [delta_identify()]: when a value of another taxon agrees with the
#'   taxon's value (and is then not ruled out). By default an unknown or
#'   inapplicable value agrees with every value.
#' @param describe whether to add the column `description`, the diagnostic
#'   characters of each taxon in natural language (as
#'   [delta_describe()] writes them, text format).
#'
#' @details A taxon's value of a character rules out another taxon when the
#' other's value would not agree with it as an observation, by the match
#' rules of [delta_identify()]: with `match = "overlap"` when the two share
#' no state or their ranges do not meet. Unknown cells (not coded, \samp{U},
#' values that name no state or no number) agree unless `unknown = FALSE`,
#' inapplicable ones unless `inapplicable = FALSE`; \samp{V} agrees with
#' every value. A taxon's own unknown or inapplicable values rule out
#' nothing.
#'
#' The characters are chosen greedily, then pruned:
#' 1. Each candidate character c rules out the set R_c of the other taxa and
#'    weighs w_c = 1.4^(r_c - 5) for its reliability r_c (1.4 is the DELTA
#'    key program's default RBASE).
#' 2. Every other taxon b needs `level` characters. While a candidate rules
#'    out a taxon that still needs one, the candidate of greatest
#'    w_c x (the taxa of R_c that still need one) is taken, ties to the
#'    higher reliability, then the lower character number.
#' 3. The characters taken are tried again from the last taken to the first:
#'    one is dropped when every taxon it rules out is ruled out more often
#'    than it needs (`level` times, or as often as it can be).
#'
#' The result lists the characters in their numbers' order. The taxa left
#' `unresolved` are those that even all the candidates rule out fewer than
#' `level` times: taxa coded alike, or told apart only where one of the two
#' is unknown (see [delta_inseparable()]).
#'
#' Every diagnosis is checked the other way round by [delta_identify()]:
#' `delta_identify(p, d$observed[[k]], tolerance = level - 1)` leaves the
#' taxon and its unresolved taxa (and, where a cell's values name no state or
#' no number, fewer).
#'
#' On 5,000 taxa of 500 characters every diagnosis takes about a second; one
#' taxon among 40,000 a few hundredths of a second. The taxa are diagnosed on
#' the threads that `options(Pellux.threads)` sets, with the same result on
#' any number; a long call shows its progress and stops at Ctrl-C. Diagnoses
#' that would name more than 25 million unresolved taxa in all (a data set of
#' many taxa coded alike) are refused with an error before they fill the
#' memory.
#'
#' @return A data frame with one row per taxon of `items`, in their order,
#' and the attributes `level` and `reliabilities` (the directive file the
#' reliabilities were taken from; `NULL` when they were given or none was):
#' \item{item}{integer: the item number.}
#' \item{name}{character: its name without comments and RTF marks.}
#' \item{characters}{list of integer vectors: the diagnostic characters,
#'   ascending; ready for `delta_describe(p, item, characters)`.}
#' \item{complete}{logical: whether every other taxon is ruled out `level`
#'   times.}
#' \item{unresolved}{list of integer vectors: the taxa ruled out fewer than
#'   `level` times, ascending.}
#' \item{unresolved_by}{list of integer vectors: for each of them, by how
#'   many of the characters.}
#' \item{observed}{list: the taxon's values of its diagnostic characters as
#'   observations for [delta_identify()] (`list("12" = 3, "8" = c(9, 11))`).}
#' \item{description}{with `describe = TRUE`, character: the diagnostic
#'   characters in natural language.}
#'
#' @seealso [delta_separate()] for the characters that set one taxon apart
#'   from a few; [delta_inseparable()] for the taxa no character tells
#'   apart; [delta_describe()], [delta_identify()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' d <- delta_diagnose(p, describe = TRUE)
#' d[, c("name", "complete")]
#' d$description[1]
#' # At level 1, one to four characters tell each oak from every other.
#' lengths(delta_diagnose(p, level = 1)$characters)
#' # The diagnosis as an observation leaves the oak alone.
#' delta_identify(p, d$observed[[1]], tolerance = 1)
#' # The red oaks (4 to 6) among themselves, bark and height set aside.
#' delta_diagnose(p, items = 4:6, from = 4:6, reliabilities = c("3" = 0, "4" = 0))
#'
#' @keywords utilities
#' @export
delta_diagnose <- function(p, items = NULL, level = 2, characters = NULL, reliabilities = NULL,
                           from = NULL, match = c("overlap", "subset", "exact"), unknown = TRUE,
                           inapplicable = TRUE, use_extremes = FALSE, describe = FALSE) {
  check_parser(p)
  n_items <- p$item_count()
  items <- check_items(items, n_items)
  check_level(level)
  characters <- check_characters(characters, p$char_count())
  reliabilities <- if (is.null(reliabilities)) directive_reliabilities(p)
                   else check_reliabilities(reliabilities, p$char_count())
  from <- check_numbers(from, n_items, "item", "from")
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  check_flag(describe, "describe")
  found <- run_core(.Call(pellux_diagnose, p, items, characters, as.numeric(reliabilities), from,
                          as.integer(level), rules$match, unknown, inapplicable, use_extremes))
  result <- data.frame(item = found$item, name = item_plain_names(p, found$item),
                       stringsAsFactors = FALSE)
  result$characters <- found$characters
  result$complete <- lengths(found$unresolved) == 0L
  result$unresolved <- found$unresolved
  result$unresolved_by <- found$unresolved_by
  result$observed <- found$observed
  if (describe) {
    result$description <- vapply(seq_along(found$item), function(k) {
      unname(describe_items(p, found$item[k], found$characters[[k]], "text"))
    }, "")
  }
  attr(result, "level") <- as.integer(level)
  attr(result, "reliabilities") <- attr(reliabilities, "file", exact = TRUE)
  result
}

#' The Characters That Set One Taxon Apart, Best First
#'
#' @description Ranks the characters by the number of taxa that the taxon's
#' values rule out among `from`: by default the taxa left by an
#' identification (`observed`), else every taxon. Interactive keys call this
#' SEPARATE: which characters to look at to confirm or refute a taxon.
#'
#' @inheritParams delta_diagnose
#' @param item the taxon to set apart: one item number.
#' @param from the taxa to set it apart from (itself aside); `NULL` for the
#'   taxa left by `observed`, or every taxon.
#' @param observed observations as [delta_identify()] takes them; the taxa
#'   they leave (with `tolerance` and the match rules) are `from`.
#' @param characters the characters to rank; `NULL` for every one.
#' @param tolerance with `observed`: the disagreements a taxon left may
#'   have, as in [delta_identify()].
#' @param reliabilities as in [delta_diagnose()]: given, or by default those
#'   of the data set's `toint`, else `tokey`, else 5 each.
#'
#' @details A value rules a taxon out as in [delta_diagnose()]: the other
#' taxon's value does not agree with it as an observation. The item's own
#' unknown, inapplicable and numeric \samp{V} values rule out nothing;
#' characters that rule out no taxon are left out, and so are those of
#' reliability 0. The characters are ranked by the taxa they rule out times
#' 1.4^(r - 5) for their reliability r (the weights of [delta_diagnose()]):
#' with every reliability 5, by the taxa they rule out. Ties go to the
#' character that rules out more taxa, then to the lower character number.
#'
#' @return A data frame, best character first, with the attribute
#' `reliabilities` as [delta_diagnose()]'s:
#' \item{character}{integer: the character number.}
#' \item{feature}{character: its feature text.}
#' \item{separated}{integer: the taxa of `from` that the item's value rules out.}
#' \item{left}{integer: the other taxa of `from`, which it does not.}
#' \item{reliability}{numeric: the character's reliability.}
#'
#' @seealso [delta_diagnose()], [delta_best()], [delta_differences()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' # What sets the pedunculate oak (1) apart from every other oak?
#' head(delta_separate(p, 1))
#' # ... and from the oaks with lobed leaves?
#' delta_separate(p, 1, observed = list("12" = 3))
#'
#' @keywords utilities
#' @export
delta_separate <- function(p, item, from = NULL, observed = NULL, characters = NULL,
                           match = c("overlap", "subset", "exact"), unknown = TRUE,
                           inapplicable = TRUE, use_extremes = FALSE, tolerance = 0,
                           reliabilities = NULL) {
  check_parser(p)
  n_items <- p$item_count()
  item <- check_one_item(item, n_items)
  characters <- check_characters(characters, p$char_count())
  reliabilities <- if (is.null(reliabilities)) directive_reliabilities(p)
                   else check_reliabilities(reliabilities, p$char_count())
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  check_count(tolerance, "tolerance", 0L, "Inf for every item")
  if (!is.null(from) && !is.null(observed)) {
    raise_error("argument", paste("Give from (the taxa to set the item apart from) or observed",
                                  "(whose taxa left are those), not both"), argument = "from")
  }
  if (!is.null(from)) {
    from <- check_numbers(from, n_items, "item", "from")
  } else if (!is.null(observed)) {
    observations <- resolve_observed(p, observed)
    most <- as.integer(min(tolerance, length(observations$characters)))
    from <- run_core(.Call(pellux_identify, p, observations$characters, observations$values,
                           rules$match, unknown, inapplicable, most, use_extremes))$item
  } else {
    from <- seq_len(n_items)
  }
  found <- run_core(.Call(pellux_separate, p, item, characters, as.integer(from),
                          as.numeric(reliabilities), rules$match, unknown, inapplicable,
                          use_extremes))
  others <- length(setdiff(from, item))
  result <- data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), parser_encoding(p)),
    separated = found$ruled_out,
    left = others - found$ruled_out,
    reliability = found$reliability,
    stringsAsFactors = FALSE
  )
  attr(result, "reliabilities") <- attr(reliabilities, "file", exact = TRUE)
  result
}

#' The Taxa Most Like One Taxon
#'
#' @description Compares a taxon with every other by the characters that tell
#' them apart and those they agree in, and lists the nearest: the taxa a
#' specimen of it is most easily mistaken for.
#'
#' @inheritParams delta_diagnose
#' @param item the taxon: one item number.
#' @param n the number of taxa to list; `Inf` for every one.
#' @param characters the characters compared; `NULL` for every one.
#' @param items the taxa compared with it; `NULL` for every one.
#'
#' @details A character separates two taxa when the value of either rules
#' the other out (see [delta_diagnose()]); they agree in a character both
#' have values of that does not separate them. The taxa are ranked by the
#' share of differences, `differences / (differences + agreements)` (the
#' unweighted distance), smallest first, ties to the taxon compared by more
#' characters, then to the lower item number; taxa that no character
#' compares come last. `distance` is the graded difference of
#' [delta_dist()] over the same characters.
#'
#' @return A data frame of at most `n` rows, nearest first:
#' \item{item}{integer: the item number.}
#' \item{name}{character: its name without comments and RTF marks.}
#' \item{differences}{integer: the characters that separate the two.}
#' \item{agreements}{integer: the characters both have values of that do not.}
#' \item{unweighted}{numeric: `differences / (differences + agreements)`;
#'   `NaN` when no character compares them.}
#' \item{distance}{numeric: the distance of [delta_dist()]; `NaN` likewise.}
#'
#' @seealso [delta_dist()], [delta_differences()], [delta_inseparable()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_similar(p, 1, n = 3)
#' # What tells it from the nearest?
#' delta_differences(p, c(1, delta_similar(p, 1, n = 1)$item))
#'
#' @keywords utilities
#' @export
delta_similar <- function(p, item, n = 10, characters = NULL, items = NULL,
                          match = c("overlap", "subset", "exact"), unknown = TRUE,
                          inapplicable = TRUE, use_extremes = FALSE) {
  check_parser(p)
  n_items <- p$item_count()
  item <- check_one_item(item, n_items)
  check_count(n, "n", 1L, "Inf for every item")
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, n_items)
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  found <- run_core(.Call(pellux_similar, p, item, characters, items, as.integer(min(n, n_items)),
                          rules$match, unknown, inapplicable, use_extremes))
  compared <- found$differences + found$agreements
  data.frame(
    item = found$item,
    name = item_plain_names(p, found$item),
    differences = found$differences,
    agreements = found$agreements,
    unweighted = ifelse(compared > 0L, found$differences / compared, NaN),
    distance = found$distance,
    stringsAsFactors = FALSE
  )
}

#' The Pairs of Taxa That No Character Separates
#'
#' @description Finds every pair of taxa that no character of the selection
#' tells apart: a data set's blind spots, found before it is published or
#' used for identification. For each pair it names the characters that might
#' separate them once coded: those unknown in one of the two whose value in
#' the other leaves out some state or value. Pairs that share a taxon,
#' directly or through others, form a group.
#'
#' @inheritParams delta_diagnose
#' @param characters the characters; `NULL` for every one. Text characters
#'   separate nothing.
#' @param items the taxa; `NULL` for every one.
#' @param max_pairs the pairs to list at most: a data set of many taxa coded
#'   alike (a checklist awaiting its descriptions) has millions. With more,
#'   the first `max_pairs` are listed, with a warning of class
#'   `pellux_truncated_warning` (see [pellux_error]); `Inf` lists them all.
#'
#' @details A character separates two taxa when the value of either rules
#' the other out (see [delta_diagnose()]). With the defaults an unknown or
#' inapplicable value separates nothing; with `unknown = FALSE` an unknown
#' value is told from every value, so that the pairs left are those coded
#' alike. [delta_check()] notes the same pairs.
#'
#' On 40,000 taxa of 500 characters the search takes about a tenth of a
#' second on a few threads (see `options(Pellux.threads)`), and stops at
#' Ctrl-C.
#'
#' @return A data frame, one row per pair, by first then second taxon:
#' \item{item_1, item_2}{integer: the two item numbers, the lower first.}
#' \item{name_1, name_2}{character: their names.}
#' \item{group}{integer: the group of the pair, numbered from 1 by the lowest
#'   taxon of each group.}
#' \item{unknown_1}{list of integer vectors: the characters unknown in
#'   `item_1` that might separate the pair once coded: the cells to score next.}
#' \item{unknown_2}{list of integer vectors: likewise in `item_2`.}
#'
#' @seealso [delta_check()], [delta_diagnose()], [delta_differences()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_inseparable(p)   # every oak can be told from every other
#' # By leaf characters alone?
#' delta_inseparable(p, characters = 6:17)
#'
#' @keywords utilities
#' @export
delta_inseparable <- function(p, characters = NULL, items = NULL, max_pairs = 10000,
                              match = c("overlap", "subset", "exact"), unknown = TRUE,
                              inapplicable = TRUE, use_extremes = FALSE) {
  check_parser(p)
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, p$item_count())
  check_count(max_pairs, "max_pairs", 1L, "Inf for every pair")
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  found <- run_core(.Call(pellux_inseparable, p, characters, items, as.numeric(max_pairs),
                          rules$match, unknown, inapplicable, use_extremes))
  if (found$more) {
    limit <- format(max_pairs, big.mark = ",")
    raise_warning("truncated",
                  sprintf("More than %s pairs of taxa are separated by no character: the first %s are listed (max_pairs = Inf lists them all)",
                          limit, limit),
                  limit = max_pairs)
  }
  result <- data.frame(
    item_1 = found$first,
    item_2 = found$second,
    name_1 = item_plain_names(p, found$first),
    name_2 = item_plain_names(p, found$second),
    group = found$group,
    stringsAsFactors = FALSE
  )
  result$unknown_1 <- found$score_first
  result$unknown_2 <- found$score_second
  result
}

