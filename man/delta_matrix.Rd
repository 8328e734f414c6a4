\name{delta_matrix}
\alias{delta_matrix}
\title{Item by Character Matrix of a DELTA Data Set}
\description{
  A character matrix with one row per item and one column per character,
  holding what each item says about each character.
}
\usage{
delta_matrix(p, encoding = NULL, implicit = FALSE)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
  \item{implicit}{\code{TRUE} fills the cells of items that do not code a
    character with the number of the character's implicit value (the first
    value of \samp{*IMPLICIT VALUES}) where it applies: not where a
    dependency rule makes the character inapplicable.}
}
\value{
  A character matrix of items (rows, in file order) by characters (columns,
  1 to the number of characters). A cell holds the values text of the item's
  attribute for the character, as written, comments included
  (\code{"1/2<young trees>"}). An attribute written as a comment without
  values, as DELTA writes the value of a text character (\code{"25<Europe>"})
  or an unknown value (\code{"7<not seen>"}), gives that comment, without
  its brackets. A cell is \code{NA} where the item does not describe the
  character (unless \code{implicit} fills it); when an
  item describes a character twice the first attribute counts, as in the
  matching searches. A variant item (see \code{\link{delta_items}}) holds its
  main item's values where it codes none itself. Attributes of character
  numbers outside the data set are left out. The row names are the plain item names of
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
# The implicit values where no attribute says otherwise
m <- delta_matrix(p, implicit = TRUE)
}
\keyword{manip}
