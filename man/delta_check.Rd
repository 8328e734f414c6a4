\name{delta_check}
\alias{delta_check}
\alias{print.delta_check}
\title{The Problems of a Data Set, as a Table}
\description{
  Checks a data set the way a taxonomist does before publishing it: values
  that name no state, attributes for characters that do not exist, a
  character coded twice, values of characters that a dependency rule makes
  inapplicable, implicit values and rules that name no state, counts of the
  specifications file that the files disagree with, character types the
  characters file contradicts, duplicated item names, tabs inside
  attributes, item names that ran into the next item and variant items
  without their main item. One row per finding; no rows when the data set
  is clean.
}
\usage{
delta_check(p, encoding = NULL)

\method{print}{delta_check}(x, n = 20L, \dots)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
  \item{x}{the result of \code{delta_check}.}
  \item{n}{the number of rows to print; \code{Inf} prints them all.}
  \item{\dots}{not used.}
}
\details{
  The check reads the parser's coded matrix (built on the first call that
  needs it, see \code{\link{delta_matrix}}), so it finds what the tables,
  searches and exports would make of the data. It reports:
  \describe{
    \item{character number out of range}{an attribute for a character that
      the characters file does not have (error); an attribute that does
      not begin with a character number (error), or a comment that stands
      alone between attributes (warning). The attribute is ignored.}
    \item{state the character lacks}{a value of a multistate character
      naming no state of it (\samp{4} for a character of three states,
      \samp{0}, a word), or a range whose ends are not states (error).}
    \item{state not a whole number}{a value of a multistate character that
      is not a whole number, such as \samp{1.5} (error).}
    \item{numeric value not a number}{a value of a numeric character that
      is not made of numbers, such as \samp{2mm} or \samp{several}
      (error). \samp{U}, \samp{V} and \samp{-} are values of any character.}
    \item{character coded twice}{a later attribute of an item for a
      character it coded already: only the first one counts, as in the
      searches and tables (error). Its values are checked too.}
    \item{value of an inapplicable character}{an item codes a character
      that a dependency rule of the specifications makes inapplicable for
      it: the controlling character shows only states of the rule (coded,
      or by its implicit value), or is itself inapplicable (warning). The
      problem names the controlling character.}
    \item{implicit value not a state}{an implicit value (first or second)
      that is not a state of its character, or one given for a character
      that is not multistate (error).}
    \item{dependency rule out of range}{a rule whose controlling character
      does not exist or has no states, or which names states it does not
      have (error).}
    \item{declared count disagrees}{the specifications file declares counts
      that the files disagree with (warning): \samp{*NUMBER OF CHARACTERS}
      differs from the characters read; a character has more states than
      \samp{*MAXIMUM NUMBER OF STATES} (one row per character); there are
      more items than \samp{*MAXIMUM NUMBER OF ITEMS}, an upper bound;
      \samp{*NUMBERS OF STATES} gives a character another number of states
      than the characters file, names a character that does not exist or
      is not multistate, or holds an entry that does not read as
      \samp{from-to,n}. A multistate character it does not list has two
      states, as in DELTA. A \samp{*MAXIMUM NUMBER OF STATES} above every
      character's number of states is a note.}
    \item{character type not applied}{a \samp{*CHARACTER TYPES} entry that the
      character's type cannot take (warning): a multistate character stays
      multistate, a numeric one numeric, and a text character becomes numeric
      or stays text. The character keeps the type the characters file gave it
      (or an earlier entry), as the DELTA programs read it; one row per
      character, and \code{\link{read_delta}} warns once for them all.}
    \item{duplicated item name}{an item whose name, as written with its
      comments, an earlier item has too; runs of blanks count as one
      (warning). Names that differ only in their comments
      (\samp{Poa annua <Tasmania>}, \samp{Poa annua <Victoria>}) are
      different names.}
    \item{tab in an attribute}{a tab inside an attribute's text (warning):
      Pellux keeps it as part of the attribute, as the format says, while
      other readers take it for a blank between two attributes.}
    \item{item name runs on}{an item name that holds \samp{" #"}: the
      \samp{/} that ends a name was left out, and the next item was read
      into it as part of its name, its attributes given to this item
      (error).}
    \item{variant without main item}{an item whose name begins with
      \samp{+}, which makes it a variant of the main item before it, but
      which no main item precedes (warning): it is read as an item of its
      own. A variant's findings are those of its own attributes; what it
      takes from its main item is reported for the main item.}
  }
  An \emph{error} is data that is lost or misread: a value or an attribute
  the tables and searches cannot use, an item read into another. A
  \emph{warning} is data that reads, but contradicts itself or reads
  otherwise in other programs. A \emph{note} is harmless.

  On the large benchmark data set (500 characters by 40,000 items, a
  117 MB items file) the check takes about 0.15 seconds once the coded
  matrix is built, and about 0.6 seconds with its building.
}
\value{
  A data frame of class \code{c("delta_check", "data.frame")}, with one
  row per finding: first those about the whole data set (counts,
  implicit values, rules; with no item), by character, then those about
  items, by item and character, an item's in written order. Its columns:
  \item{severity}{character: \code{"error"}, \code{"warning"} or
    \code{"note"}.}
  \item{item}{integer: the item number; \code{NA} for a finding about the
    whole data set.}
  \item{character}{integer: the character number as written; \code{NA}
    when the finding is about no character.}
  \item{attribute}{character: the attribute as \code{\link{delta_attributes}}
    writes it (\code{"1,4"}); \code{NA} when the finding is about no
    attribute.}
  \item{problem}{character: one sentence saying what is wrong and what was
    expected.}
  \item{kind}{character: the kind of problem, one of the names above.}
  The \code{print} method shows a count per severity and kind of problem,
  then the first \code{n} rows, one line each, and how many more there
  are.
}
\seealso{\code{\link{read_delta}}, which says why a data set does not
  read at all; \code{\link{delta_attributes}}, \code{\link{delta_matrix}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
delta_check(p)   # the oaks are clean

# A data set with faults planted in it
chars <- tempfile()
items <- tempfile()
specs <- tempfile()
writeLines(c("*CHARACTER LIST",
             "#1. leaf shape/ 1. ovate/ 2. lanceolate/ 3. linear/",
             "#2. leaf length/ mm/",
             "#3. hairs/ 1. present/ 2. absent/",
             "#4. hair length/ 1. short/ 2. long/"), chars)
writeLines(c("*ITEM DESCRIPTIONS",
             "# Carex/ 1,4 2,about 3,2 4,1",
             "# Poa/ 1,2 2,10-12 1,3",
             "# Carex/ 1,1"), items)
writeLines(c("*NUMBER OF CHARACTERS 5",
             "*CHARACTER TYPES 2,RN",
             "*DEPENDENT CHARACTERS 3,2:4"), specs)
found <- delta_check(read_delta(chars, items, specs))
found
found[found$severity == "error", c("item", "character", "problem")]
table(found$kind)
}
\keyword{utilities}
