\name{delta_states}
\alias{delta_states}
\title{Table of the States of a DELTA Data Set}
\description{
  One row per state of every multistate character.
}
\usage{
delta_states(p, encoding = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
}
\value{
  A data frame, ordered by character and state, with the columns:
  \item{character}{integer: the character number.}
  \item{state}{integer: the state number within the character.}
  \item{text}{character: the state text as written, comments included.}
  Numeric and text characters have no states and no rows.
}
\seealso{\code{\link{delta_characters}}, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
states <- delta_states(p)
states[states$character == 12, ]
}
\keyword{manip}
