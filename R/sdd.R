# A DELTA data set and SDD 1.1 (TDWG Structured Descriptive Data), the XML
# that Xper and Lucid exchange: the core writes SDD from the parser; SDD is
# read with the xml2 package into the tables that write_delta() takes, which
# the core writes as a DELTA folder.

#' Write a DELTA Data Set as SDD
#'
#' @description Writes a DELTA data set as an SDD 1.1 document (TDWG
#' Structured Descriptive Data), the XML format that Xper and Lucid import
#' and export. The document is valid against the SDD 1.1 schema.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write.
#' @param title the label of the data set; `NULL` (the default) takes the
#'   text of the characters file's `*SHOW` directive.
#' @param overwrite `TRUE` replaces `file` when it exists; `FALSE` (the
#'   default) raises an error then.
#' @param directives the directive files whose images are written (see
#'   Details), such as `c("cimages", "timages")`, found as
#'   [delta_directives()] finds them; `NULL` (the default) takes every
#'   directive file of the folder the parser was read from
#'   (`read_delta(dir)`), and none for a parser read from its files;
#'   `character(0)` writes no images.
#'
#' @details The document holds one `Dataset` with:
#' - `TaxonNames` and `CodedDescriptions`: a taxon name and a coded
#'   description per item, in item order, labelled with its name.
#' - `Characters`: a `CategoricalCharacter` per multistate character, with
#'   its states (`StateDefinition`) and its measurement scale (`Ordinal`
#'   for an ordered one, `Nominal` else); a `QuantitativeCharacter` per
#'   numeric character, with its unit (`MeasurementUnit`) and
#'   `ValuesAreInteger` for an integer one; a `TextCharacter` per text
#'   character. Characters are numbered `c1`, `c2`, ... and states
#'   `c2s1`, `c2s2`, ..., in DELTA order.
#' - `CharacterTrees`: one tree with a node per character (`CharNode`)
#'   in DELTA order. The characters that the `DEPENDENT CHARACTERS`
#'   directive makes inapplicable go below a concept node (`Node`) whose
#'   dependency rule lists the controlling states (`InapplicableIf`).
#'
#' A coded description gives, for each character that the item codes (its
#' first attribute for the character), what it says:
#' - for a multistate character, the states the item may show
#'   (`Categorical`): alternatives `1/3` as an `OrSet`, a combination
#'   `1&3` as an `AndSet`, a range `1-3` as the states between its ends for
#'   an ordered character and its two ends for an unordered one, `V` as
#'   every state, the implicit value where the item leaves the character
#'   out (and no rule makes it inapplicable);
#' - for a numeric character, a `Quantitative` per alternative: the normal
#'   range as `UMethLower` and `UMethUpper` (one value gives both), a
#'   middle value (`2-3-5`) as `Mean`, the extremes in brackets as `Min` and
#'   `Max`;
#' - for a text character, its text (`TextChar`, `Content`);
#' - `U` as the status `DataUnavailable`, `-` as `NotApplicable`.
#'
#' The comment of an attribute is a `Note` of its character's element, the
#' comment after a value a `Note` of its state (or of its `Quantitative`).
#' Texts are written in UTF-8, read in the encoding of the parser (see
#' [read_delta()]); their RTF marks (`\i{}`, `\deg`, ...) become plain
#' text, and their comments in angle brackets are kept. What SDD cannot hold
#' as the files say it is written as near as SDD allows and told in one
#' warning: an attribute that joins values by both `&` and `/` is written
#' as an `OrSet`, a `V` of a numeric character as `DataUnavailable`.
#'
#' - `MediaObjects`: the images of the directive files, each an `Image`
#'   labelled with its \samp{@subject} (else its file name) whose `Source`
#'   is its file name as written (a URI, with blanks and the like
#'   percent-encoded), and a `Sound` for its \samp{@sound}. Those of
#'   \samp{*CHARACTER IMAGES} are shown (`MediaObject ref`) in the
#'   `Representation` of their character and of each state that an
#'   \samp{@state} overlay of theirs names; those of \samp{*TAXON IMAGES} in
#'   the coded description of their item; \samp{*STARTUP IMAGES} and the
#'   \samp{*CHARACTER KEYWORD IMAGES} and \samp{*TAXON KEYWORD IMAGES} in the
#'   data set's. A directive read through several files counts once.
#'
#' [read_sdd()] reads the document back into the same coded matrix, and its
#' images into the same `cimages` and `timages`.
#'
#' @return `file`, invisibly.
#'
#' @section Errors:
#' An error of class `"pellux_write_error"` (with the field `file`) names
#' the file when it exists and `overwrite` is `FALSE`, when it is a folder,
#' and when it cannot be written (no such folder, no permission, a full
#' disk); the document is written to a temporary file beside it, which takes
#' its name only once it is whole, so a failure leaves the old file as it
#' was. Texts are converted to UTF-8 from any encoding [iconv()] knows;
#' a byte the encoding does not define is kept as `<xx>`, with a warning.
#'
#' @seealso [read_sdd()] to read SDD; [write_delta()] for DELTA files.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".sdd.xml")
#' write_delta_sdd(p, file)
#' cat(readLines(file, n = 12), sep = "\n")
#'
#' @keywords file
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
write_delta_sdd <- function(p, file, title = NULL, overwrite = FALSE, directives = NULL) {
  check_parser(p)
  check_file(file)
  check_flag(overwrite, "overwrite")
  check_string(title, "title", "for the characters file's *SHOW text")
  image_files <- if (is.null(directives)) {
    folder_directive_files(p)
  } else if (is.character(directives) && !anyNA(directives) && all(nzchar(directives))) {
    vapply(directives, function(name) existing_directive_file(p, name), "", USE.NAMES = FALSE)
  } else {
    refuse_argument("directives", "NULL or the names of directive files, such as \"cimages\"",
                    directives)
  }
  from <- parser_encoding(p)
  check_new_file(file, overwrite)
  created <- format(Sys.time(), "%Y-%m-%dT%H:%M:%S", tz = "UTC")
  notes <- tryCatch(
    run_core(.Call(pellux_write_sdd, p, path.expand(file), from,
                   enc2utf8(if (is.null(title)) "" else title), created,
                   unname(getNamespaceVersion("Pellux")), as.character(path.expand(image_files)))),
    tWriteError = function(e) raise_error("write", conditionMessage(e), file = file))
  warn_undefined_bytes_of(notes, from)
  warn_not_written(notes, "SDD holds some of the data set otherwise than the DELTA files:")
  invisible(file)
}

#' Read an SDD Document as a DELTA Data Set
#'
#' @description Reads an SDD 1.1 document (TDWG Structured Descriptive
#' Data, as Xper and Lucid write it, or as [write_delta_sdd()] writes it),
#' writes its data set as DELTA files into a folder and reads them with
#' [read_delta()].
#'
#' @param file the SDD file.
#' @param dir the folder the DELTA files (`chars`, `items`, `specs`) are
#'   written into; made when it does not exist. `NULL` (the default) takes a
#'   new temporary folder.
#' @param overwrite `TRUE` replaces `chars`, `items` and `specs` (and
#'   `cimages` and `timages`) when `dir` holds them; `FALSE` (the default)
#'   raises an error then.
#'
#' @details The first `Dataset` of the document is read:
#' - its characters, in document order: a `CategoricalCharacter` as an
#'   unordered multistate character, or an ordered one on the `Ordinal`
#'   measurement scale; a `QuantitativeCharacter` as a real numeric
#'   character, or an integer one with `ValuesAreInteger`, its unit (the
#'   abbreviation where there is one, with its SI prefix); a `TextCharacter`
#'   as a text character;
#' - the dependency rules of its first character tree: a character below a
#'   node whose rule says `InapplicableIf` is made inapplicable by those
#'   states (`DEPENDENT CHARACTERS`); `OnlyApplicableIf` by the other
#'   states of their character; the rules of the nodes above count too;
#' - a DELTA item per coded description, named by its label. A
#'   `Categorical` gives its states, joined by `/` (by `&` for an
#'   `AndSet`, `AndSeq` or `WithSeq`; by `-` for `Between` two states); a
#'   `Quantitative` its measures as `(Min-)UMethLower-Mean-UMethUpper(-Max)`
#'   (`Min` and `Max` as the range when there is no `UMethLower` or
#'   `UMethUpper`); a `TextChar` its content. Notes and modifiers become
#'   comments; the status `NotApplicable` is `-`, any other status `U`.
#'   Several elements for one character are alternatives joined by `/`.
#'
#' The images (`MediaObject`s of type `Image`) that characters, their states
#' and coded descriptions show are written beside the data files as the
#' directive files `cimages` (\samp{*CHARACTER IMAGES}: a \samp{#c.} entry
#' per character, its images and their states' images, each with its label
#' as its \samp{@subject}) and `timages` (\samp{*TAXON IMAGES}, an entry per
#' item, by its name), each only when there are some; [delta_directives()]
#' and [write_delta_key_html()] read them there. An image whose file name
#' holds a blank, `<`, `>` or `#` cannot stand in a DELTA image list and is
#' counted in the warning.
#'
#' What the DELTA files cannot hold is left out and told in one warning that
#' counts it: further datasets, identification keys, natural-language
#' descriptions, media other than images and those of the data set itself
#' or of no character, state or description, agents and publications, statistical
#' measures other than those above, sample data, and the like. The texts
#' are kept, in UTF-8; a `/` before a blank (which ends a DELTA text) loses
#' the blank, and angle brackets that would not pair up as DELTA comments
#' become round ones, each counted in the warning.
#'
#' A document written by [write_delta_sdd()] reads back to the same coded
#' matrix, as far as SDD holds it: implicit values come back as coded
#' values, `V` as every state, and RTF formatting as plain text.
#'
#' @return A [`DeltaParser`] on the folder written (`read_delta(dir)`), read
#' with `encoding = "UTF-8"`.
#'
#' @section Errors:
#' An error of class `"pellux_read_error"` names the file when it does not
#' exist, is not well-formed XML (with the line and libxml2's message) or
#' holds no SDD `Datasets` element with a `Dataset`. An error of class
#' `"pellux_write_error"` names the folder when it cannot be written, or
#' holds the files and `overwrite` is `FALSE`. An error of class
#' `"pellux_data_error"` lists what the DELTA files cannot be made from
#' (such as a unit that begins with a digit), and nothing is written.
#'
#' @seealso [write_delta_sdd()], [write_delta()], [read_delta()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".sdd.xml")
#' write_delta_sdd(p, file)
#' q <- read_sdd(file)
#' identical(delta_matrix(q, implicit = TRUE), delta_matrix(p, implicit = TRUE))
#' delta_dependencies(q)
#'
#' @keywords file
#' @export
read_sdd <- function(file, dir = NULL, overwrite = FALSE) {
  check_file(file)
  check_flag(overwrite, "overwrite")
  if (is.null(dir)) dir <- tempfile("sdd")
  check_file(dir, "dir")
  file <- path.expand(file)
  if (!file.exists(file) || dir.exists(file)) {
    stop(read_error(sprintf("SDD file not found: '%s'", file), file, NA_character_))
  }
  paths <- delta_folder(dir, overwrite)
  image_paths <- file.path(path.expand(dir), c("cimages", "timages"))
  if (any(file.exists(image_paths)) && !overwrite) {
    raise_error("write", sprintf("The folder %s holds %s already: overwrite = TRUE replaces %s",
                                 dir, paste(basename(image_paths[file.exists(image_paths)]),
                                            collapse = ", "),
                                 if (all(file.exists(image_paths))) "them" else "it"), file = dir)
  }
  read <- tryCatch(
    .Call(pellux_read_sdd, file, paths, image_paths),
    tDeltaError = function(e) stop(read_error(conditionMessage(e), file, NA_character_)),
    tWriteError = function(e) raise_error("write", conditionMessage(e), file = dir))
  if (length(read$problems$row) > 0L) {
    table_error(read$problems, list(names = rep("", max(read$problems$row, 1L))))
  }
  warn_not_written(read$notes,
                   sprintf("The DELTA files hold some of %s otherwise or not at all:", file))
  read_delta(dir, encoding = "UTF-8")
}
