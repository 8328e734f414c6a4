\name{summary.Rcpp_DeltaParser}
\alias{summary.Rcpp_DeltaParser}
\alias{print.summary.Rcpp_DeltaParser}
\alias{dim.Rcpp_DeltaParser}
\alias{as.data.frame.Rcpp_DeltaParser}
\alias{as.matrix.Rcpp_DeltaParser}
\title{Summary, Size, Data Frame and Matrix of a DELTA Data Set}
\description{
  What R's generic functions give for a \code{\link{DeltaParser}}:
  \code{summary} counts what the data set holds, \code{dim} gives its items
  by characters, \code{as.data.frame} its table of attributes
  (\code{\link{delta_attributes}}) and \code{as.matrix} its item by character
  matrix (\code{\link{delta_matrix}}).
}
\usage{
\method{summary}{Rcpp_DeltaParser}(object, ...)
\method{print}{summary.Rcpp_DeltaParser}(x, ...)
\method{dim}{Rcpp_DeltaParser}(x)
\method{as.data.frame}{Rcpp_DeltaParser}(x, row.names = NULL, optional = FALSE, ...)
\method{as.matrix}{Rcpp_DeltaParser}(x, ...)
}
\arguments{
  \item{object, x}{a \code{\link{DeltaParser}}, for example from
    \code{\link{read_delta}}; for \code{print}, a summary.}
  \item{row.names}{\code{NULL}, or the row names to give the data frame.}
  \item{optional}{not used: the column names are always those of
    \code{\link{delta_attributes}}.}
  \item{...}{for \code{as.data.frame} and \code{as.matrix}, passed on to
    \code{\link{delta_attributes}} and \code{\link{delta_matrix}} (such as
    \code{encoding}); not used by \code{summary} and \code{print}.}
}
\value{
  \code{summary}: a list of class \code{"summary.Rcpp_DeltaParser"}, printed
  one count a line, with the elements
  \item{characters}{the number of characters.}
  \item{types}{the number of characters of each type, named by the type
    names of \code{\link{delta_characters}}: \code{unordered_multistate},
    \code{ordered_multistate}, \code{integer_numeric}, \code{real_numeric},
    \code{text} and \code{unknown}.}
  \item{items}{the number of items.}
  \item{attributes}{the number of attributes of all items.}
  \item{coded_cells}{the number of item by character cells that an item
    describes: characters of the data set for which the item has an
    attribute, a character described twice counting once (the non-\code{NA}
    cells of \code{\link{delta_matrix}}).}
  \item{cells}{the number of items times the number of characters; the
    printed percentage is \code{coded_cells} of \code{cells}.}
  \item{specifications}{whether the data set has a specifications file.}
  \item{implicit_values}{the number of characters with an implicit value.}
  \item{dependency_rules}{the number of dependency rules: the states of one
    character that make the same characters inapplicable, as a
    \code{DEPENDENT CHARACTERS} directive writes them.}
  \item{directives}{the number of directives of the specifications file as
    it was parsed (lines that begin with \code{*} and something after it).}
  Without a specifications file the last three are 0.

  \code{dim}: an integer vector, the number of items and the number of
  characters; \code{nrow} and \code{ncol} give each of them.

  \code{as.data.frame}: the data frame of \code{\link{delta_attributes}}.
  \code{as.matrix}: the matrix of \code{\link{delta_matrix}}.

  Each raises the error of the table functions for an object that is not a
  live parser, such as one restored from a saved session.
}
\seealso{\code{\link{DeltaParser}}; \code{\link{delta_characters}} and
  \code{\link{delta_items}} for the tables behind the counts.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
summary(p)
dim(p)
head(as.data.frame(p))
as.matrix(p)[1:3, c("12", "21")]
}
\keyword{methods}
