\name{delta_items}
\alias{delta_items}
\title{Table of the Items of a DELTA Data Set}
\description{
  One row per item (taxon): its name as written, a plain name, its number of
  attributes and, for a variant item, its main item.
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
    dash and a degree sign. A variant item's name is without the \samp{+}
    that marks it.}
  \item{attributes}{integer: the number of attributes of the item, as written.}
  \item{variant_of}{integer: for a variant item (\samp{#+ name/}), the main
    item it is a variant of, the last item before it whose name does not
    begin with \samp{+}; \code{NA} for a main item.}
}
\details{
  A taxon of several forms is written as a main item followed by its variant
  items (\samp{#+ Species B (New Guinea)/ 3,2 5,U}), which code only what
  differs from the main item. Pellux describes a variant by its main item's
  attributes with the variant's own in their place; implicit values and
  dependency rules then apply as to any item, so that the variant's own value
  of a controlling character decides its dependents. The coded matrix, and so
  \code{\link{delta_matrix}}, the identification, keys, exports, distances,
  descriptions and the identification page, hold the variant so described;
  the \code{\link{DeltaParser}} methods and \code{\link{delta_attributes}}
  give the attributes as written. A \samp{#+} item with no main item before it
  is an item of its own (and \code{\link{delta_check}} reports it).
}
\seealso{\code{\link{delta_attributes}}, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
delta_items(p)
}
\keyword{manip}
