\name{delta_identify}
\alias{delta_identify}
\title{Identify a Specimen from Several Observations}
\description{
  Finds the items (taxa) that agree with every observed value of a
  specimen, or with all but a few of them.
}
\usage{
delta_identify(p, observed, exclude_unknown = FALSE, use_extremes = TRUE,
               tolerance = 0)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{observed}{a list of the observations, one element per character,
    named by the character number and holding the observed values: state
    numbers for a multistate character, measurements for a numeric one.
    For example \code{list("12" = 3, "8" = c(9, 11))}: leaf margin lobed,
    blade 9 to 11 cm long. Each character may appear once; an empty list
    observes nothing.}
  \item{exclude_unknown}{\code{TRUE} or \code{FALSE}: whether an item
    that does not describe a character, or describes it as unknown
    (\samp{U}), disagrees with an observation of that character. By
    default it agrees, so that gaps in the data never exclude a taxon.}
  \item{use_extremes}{\code{TRUE} or \code{FALSE}: whether the extreme
    values of a range, as in \samp{(15-)20-30(-45)}, count as part of it.}
  \item{tolerance}{the number of observations an item may disagree with
    and still be listed: 0 lists only the items that agree with all of
    them.}
}
\details{
  Each observation is tested with the rule of the parser's
  \code{matches} and \code{find_all_matching} methods (see
  \code{\link{DeltaParser}}): an item agrees when one of the alternatives
  of its first attribute for the character agrees with the values. A
  single value agrees when it equals the first observed value; a range
  when every observed value lies within it; a combination such as
  \samp{1&3} when each of its values is among the observed ones;
  \samp{V} always; \samp{U} unless \code{exclude_unknown} is \code{TRUE};
  \samp{-} (inapplicable) never. Implicit values of the specifications are
  not used. The function makes one search per observation and counts the
  disagreements of every item from their results.
}
\value{
  A data frame with one row per item listed, ordered by the number of
  disagreements, then by item number, with the columns
  \item{item}{the item number (integer).}
  \item{name}{the item name without its comments (UTF-8, in the encoding
    given to \code{\link{read_delta}}).}
  \item{disagreements}{the number of observations the item disagrees with
    (integer, at most \code{tolerance}).}
  It has no rows when no item is close enough.
}
\section{Errors}{
  An error names the problem when \code{observed} is not a list, when an
  element has no name, a name that is not a character number, a character
  number outside the data set or one used twice, or values that are not a
  numeric vector of at least one number without \code{NA}; and when
  \code{tolerance} is not a whole number of 0 or more, or a flag is not
  \code{TRUE} or \code{FALSE}.
}
\seealso{\code{\link{delta_best}} for the characters worth observing next.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
# Lobed leaves, acorns maturing in the second year, blades 13 cm long.
observed <- list("12" = 3, "19" = 2, "8" = 13)
delta_identify(p, observed)
# Allow one disagreement.
delta_identify(p, observed, tolerance = 1)
}
\keyword{utilities}
