#' Parser of a DELTA Data Set
#'
#' @description A `DeltaParser` holds one DELTA data set: a characters file, an items
#' file and, optionally, a specifications file, parsed when the object is made.
#' Its methods, called as `p$method(...)`, answer one question each: counts,
#' features, units, types and states of characters; item names and attributes;
#' the items that agree with observed values; implicit values and dependent
#' characters; text dumps.
#'
#' [read_delta()] makes the same object after checking the file
#' names, and explains a failure (which file, which line, why), and the
#' table functions ([delta_characters()] and others) gather the answers
#' into data frames of UTF-8 strings. The methods themselves return texts as
#' the bytes of the files, without a declared encoding.
#'
#' @section Constructors:
#' \describe{
#'   \item{`new(DeltaParser, chars, items)`}{parses the characters file
#'   `chars`, then the items file `items`.}
#'   \item{`new(DeltaParser, chars, items, specs)`}{parses the characters
#'   file, the items file, then the specifications file `specs`, which
#'   can set character types and gives implicit values and dependencies.}
#' }
#' The file names are passed by position, as single strings. An error of a
#' parse reaches R with its own message, such as `"Unable to open <file>"`,
#' `"Error reading <file>"` (a line of more than 255 characters) or
#' `"Error parsing <file> : ..."` with a line number; a file that ends
#' inside an unfinished entry gives `"Failed to parse DELTA files"`. No
#' object is made then. `new(DeltaParser)` with no or one file name, or
#' with four, is refused, and so is `p$copy()`.
#'
#' @section Numbers and errors:
#' Character, state, item and attribute numbers are 1-based, in the files, in
#' the arguments and in the results. The methods that check their numbers raise
#' `"Character number out of range"`, `"State number out of range"`,
#' `"Item number out of range"` or `"Attribute number out of range"`,
#' checking the character before its state and the item before its attribute.
#' The matching searches and the specifications queries raise no range error:
#' they give a neutral answer (0, `FALSE`, an empty vector or list) instead.
#' An argument of the wrong shape (a vector of length two for a number) is
#' refused by the interface before the method runs.
#'
#' Character types are codes with R names: 2 `"unordered_multistate"`,
#' 3 `"ordered_multistate"`, 4 `"integer_numeric"`,
#' 5 `"real_numeric"`, 8 `"text"`; any other code reads as
#' `"unknown"`. The bits of the code decide what is reported: states only
#' when bit value 2 is set (the multistate codes 2 and 3), a unit only when bit
#' value 4 is set (the numeric codes 4 and 5).
#'
#' @section Files and parsing:
#' \describe{
#'   \item{`get_filename()`, `get_items_filename()`,
#'   `get_specs_filename()`, `specs_filename()`}{the name of the
#'   characters, items or specifications file; `""` for the
#'   specifications of an object made from two files.}
#'   \item{`is_parsed()`, `is_items_parsed()`,
#'   `is_specs_parsed()`, `specs_parsed()`}{whether that file is
#'   parsed; `FALSE` for the specifications of a two-file object.}
#'   \item{`has_specifications()`}{whether the object was made from three
#'   files.}
#'   \item{`set_filename(name)`, `set_items_filename(name)`,
#'   `set_specs_filename(name)`}{take a new file and parse it at once;
#'   the errors of that parse are raised. `NULL`.}
#'   \item{`set_filename_parse(name, parse)`,
#'   `set_items_filename_parse(name, parse)`,
#'   `set_specs_filename_parse(name, parse)`}{the same, parsing only
#'   when `parse` is `TRUE`; until then the file reads as not
#'   parsed.}
#'   \item{`parse_characters()`, `parse_items()`,
#'   `parse_specs()`}{parse the file again: `TRUE` when the parse
#'   completed, `FALSE` when the file ended inside an unfinished
#'   entry.}
#' }
#' The three specifications methods that change the object
#' (`set_specs_filename`, `set_specs_filename_parse`,
#' `parse_specs`) raise `"No specifications object available"` on an
#' object made from two files: such an object never gains specifications.
#'
#' An items file of 2 MiB or more is read in parts at once, one per thread
#' (`options(Pellux.threads)`, else the environment variable
#' `PELLUX_THREADS`, else half the machine's cores), each part at least
#' 1 MiB; the items are the same as from one reading. A parse, at
#' construction or by a method, stops at Ctrl-C (or a time limit of
#' [setTimeLimit()]): the object is then not made, or its list is left
#' unparsed.
#'
#' A UTF-8 byte-order mark at the start of a file is skipped. A directive
#' (a line beginning with `*`) at the head of the characters file, and
#' any directive of the items file, goes on over the lines after it that
#' begin with neither `*` nor `#`. In the items file a directive
#' after the items (such as `*COMMENT` lines at the end) ends the item
#' before it and is never read as attributes.
#'
#' @section Characters:
#' `char_num` is a character number, `state_num` a state number.
#' Every method but the count checks its numbers.
#' \describe{
#'   \item{`get_chars_nb()`, `char_count()`}{the number of
#'   characters.}
#'   \item{`get_char_feature(char_num)`, `char_feature(char_num)`}{the
#'   feature text, comments included.}
#'   \item{`get_char_unit(char_num)`, `char_unit(char_num)`}{the unit of
#'   a numeric character; `""` for any other.}
#'   \item{`get_char_type(char_num)`, `char_type(char_num)`}{the type
#'   code, an integer.}
#'   \item{`get_char_type_name(char_num)`,
#'   `char_type_name(char_num)`}{the R name of the type code.}
#'   \item{`get_states_nb(char_num)`, `state_count(char_num)`}{the
#'   number of states; 0 for a character that is not multistate.}
#'   \item{`get_state(char_num, state_num)`,
#'   `state_name(char_num, state_num)`}{the text of one state.}
#'   \item{`get_states(char_num)`, `states(char_num)`}{all state texts
#'   in order; an empty character vector for a character without states.}
#'   \item{`set_char_type(char_num, type_code)`}{stores any integer as the
#'   type code. `NULL`.}
#'   \item{`set_char_type_by_name(char_num, type_name)`}{stores the code of
#'   one of the five type names (exact spelling); any other name, including
#'   `"unknown"`, raises `"Invalid character type name"` before the
#'   character number is checked. `NULL`.}
#' }
#' A type set by hand lasts until the characters or specifications are parsed
#' again.
#'
#' @section Items:
#' `item_num` is an item number, `attr_num` the number of an attribute
#' of that item in written order, `with_comments` a logical: `FALSE`
#' removes every `<...>` comment from the names (blanks beside a comment
#' stay). Every method but the counts and the name vectors checks its numbers.
#' \describe{
#'   \item{`get_items_nb()`, `item_count()`}{the number of items.}
#'   \item{`get_item_name(item_num)`, `item_name(item_num)`}{the item
#'   name as written, comments included.}
#'   \item{`get_item_name_comments(item_num, with_comments)`,
#'   `item_name_comments(item_num, with_comments)`}{the name with or
#'   without its comments.}
#'   \item{`get_item_names()`, `item_names()`,
#'   `get_item_names_comments(with_comments)`,
#'   `item_names_comments(with_comments)`}{all names in item order.}
#'   \item{`get_attributes_nb(item_num)`,
#'   `attribute_count(item_num)`}{the number of attributes of the item.}
#'   \item{`get_attribute(item_num, attr_num)`,
#'   `attribute_string(item_num, attr_num)`}{one attribute written anew:
#'   the character number, the attribute comment in angle brackets when there
#'   is one, a comma, then the values as written (`"12<note>,1/3"`).}
#'   \item{`get_item_attributes(item_num)`,
#'   `item_attributes(item_num)`}{a data frame with one row per attribute
#'   and the columns `character` (integer; `NA` when it cannot be
#'   read), `attribute` (the attribute string) and `comment` (the
#'   text between the first `<` and the first `>` of the string,
#'   which may be the comment of a value; `""` when none). An item without
#'   attributes gives no rows.}
#'   \item{`get_item_data(item_num)`, `item_data(item_num)`,
#'   `get_item_data_comments(item_num, with_comments)`,
#'   `item_data_comments(item_num, with_comments)`}{a list of
#'   `item_num`, `item_name` (with its comments for the first two)
#'   and `attributes`, the data frame above.}
#' }
#'
#' @section Matching:
#' An item agrees with `values` (state numbers for a multistate
#' character, measurements for a numeric one; a numeric or integer vector) when
#' one alternative of its first attribute for the character `char_num`
#' does: a state listed, a value inside a range, every value of an `&`
#' combination given. With `exclude_unknown` `TRUE` an unknown value
#' (`U`) or a missing attribute does not agree; with `FALSE` it does.
#' With `use_extremes` `TRUE` a range reaches its extreme values, as
#' `(1-)2-4(-7)` reaches 1 and 7; with `FALSE` it stops at 2 and 4. The
#' `_default` variants pass `TRUE` for both.
#' \describe{
#'   \item{\code{find_all_matching(char_num, values, exclude_unknown,
#'   use_extremes)}, `find_matching(...)`,
#'   `find_all_matching_default(char_num, values)`,
#'   `find_matching_default(char_num, values)`}{the numbers of all agreeing
#'   items in increasing order; an empty integer vector when none agrees.}
#'   \item{\code{first_matching(char_num, values, exclude_unknown,
#'   use_extremes)}, `first_matching_default(char_num, values)`}{the first
#'   agreeing item, 0 when none.}
#'   \item{`next_matching(char_num, values, exclude_unknown, use_extremes)`,
#'   `next_matching_default(char_num, values)`}{the next agreeing item
#'   after the last one found, 0 when there is none.}
#'   \item{\code{matches(item_num, char_num, values, exclude_unknown,
#'   use_extremes)}, `matches_default(item_num, char_num, values)`}{whether
#'   that item agrees; the only matching method that checks a number (the
#'   item).}
#' }
#' The searches share one cursor per object: `first_matching` and every
#' `find_` call restart it. A character number that no item describes is a
#' valid query.
#'
#' @section Specifications:
#' These methods raise no error: without specifications, or with a number out
#' of range, they give 0, `FALSE`, an empty vector or list. `which`
#' selects the implicit value after the comma (1) or after the colon (2) of an
#' `IMPLICIT VALUES` entry; any other value reads as 0.
#' \describe{
#'   \item{`get_implicit_value(char_num, which)`,
#'   `implicit_value(char_num, which)`,
#'   `get_implicit_value_default(char_num)`,
#'   `implicit_value_default(char_num)`}{one implicit value (a state
#'   number); 0 when there is none. The `_default` forms use
#'   `which = 1`.}
#'   \item{`get_all_implicit_values(which)`, `implicit_values(which)`,
#'   `get_all_implicit_values_default()`,
#'   `implicit_values_default()`}{the implicit values of every character,
#'   0 where there is none; all `NA` without specifications.}
#'   \item{`get_depchar_nb(char_num, state_num)`,
#'   `dependent_count(char_num, state_num)`}{how many characters the
#'   rule for that state of the controlling character names.}
#'   \item{`get_depchar(char_num, state_num, dep_index)`,
#'   `get_depchar_default(char_num, state_num)`}{the `dep_index`-th
#'   dependent character in increasing order (the first for the
#'   `_default` form); 0 when there is none.}
#'   \item{`get_all_depchar(char_num, state_num)`,
#'   `dependent_characters(char_num, state_num)`}{the characters made
#'   inapplicable by that state, in increasing order.}
#'   \item{`is_dependent(dep_char_num, char_num, state_num)`}{whether
#'   character `dep_char_num` depends on that state.}
#'   \item{`get_all_dependencies()`}{a list with one integer vector of
#'   dependent characters per controlling state, named
#'   `"character,state"` (`"12,1"`); an empty list without
#'   specifications.}
#' }
#'
#' @section Text dumps and version:
#' \describe{
#'   \item{`get_chars_debug()`, `retrieve_all_chars()`,
#'   `get_items_debug()`, `retrieve_all_items()`}{the dump of one
#'   list: an empty string in this version.}
#'   \item{`get_specs_debug()`, `retrieve_all_specs()`}{the same for
#'   the specifications; `"No specifications available"` without them.}
#'   \item{`get_all_debug()`, `retrieve_all()`}{the dumps under
#'   section headers, short or framed; the specifications section only with
#'   specifications.}
#'   \item{`get_version()`}{the fixed text
#'   `"0.20 (August 2001) - R integration"`.}
#' }
#'
#' @section Printing and saving:
#' Printing a `DeltaParser` shows its file names, its characters by type,
#' its number of items and its specifications (the characters with an implicit
#' value and the dependency rules, one per controlling character and group of
#' dependent characters), or \dQuote{no specifications}; an object made by
#' `read_delta` shows its encoding too.
#'
#' The data set lives in compiled memory and is not saved with the R object:
#' an object restored from a saved workspace or `readRDS` prints that it
#' has lost its data set, and its methods raise an error. Read the files again.
#'
#' @return `new(DeltaParser, ...)` returns a reference object of class
#'   `Rcpp_DeltaParser`.
#'
#' @seealso [read_delta()] to make one after checking the files,
#'   [delta_characters()], [delta_states()],
#'   [delta_items()], [delta_attributes()] and
#'   [delta_matrix()] for tables, [`summary.Rcpp_DeltaParser`]
#'   for `summary(p)`, `dim(p)`, `as.data.frame(p)` and
#'   `as.matrix(p)`.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- new(DeltaParser, file.path(dir, "chars"), file.path(dir, "items"),
#'          file.path(dir, "specs"))
#' p
#'
#' # Characters
#' p$char_count()
#' p$char_feature(12)
#' p$char_type_name(12)
#' p$states(12)
#' p$char_unit(8)
#'
#' # Items
#' p$item_names_comments(FALSE)
#' p$attribute_string(2, 3)
#' p$item_attributes(2)[1:5, ]
#'
#' # The oaks with lobed leaves (state 3 of character 12)
#' p$find_all_matching(12, 3, TRUE, TRUE)
#' # ... and with acorns 30 mm long, extreme values included
#' p$find_all_matching(21, 30, TRUE, TRUE)
#'
#' # Specifications
#' p$implicit_values(1)
#' p$dependent_characters(12, 1)
#' p$get_all_dependencies()
#'
#' # Errors are R errors
#' try(p$char_feature(99))
#'
#' @name DeltaParser
#' @aliases Rcpp_DeltaParser-class show,Rcpp_DeltaParser-method
#' @keywords classes
#' @docType class
#' @export DeltaParser
NULL

# Publishes the compiled class as DeltaParser when the namespace loads. The
# NULL binding is replaced then; it lets a loader that sets up the exports
# before the load actions run (pkgload) find the exported name.
DeltaParser <- NULL
loadModule("delta_module", TRUE)
