\name{delta_plot}
\alias{delta_plot}
\alias{plot.Rcpp_DeltaParser}
\title{Picture of What a DELTA Data Set Codes}
\description{
  Draws an item by character image of a DELTA data set, one cell per item
  and character, coloured by what the item says about the character, with
  a legend. \code{plot(p)} does the same.
}
\usage{
delta_plot(p, items = NULL, characters = NULL, main = NULL)
\method{plot}{Rcpp_DeltaParser}(x, y, ...)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{items}{the item numbers to show, top to bottom; \code{NULL} (the
    default) shows every item.}
  \item{characters}{the character numbers to show, left to right;
    \code{NULL} (the default) shows every character.}
  \item{main}{a title, or \code{NULL} for none.}
  \item{x}{a \code{\link{DeltaParser}}.}
  \item{y}{not used.}
  \item{...}{\code{items}, \code{characters} and \code{main}, passed on
    to \code{delta_plot}.}
}
\details{
  The kinds of cells, as the legend names them:
  \describe{
    \item{states}{a multistate character with at least one value;}
    \item{numeric}{a numeric character with at least one value;}
    \item{text}{a text character, or an attribute with a comment only;}
    \item{variable}{\samp{V};}
    \item{unknown}{\samp{U};}
    \item{inapplicable}{\samp{-};}
    \item{not coded}{no attribute for the character.}
  }
  An attribute with a value and a pseudo-value, such as \samp{1/U}, counts
  as a value; among the pseudo-values \samp{V} counts before \samp{U} and
  \samp{U} before \samp{-}. The first attribute for a character counts.
  Only base graphics are used. Item names label the rows when there are
  at most 40 items, item numbers otherwise; the image is drawn as a raster
  for large data sets, so that a few hundred items and characters stay
  readable.
}
\value{
  Invisibly, a character matrix of the kinds above, items in rows and
  characters in columns, with the item names and character numbers as
  dimension names.
}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
kinds <- delta_plot(p, main = "Oaks")
table(kinds)
plot(p)
delta_plot(p, items = 1:6, characters = 2:15)
}
\keyword{hplot}
