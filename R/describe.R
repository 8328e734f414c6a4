# Natural-language descriptions of items, as the DELTA programs translate
# them: written in C++ from the coded matrix, each item's attributes and the
# layout its directives ask for; R checks the arguments and names the result.

#' Natural-Language Descriptions of Items
#'
#' @description Writes one description per item from the coded data, as the
#' DELTA programs translate a data set into natural language (the User's Guide,
#' directive TRANSLATE INTO NATURAL LANGUAGE): for each character the item
#' describes, the feature and its values, each attribute its own sentence
#' numbered by its character. A data set's own directives file (`tonat`, with
#' the `layout` it reads) says how its authors want them written: linked
#' characters in one sentence, paragraphs and subheadings, comments left out
#' or in parentheses, and more (see Details).
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers to describe; `NULL` (the default) for every item
#'   (with `directives`, every item they include).
#' @param characters the character numbers to describe, in the order they
#'   are to be written; `NULL` (the default) for every character in
#'   character order (with `directives`, every character they include).
#' @param format `"text"` (plain text), `"markdown"`, `"html"` or `"rtf"`: how
#'   the RTF marks of the texts are written (italics \samp{\\i\{\}...\\i0\{\}}
#'   as \samp{*...*}, \samp{<i>...</i>} or RTF's own, dropped in text), and
#'   how every text is escaped.
#' @param implicit whether implicit values of the specifications are
#'   described (as INSERT IMPLICIT VALUES asks); by default only the values
#'   the items code are.
#' @param file `NULL`, or where to write the descriptions (UTF-8): a text
#'   file with each item's name above its description, a markdown file with a
#'   heading per item, an RTF document, or for `"html"` one self-contained page
#'   when `file` ends in `.html` or `.htm`, else a folder (made when missing)
#'   with one page per item and an index page `index.html` linking them.
#' @param directives `NULL`, or the name of a DELTA directives file for
#'   natural-language translation (such as a data set's `tonat`), read with
#'   the files it names in `*INPUT FILE` directives (see [delta_directives()]);
#'   the data set's own files among them are not read again. A relative path
#'   that names no file of the working directory is looked for in the data
#'   set's folder.
#' @param emphasize `NULL`, or characters whose attributes are emphasized
#'   (bold) in each description (as EMPHASIZE CHARACTERS asks), and written
#'   even where the item has only their implicit value: one vector of
#'   character numbers for every item, or a list of them, one per item of
#'   `items`.
#'
#' @details **The translation.** A feature is written without its comments
#' (\samp{<mature> culms <maximum height>} gives \samp{culms}); a feature that
#' is only a comment gives no words, and the values stand alone. State texts
#' are written without their comments, except a state that is only a comment,
#' written by its comment's words. Alternatives (\samp{/}) are joined by
#' \samp{, or}, combinations (\samp{&}) by \samp{and} (\samp{a, b, and c}),
#' a range of states reads \samp{a to b}, and \samp{V} every state. Numbers
#' are written with their extremes (\samp{(3-)5-10(-12)}) and the unit after
#' each alternative (\samp{5 nerved, or 7 nerved}). The comments of attributes
#' and values are kept in their angle brackets, nested ones too. A text
#' character gives its text, with no brackets. Unknown values (\samp{U}) and
#' an inapplicable value alone (\samp{-}) give nothing, but their comments
#' are written (\samp{13,-<peculiar: ...>} reads \samp{Inflorescence
#' <peculiar: ...>}); \samp{1/-} reads \samp{..., or not applicable}. A
#' sentence begins with a capital letter, unless a \samp{|} stands before it in
#' the data (\samp{|mRNA}). Each text is decoded from its own file's bytes
#' (see [read_delta()]'s `encoding`) before it is joined to the others.
#'
#' **Variant items** (\samp{#+} after their main item) are described in full,
#' the main item's attributes with the variant's own in their place; with
#' `directives`, as the DELTA programs do: as coded, or in full with INSERT
#' REDUNDANT VARIANT ATTRIBUTES, or only where they differ from the main item
#' with OMIT REDUNDANT VARIANT ATTRIBUTES. A variant's name is written after
#' the word \samp{variant}.
#'
#' **Directives.** With `directives`, these directives of the file (and of the
#' files it reads) are applied: ADD CHARACTERS, ALTERNATE COMMA, CHARACTER FOR
#' TAXON IMAGES, DECIMAL PLACES, EMPHASIZE CHARACTERS, EMPHASIZE FEATURES,
#' EXCLUDE CHARACTERS, EXCLUDE ITEMS, INCLUDE CHARACTERS, INCLUDE ITEMS,
#' INSERT IMPLICIT VALUES, INSERT REDUNDANT VARIANT ATTRIBUTES, ITEM
#' HEADINGS, ITEM SUBHEADINGS, LINK CHARACTERS, NEW PARAGRAPHS AT CHARACTERS,
#' OMIT CHARACTER NUMBERS, OMIT COMMENTS, OMIT FINAL COMMA, OMIT
#' INAPPLICABLES, OMIT INNER COMMENTS, OMIT LOWER FOR CHARACTERS, OMIT OR FOR
#' CHARACTERS, OMIT PERIOD FOR CHARACTERS, OMIT REDUNDANT VARIANT ATTRIBUTES,
#' OMIT SPACE BEFORE UNITS, OMIT TYPESETTING MARKS, REPLACE ANGLE BRACKETS,
#' REPLACE SEMICOLON BY COMMA, TAXON IMAGES, VOCABULARY, and for the files
#' HEADING (with PRINT HEADING), PRINT WIDTH (text files), ITEM OUTPUT FILES,
#' CHARACTER FOR OUTPUT FILES, INDEX OUTPUT FILE, INDEX TEXT and INDEX
#' HEADINGS (folders of pages). Those that only steer the DELTA programs
#' (SHOW, COMMENT, LISTING FILE, PRINT FILE, INPUT FILE, TRANSLATE INTO
#' NATURAL LANGUAGE) and the data set's own (CHARACTER LIST, the
#' specifications) need nothing more; any other directive of the file is not
#' applied, and is named once in a message. The items, characters and
#' emphasized characters given as arguments add to the directives' or take
#' their place; `implicit = TRUE` inserts the implicit values too.
#'
#' @return A character vector (UTF-8) with one description per item, named by the
#' items' names without comments; `""` for an item that describes
#' none of the characters. Paragraphs are separated by a blank line in text
#' and markdown, and are \samp{<p>} elements in HTML. With `file`, `file`
#' invisibly, once it is written (whole or not at all: a write error,
#' `pellux_write_error`, leaves a file already there as it was); nothing is
#' printed.
#'
#' @seealso [delta_key()], [delta_items()], [write_delta_key_html()]
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' cat(strwrap(delta_describe(p, items = 1), exdent = 2), sep = "\n")
#' delta_describe(p, items = 1:2, characters = c(12, 8, 6))
#' delta_describe(p, items = 3, characters = 2:4, format = "html")
#' # The oaks' own layout: linked characters, paragraphs, comments in parentheses.
#' laid_out <- delta_describe(p, items = 1, directives = file.path(dir, "tonat"))
#' cat(strwrap(strsplit(laid_out, "\n\n")[[1]], exdent = 2), sep = "\n")
#' # Diagnostic characters emphasized.
#' delta_describe(p, items = 1, characters = 2:6, emphasize = c(2, 6), format = "markdown")
#' page <- tempfile(fileext = ".html")
#' delta_describe(p, format = "html", file = page)
#' unlink(page)
#' # A folder of pages, one per oak, and its index.
#' pages <- file.path(tempdir(), "oaks")
#' delta_describe(p, format = "html", file = pages)
#' head(list.files(pages))
#' unlink(pages, recursive = TRUE)
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
delta_describe <- function(p, items = NULL, characters = NULL,
                           format = c("text", "markdown", "html", "rtf"), implicit = FALSE,
                           file = NULL, directives = NULL, emphasize = NULL) {
  check_parser(p)
  format <- check_choice(format, c("text", "markdown", "html", "rtf"), "format")
  check_flag(implicit, "implicit")
  if (!is.null(items)) items <- check_items(items, p$item_count())
  if (!is.null(characters)) characters <- check_characters(characters, p$char_count())
  if (!is.null(file) && (!is.character(file) || length(file) != 1L || is.na(file) ||
                         !nzchar(file))) {
    refuse_argument("file", "NULL or one file name", file)
  }
  if (!is.null(directives)) directives <- check_directives_file(p, directives)
  if (!is.null(emphasize) && is.null(items) && is.list(emphasize)) {
    refuse_argument("emphasize", "one vector of character numbers when items is NULL", emphasize)
  }
  emphasize <- check_emphasize(emphasize, if (is.null(items)) p$item_count() else length(items),
                               p$char_count())
  folder <- !is.null(file) && format == "html" && !grepl("\\.html?$", file, ignore.case = TRUE)
  output <- if (is.null(file)) "none" else if (folder) "pages" else "document"
  result <- describe_result(p, items, characters, format, implicit, emphasize, output,
                            directives)
  texts <- stats::setNames(result$texts, result$names)
  if (is.null(file)) return(texts)
  if (!folder) {
    return(write_file_whole(file, list(charToRaw(result$document))))
  }
  write_folder(file, result$pages)
}

# The descriptions of items (numbers checked) in format, named by the items'
# plain names, as delta_describe() returns them.
describe_items <- function(p, items, characters, format, implicit = FALSE, emphasize = NULL) {
  result <- describe_result(p, items, characters, format, implicit, emphasize)
  stats::setNames(result$texts, result$names)
}

# The descriptions and headings of items in format, as the core writes them,
# with the document or the pages of a folder that output asks for ("none",
# "document" or "pages"), as the directives file directives asks (NULL for
# the default translation). items or characters NULL: those the directives
# include, or all. The directives it does not apply are named in a message.
describe_result <- function(p, items, characters, format, implicit, emphasize = NULL,
                            output = "none", directives = NULL) {
  encoding <- parser_encoding(p)
  result <- run_core(.Call(pellux_describe, p, if (is.null(items)) NULL else as.integer(items),
                           if (is.null(characters)) NULL else as.integer(characters), format,
                           implicit, emphasize, encoding,
                           if (is.null(directives)) NULL else path.expand(directives), output))
  if (isTRUE(result$undefined_bytes)) {
    warn_undefined_bytes(if (identical(encoding, "auto")) "CP1252" else encoding)
  }
  if (length(result$unapplied) > 0L) {
    message(sprintf("Directives not applied to the descriptions: %s",
                    paste(result$unapplied, collapse = ", ")))
  }
  result
}

# Writes the pages (texts named by their file names) into folder, made when
# missing, each page whole or not at all. Returns folder, invisibly.
write_folder <- function(folder, pages) {
  if (!dir.exists(folder) && !dir.create(folder, recursive = TRUE, showWarnings = FALSE)) {
    raise_error("write", sprintf("Cannot write the file %s: the folder cannot be made", folder),
                file = folder)
  }
  for (name in names(pages)) {
    text <- pages[[name]]
    write_file_whole(file.path(folder, name), list(charToRaw(text)))
  }
  invisible(folder)
}

# UTF-8 texts with their RTF marks in format ("text", "markdown", "html";
# "plain" also drops comments and squeezes blanks, and "label" gives a text
# that is only a comment the comment's words).
rich_text <- function(texts, format) {
  run_core(.Call(pellux_rich_text, as.character(texts), format))
}

# The names of the given items without their comments, in the parser's
# encoding: only those asked for are made plain.
item_plain_names <- function(p, items) {
  names <- .Call(pellux_item_variants, p)$plain_name[items]
  plain_text(to_utf8(names, parser_encoding(p)))
}
