\name{Pellux-package}
\alias{Pellux-package}
\alias{Pellux}
\docType{package}
\title{Read Taxonomic Descriptions in the DELTA Format}
\description{
  Reads a DELTA data set (a characters file, an items file and an optional
  specifications file) with a compiled parser and answers queries about its
  characters, items, matching items and dependencies through the reference
  class \code{\link{DeltaParser}}.
}
\seealso{\code{\link{DeltaParser}}}
\keyword{package}
