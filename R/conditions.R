#' The Conditions Pellux Signals
#'
#' @description Every error that a function of Pellux raises is of class
#' `"pellux_error"` and of one kind, which gives its first class and the
#' fields it carries; scripts catch them by class with [tryCatch()] or
#' [withCallingHandlers()]. Warnings say what a user must act on, and are of
#' class `"pellux_warning"` and of one kind as well. Routine facts, such as
#' the numeric characters that a discrete export leaves out, are neither: they
#' are part of the result (see [write_delta_nexus()]).
#'
#' @section Errors:
#' \describe{
#'   \item{`pellux_argument_error`}{an argument that the function refuses: of
#'   the wrong type or length, a number out of range, an observation that names
#'   no character or state, key states that do not read. The field `argument`
#'   names it (`"items"`, `"observed"`, `"key_states"`); `NA` when the compiled
#'   code refused a value it was handed, such as the option `Pellux.threads`
#'   (see [`Pellux-options`]).}
#'   \item{`pellux_read_error`}{a file of the data set that cannot be read:
#'   missing, not DELTA text, or failing to parse. The fields `file` (the
#'   path), `which` (`"characters"`, `"items"` or `"specifications"`) and
#'   `line` (`NA` when unknown); see [read_delta()].}
#'   \item{`pellux_write_error`}{a file that cannot be written: its folder is
#'   missing or not writable, the disk is full. The field `file` is the path;
#'   a file that was there before is left as it was.}
#'   \item{`pellux_data_error`}{a data set that the function cannot use as it
#'   is: no item or no character to work on, key states of the
#'   specifications file that do not read. The field `file` names the file at
#'   fault, `NA` when no one file is.}
#'   \item{`pellux_package_error`}{a suggested package that the function needs
#'   is not installed. The field `package` names it.}
#' }
#' The message of each is one sentence, or for a read error a few lines, that
#' says what was wrong and what was expected.
#'
#' The methods of a [`DeltaParser`] itself (`p$char_feature(99)`), and
#' `new(DeltaParser, ...)`, are the compiled parser's interface: their errors
#' are of the classes that the interface gives them, `"C++Error"` and the
#' name of the compiled exception (`"std::out_of_range"` for a number out of
#' range), with the messages listed in `?DeltaParser`.
#'
#' @section Warnings:
#' \describe{
#'   \item{`pellux_encoding_warning`}{texts hold bytes that the encoding in
#'   which they are read does not define; they are shown as `<xx>`. Read the
#'   data set with the right `encoding` (see [read_delta()]). The field
#'   `encoding` names the encoding.}
#'   \item{`pellux_left_out_warning`}{characters that were asked for by
#'   number and cannot be exported, such as a numeric character without key
#'   states. The field `characters` holds their numbers.}
#'   \item{`pellux_image_warning`}{image files that the image directives name
#'   and [write_delta_key_html()] shows as their captions: not found in the
#'   folders it looks in, or not an image a browser shows. The field `files`
#'   holds their names.}
#'   \item{`pellux_truncated_warning`}{a result cut at a limit that the call
#'   sets, such as the `max_pairs` of [delta_inseparable()]: raise the limit
#'   for the rest. The field `limit` holds it.}
#' }
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' e <- tryCatch(delta_identify(p, list("99" = 1)), pellux_error = identity)
#' class(e)
#' e$argument
#' conditionMessage(e)
#'
#' # Every kind is caught by its own class
#' tryCatch(write_delta_nexus(p, file.path(tempdir(), "no-folder", "oaks.nex")),
#'          pellux_write_error = function(e) cat("Not written:", e$file, "\n"))
#' @name pellux_error
#' @aliases pellux_argument_error pellux_read_error pellux_write_error
#'   pellux_data_error pellux_package_error pellux_warning
#'   pellux_encoding_warning pellux_left_out_warning pellux_truncated_warning
#'   pellux_image_warning
#' @keywords error
NULL

# A condition of the package: of classes "pellux_<kind>_<type>",
# "pellux_<type>", then base R's, with the message and the fields in ...
# (call is left out: the message says what went wrong and where).
pellux_condition <- function(kind, message, ..., type = c("error", "warning")) {
  type <- match.arg(type)
  structure(class = c(paste0("pellux_", kind, "_", type), paste0("pellux_", type), type,
                      "condition"),
            list(message = message, call = NULL, ...))
}

# Stops with an error of the package of the given kind ("argument", "read",
# "write", "data", "package"); the fields go in ....
raise_error <- function(kind, message, ...) {
  stop(pellux_condition(kind, message, ..., type = "error"))
}

# Warns with a warning of the package of the given kind ("encoding", "left_out", "truncated",
# "image").
raise_warning <- function(kind, message, ...) {
  warning(pellux_condition(kind, message, ..., type = "warning"))
}

# Stops with the argument error of the package's one style, which names the
# argument, says what it accepts and shows the value given:
# "tolerance must be one whole number, 0 or more, not -1".
refuse_argument <- function(name, accepted, value) {
  raise_error("argument", sprintf("%s must be %s, not %s", name, accepted, show_value(value)),
              argument = name)
}

# A value as R code, short enough for a message.
show_value <- function(x) {
  text <- paste(deparse(x, width.cutoff = 60L, nlines = 2L), collapse = " ")
  if (nchar(text) > 60L) text <- paste0(substr(text, 1L, 57L), "...")
  text
}

# What expr, a .Call() of the compiled code, answers; an error of the
# compiled code becomes one of the package's: an argument error for a value
# it refused (its invalid_argument and out_of_range exceptions), else a data
# error. A file that could not be written (tWriteError) goes on to the
# writer, which names the file; errors of R itself (a time limit) and
# interrupts go on as they are.
run_core <- function(expr) {
  tryCatch(expr, "C++Error" = function(e) {
    if (inherits(e, "tWriteError")) stop(e)
    refused <- inherits(e, c("std::invalid_argument", "std::out_of_range", "std::domain_error"))
    if (refused) {
      raise_error("argument", conditionMessage(e), argument = NA_character_)
    }
    raise_error("data", conditionMessage(e), file = NA_character_)
  })
}
