\name{Pellux-package}
\alias{Pellux-package}
\alias{Pellux}
\docType{package}
\title{Read Taxonomic Descriptions in the DELTA Format}
\description{
  Pellux reads a DELTA (DEscription Language for TAxonomy) data set: a
  characters file (the descriptive characters with their features, states,
  units and types), an items file (the taxa, each with a name and attributes
  giving values of characters) and, optionally, a specifications file
  (character types, implicit values, dependencies between characters). A
  compiled parser holds the data set; R code asks it questions.
}
\details{
  \describe{
    \item{\code{\link{read_delta}}}{checks the file names and returns a
      \code{\link{DeltaParser}}, which answers one question per method call:
      \code{p$char_feature(3)}, \code{p$states(12)},
      \code{p$find_all_matching(12, 3, TRUE, TRUE)}, and about ninety more.}
    \item{\code{\link{delta_characters}}, \code{\link{delta_states}},
      \code{\link{delta_items}}, \code{\link{delta_attributes}},
      \code{\link{delta_matrix}}}{gather the answers into plain data frames
      (and a matrix) of UTF-8 strings.}
    \item{\code{\link{delta_check}}}{lists the problems of the data set,
      such as values that name no state or a character coded twice, one
      row each.}
    \item{\code{summary(p)}, \code{dim(p)}, \code{as.data.frame(p)},
      \code{as.matrix(p)}}{count what the data set holds, give its items by
      characters, its attributes and its matrix
      (\code{\link{summary.Rcpp_DeltaParser}}).}
  }
  DELTA files are 8-bit text, by convention Windows-1252; the table functions
  convert their texts to UTF-8 (see \code{\link{read_delta}}).

  The package comes with a small data set of twelve oaks described by 25
  characters, in \code{system.file("extdata", "quercus", package = "Pellux")},
  and a vignette that walks through it: \code{vignette("pellux")}.
}
\seealso{\code{\link{DeltaParser}}, \code{\link{read_delta}}}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
p
summary(p)
head(delta_characters(p))
}
\keyword{package}
