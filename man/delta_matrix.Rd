\name{delta_matrix}
\alias{delta_matrix}
\title{Item by Character Matrix of a DELTA Data Set}
\description{
  A character matrix with one row per item and one column per character,
  holding what each item says about each character.
}
\usage{
delta_matrix(p, encoding = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
}
\value{
  A character matrix of items (rows, in file order) by characters (columns,
  1 to the number of characters). A cell holds the values text of the item's
  attribute for the character, as written (\code{"1/2<young trees>"}); for a
  text character, whose value DELTA writes as a comment
  (\code{"25<Europe>"}), it holds that comment when the values text is empty.
  A cell is \code{NA} where the item does not describe the character; when an
  item describes a character twice the first attribute counts, as in the
  matching searches. Attributes of character numbers outside the data set are
  left out. The row names are the plain item names of
  \code{\link{delta_items}}; the column names are the character numbers.
}
\seealso{\code{\link{delta_attributes}}, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
m <- delta_matrix(p)
dim(m)
m[1:4, c("2", "12", "21")]
# The oaks that say nothing about the cork layer (character 5)
rownames(m)[is.na(m[, "5"])]
}
\keyword{manip}
