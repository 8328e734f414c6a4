\name{delta_differences}
\alias{delta_differences}
\title{The Characters That Tell Items Apart}
\description{
  Lists the characters for which at least two of the given items (taxa)
  have known values that do not overlap: the differences between them, as
  interactive keys show them.
}
\usage{
delta_differences(p, items)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{items}{the numbers of at least two items, for example the
    \code{item} column of \code{\link{delta_identify}}.}
}
\details{
  Values are the cells of the coded matrix (see \code{\link{delta_matrix}}):
  implicit values of the specifications count as known; unknown,
  inapplicable and variable values do not. Two values of a multistate
  character differ when they share no state; two numeric values when
  their normal ranges do not intersect (the extremes, as in
  \samp{(0-)2-10}, do not count).
}
\value{
  A data frame ordered by character number, with the columns
  \item{character}{the character number (integer).}
  \item{feature}{the character's feature text (UTF-8).}
  and one column per given item, named by its item number as text
  (\code{"12"}), holding the values text of the item's attribute for the
  character as written in the items file (UTF-8), \code{NA} where the item
  does not code it. It has no rows when the values of the items overlap
  for every character.
}
\section{Errors}{
  An error names the value at fault when \code{items} is missing, has
  fewer than two items, or holds values that are not item numbers of the
  data set.
}
\seealso{\code{\link{delta_identify}}, \code{\link{delta_best}}}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
# What tells the pedunculate oak from the sessile oak?
delta_differences(p, c(1, 2))
# And the oaks left by lobed leaves and acorns maturing in the second year.
left <- delta_identify(p, list("12" = 3, "19" = 2))$item
delta_differences(p, left)
}
\keyword{utilities}
