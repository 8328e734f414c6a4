\name{delta_attributes}
\alias{delta_attributes}
\title{Table of the Attributes of Every Item}
\description{
  One row per attribute of every item: the item, the character, the attribute
  as written anew, its comment and its values text.
}
\usage{
delta_attributes(p, encoding = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
}
\value{
  A data frame, ordered by item and, within an item, in written order, with
  the columns:
  \item{item}{integer: the item number.}
  \item{character}{integer: the character number of the attribute.}
  \item{attribute}{character: the attribute string: the character number, the
    attribute comment in angle brackets when there is one, a comma and the
    values text (\code{"4<light grey plates>,2"}).}
  \item{comment}{character: the attribute comment, written right after the
    character number, without its outer brackets and with any nested comment
    kept; \code{""} when there is none. The comments of single values stay in
    \code{values}.}
  \item{values}{character: everything after the comma, as written
    (\code{"1/2<young trees>"}, \code{"(15-)25-35(-45)"}, \code{"U"},
    \code{"-"}); \code{""} for an attribute written without values, such as a
    text character's \code{"25<Europe>"}.}
  The comment column differs from the one of the method
  \code{item_attributes}, which takes the text between the first \code{<} and
  the first \code{>} of the string, whatever it belongs to.
}
\details{
  The parser builds the table in one call, each distinct text of a
  character made once; a data set of millions of attributes takes about a
  second per million.
}
\seealso{\code{\link{delta_matrix}} for the same values as an item by
  character matrix, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
attrs <- delta_attributes(p)
head(attrs)
# Attributes with a comment of their own
attrs[nzchar(attrs$comment), c("item", "character", "comment")]
}
\keyword{manip}
