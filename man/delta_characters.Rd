\name{delta_characters}
\alias{delta_characters}
\title{Table of the Characters of a DELTA Data Set}
\description{
  One row per character: its feature, type, unit, number of states, implicit
  values and whether it controls or depends on other characters.
}
\usage{
delta_characters(p, encoding = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, made by \code{\link{read_delta}} or
    \code{new(DeltaParser, ...)}.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the one given to
    \code{read_delta}, else \code{"auto"}.}
}
\value{
  A data frame with one row per character, in character order, and the
  columns:
  \item{character}{integer: the character number.}
  \item{feature}{character: the feature text as written, comments included.}
  \item{feature_plain}{character: the feature without its comments (texts
    in angle brackets, nested ones included) and without RTF formatting
    marks such as \code{\\i\{\}} and \code{\\i0\{\}}, blanks at the ends
    removed and runs of blanks squeezed to one, as \code{plain_name} of
    \code{\link{delta_items}}; \code{""} for a feature that is only a
    comment.}
  \item{type}{character: the type name, \code{"unordered_multistate"},
    \code{"ordered_multistate"}, \code{"integer_numeric"},
    \code{"real_numeric"}, \code{"text"} or \code{"unknown"}.}
  \item{unit}{character: the unit of a numeric character; \code{NA} when the
    character has none.}
  \item{states}{integer: the number of states; 0 for a character that is not
    multistate.}
  \item{implicit_value}{integer: the implicit value (the state assumed when an
    item leaves the character out, the value after the comma of an
    \code{IMPLICIT VALUES} entry); \code{NA} when there is none, and for every
    character without specifications.}
  \item{implicit_value_2}{integer: the second implicit value, after the colon
    of the entry; \code{NA} when there is none.}
  \item{controlling}{logical: whether a state of the character makes other
    characters inapplicable (a \code{DEPENDENT CHARACTERS} rule).}
  \item{dependent}{logical: whether the character is made inapplicable by a
    state of another one.}
  Text columns are UTF-8 strings; there are no factors.
}
\seealso{\code{\link{delta_states}} for the state texts, \code{\link{DeltaParser}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
chars <- delta_characters(p)
chars[, c("character", "feature_plain", "type", "unit", "states")]
chars[chars$controlling | chars$dependent, c("character", "feature")]
}
\keyword{manip}
