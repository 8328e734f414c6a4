# The problems of a data set that a taxonomist fixes before publishing, as
# the parser's data check finds them: one row per finding, those about the
# whole data set first, then by item and character.

check_severities <- c("error", "warning", "note")

#' The Problems of a Data Set, as a Table
#'
#' @description Checks a data set the way a taxonomist does before publishing it: values
#' that name no state, attributes for characters that do not exist, a
#' character coded twice, values of characters that a dependency rule makes
#' inapplicable, implicit values and rules that name no state, counts of the
#' specifications file that the files disagree with, character types the
#' characters file contradicts, \samp{*KEY STATES} entries that do not read,
#' duplicated item names, tabs inside attributes, item names that ran into
#' the next item and variant items without their main item. One row per
#' finding; no rows when the data set is clean.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#' @param inseparable whether to note the pairs of items that no character
#'   separates, as [delta_inseparable()] finds them with its defaults.
#' @param x the result of `delta_check`.
#' @param n the number of rows to print; `Inf` prints them all.
#' @param ... not used.
#'
#' @details The check reads the parser's coded matrix (built on the first call that
#' needs it, see [delta_matrix()]), so it finds what the tables,
#' searches and exports would make of the data. It reports:
#' \describe{
#'   \item{character number out of range}{an attribute for a character that
#'   the characters file does not have (error); an attribute that does
#'   not begin with a character number (error), or a comment that stands
#'   alone between attributes (warning). The attribute is ignored.}
#'   \item{state the character lacks}{a value of a multistate character
#'   naming no state of it (\samp{4} for a character of three states,
#'   \samp{0}, a word, \samp{-2}: states have no sign, and \samp{-} alone
#'   is inapplicable), or a range whose ends are not states (error).}
#'   \item{state not a whole number}{a value of a multistate character that
#'   is not a whole number, such as \samp{1.5} (error).}
#'   \item{numeric value not a number}{a value of a numeric character that
#'   is not made of numbers, such as \samp{2mm} or \samp{several}, or
#'   that has a sign, such as \samp{-5}, \samp{-2--1} or \samp{1e-3}
#'   (error): see the section below. \samp{U}, \samp{V} and \samp{-} are
#'   values of any character.}
#'   \item{character coded twice}{a later attribute of an item for a
#'   character it coded already: only the first one counts, as in the
#'   searches and tables (error). Its values are checked too.}
#'   \item{value of an inapplicable character}{an item codes a character
#'   that a dependency rule of the specifications makes inapplicable for
#'   it: the controlling character shows only states of the rule (coded,
#'   or by its implicit value), or is itself inapplicable (warning). The
#'   problem names the controlling character.}
#'   \item{implicit value not a state}{an implicit value (first or second)
#'   that is not a state of its character, or one given for a character
#'   that is not multistate (error).}
#'   \item{dependency rule out of range}{a rule whose controlling character
#'   does not exist or has no states, or which names states it does not
#'   have (error).}
#'   \item{declared count disagrees}{the specifications file declares counts
#'   that the files disagree with (warning): \samp{*NUMBER OF CHARACTERS}
#'   differs from the characters read; a character has more states than
#'   \samp{*MAXIMUM NUMBER OF STATES} (one row per character); there are
#'   more items than \samp{*MAXIMUM NUMBER OF ITEMS}, an upper bound;
#'   \samp{*NUMBERS OF STATES} gives a character another number of states
#'   than the characters file, names a character that does not exist or
#'   is not multistate, or holds an entry that does not read as
#'   \samp{from-to,n}. A multistate character it does not list has two
#'   states, as in DELTA. A \samp{*MAXIMUM NUMBER OF STATES} above every
#'   character's number of states is a note.}
#'   \item{character type not applied}{a \samp{*CHARACTER TYPES} entry that
#'   the character's type cannot take (warning): a multistate character stays
#'   multistate, a numeric one numeric, and a text character becomes numeric
#'   or stays text. The character keeps the type the characters file gave it
#'   (or an earlier entry), as the DELTA programs read it; one row per
#'   character, and [read_delta()] warns once for them all.}
#'   \item{duplicated item name}{an item whose name, as written with its
#'   comments, an earlier item has too; runs of blanks count as one
#'   (warning). Names that differ only in their comments
#'   (\samp{Poa annua <Tasmania>}, \samp{Poa annua <Victoria>}) are
#'   different names.}
#'   \item{tab in an attribute}{a tab inside an attribute's text (warning):
#'   Pellux keeps it as part of the attribute, as the format says, while
#'   other readers take it for a blank between two attributes.}
#'   \item{item name runs on}{an item name that holds \samp{" #"}: the
#'   \samp{/} that ends a name was left out, and the next item was read
#'   into it as part of its name, its attributes given to this item
#'   (error).}
#'   \item{items no character separates}{two items that no character tells
#'   apart by the match rules of [delta_identify()]'s defaults, noted at
#'   the first of the two (note): the problem names the other and the
#'   characters whose unknown cell, in either item, might separate them once
#'   coded (see [delta_inseparable()]). Not with `inseparable = FALSE`.}
#'   \item{variant without main item}{an item whose name begins with
#'   \samp{+}, which makes it a variant of the main item before it, but
#'   which no main item precedes (warning): it is read as an item of its
#'   own. A variant's findings are those of its own attributes; what it
#'   takes from its main item is reported for the main item.}
#'   \item{key states entry that does not read}{an entry of a
#'   \samp{*KEY STATES} directive of the specifications file that names no
#'   character, a character that is neither multistate nor numeric, a state
#'   the character lacks, or is no key state (\samp{2,~5-}) (error): the
#'   calls that key characters by the specifications ([delta_best()],
#'   [delta_key()], [write_delta_nexus()], [as_phyDat()], the identification
#'   page) stop with the error it gives, naming the file.}
#' }
#' An *error* is data that is lost or misread: a value or an attribute
#' the tables and searches cannot use, an item read into another. A
#' *warning* is data that reads, but contradicts itself or reads
#' otherwise in other programs. A *note* is harmless to read, but worth a
#' look before publishing.
#'
#' On the large benchmark data set (500 characters by 40,000 items, a
#' 117 MB items file) the check takes about 0.15 seconds once the coded
#' matrix is built, and about 0.6 seconds with its building.
#'
#' @section Numeric values that are no numbers:
#' DELTA numbers have no sign: a leading \samp{-} is the pseudo-value
#' inapplicable, a \samp{-} between values a range. A value of a numeric
#' character that cannot be read that way (\samp{-5}, \samp{1,-2--1},
#' \samp{3&-4}, \samp{1e-3}), or that is not made of numbers
#' (\samp{2mm}), is never read as another value: the whole attribute counts
#' as unknown, as \samp{U} does, in every output (the coded matrix and its
#' tables, identification, keys, descriptions, distances, the NEXUS, TNT,
#' SDD and phyDat exports, the identification page), and [delta_check()]
#' reports it as an error.
#'
#' @return A data frame of class `c("delta_check", "data.frame")`, with one
#' row per finding: first those about the whole data set (counts,
#' implicit values, rules; with no item), by character, then those about
#' items, by item and character, an item's in written order. Its columns:
#' \item{severity}{character: `"error"`, `"warning"` or
#'   `"note"`.}
#' \item{item}{integer: the item number; `NA` for a finding about the
#'   whole data set.}
#' \item{character}{integer: the character number as written; `NA`
#'   when the finding is about no character.}
#' \item{attribute}{character: the attribute as [delta_attributes()]
#'   writes it (`"1,4"`); `NA` when the finding is about no
#'   attribute.}
#' \item{problem}{character: one sentence saying what is wrong and what was
#'   expected.}
#' \item{kind}{character: the kind of problem, one of the names above.}
#' The `print` method shows a count per severity and kind of problem,
#' then the first `n` rows, one line each, and how many more there
#' are.
#'
#' @seealso [read_delta()], which says why a data set does not
#'   read at all; [delta_attributes()], [delta_matrix()].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_check(p)   # the oaks are clean
#'
#' # A data set with faults planted in it
#' chars <- tempfile()
#' items <- tempfile()
#' specs <- tempfile()
#' writeLines(c("*CHARACTER LIST",
#'              "#1. leaf shape/ 1. ovate/ 2. lanceolate/ 3. linear/",
#'              "#2. leaf length/ mm/",
#'              "#3. hairs/ 1. present/ 2. absent/",
#'              "#4. hair length/ 1. short/ 2. long/"), chars)
#' writeLines(c("*ITEM DESCRIPTIONS",
#'              "# Carex/ 1,4 2,about 3,2 4,1",
#'              "# Poa/ 1,2 2,10-12 1,3",
#'              "# Carex/ 1,1"), items)
#' writeLines(c("*NUMBER OF CHARACTERS 5",
#'              "*CHARACTER TYPES 2,RN",
#'              "*DEPENDENT CHARACTERS 3,2:4"), specs)
#' found <- delta_check(read_delta(chars, items, specs))
#' found
#' found[found$severity == "error", c("item", "character", "problem")]
#' table(found$kind)
#'
#' @keywords utilities
#' @export
delta_check <- function(p, encoding = NULL, inseparable = TRUE) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  check_flag(inseparable, "inseparable")
  columns <- run_core(.Call(pellux_data_check, p, inseparable))
  columns$attribute <- to_utf8(columns$attribute, encoding)
  columns$problem <- to_utf8(columns$problem, encoding)
  found <- new_data_frame(columns)
  class(found) <- c("delta_check", "data.frame")
  found
}

# A count per kind of problem, errors first, then the first n rows, one line each.
#' @rdname delta_check
#' @export
print.delta_check <- function(x, n = 20L, ...) {
  shown <- c("severity", "item", "character", "attribute", "problem")
  if (!all(c(shown, "kind") %in% names(x))) return(NextMethod())
  rows <- nrow(x)
  if (rows == 0L) {
    cat("DELTA data check: no problems found\n")
    return(invisible(x))
  }
  per_severity <- table(factor(x$severity, check_severities))
  per_severity <- per_severity[per_severity > 0L]
  cat(sprintf("DELTA data check: %s (%s)\n\n", plural(rows, "problem"),
              paste(mapply(plural, per_severity, names(per_severity)), collapse = ", ")))

  kinds <- unique(x[c("severity", "kind")])
  counts <- vapply(seq_len(nrow(kinds)), function(k) {
    sum(x$severity == kinds$severity[k] & x$kind == kinds$kind[k])
  }, 0L)
  ranked <- order(match(kinds$severity, check_severities), -counts, kinds$kind)
  cat(text_columns(list(count = formatC(counts[ranked], format = "d", big.mark = ","),
                        severity = kinds$severity[ranked], problem = kinds$kind[ranked]),
                   right = "count"), sep = "\n")
  cat("\n")

  n <- as.integer(min(rows, max(0, n)))
  if (n > 0L) {
    first <- lapply(unclass(x)[shown], `[`, seq_len(n))
    cat(text_columns(first, right = c("item", "character")), sep = "\n")
  }
  if (n < rows) {
    cat(sprintf("... and %s; print(x, n = Inf) shows them all\n", plural(rows - n, "more row")))
  }
  invisible(x)
}

# The lines of a table: a header, then one line per row, the columns padded
# to their widths (the last one not), those named in right aligned on the
# right; NA shows as nothing, and control characters escaped.
text_columns <- function(columns, right = character(0)) {
  cells <- mapply(function(column, name) {
    text <- encodeString(as.character(column))
    text[is.na(column)] <- ""
    c(name, text)
  }, columns, names(columns), SIMPLIFY = FALSE)
  last <- length(cells)
  for (k in seq_len(last - 1L)) {
    widths <- nchar(cells[[k]], type = "width")
    padding <- strrep(" ", max(widths) - widths)
    cells[[k]] <- if (names(cells)[k] %in% right) {
      paste0(padding, cells[[k]])
    } else {
      paste0(cells[[k]], padding)
    }
  }
  paste0(" ", do.call(paste, c(cells, sep = "  ")))
}

# "1 error", "3 errors".
plural <- function(count, word) {
  sprintf("%s %s%s", formatC(count, format = "d", big.mark = ","), word,
          if (count == 1L) "" else "s")
}
