#' Read Taxonomic Descriptions in the DELTA Format
#'
#' @description Pellux reads a DELTA (DEscription Language for TAxonomy) data set: a
#' characters file (the descriptive characters with their features, states,
#' units and types), an items file (the taxa, each with a name and attributes
#' giving values of characters) and, optionally, a specifications file
#' (character types, implicit values, dependencies between characters). A
#' compiled parser holds the data set; R code asks it questions.
#'
#' @details \describe{
#'   \item{[read_delta()]}{reads a data set's folder (or its files) and
#'   returns a [`DeltaParser`], which answers one question per method call:
#'   `p$char_feature(3)`, `p$states(12)`,
#'   `p$find_all_matching(12, 3, TRUE, TRUE)`, and about ninety more.}
#'   \item{[delta_directives()]}{reads the directive files of the DELTA
#'   programs beside the data (`tonat`, `tokey`, `toint`, ...), with the files
#'   they name, one row per directive with its arguments.}
#'   \item{[delta_characters()], [delta_states()],
#'   [delta_items()], [delta_attributes()],
#'   [delta_matrix()]}{gather the answers into plain data frames
#'   (and a matrix) of UTF-8 strings.}
#'   \item{[delta_check()]}{lists the problems of the data set,
#'   such as values that name no state or a character coded twice, one
#'   row each.}
#'   \item{`summary(p)`, `dim(p)`, `as.data.frame(p)`,
#'   `as.matrix(p)`}{count what the data set holds, give its items by
#'   characters, its attributes and its matrix
#'   ([`summary.Rcpp_DeltaParser`]).}
#' }
#' DELTA files are 8-bit text, by convention Windows-1252; the table functions
#' convert their texts to UTF-8 (see [read_delta()]).
#'
#' The package comes with a small data set of twelve oaks described by 25
#' characters, in `system.file("extdata", "quercus", package = "Pellux")`,
#' and a vignette that walks through it: `vignette("pellux")`.
#'
#' @seealso [`DeltaParser`], [read_delta()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' p
#' summary(p)
#' head(delta_characters(p))
#'
#' @keywords package
#' @useDynLib Pellux, .registration = TRUE
#' @import methods
#' @import Rcpp
#' @importFrom graphics abline axis box image legend par
#' @importFrom cli cli_progress_bar
"_PACKAGE"

#' Options of Pellux
#'
#' @description Pellux reads one option and one environment variable, both
#' about the number of threads its long calls use: reading a large items
#' file, building the coded matrix, the tables, distances, descriptions, keys
#' and the identification page.
#'
#' @section Options:
#' \describe{
#'   \item{`Pellux.threads`}{the number of threads a call uses: one whole
#'   number, 1 or more, such as `options(Pellux.threads = 4)`. Not set by
#'   default.}
#' }
#'
#' @section Environment variables:
#' \describe{
#'   \item{`PELLUX_THREADS`}{the same number, read when the option is not
#'   set, such as `PELLUX_THREADS=4` in `.Renviron` or the shell.}
#' }
#' Without either, a call uses half the cores of the machine, at least one,
#' and at most two when `R CMD check` limits the cores a package may use
#' (`_R_CHECK_LIMIT_CORES_`). A call never uses more threads than the
#' machine has cores. A setting that is not a whole number from 1 up is an
#' error (`pellux_argument_error`) of the call that reads it. The results are
#' the same whatever the number of threads.
#'
#' Long calls show a progress bar once they have run for two seconds in an
#' interactive session (never while knitr writes a document or testthat
#' runs tests), and stop at Ctrl-C or at a time limit of [setTimeLimit()].
#'
#' @seealso [`pellux_error`] for the conditions Pellux signals.
#'
#' @examples
#' old <- options(Pellux.threads = 1)
#' getOption("Pellux.threads")
#' options(old)
#' @name Pellux-options
#' @aliases Pellux.threads PELLUX_THREADS
#' @keywords misc
NULL
