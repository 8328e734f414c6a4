# A DELTA data set written as its characters, items and specifications
# files: a parser's (all of it, or chosen characters and items renumbered),
# or one kept as tables, as a spreadsheet keeps it. The core writes the files
# and checks the tables; R checks the arguments and hands them over.

#' Write a DELTA Data Set
#'
#' @description Writes a DELTA data set as its three files, `chars`, `items`
#' and `specs`, into a folder: a parser's data set, whole or with chosen
#' characters and items, or a data set kept as tables, as a spreadsheet keeps
#' it. The files read back with [read_delta()] and work with the DELTA
#' programs.
#'
#' @param x a [`DeltaParser`] (read from a folder with [read_delta()], its
#'   directive files are written too), or a list of tables: `characters` (shaped
#'   as [delta_characters()] returns it: the columns `feature` and `type`,
#'   and optionally `unit`, `implicit_value` and `implicit_value_2`),
#'   `matrix` (as [delta_matrix()] returns it: a row per item, named by its
#'   row names or a column `name`, and a column per character, in order),
#'   and, when there are multistate characters or rules, `states` (as
#'   [delta_states()]: `character`, `state`, `text`) and `dependencies`
#'   (as [delta_dependencies()]: `character`, `state`, `dependent`).
#' @param dir the folder to write into; it is made when it does not exist.
#' @param items,characters the numbers of the items and of the characters
#'   to write, in the order wanted; `NULL` (the default) writes all of them
#'   in their order.
#' @param implicit `TRUE` writes the implicit values as attributes of the
#'   items that leave their character out (where no dependency rule makes it
#'   inapplicable), as DELTA's `INSERT IMPLICIT VALUES` does; `FALSE` (the
#'   default) leaves them to the `IMPLICIT VALUES` directive.
#' @param encoding `"source"` (the default) writes the texts as they were
#'   read, byte for byte (tables in UTF-8); `"UTF-8"` writes them in UTF-8,
#'   converted as the tables of the package read them (the encoding given to
#'   [read_delta()]: `"auto"` reads each text that is not UTF-8 as
#'   Windows-1252, so that the files of one data set may differ; any other
#'   encoding that [iconv()] knows is converted too, with a warning where a
#'   byte it does not define is kept as `<xx>`).
#' @param overwrite `TRUE` replaces `chars`, `items` and `specs` when the
#'   folder holds them; `FALSE` (the default) raises an error then.
#'
#' @details **A parser's data set.** Written whole and unchanged, the files
#' read back to the same characters, items, attributes, directives, coded
#' matrix and answers: texts and directives are written as they were read,
#' the attributes of each item in their order, comments included. Lines are
#' kept within 80 characters where the texts allow it, and always within
#' the 255 characters the readers take; a long text goes on over the next
#' lines, broken at a blank that the readers put back.
#'
#' With `characters` or `items`, the characters are renumbered 1, 2, ... in
#' the order given, wherever the files name them: the attributes of the
#' items (in the new character order), the `CHARACTER TYPES`, `NUMBERS OF
#' STATES`, `IMPLICIT VALUES`, `DEPENDENT CHARACTERS` and `KEY STATES`
#' directives of the specifications file (written anew), and its counts
#' (`NUMBER OF CHARACTERS`, `MAXIMUM NUMBER OF STATES`, `MAXIMUM NUMBER
#' OF ITEMS`). A dependency rule whose controlling character is left out is
#' not written; the cells it made inapplicable are written as inapplicable
#' (`-`), so that the matrix keeps its meaning. Directives that name
#' characters or items and that Pellux does not renumber (such as
#' `MANDATORY CHARACTERS`) are left out, and so are attributes for
#' characters that do not exist; one warning lists what is not written.
#' Directives that name none (`SHOW`, `COMMENT`, `DATA BUFFER SIZE`) are
#' kept.
#'
#' The directive files of the folder a parser was read from
#' (`read_delta(dir)`: `tonat`, `tokey`, `toint`, `cnotes`, `cimages`, ...,
#' the files there that [delta_directives()] reads) are written beside the
#' data files: byte for byte when the whole data set is written; with a
#' choice of characters or items, with every character and item number
#' their directives name renumbered (character and item lists, values such
#' as \samp{*CHARACTER RELIABILITIES}, sets such as \samp{*LINK
#' CHARACTERS}, dependency rules, key states, the \samp{#n.} entries of
#' \samp{*ITEM SUBHEADINGS}, \samp{*CHARACTER NOTES}, \samp{*CHARACTER
#' IMAGES}, \samp{*TAXON IMAGES}, \samp{*EMPHASIZE CHARACTERS} ...,
#' \samp{*NUMBER OF CHARACTERS}). A range is split where the written numbers
#' are not consecutive, and the entries of the characters and items left out
#' are removed (a directive left with none is not written, as it says
#' nothing of what is written); comments, texts, unknown directives,
#' \samp{*INPUT FILE} lines, blank lines and indentation stay as written. A
#' directive that cannot be renumbered without changing what it says (one
#' naming a single character that is left out, such as \samp{*CHARACTER FOR
#' TAXON IMAGES 88}; \samp{*STOP AFTER ITEM} with items chosen; one that
#' renumbered would need a line longer than 255 characters) is left out and
#' named, with its file and line, in the warning.
#'
#' **Tables.** Every text and cell is checked before anything is written. A
#' cell is what an attribute holds after its character number: for a
#' multistate or numeric character its values (`"1/3"`, `"1&2"`,
#' `"(1-)2-4(-7)"`, `"U"`, `"V"`, `"-"`), a comment alone (`"<rarely>"`)
#' or a comment and values (`"<rarely>,1/3"`); for a text character its
#' text, which the items file holds as a comment. `NA` and `""` leave the
#' character out. Line breaks and tabs become blanks, and blanks around a
#' text or cell are dropped. The files are then read back and data-checked,
#' as [delta_check()] checks a data set: a value that names no state of its
#' character, or that is no number for a numeric one, is reported with the
#' cell that holds it. A data set in tables has no directive of its own:
#' the files hold the `CHARACTER LIST` and `ITEM DESCRIPTIONS` heads and
#' the specifications above, written from the tables.
#'
#' @return `dir`, invisibly.
#'
#' @section Errors:
#' An error of class `"pellux_write_error"` (with the field `file`) names
#' the folder or the file when `dir` is a file, when it cannot be made,
#' when it holds `chars`, `items` or `specs` and `overwrite` is `FALSE`,
#' and when a file cannot be written (a full disk, no permission): each
#' file is written to a temporary file beside it and takes its name only
#' once all three are written, so a failure leaves the folder as it was.
#' A data error (`"pellux_data_error"`, see [`pellux_error`]) lists the problems of tables
#' (the first ten in its message, all of them in its field `problems`, a
#' data frame with the columns `table`, `row`, `column`, `text` and
#' `problem`) and writes nothing. A text that cannot be written on lines
#' of 255 characters (more than that without a blank) raises an error
#' naming it.
#'
#' @seealso [read_delta()] to read the files back; [write_delta_sdd()] for
#' SDD, [write_delta_nexus()] and [write_delta_tnt()] for phylogenetic
#' programs.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#'
#' # The leaf characters of the white oaks, renumbered from 1.
#' out <- tempfile()
#' write_delta(p, out, characters = 6:18, items = c(1, 2, 3, 9))
#' q <- read_delta(file.path(out, "chars"), file.path(out, "items"),
#'                 file.path(out, "specs"))
#' delta_matrix(q)[, 1:6]
#' cat(readLines(file.path(out, "specs")), sep = "\n")
#'
#' # A data set kept as tables, corrected in R and written back.
#' tables <- list(characters = delta_characters(p), states = delta_states(p),
#'                matrix = delta_matrix(p), dependencies = delta_dependencies(p))
#' tables$matrix["Quercus alba L.", "20"] <- "5-15"
#' write_delta(tables, out, overwrite = TRUE)
#'
#' # A bad cell is reported with its row and column; nothing is written.
#' tables$matrix[2, 8] <- "7-x"
#' e <- tryCatch(write_delta(tables, tempfile()), error = identity)
#' cat(conditionMessage(e), "\n")
#'
#' @keywords file
#' @export
write_delta <- function(x, dir, items = NULL, characters = NULL, implicit = FALSE,
                        encoding = "source", overwrite = FALSE) {
  check_file(dir, "dir")
  check_flag(implicit, "implicit")
  check_flag(overwrite, "overwrite")
  encoding <- check_choice(encoding, c("source", "UTF-8"), "encoding")
  from <- NULL
  if (methods::is(x, "Rcpp_DeltaParser")) {
    check_parser(x)
    items <- check_items(items, x$item_count())
    characters <- check_characters(characters, x$char_count())
    from <- if (encoding == "UTF-8") parser_encoding(x) else NULL
  } else if (is.list(x) && !is.data.frame(x)) {
    tables <- delta_tables(x)
  } else {
    refuse_argument("x", "a DeltaParser (see read_delta()) or a list of tables (characters, states, matrix)", x)
  }
  paths <- delta_folder(dir, overwrite)
  notes <- tryCatch(
    run_core(if (methods::is(x, "Rcpp_DeltaParser")) {
      .Call(pellux_write_delta, x, paths, characters, items, implicit, from)
    } else {
      write_delta_tables(tables, paths, items, characters, implicit)
    }),
    tWriteError = function(e) raise_error("write", conditionMessage(e), file = dir))
  if (!is.null(from)) warn_undefined_bytes_of(notes, from)
  if (methods::is(x, "Rcpp_DeltaParser")) {
    notes <- c(notes, tryCatch(
      write_directive_files(x, dir, characters, items),
      tWriteError = function(e) raise_error("write", conditionMessage(e), file = dir)))
  }
  warn_not_written(notes, "Some of the data set is not written:")
  invisible(dir)
}

# The directive files of the folder a parser was read from (tonat, tokey,
# toint, cnotes, ...: the files there that the directive reader reads),
# written into dir: as they are when the whole data set is written, else with
# their character and item numbers renumbered by the core. Answers what is
# left out of them.
write_directive_files <- function(p, dir, characters, items) {
  folder <- attr(p, "delta_folder", exact = TRUE)
  if (is.null(folder) || identical(normalizePath(folder), normalizePath(dir))) return(character(0))
  directive_files <- basename(folder_directive_files(p))
  whole <- identical(items, seq_len(p$item_count())) &&
    identical(characters, seq_len(p$char_count()))
  notes <- character(0)
  for (name in directive_files) {
    path <- file.path(folder, name)
    if (whole) {
      write_file_whole(file.path(dir, name), list(file_bytes(path, file.size(path))))
    } else {
      written <- run_core(.Call(pellux_write_directive_file, p, path, file.path(dir, name),
                                characters, items))
      notes <- c(notes, written$notes)
    }
  }
  notes
}

# The names of the three files in dir, made when it does not exist; an error
# when they exist and overwrite is FALSE.
delta_folder <- function(dir, overwrite) {
  dir <- path.expand(dir)
  if (file.exists(dir) && !dir.exists(dir)) {
    raise_error("write", sprintf("Cannot write into the folder %s: it is a file", dir), file = dir)
  }
  if (!dir.exists(dir) && !dir.create(dir, showWarnings = FALSE, recursive = TRUE)) {
    raise_error("write", sprintf("Cannot write into the folder %s: it cannot be made", dir),
                file = dir)
  }
  paths <- file.path(dir, c("chars", "items", "specs"))
  there <- file.exists(paths)
  if (any(there) && !overwrite) {
    raise_error("write", sprintf("The folder %s holds %s already: overwrite = TRUE replaces %s",
                                 dir, paste(basename(paths[there]), collapse = ", "),
                                 if (sum(there) > 1L) "them" else "it"), file = dir)
  }
  paths
}

# One warning listing what the files do not hold, when there is something.
warn_not_written <- function(notes, heading) {
  if (length(notes) == 0L) return(invisible(notes))
  raise_warning("left_out", paste(c(heading, paste0("- ", notes)), collapse = "\n"),
                characters = integer(0), notes = notes)
}

# The tables of x (a list of characters, matrix, and optionally states and
# dependencies, shaped as delta_characters(), delta_matrix(), delta_states()
# and delta_dependencies() return them) as the vectors the core takes; an
# error for a list not so shaped. The texts and cells themselves are checked
# by the core.
delta_tables <- function(x) {
  unknown <- setdiff(names(x), c("characters", "states", "matrix", "dependencies"))
  if (is.null(names(x)) || length(unknown) > 0L ||
      !all(c("characters", "matrix") %in% names(x))) {
    refuse_argument("x", "a list of characters and matrix (shaped as delta_characters() and delta_matrix() return them), and optionally states and dependencies (as delta_states() and delta_dependencies())", x)
  }
  characters <- table_columns(x$characters, "characters", c("feature", "type"),
                              c("unit", "implicit_value", "implicit_value_2"))
  n_chars <- length(characters$feature)
  if (!is.null(x$characters$character) &&
      !identical(as.integer(x$characters$character), seq_len(n_chars))) {
    raise_error("argument",
                "The characters table lists the characters in order: its column character is 1, 2, ...",
                argument = "x")
  }
  states <- if (is.null(x$states)) list(character = integer(0), state = integer(0), text = character(0))
            else table_columns(x$states, "states", c("character", "state", "text"))
  rules <- if (is.null(x$dependencies)) {
    list(character = integer(0), state = integer(0), dependent = integer(0))
  } else {
    table_columns(x$dependencies, "dependencies", c("character", "state", "dependent"))
  }
  matrix <- x$matrix
  if (!is.matrix(matrix) && !is.data.frame(matrix)) {
    refuse_argument("the matrix table", "a matrix or a data frame", matrix)
  }
  names <- rownames(matrix)
  if (is.data.frame(matrix) && "name" %in% names(matrix)) {
    names <- as.character(matrix$name)
    matrix <- matrix[names(matrix) != "name"]
  }
  if (ncol(matrix) != n_chars) {
    raise_error("argument", sprintf("The matrix has a column per character: %d columns for %d characters",
                                    ncol(matrix), n_chars), argument = "x")
  }
  cells <- if (is.data.frame(matrix)) {
    unlist(lapply(matrix, function(column) enc2utf8(as.character(column))), use.names = FALSE)
  } else {
    enc2utf8(as.character(matrix))
  }
  if (is.null(names)) names <- character(nrow(matrix))
  list(characters = characters, states = states, names = enc2utf8(as.character(names)),
       cells = if (is.null(cells)) character(0) else cells, rules = rules)
}

# The columns of a table as the core takes them: texts in UTF-8 (NA as ""),
# numbers as integers (NA as 0); an error naming a required column that is
# missing.
table_columns <- function(table, what, required, optional = character(0)) {
  if (!is.data.frame(table)) {
    refuse_argument(sprintf("The %s table", what), "a data frame", table)
  }
  missing <- setdiff(required, names(table))
  if (length(missing) > 0L) {
    raise_error("argument", sprintf("The %s table has no column %s", what,
                                    paste(missing, collapse = ", ")), argument = "x")
  }
  numbers <- c("character", "state", "dependent", "implicit_value", "implicit_value_2")
  wanted <- c(required, optional)
  columns <- lapply(wanted, function(name) {
    column <- table[[name]]
    if (name %in% numbers) {
      if (is.null(column)) column <- rep(NA, nrow(table))
      if (!is.numeric(column) && !all(is.na(column))) {
        refuse_argument(sprintf("The column %s of the %s table", name, what), "numbers", column)
      }
      column <- suppressWarnings(as.integer(column))
      column[is.na(column)] <- 0L
    } else {
      column <- if (is.null(column)) rep("", nrow(table)) else enc2utf8(as.character(column))
      column[is.na(column)] <- ""
    }
    column
  })
  names(columns) <- wanted
  columns
}

# Writes the tables into the three files; with a choice of items or
# characters, or implicit values written out, through a parser of the
# whole data set written to a temporary folder first. Answers the notes.
write_delta_tables <- function(tables, paths, items, characters, implicit) {
  if (is.null(items) && is.null(characters) && !implicit) {
    problems <- .Call(pellux_write_delta_tables, paths, tables$characters, tables$states,
                      tables$names, tables$cells, tables$rules)
    if (length(problems$row) > 0L) table_error(problems, tables)
    return(character(0))
  }
  whole <- tempfile("pellux-tables")
  on.exit(unlink(whole, recursive = TRUE))
  dir.create(whole)
  write_delta_tables(tables, file.path(whole, c("chars", "items", "specs")), NULL, NULL, FALSE)
  p <- read_delta(file.path(whole, "chars"), file.path(whole, "items"), file.path(whole, "specs"),
                  encoding = "UTF-8")
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  .Call(pellux_write_delta, p, paths, characters, items, implicit, NULL)
}

# Stops with the error for tables that the core found problems in, a data
# error: one line per problem (the first ten), and the problems as a data
# frame in its field problems.
table_error <- function(problems, tables) {
  problems <- new_data_frame(problems)
  where <- ifelse(problems$table == "matrix" & problems$row > 0L,
                  sprintf("matrix row %d (%s)%s", problems$row,
                          tables$names[pmax(problems$row, 1L)],
                          ifelse(problems$column > 0L,
                                 sprintf(", column %d", problems$column), "")),
                  ifelse(problems$row > 0L, sprintf("%s row %d", problems$table, problems$row),
                         problems$table))
  shown <- ifelse(nzchar(problems$text), sprintf(" \"%s\"", problems$text), "")
  lines <- sprintf("- %s%s: %s", where, shown, problems$problem)
  more <- if (length(lines) > 10L) sprintf("... and %d more (see the problems of the error)", length(lines) - 10L)
  message <- paste(c(sprintf("The tables cannot be written as DELTA files: %d problem%s",
                             nrow(problems), if (nrow(problems) > 1L) "s" else ""),
                     lines[seq_len(min(10L, length(lines)))], more), collapse = "\n")
  raise_error("data", message, file = NA_character_, problems = problems)
}
