# A DELTA data set as the objects of R's phylogenetic packages: phangorn's
# phyDat (through its generic as.phyDat), Claddis's cladisticMatrix and the
# token matrix of TreeTools. The cells come from the parser's coded matrix.

#' Convert a Parser to phangorn's phyDat
#'
#' @description The method of \pkg{phangorn}'s generic `as.phyDat()` for a
#' [`DeltaParser`]: `phangorn::as.phyDat(p)` is [as_phyDat()]`(p)`. It is
#' registered when \pkg{phangorn} is loaded, without attaching either
#' package.
#'
#' @param x a [`DeltaParser`].
#' @param ... passed to [as_phyDat()]: `characters` and `inapplicable`.
#'
#' @return A `phyDat` object, as [as_phyDat()] returns it.
#'
#' @examplesIf requireNamespace("phangorn", quietly = TRUE)
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' phangorn::as.phyDat(p, characters = c(2, 4, 6))
#'
#' @keywords manip
#' @exportS3Method phangorn::as.phyDat
as.phyDat.Rcpp_DeltaParser <- function(x, ...) as_phyDat(x, ...)

#' The Data Set as a Claddis cladisticMatrix
#'
#' @description Turns a DELTA data set into the `cladisticMatrix` object of
#' the package \pkg{Claddis}, for its distances, ordinations and
#' disparity analyses: a `CONTINUOUS` block of the numeric characters and a
#' `STANDARD` block of the multistate ones.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param characters the numbers of the characters to take, in the order
#'   wanted: multistate and numeric characters. `NULL` (the default) takes
#'   every multistate and numeric character.
#'
#' @details The object is made without \pkg{Claddis}, which checks it with its
#' own functions (`Claddis::check_cladisticMatrix()`). Its blocks are:
#' - `matrix_1`, `"CONTINUOUS"`, when there are numeric characters
#'   without key states: each cell the middle of the item's normal range
#'   (extremes in brackets set aside; one value gives itself), ordering
#'   `"continuous"`;
#' - the next block, `"STANDARD"`, the multistate characters (and the
#'   numeric ones with key states in a `*KEY STATES` directive), states
#'   numbered from 0 as Claddis numbers them: `"0"`, states combined with
#'   `&` in DELTA as Claddis's polymorphism `"0&2"`, alternatives
#'   (`1/3`) and ranges as its uncertainty `"0/2"`; ordering `"ordered"`
#'   for an ordered character (and a keyed numeric one), else
#'   `"unordered"`; up to 32 states.
#'
#' As Claddis writes them, an unknown cell (`U`, a comment alone, no value,
#' and `V`) is `NA` and an inapplicable one (`-`, or by a dependency rule)
#' is `""`. Implicit values fill the cells they apply to. Weights are 1;
#' `minimum_values` and `maximum_values` are the smallest and largest
#' states or values shown. Taxa are the item names made of letters, digits
#' and `_`, as Claddis takes them (see [write_delta_nexus()]); the
#' characters are labelled with their plain features.
#'
#' @return An object of class `cladisticMatrix`: a list of `topper`
#' (`header`, `step_matrices`) and one or two blocks, each a list of
#' `block_name`, `datatype`, `matrix` (a character matrix, a row per item),
#' `ordering`, `character_weights`, `minimum_values`, `maximum_values` and
#' `characters` (`symbols`, `missing`, `gap`).
#'
#' @seealso [delta_tokens()] for TreeTools, [as_phyDat()] for phangorn,
#' [write_delta_nexus()].
#'
#' @examplesIf requireNamespace("Claddis", quietly = TRUE)
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' m <- as_cladistic_matrix(p)
#' m$matrix_2$matrix[1:4, 1:6]
#' Claddis::check_cladisticMatrix(m)
#'
#' @keywords manip
#' @export
as_cladistic_matrix <- function(p, characters = NULL) {
  check_parser(p)
  check_key_states(p, NULL)
  info <- delta_characters(p)
  keys <- run_core(.Call(pellux_key_states, p, NULL))
  keyed <- !vapply(keys, is.null, TRUE)
  numeric <- info$type %in% c("integer_numeric", "real_numeric")
  usable <- info$states > 0L | numeric
  if (is.null(characters)) {
    characters <- info$character[usable]
  } else {
    characters <- check_characters(characters, nrow(info))
    other <- characters[!usable[characters]]
    if (length(other) > 0L) {
      raise_error("argument",
                  sprintf("Only multistate and numeric characters can be taken; %s %s not",
                          paste(other, collapse = ", "), if (length(other) > 1L) "are" else "is"),
                  argument = "characters")
    }
  }
  continuous <- characters[numeric[characters] & !keyed[characters]]
  discrete <- setdiff(characters, continuous)
  if (length(characters) == 0L) {
    raise_error("data", "There is no character to take", file = NA_character_)
  }
  if (p$item_count() == 0L) raise_error("data", "There is no item to take", file = NA_character_)
  taxa <- claddis_taxon_names(p)
  labels <- make_distinct(nexus_labels(info$feature[characters],
                                       sprintf("character %d", characters)),
                          sprintf("DELTA %d", characters))
  names(labels) <- characters
  block <- function(numbers, style, name, datatype, ordering, symbols) {
    cells <- run_core(.Call(pellux_state_tokens, p, numbers, style))
    minimum <- attr(cells, "minimum")
    maximum <- attr(cells, "maximum")
    attributes(cells) <- NULL
    dim(cells) <- c(length(taxa), length(numbers))
    dimnames(cells) <- list(taxa, unname(labels[as.character(numbers)]))
    list(block_name = name, datatype = datatype, matrix = cells, ordering = ordering,
         character_weights = rep(1, length(numbers)), minimum_values = minimum,
         maximum_values = maximum,
         characters = list(symbols = symbols, missing = "?", gap = "-"))
  }
  blocks <- list()
  if (length(continuous) > 0L) {
    blocks <- c(blocks, list(block(continuous, "continuous", "Continuous_characters",
                                   "CONTINUOUS", rep("continuous", length(continuous)), NULL)))
  }
  if (length(discrete) > 0L) {
    states <- ifelse(keyed, lengths(lapply(keys, `[[`, "low")), info$states)[discrete]
    too_many <- discrete[states > 32L]
    if (length(too_many) > 0L) {
      raise_error("data",
                  sprintf("Character%s %s %s more than 32 states, more than Claddis's symbols",
                          if (length(too_many) > 1L) "s" else "", paste(too_many, collapse = ", "),
                          if (length(too_many) > 1L) "have" else "has"), file = NA_character_)
    }
    ordered <- info$type[discrete] == "ordered_multistate" | keyed[discrete]
    blocks <- c(blocks, list(block(discrete, "claddis", "Discrete_characters", "STANDARD",
                                   ifelse(ordered, "ordered", "unordered"),
                                   c(0:9, LETTERS[1:22])[seq_len(max(states))])))
  }
  names(blocks) <- paste0("matrix_", seq_along(blocks))
  files <- c(p$get_filename(), p$get_items_filename(),
             if (p$has_specifications()) p$get_specs_filename())
  structure(c(list(topper = list(header = paste("Written by Pellux from the DELTA files",
                                                paste(basename(files), collapse = ", ")),
                                 step_matrices = NULL)),
              blocks),
            class = "cladisticMatrix")
}

#' The Discrete Characters as a Matrix of Tokens for TreeTools
#'
#' @description A character matrix of the discrete characters of a DELTA data
#' set, one token per cell, as \pkg{TreeTools}' `MatrixToPhyDat()` takes it
#' (and as its `ReadCharacters()` returns it).
#'
#' @inheritParams write_delta_nexus
#'
#' @details States are numbered from 0 and written with one symbol each,
#' `0` to `9` then `A` to `V` (32 states at most): a cell is one symbol
#' (`"2"`), several in braces (`"{02}"`) for the values of an item joined
#' by `/` or `&` and the states of a range, `"?"` for an unknown or
#' variable one (`U`, `V`, a comment alone, no value) and `"-"` for an
#' inapplicable one (coded `-`, or by a dependency rule). The states are
#' those the coded matrix reads, implicit values included, as in
#' [write_delta_nexus()]; numeric characters are taken through their key
#' states (numeric characters without key states are left out with a
#' warning).
#'
#' @return A character matrix with a row per item, named by the item names
#' made of letters, digits and `_`, and a column per character, named by
#' its plain feature; its attribute `state.labels` gives, per character, the
#' labels of its states, as `TreeTools::ReadCharacters()` gives them.
#'
#' @seealso [as_cladistic_matrix()], [as_phyDat()], [write_delta_tnt()].
#'
#' @examplesIf requireNamespace("TreeTools", quietly = TRUE)
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' tokens <- delta_tokens(p, characters = c(2, 4, 6, 12))
#' tokens[1:4, ]
#' TreeTools::MatrixToPhyDat(tokens)
#'
#' @keywords manip
#' @export
delta_tokens <- function(p, characters = NULL) {
  check_parser(p)
  check_key_states(p, NULL)
  chosen <- discrete_characters(p, characters, NULL, 32L, "cannot be written with one symbol each",
                                "give them in a *KEY STATES directive of the specifications file")
  numbers <- chosen$characters
  if (length(numbers) == 0L) {
    raise_error("data", "There is no character to write", file = NA_character_)
  }
  if (p$item_count() == 0L) raise_error("data", "There is no item to write", file = NA_character_)
  cells <- run_core(.Call(pellux_state_tokens, p, numbers, "treetools"))
  attributes(cells) <- NULL
  dim(cells) <- c(p$item_count(), length(numbers))
  labels <- make_distinct(nexus_labels(chosen$info$feature[numbers],
                                       sprintf("character %d", numbers)),
                          sprintf("DELTA %d", numbers))
  dimnames(cells) <- list(claddis_taxon_names(p), labels)
  attr(cells, "state.labels") <- unname(discrete_state_labels(p, chosen))
  cells
}

# Item names as Claddis takes them (in NEXUS files and in its own objects):
# ASCII letters, digits and '_' only, as claddis_taxon_names_of makes them.
claddis_taxon_names <- function(p) taxon_words(p, claddis_taxon_names_of)

# The plain item names made words by safe(names, fallback): an empty name
# "item_n", a name that occurs twice with its item number added.
taxon_words <- function(p, safe) {
  fallback <- sprintf("item_%d", seq_len(p$item_count()))
  names <- safe(plain_names(p, parser_encoding(p)), fallback)
  twice <- names %in% names[duplicated(names)]
  names[twice] <- paste0(names[twice], "_", fallback[twice])
  names
}

# Words of ASCII letters, digits and '_': accented letters without their
# accents where the system's iconv can say so, runs of anything else as one
# '_'; an empty word takes its fallback.
claddis_taxon_names_of <- function(x, fallback) {
  x <- iconv(enc2utf8(x), "UTF-8", "ASCII//TRANSLIT", sub = "_")
  x <- gsub("_+", "_", gsub("^_+|_+$", "", gsub("[^A-Za-z0-9_]+", "_", x)))
  x[is.na(x) | !nzchar(x)] <- fallback[is.na(x) | !nzchar(x)]
  x
}
