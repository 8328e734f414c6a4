# Tidy tables of a DELTA data set: plain data frames, one row per thing,
# without factors. Each column is built in one pass of the parser's methods
# over the characters or the items, never row by row.

#' Table of the Characters of a DELTA Data Set
#'
#' @description One row per character: its feature, type, unit, number of states, implicit
#' values and whether it controls or depends on other characters.
#'
#' @param p a [`DeltaParser`], made by [read_delta()] or
#'   `new(DeltaParser, ...)`.
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#'
#' @return A data frame with one row per character, in character order, and the
#' columns:
#' \item{character}{integer: the character number.}
#' \item{feature}{character: the feature text as written, comments included.}
#' \item{feature_plain}{character: the feature without its comments (texts
#'   in angle brackets, nested ones included) and without RTF formatting
#'   marks such as \code{\\i\{\}} and \code{\\i0\{\}}, blanks at the ends
#'   removed and runs of blanks squeezed to one, as `plain_name` of
#'   [delta_items()]; `""` for a feature that is only a
#'   comment.}
#' \item{type}{character: the type name, `"unordered_multistate"`,
#'   `"ordered_multistate"`, `"integer_numeric"`,
#'   `"real_numeric"`, `"text"` or `"unknown"`.}
#' \item{unit}{character: the unit of a numeric character; `NA` when the
#'   character has none.}
#' \item{states}{integer: the number of states; 0 for a character that is not
#'   multistate.}
#' \item{implicit_value}{integer: the implicit value (the state assumed when an
#'   item leaves the character out, the value after the comma of an
#'   `IMPLICIT VALUES` entry); `NA` when there is none, and for every
#'   character without specifications.}
#' \item{implicit_value_2}{integer: the second implicit value, after the colon
#'   of the entry; `NA` when there is none.}
#' \item{controlling}{logical: whether a state of the character makes other
#'   characters inapplicable (a `DEPENDENT CHARACTERS` rule).}
#' \item{dependent}{logical: whether the character is made inapplicable by a
#'   state of another one.}
#' Text columns are UTF-8 strings; there are no factors.
#'
#' @seealso [delta_states()] for the state texts, [`DeltaParser`].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' chars <- delta_characters(p)
#' chars[, c("character", "feature_plain", "type", "unit", "states")]
#' chars[chars$controlling | chars$dependent, c("character", "feature")]
#'
#' @keywords manip
#' @export
delta_characters <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$char_count())
  unit <- to_utf8(vapply(numbers, p$char_unit, ""), encoding)
  unit[!nzchar(unit)] <- NA_character_
  implicit <- implicit_values(p, numbers)
  dependencies <- p$get_all_dependencies()
  controlling <- as.integer(sub(",.*", "", names(dependencies)))
  feature <- to_utf8(vapply(numbers, p$char_feature, ""), encoding)
  data.frame(
    character = numbers,
    feature = feature,
    feature_plain = plain_text(feature),
    type = vapply(numbers, p$char_type_name, ""),
    unit = unit,
    states = vapply(numbers, p$state_count, 0L),
    implicit_value = implicit[[1L]],
    implicit_value_2 = implicit[[2L]],
    controlling = numbers %in% controlling,
    dependent = numbers %in% unlist(dependencies, use.names = FALSE),
    stringsAsFactors = FALSE
  )
}

# The two implicit values of each character; NA where there is none.
implicit_values <- function(p, numbers) {
  lapply(1:2, function(which) {
    if (!p$has_specifications()) return(rep(NA_integer_, length(numbers)))
    values <- p$implicit_values(which)
    values[values == 0L] <- NA_integer_
    values
  })
}

#' Table of the States of a DELTA Data Set
#'
#' @description One row per state of every multistate character.
#'
#' @param p a [`DeltaParser`].
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#'
#' @return A data frame, ordered by character and state, with the columns:
#' \item{character}{integer: the character number.}
#' \item{state}{integer: the state number within the character.}
#' \item{text}{character: the state text as written, comments included.}
#' Numeric and text characters have no states and no rows.
#'
#' @seealso [delta_characters()], [`DeltaParser`].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' states <- delta_states(p)
#' states[states$character == 12, ]
#'
#' @keywords manip
#' @export
delta_states <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$char_count())
  counts <- vapply(numbers, p$state_count, 0L)
  texts <- unlist(lapply(numbers[counts > 0L], p$states), use.names = FALSE)
  data.frame(
    character = rep(numbers, counts),
    state = sequence(counts),
    text = to_utf8(as.character(texts), encoding),
    stringsAsFactors = FALSE
  )
}

#' Table of the Items of a DELTA Data Set
#'
#' @description One row per item (taxon): its name as written, a plain name, its number of
#' attributes and, for a variant item, its main item.
#'
#' @param p a [`DeltaParser`].
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#'
#' @return A data frame with one row per item, in file order, and the columns:
#' \item{item}{integer: the item number.}
#' \item{name}{character: the name as written, comments included.}
#' \item{plain_name}{character: the name without its comments and without RTF
#'   formatting marks such as \code{\\i\{\}} and \code{\\i0\{\}}, blanks at the
#'   ends removed and runs of blanks squeezed to one; the RTF control words
#'   \code{\\endash}, \code{\\emdash} and \code{\\deg} give an en dash, an em
#'   dash and a degree sign. A variant item's name is without the \samp{+}
#'   that marks it.}
#' \item{attributes}{integer: the number of attributes of the item, as written.}
#' \item{variant_of}{integer: for a variant item (\samp{#+ name/}), the main
#'   item it is a variant of, the last item before it whose name does not
#'   begin with \samp{+}; `NA` for a main item.}
#'
#' @details A taxon of several forms is written as a main item followed by its
#' variant items (\samp{#+ Species B (New Guinea)/ 3,2 5,U}), which code only
#' what differs from the main item. Pellux describes a variant by its main
#' item's attributes with the variant's own in their place; implicit values and
#' dependency rules then apply as to any item, so that the variant's own value
#' of a controlling character decides its dependents. The coded matrix, and so
#' [delta_matrix()], the identification, keys, exports, distances,
#' descriptions and the identification page, hold the variant so described;
#' the [`DeltaParser`] methods and [delta_attributes()] give the attributes
#' as written. A \samp{#+} item with no main item before it is an item of its
#' own (and [delta_check()] reports it).
#'
#' @seealso [delta_attributes()], [`DeltaParser`].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_items(p)
#'
#' @keywords manip
#' @export
delta_items <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  numbers <- seq_len(p$item_count())
  variants <- .Call(pellux_item_variants, p)
  data.frame(
    item = numbers,
    name = to_utf8(as.character(p$item_names()), encoding),
    plain_name = plain_text(to_utf8(variants$plain_name, encoding)),
    attributes = vapply(numbers, p$attribute_count, 0L),
    variant_of = variants$variant_of,
    stringsAsFactors = FALSE
  )
}

# Item names without their comments and a variant's "+" (removed by the
# parser) and their RTF formatting marks.
plain_names <- function(p, encoding) {
  plain_text(to_utf8(.Call(pellux_item_variants, p)$plain_name, encoding))
}

# A data frame of the columns, as data.frame() would make it, without its
# checks of every value.
new_data_frame <- function(columns) {
  structure(columns, class = "data.frame", row.names = .set_row_names(length(columns[[1L]])))
}

# One row per attribute of every item; the texts are those of the attribute
# as the parser reads it: its comment, and everything after the comma.

#' Table of the Attributes of Every Item
#'
#' @description One row per attribute of every item: the item, the character, the attribute
#' as written anew, its comment and its values text.
#'
#' @param p a [`DeltaParser`].
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#'
#' @return A data frame, ordered by item and, within an item, in written order, with
#' the columns:
#' \item{item}{integer: the item number.}
#' \item{character}{integer: the character number of the attribute.}
#' \item{attribute}{character: the attribute string: the character number, the
#'   attribute comment in angle brackets when there is one, a comma and the
#'   values text (`"4<light grey plates>,2"`).}
#' \item{comment}{character: the attribute comment, written right after the
#'   character number, without its outer brackets and with any nested comment
#'   kept; `""` when there is none. The comments of single values stay in
#'   `values`.}
#' \item{values}{character: everything after the comma, as written
#'   (`"1/2<young trees>"`, `"(15-)25-35(-45)"`, `"U"`,
#'   `"-"`); `""` for an attribute written without values, such as a
#'   text character's `"25<Europe>"`.}
#' The comment column differs from the one of the method
#' `item_attributes`, which takes the text between the first `<` and
#' the first `>` of the string, whatever it belongs to.
#'
#' @details The parser builds the table in one call, each distinct text of a
#' character made once; a data set of millions of attributes takes about a
#' second per million.
#'
#' @seealso [delta_matrix()] for the same values as an item by
#'   character matrix, [`DeltaParser`].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' attrs <- delta_attributes(p)
#' head(attrs)
#' # Attributes with a comment of their own
#' attrs[nzchar(attrs$comment), c("item", "character", "comment")]
#'
#' @keywords manip
#' @export
delta_attributes <- function(p, encoding = NULL) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  columns <- run_core(.Call(pellux_attribute_table, p, identical(encoding, "auto")))
  new_data_frame(as_utf8_texts(columns, encoding, c("attribute", "comment", "values")))
}

# The values text of each item's first attribute for each character, or its
# comment when it has no values; with implicit, the implicit values where
# they apply.

#' Item by Character Matrix of a DELTA Data Set
#'
#' @description A character matrix with one row per item and one column per character,
#' holding what each item says about each character.
#'
#' @param p a [`DeltaParser`].
#' @param encoding how the texts are read: `"auto"` or an encoding name
#'   (see [read_delta()]); `NULL` takes the one given to
#'   `read_delta`, else `"auto"`.
#' @param implicit `TRUE` fills the cells of items that do not code a
#'   character with the number of the character's implicit value (the first
#'   value of \samp{*IMPLICIT VALUES}) where it applies: not where a
#'   dependency rule makes the character inapplicable.
#'
#' @return A character matrix of items (rows, in file order) by characters (columns,
#' 1 to the number of characters). A cell holds the values text of the item's
#' attribute for the character, as written, comments included
#' (`"1/2<young trees>"`). An attribute written as a comment without
#' values, as DELTA writes the value of a text character (`"25<Europe>"`)
#' or an unknown value (`"7<not seen>"`), gives that comment, without
#' its brackets. A cell is `NA` where the item does not describe the
#' character (unless `implicit` fills it); when an
#' item describes a character twice the first attribute counts, as in the
#' matching searches. A variant item (see [delta_items()]) holds its main
#' item's values where it codes none itself. Attributes of character numbers
#' outside the data set are left out. The row names are the plain item names of
#' [delta_items()]; the column names are the character numbers.
#'
#' @seealso [delta_attributes()], [`DeltaParser`].
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' m <- delta_matrix(p)
#' dim(m)
#' m[1:4, c("2", "12", "21")]
#' # The oaks that say nothing about the cork layer (character 5)
#' rownames(m)[is.na(m[, "5"])]
#' # The implicit values where no attribute says otherwise
#' m <- delta_matrix(p, implicit = TRUE)
#'
#' @keywords manip
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
delta_matrix <- function(p, encoding = NULL, implicit = FALSE) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  check_flag(implicit, "implicit")
  values <- run_core(.Call(pellux_value_matrix, p, implicit, identical(encoding, "auto")))
  values <- as_utf8_texts(values, encoding)
  dimnames(values) <- list(plain_names(p, encoding), as.character(seq_len(ncol(values))))
  values
}

#' Table of the Dependency Rules of a DELTA Data Set
#'
#' @description One row per character that a rule of the `DEPENDENT
#' CHARACTERS` directive makes inapplicable: the controlling character, its
#' state, and the dependent character.
#'
#' @param p a [`DeltaParser`], made by [read_delta()] or
#'   `new(DeltaParser, ...)`.
#'
#' @return A data frame with the integer columns `character` (the
#' controlling character), `state` (its state) and `dependent` (the
#' character inapplicable when an item has that state), ordered by
#' controlling character, state and dependent; no rows without rules or
#' specifications. It is the `dependencies` table of [write_delta()].
#'
#' @seealso [delta_characters()], whose columns `controlling` and
#' `dependent` say which characters take part in rules.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' delta_dependencies(p)
#'
#' @keywords manip
#' @export
delta_dependencies <- function(p) {
  check_parser(p)
  rules <- if (p$has_specifications()) p$get_all_dependencies() else list()
  keys <- strsplit(as.character(names(rules)), ",", fixed = TRUE)
  counts <- lengths(rules)
  data.frame(
    character = rep(as.integer(vapply(keys, `[`, "", 1L)), counts),
    state = rep(as.integer(vapply(keys, `[`, "", 2L)), counts),
    dependent = as.integer(unlist(rules, use.names = FALSE)),
    stringsAsFactors = FALSE
  )
}
