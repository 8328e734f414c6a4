\name{delta_identify}
\alias{delta_identify}
\title{Identify a Specimen from Several Observations}
\description{
  Finds the items (taxa) whose coded values agree with every observed value
  of a specimen, or with all but a few of them, as interactive keys do.
}
\usage{
delta_identify(p, observed, match = c("overlap", "subset", "exact"),
               unknown = TRUE, inapplicable = TRUE, tolerance = 0,
               use_extremes = FALSE)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{observed}{a list of the observations, one element per character.
    Each element is named by the character number (\code{"12"}) or by the
    character's feature text (\code{"leaf margin"}): the text is compared
    without its comments and RTF marks, without regard to case and runs of
    blanks, first whole, else as the beginning of a single feature. It
    holds the observed values: for a multistate character state numbers or
    state texts (matched as feature texts are), in any order; for a
    numeric character one number or a range \code{c(low, high)}, in either
    order. For example \code{list("12" = 3, "leaf blade length" = c(9, 11))}:
    leaf margin lobed, blade 9 to 11 cm long. An empty list observes
    nothing.}
  \item{match}{how the item's value must agree with an observation:
    \code{"overlap"} (the default), they share a state or their ranges
    intersect; \code{"subset"}, every observed state is one of the item's,
    or the observed range lies within the item's; \code{"exact"}, the same
    states or the same range.}
  \item{unknown}{\code{TRUE} or \code{FALSE}: whether an unknown value
    (\samp{U}, or a character the item does not code when it has no
    implicit value) agrees with any observation. By default it does, so
    that gaps in the data never exclude a taxon.}
  \item{inapplicable}{\code{TRUE} or \code{FALSE}: whether an inapplicable
    value (\samp{-}, or made inapplicable by a dependent character) agrees
    with any observation.}
  \item{tolerance}{the number of observations an item may disagree with
    and still be listed: 0 lists only the items that agree with all of
    them, \code{Inf} every item.}
  \item{use_extremes}{\code{TRUE} or \code{FALSE}: whether the extreme
    values of a numeric range, as in \samp{(15-)20-30(-45)}, count as part
    of it.}
}
\details{
  The value of an item is its cell of the coded matrix (see
  \code{\link{delta_matrix}}): the states or the range of its first
  attribute for the character, its implicit value from the specifications
  when it does not code the character, and inapplicable where a dependent
  character rule makes it so. A variable value (\samp{V}) always agrees. A
  combination such as \samp{1&3} is the set of states 1 and 3, so an
  observation of state 1 agrees with it under \code{"overlap"} and
  \code{"subset"}. The result does not depend on the order of the
  observations nor of the values within one.

  The search runs in compiled code on the bit sets of the coded matrix,
  which is built once per parser.
}
\value{
  A data frame with one row per item listed, ordered by the number of
  disagreements, then by item number, with the columns
  \item{item}{the item number (integer).}
  \item{name}{the item name without its comments or RTF marks (UTF-8, in
    the encoding given to \code{\link{read_delta}}).}
  \item{disagreements}{the number of observations the item disagrees with
    (integer, at most \code{tolerance}).}
  \item{disagreeing}{a list column: for each item an integer vector of the
    numbers of the characters it disagrees with, ascending.}
  It has no rows when no item is close enough.
}
\section{Errors}{
  An error names the argument and the value at fault and says what is
  accepted: \code{observed} not a list, an element without a name, a
  character number outside the data set, a name that matches no feature
  or several (the message lists the candidates), a character observed
  twice, a text character, a state the character does not have, a state
  text that matches none or several, \code{NA} or non-finite values, more
  than two numbers for a numeric character; \code{match} not one of its
  choices, \code{tolerance} not a whole number of 0 or more, a flag not
  \code{TRUE} or \code{FALSE}.
}
\seealso{\code{\link{delta_best}} for the characters worth observing next,
  \code{\link{delta_differences}} for what tells the items left apart.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
# Lobed leaves, acorns maturing in the second year, blades 13 cm long.
observed <- list("12" = 3, "19" = 2, "8" = 13)
delta_identify(p, observed)
# Allow one disagreement: the disagreeing column tells which.
delta_identify(p, observed, tolerance = 1)
# The same with features and state texts, a blade 12 to 14 cm long.
delta_identify(p, list("leaf margin" = "lobed",
                       "acorns maturing" = "in the second year",
                       "leaf blade length" = c(14, 12)))
# Only the items with lobed leaves and nothing else.
delta_identify(p, list("leaf margin" = "lobed"), match = "exact")
}
\keyword{utilities}
