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
  The kinds of cells come from the parser's coded matrix, which reads the
  first attribute of an item for a character as DELTA means it; the legend
  names those that occur, in this order:
  \describe{
    \item{coded}{values: states, numbers, or a text character's text;}
    \item{implicit}{no attribute, and the character's implicit value
      applies (specifications \samp{*IMPLICIT VALUES});}
    \item{inapplicable}{coded \samp{-};}
    \item{inapplicable by rule}{no attribute, and a dependency rule
      (\samp{*DEPENDENT CHARACTERS}) makes the character inapplicable for
      what the item codes for the controlling character, or the
      controlling character is inapplicable itself;}
    \item{unknown}{coded \samp{U}, or an attribute comment without a
      value (\samp{7<not seen>});}
    \item{variable}{coded \samp{V};}
    \item{not coded}{no attribute, no rule and no implicit value.}
  }
  Beside values, \samp{U} and \samp{-} add nothing (\samp{1/U} is coded);
  \samp{V} makes the cell variable, and among the other pseudo-values
  \samp{U} counts before \samp{-}. A coded value counts before the rules.
  Only base graphics are used. Item names label the rows when there are
  at most 40 items, item numbers otherwise; the image is drawn as a raster
  for large data sets, so that a few hundred items and characters stay
  readable. A device shows no more cells than it has pixels: beyond that,
  the image shows rows and columns taken at even steps, as the device
  would sample them itself.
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
