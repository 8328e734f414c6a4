# A DELTA data set as phangorn's phyDat: the discrete characters with a
# contrast matrix that keeps every set of states an item may show.

#' The Discrete Characters as a phangorn phyDat Object
#'
#' @description Turns the multistate characters of a DELTA data set, and its numeric
#' characters that have key states, into a `phyDat` object of the
#' package \pkg{phangorn} (type `"USER"`), for parsimony and likelihood
#' trees. Its contrast matrix keeps every set of states an item may show:
#' polymorphism and uncertainty are kept, not dropped.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param characters the numbers of the characters to code, in the order
#'   wanted: multistate characters, and numeric characters with key states.
#'   `NULL` (the default) codes every multistate and numeric character
#'   in DELTA order.
#' @param inapplicable how an inapplicable cell is coded: `"missing"`
#'   (the default) as \samp{?}, every level; `"state"` as a level of
#'   its own, \samp{-}, which then counts as one more state in parsimony.
#'
#' @details \pkg{phangorn} is a suggested package: `as_phyDat` says so in its
#' error when it is not installed.
#'
#' **Levels and cells.** The levels are \samp{"0"}, \samp{"1"}, \ldots:
#' DELTA state 1 is level \samp{"0"}, as in [write_delta_nexus()],
#' up to the largest number of states of the characters coded, and
#' \samp{"-"} with `inapplicable = "state"`. Each cell is a row of the
#' contrast matrix (its name in `attr(x, "allLevels")`): one state
#' (\samp{"2"}), a set of states (\samp{"0/2"}: the values of an item
#' joined by \samp{/} or \samp{&}, the ends of a range of an unordered
#' character, every state of a range of an ordered one), \samp{"?"} (every
#' level) for an unknown or uncoded item and for values that name no state,
#' or \samp{"-"}. \samp{V} (variable) is every state of the character. The
#' sets come from the parser's coded matrix, with implicit values and
#' dependency rules applied as [write_delta_nexus()] applies them;
#' phangorn's Fitch parsimony treats a set as any of its states.
#'
#' **Key states.** A numeric character is coded only through key states
#' given by a \samp{*KEY STATES} directive of the specifications file
#' (\samp{*KEY STATES 2,~199/200-499/500~}): an item shows every key state
#' that its normal range (extremes left out) overlaps. The directive also
#' regroups the states of a multistate character (\samp{8,1-3/4-6/7}).
#' Numeric characters without key states are left out, and so are
#' characters of more than 64 states: by default quietly, listed in the
#' attribute `"left_out"` of the result; when they were asked for by number
#' in `characters`, also with a warning of class `pellux_left_out_warning`.
#' [write_delta_nexus()] takes key states as an argument too.
#'
#' **Taxa.** The items are named by their plain names (without comments
#' and RTF marks); a name that occurs twice gets its item number
#' (\samp{"Juncus (item 5)"}). Identical characters are stored once, as
#' phangorn does, with their weights.
#'
#' @return A `phyDat` object with one sequence per item: the attributes
#' `weight`, `nr`, `nc`, `index`, `levels`,
#' `allLevels`, `type` and `contrast` that
#' `phangorn::phyDat(type = "USER", contrast = )` gives, and `left_out`, a
#' data frame of the characters left out, `character` and `reason`.
#'
#' @section Errors:
#' A package error (`pellux_package_error`, see [`pellux_error`]) says when
#' phangorn is not installed; an argument error (`pellux_argument_error`)
#' when `characters` holds numbers out of range or text characters; a data
#' error (`pellux_data_error`) when there is no character or no item to
#' code, or the key states of the specifications file are wrong.
#'
#' @seealso [write_delta_nexus()] and [write_delta_tnt()]
#'   for files that phylogenetic programs read; [delta_dist()] for
#'   distances between items.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' chars <- delta_characters(p)
#' multistate <- chars$character[chars$states > 0]
#' if (requireNamespace("phangorn", quietly = TRUE)) {
#'   x <- as_phyDat(p, characters = multistate)
#'   x
#'   tree <- phangorn::pratchet(x, trace = 0, minit = 5, maxit = 20)
#'   phangorn::parsimony(tree, x)
#'   plot(tree)
#'   # Inapplicable cells as a state of their own.
#'   attr(as_phyDat(p, multistate, inapplicable = "state"), "levels")
#' }
#'
#' @keywords manip
#' @export
as_phyDat <- function(p, characters = NULL, inapplicable = c("missing", "state")) {
  check_parser(p)
  inapplicable <- check_choice(inapplicable, c("missing", "state"), "inapplicable")
  if (!requireNamespace("phangorn", quietly = TRUE)) {
    raise_error("package", paste("as_phyDat() makes objects of the package phangorn, which is not",
                                 "installed: install.packages(\"phangorn\")",
                                 "(on Debian: apt-get install r-cran-phangorn)"),
                package = "phangorn")
  }
  check_key_states(p, NULL)
  chosen <- discrete_characters(p, characters, NULL, 64L, "cannot be coded as one set of states",
                                "give them in a *KEY STATES directive of the specifications file",
                                verb = "coded")
  if (length(chosen$characters) == 0L) {
    raise_error("data", "There is no character to code", file = NA_character_)
  }
  if (p$item_count() == 0L) raise_error("data", "There is no item to code", file = NA_character_)
  coded <- run_core(.Call(pellux_discrete_patterns, p, chosen$characters, NULL,
                          inapplicable == "state"))
  data <- coded$data
  names(data) <- export_item_labels(p)
  # The attributes that phangorn::phyDat(type = "USER", contrast = ) gives.
  structure(data, weight = coded$weight, nr = length(coded$weight), nc = length(coded$levels),
            index = coded$index, levels = coded$levels, allLevels = coded$allLevels,
            type = "USER", contrast = coded$contrast, left_out = chosen$left_out,
            class = "phyDat")
}
