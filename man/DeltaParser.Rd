\name{DeltaParser}
\alias{DeltaParser}
\alias{Rcpp_DeltaParser-class}
\docType{class}
\title{Parser of a DELTA Data Set}
\description{
  \code{new(DeltaParser, chars, items)} and
  \code{new(DeltaParser, chars, items, specs)} parse a DELTA characters file
  (\code{chars}), an items file (\code{items}) and, optionally, a
  specifications file (\code{specs}) at once, and return an object whose
  methods answer queries about the data set. Character, state, item and
  attribute numbers are 1-based. Errors of the parse, and numbers out of
  range, are raised as R errors.
}
\value{A reference object of class \code{Rcpp_DeltaParser}.}
\examples{
chars <- tempfile()
items <- tempfile()
writeLines(c("#1. leaf shape/", "   1. ovate/", "   2. linear/",
             "#2. leaf length/", "   mm/"), chars)
writeLines(c("# Carex <sedge>/ 1,1 2,10-12", "# Poa/ 1,2 2,3"), items)
p <- new(DeltaParser, chars, items)
p$char_count()
p$states(1)
p$item_names_comments(FALSE)
p$find_all_matching(1, 2, TRUE, TRUE)
}
\keyword{classes}
