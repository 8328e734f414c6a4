\name{delta_describe}
\alias{delta_describe}
\title{Natural-Language Descriptions of Items}
\description{
  Writes one description per item from the coded data, as a monograph
  prints them: for each character the item describes, the feature and
  its values, the characters joined by \samp{; } and the description
  ending with a full stop.
}
\usage{
delta_describe(p, items = NULL, characters = NULL,
               format = c("text", "markdown", "html"), implicit = FALSE,
               file = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{items}{the item numbers to describe; \code{NULL} (the default) for every item.}
  \item{characters}{the character numbers to describe, in the order they
    are to be written; \code{NULL} (the default) for every character in
    character order.}
  \item{format}{\code{"text"} (plain text), \code{"markdown"} or
    \code{"html"}: how the RTF marks of the texts are written (italics
    \samp{\\i\{\}...\\i0\{\}} as \samp{*...*} or \samp{<i>...</i>}, dropped
    in text) and the special characters escaped.}
  \item{implicit}{whether implicit values of the specifications are
    described; by default only the values the items code are.}
  \item{file}{\code{NULL}, or the name of a file to write the descriptions
    to (UTF-8): text with the item's name above each description,
    markdown with a heading per item, HTML as one self-contained page with
    a heading per item.}
}
\details{
  A feature is written without its comments (\samp{<mature> culms
  <maximum height>} gives \samp{culms}); a feature that is only a comment
  gives no words, and the values stand alone. State texts are written
  without their comments too, which explain the character list.
  Alternatives (\samp{/}) are joined by \samp{or}, combinations
  (\samp{&}) by \samp{and}, and a range of states reads \samp{a to b}.
  Numbers are written with the unit after them, ranges with an en dash and
  extreme values in parentheses (\samp{(3-)5-10(-12)} reads
  \samp{(3-)5-10(-12) cm}, each hyphen an en dash). Comments of attributes and
  values are kept in parentheses, comments nested in them in square
  brackets. A text character gives its text. Inapplicable and unknown
  (\samp{U}) values are left out, \samp{V} reads \samp{variable}. The
  first letter of a description is upper case.
}
\value{
  A character vector (UTF-8) with one description per item, named by the
  items' names without comments; \code{""} for an item that describes
  none of the characters. With \code{file}, the same vector, after the
  file is written.
}
\seealso{\code{\link{delta_key}}, \code{\link{delta_items}}}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
cat(strwrap(delta_describe(p, items = 1), exdent = 2), sep = "\n")
delta_describe(p, items = 1:2, characters = c(12, 8, 6))
delta_describe(p, items = 3, characters = 2:4, format = "html")
page <- tempfile(fileext = ".html")
invisible(delta_describe(p, format = "html", file = page))
unlink(page)
}
