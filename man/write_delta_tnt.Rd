\name{write_delta_tnt}
\alias{write_delta_tnt}
\title{Write the Data Set as a TNT Matrix}
\description{
  Writes the numeric and multistate characters of a DELTA data set as a
  TNT \code{xread} file: the numeric characters as continuous characters,
  the multistate ones as discrete states.
}
\usage{
write_delta_tnt(p, file, characters = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{file}{the name of the file to write (replaced when it exists).}
  \item{characters}{the numbers of the characters to write: numeric and
    multistate characters. \code{NULL} (the default) writes every one.
    TNT wants the continuous characters first: the numeric characters come
    first in the file, each kind in the order given.}
}
\details{
  The file holds \code{xread}, a title in single quotes, the numbers of
  characters and taxa, an \code{&[cont]} block with the continuous
  characters, an \code{&[num]} block with the discrete ones, \samp{;}, a
  \code{cnames} block and \code{proc/;}.

  \strong{Continuous cells} are the normal range of an item's values
  (extremes left out) written \samp{min-max}, or one number when both are
  equal, with up to 15 significant digits; \samp{?} for an unknown,
  variable, inapplicable or uncoded cell.

  \strong{Discrete cells} are written as in \code{\link{write_delta_nexus}}:
  states renumbered from 0 with the symbols \samp{0}-\samp{9} and
  \samp{A}-\samp{V}, several states in square brackets (\samp{[02]}),
  \samp{?} for unknown and variable, \samp{-} for inapplicable, implicit
  values and dependency rules applied. A \samp{*KEY STATES} directive of the
  specifications file regroups the states of a multistate character. A
  character of more than 32 states is left out with a warning.

  \strong{Names.} Taxon names are the plain item names with every blank and
  every character other than letters, digits, \samp{_}, \samp{.}, \samp{+}
  and \samp{-} turned into \samp{_}; a name that occurs twice gets
  \samp{_item_5} (its item number) added. In \code{cnames}, characters are
  numbered from 0 in the file's order and named by their features, followed
  by their state texts, made safe the same way. The title says which DELTA
  characters the TNT characters are; the function returns the same mapping.
}
\value{
  Invisibly, a data frame with one row per character written: \code{tnt}
  (its number in the file, from 0), \code{character} (its DELTA number),
  \code{label} (its label) and \code{type} (\code{"continuous"} or
  \code{"discrete"}).
}
\section{Errors}{
  An error names the problem when \code{file} is not one file name, when
  \code{characters} holds numbers out of range or text characters, and when
  there is no character or no item to write.
}
\seealso{\code{\link{write_delta_nexus}}, \code{\link{as_phyDat}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
file <- tempfile(fileext = ".tnt")
mapping <- write_delta_tnt(p, file)
head(mapping)
cat(readLines(file), sep = "\n")
unlink(file)
}
\keyword{file}
