\name{DeltaParser}
\alias{DeltaParser}
\alias{Rcpp_DeltaParser-class}
\alias{show,Rcpp_DeltaParser-method}
\docType{class}
\title{Parser of a DELTA Data Set}
\description{
  A \code{DeltaParser} holds one DELTA data set: a characters file, an items
  file and, optionally, a specifications file, parsed when the object is made.
  Its methods, called as \code{p$method(...)}, answer one question each: counts,
  features, units, types and states of characters; item names and attributes;
  the items that agree with observed values; implicit values and dependent
  characters; text dumps.

  \code{\link{read_delta}} makes the same object after checking the file
  names, and explains a failure (which file, which line, why), and the table functions (\code{\link{delta_characters}} and others)
  gather the answers into data frames of UTF-8 strings. The methods themselves
  return texts as the bytes of the files, without a declared encoding.
}
\section{Constructors}{
  \describe{
    \item{\code{new(DeltaParser, chars, items)}}{parses the characters file
      \code{chars}, then the items file \code{items}.}
    \item{\code{new(DeltaParser, chars, items, specs)}}{parses the characters
      file, the items file, then the specifications file \code{specs}, which
      can set character types and gives implicit values and dependencies.}
  }
  The file names are passed by position, as single strings. An error of a
  parse reaches R with its own message, such as \code{"Unable to open <file>"},
  \code{"Error reading <file>"} (a line of more than 255 characters) or
  \code{"Error parsing <file> : ..."} with a line number; a file that ends
  inside an unfinished entry gives \code{"Failed to parse DELTA files"}. No
  object is made then. \code{new(DeltaParser)} with no or one file name, or
  with four, is refused, and so is \code{p$copy()}.
}
\section{Numbers and errors}{
  Character, state, item and attribute numbers are 1-based, in the files, in
  the arguments and in the results. The methods that check their numbers raise
  \code{"Character number out of range"}, \code{"State number out of range"},
  \code{"Item number out of range"} or \code{"Attribute number out of range"},
  checking the character before its state and the item before its attribute.
  The matching searches and the specifications queries raise no range error:
  they give a neutral answer (0, \code{FALSE}, an empty vector or list) instead.
  An argument of the wrong shape (a vector of length two for a number) is
  refused by the interface before the method runs.

  Character types are codes with R names: 2 \code{"unordered_multistate"},
  3 \code{"ordered_multistate"}, 4 \code{"integer_numeric"},
  5 \code{"real_numeric"}, 8 \code{"text"}; any other code reads as
  \code{"unknown"}. The bits of the code decide what is reported: states only
  when bit value 2 is set (the multistate codes 2 and 3), a unit only when bit
  value 4 is set (the numeric codes 4 and 5).
}
\section{Files and parsing}{
  \describe{
    \item{\code{get_filename()}, \code{get_items_filename()},
      \code{get_specs_filename()}, \code{specs_filename()}}{the name of the
      characters, items or specifications file; \code{""} for the
      specifications of an object made from two files.}
    \item{\code{is_parsed()}, \code{is_items_parsed()},
      \code{is_specs_parsed()}, \code{specs_parsed()}}{whether that file is
      parsed; \code{FALSE} for the specifications of a two-file object.}
    \item{\code{has_specifications()}}{whether the object was made from three
      files.}
    \item{\code{set_filename(name)}, \code{set_items_filename(name)},
      \code{set_specs_filename(name)}}{take a new file and parse it at once;
      the errors of that parse are raised. \code{NULL}.}
    \item{\code{set_filename_parse(name, parse)},
      \code{set_items_filename_parse(name, parse)},
      \code{set_specs_filename_parse(name, parse)}}{the same, parsing only
      when \code{parse} is \code{TRUE}; until then the file reads as not
      parsed.}
    \item{\code{parse_characters()}, \code{parse_items()},
      \code{parse_specs()}}{parse the file again: \code{TRUE} when the parse
      completed, \code{FALSE} when the file ended inside an unfinished
      entry.}
  }
  The three specifications methods that change the object
  (\code{set_specs_filename}, \code{set_specs_filename_parse},
  \code{parse_specs}) raise \code{"No specifications object available"} on an
  object made from two files: such an object never gains specifications.

  An items file of 8 MiB or more is read in two parts at once, on two
  threads, when the machine has two cores or more; the items are the same as
  from one reading, and the parse uses no more than two threads.

  A UTF-8 byte-order mark at the start of a file is skipped. A directive
  (a line beginning with \code{*}) at the head of the characters file, and
  any directive of the items file, goes on over the lines after it that
  begin with neither \code{*} nor \code{#}. In the items file a directive
  after the items (such as \code{*COMMENT} lines at the end) ends the item
  before it and is never read as attributes.
}
\section{Characters}{
  \code{char_num} is a character number, \code{state_num} a state number.
  Every method but the count checks its numbers.
  \describe{
    \item{\code{get_chars_nb()}, \code{char_count()}}{the number of
      characters.}
    \item{\code{get_char_feature(char_num)}, \code{char_feature(char_num)}}{the
      feature text, comments included.}
    \item{\code{get_char_unit(char_num)}, \code{char_unit(char_num)}}{the unit of
      a numeric character; \code{""} for any other.}
    \item{\code{get_char_type(char_num)}, \code{char_type(char_num)}}{the type
      code, an integer.}
    \item{\code{get_char_type_name(char_num)},
      \code{char_type_name(char_num)}}{the R name of the type code.}
    \item{\code{get_states_nb(char_num)}, \code{state_count(char_num)}}{the
      number of states; 0 for a character that is not multistate.}
    \item{\code{get_state(char_num, state_num)},
      \code{state_name(char_num, state_num)}}{the text of one state.}
    \item{\code{get_states(char_num)}, \code{states(char_num)}}{all state texts
      in order; an empty character vector for a character without states.}
    \item{\code{set_char_type(char_num, type_code)}}{stores any integer as the
      type code. \code{NULL}.}
    \item{\code{set_char_type_by_name(char_num, type_name)}}{stores the code of
      one of the five type names (exact spelling); any other name, including
      \code{"unknown"}, raises \code{"Invalid character type name"} before the
      character number is checked. \code{NULL}.}
  }
  A type set by hand lasts until the characters or specifications are parsed
  again.
}
\section{Items}{
  \code{item_num} is an item number, \code{attr_num} the number of an attribute
  of that item in written order, \code{with_comments} a logical: \code{FALSE}
  removes every \code{<...>} comment from the names (blanks beside a comment
  stay). Every method but the counts and the name vectors checks its numbers.
  \describe{
    \item{\code{get_items_nb()}, \code{item_count()}}{the number of items.}
    \item{\code{get_item_name(item_num)}, \code{item_name(item_num)}}{the item
      name as written, comments included.}
    \item{\code{get_item_name_comments(item_num, with_comments)},
      \code{item_name_comments(item_num, with_comments)}}{the name with or
      without its comments.}
    \item{\code{get_item_names()}, \code{item_names()},
      \code{get_item_names_comments(with_comments)},
      \code{item_names_comments(with_comments)}}{all names in item order.}
    \item{\code{get_attributes_nb(item_num)},
      \code{attribute_count(item_num)}}{the number of attributes of the item.}
    \item{\code{get_attribute(item_num, attr_num)},
      \code{attribute_string(item_num, attr_num)}}{one attribute written anew:
      the character number, the attribute comment in angle brackets when there
      is one, a comma, then the values as written (\code{"12<note>,1/3"}).}
    \item{\code{get_item_attributes(item_num)},
      \code{item_attributes(item_num)}}{a data frame with one row per attribute
      and the columns \code{character} (integer; \code{NA} when it cannot be
      read), \code{attribute} (the attribute string) and \code{comment} (the
      text between the first \code{<} and the first \code{>} of the string,
      which may be the comment of a value; \code{""} when none). An item without
      attributes gives no rows.}
    \item{\code{get_item_data(item_num)}, \code{item_data(item_num)},
      \code{get_item_data_comments(item_num, with_comments)},
      \code{item_data_comments(item_num, with_comments)}}{a list of
      \code{item_num}, \code{item_name} (with its comments for the first two)
      and \code{attributes}, the data frame above.}
  }
}
\section{Matching}{
  An item agrees with \code{values} (state numbers for a multistate
  character, measurements for a numeric one; a numeric or integer vector) when
  one alternative of its first attribute for the character \code{char_num}
  does: a state listed, a value inside a range, every value of an \code{&}
  combination given. With \code{exclude_unknown} \code{TRUE} an unknown value
  (\code{U}) or a missing attribute does not agree; with \code{FALSE} it does.
  With \code{use_extremes} \code{TRUE} a range reaches its extreme values, as
  \code{(1-)2-4(-7)} reaches 1 and 7; with \code{FALSE} it stops at 2 and 4. The
  \code{_default} variants pass \code{TRUE} for both.
  \describe{
    \item{\code{find_all_matching(char_num, values, exclude_unknown,
      use_extremes)}, \code{find_matching(...)},
      \code{find_all_matching_default(char_num, values)},
      \code{find_matching_default(char_num, values)}}{the numbers of all agreeing
      items in increasing order; an empty integer vector when none agrees.}
    \item{\code{first_matching(char_num, values, exclude_unknown,
      use_extremes)}, \code{first_matching_default(char_num, values)}}{the first
      agreeing item, 0 when none.}
    \item{\code{next_matching(char_num, values, exclude_unknown, use_extremes)},
      \code{next_matching_default(char_num, values)}}{the next agreeing item
      after the last one found, 0 when there is none.}
    \item{\code{matches(item_num, char_num, values, exclude_unknown,
      use_extremes)}, \code{matches_default(item_num, char_num, values)}}{whether
      that item agrees; the only matching method that checks a number (the
      item).}
  }
  The searches share one cursor per object: \code{first_matching} and every
  \code{find_} call restart it. A character number that no item describes is a
  valid query.
}
\section{Specifications}{
  These methods raise no error: without specifications, or with a number out
  of range, they give 0, \code{FALSE}, an empty vector or list. \code{which}
  selects the implicit value after the comma (1) or after the colon (2) of an
  \code{IMPLICIT VALUES} entry; any other value reads as 0.
  \describe{
    \item{\code{get_implicit_value(char_num, which)},
      \code{implicit_value(char_num, which)},
      \code{get_implicit_value_default(char_num)},
      \code{implicit_value_default(char_num)}}{one implicit value (a state
      number); 0 when there is none. The \code{_default} forms use
      \code{which = 1}.}
    \item{\code{get_all_implicit_values(which)}, \code{implicit_values(which)},
      \code{get_all_implicit_values_default()},
      \code{implicit_values_default()}}{the implicit values of every character,
      0 where there is none; all \code{NA} without specifications.}
    \item{\code{get_depchar_nb(char_num, state_num)},
      \code{dependent_count(char_num, state_num)}}{how many characters the
      rule for that state of the controlling character names.}
    \item{\code{get_depchar(char_num, state_num, dep_index)},
      \code{get_depchar_default(char_num, state_num)}}{the \code{dep_index}-th
      dependent character in increasing order (the first for the
      \code{_default} form); 0 when there is none.}
    \item{\code{get_all_depchar(char_num, state_num)},
      \code{dependent_characters(char_num, state_num)}}{the characters made
      inapplicable by that state, in increasing order.}
    \item{\code{is_dependent(dep_char_num, char_num, state_num)}}{whether
      character \code{dep_char_num} depends on that state.}
    \item{\code{get_all_dependencies()}}{a list with one integer vector of
      dependent characters per controlling state, named
      \code{"character,state"} (\code{"12,1"}); an empty list without
      specifications.}
  }
}
\section{Text dumps and version}{
  \describe{
    \item{\code{get_chars_debug()}, \code{retrieve_all_chars()},
      \code{get_items_debug()}, \code{retrieve_all_items()}}{the dump of one
      list: an empty string in this version.}
    \item{\code{get_specs_debug()}, \code{retrieve_all_specs()}}{the same for
      the specifications; \code{"No specifications available"} without them.}
    \item{\code{get_all_debug()}, \code{retrieve_all()}}{the dumps under
      section headers, short or framed; the specifications section only with
      specifications.}
    \item{\code{get_version()}}{the fixed text
      \code{"0.20 (August 2001) - R integration"}.}
  }
}
\section{Printing and saving}{
  Printing a \code{DeltaParser} shows its file names, its characters by type,
  its number of items and its specifications (the characters with an implicit
  value and the dependency rules, one per controlling character and group of
  dependent characters), or \dQuote{no specifications}; an object made by
  \code{read_delta} shows its encoding too.

  The data set lives in compiled memory and is not saved with the R object:
  an object restored from a saved workspace or \code{readRDS} prints that it
  has lost its data set, and its methods raise an error. Read the files again.
}
\value{\code{new(DeltaParser, ...)} returns a reference object of class
  \code{Rcpp_DeltaParser}.}
\seealso{\code{\link{read_delta}} to make one after checking the files,
  \code{\link{delta_characters}}, \code{\link{delta_states}},
  \code{\link{delta_items}}, \code{\link{delta_attributes}} and
  \code{\link{delta_matrix}} for tables, \code{\link{summary.Rcpp_DeltaParser}}
  for \code{summary(p)}, \code{dim(p)}, \code{as.data.frame(p)} and
  \code{as.matrix(p)}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- new(DeltaParser, file.path(dir, "chars"), file.path(dir, "items"),
         file.path(dir, "specs"))
p

# Characters
p$char_count()
p$char_feature(12)
p$char_type_name(12)
p$states(12)
p$char_unit(8)

# Items
p$item_names_comments(FALSE)
p$attribute_string(2, 3)
p$item_attributes(2)[1:5, ]

# The oaks with lobed leaves (state 3 of character 12)
p$find_all_matching(12, 3, TRUE, TRUE)
# ... and with acorns 30 mm long, extreme values included
p$find_all_matching(21, 30, TRUE, TRUE)

# Specifications
p$implicit_values(1)
p$dependent_characters(12, 1)
p$get_all_dependencies()

# Errors are R errors
try(p$char_feature(99))
}
\keyword{classes}
