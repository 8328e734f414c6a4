\name{delta_items}
\alias{delta_items}
\title{Table of the Items of a DELTA Data Set}
\description{
  One row per item (taxon): its name as written, a plain name and its number of
  attributes.
}
\usage{
delta_items(p, encoding = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
}
\value{
  A data frame with one row per item, in file order, and the columns:
  \item{item}{integer: the item number.}
  \item{name}{character: the name as written, comments included.}
  \item{plain_name}{character: the name without its comments and without RTF
    formatting marks such as \code{\\i\{\}} and \code{\\i0\{\}}, blanks at the
    ends removed and runs of blanks squeezed to one; the RTF control words
    \code{\\endash}, \code{\\emdash} and \code{\\deg} give an en dash, an em
    dash and a degree sign.}
  \item{attributes}{integer: the number of attributes of the item.}
}
\seealso{\code{\link{delta_attributes}}, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
delta_items(p)
}
\keyword{manip}
