\name{delta_best}
\alias{delta_best}
\title{The Characters That Best Separate Items}
\description{
  Ranks the multistate characters by how well their states split a set
  of items (taxa): the characters that leave the fewest items, on
  average, once their state is observed come first. For each character it
  gives how many items each state would leave.
}
\usage{
delta_best(p, items = NULL, n = 10)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{items}{the item numbers still in question, for example the
    \code{item} column of \code{\link{delta_identify}}; \code{NULL} (the
    default) takes every item.}
  \item{n}{the number of characters to return, at most; \code{Inf} returns
    every character that separates the items.}
}
\details{
  For a character with states \eqn{1, \dots, k}, let \eqn{n_s} be the
  number of the given items that agree with state \eqn{s} alone: the items
  that \code{delta_identify(p, list("c" = s))} would keep, that is the
  search of \code{find_all_matching} with \code{exclude_unknown = FALSE}
  and \code{use_extremes = TRUE}. An item coded with state \eqn{s}, as one
  of its alternatives (\samp{1/3}) or inside a range (\samp{1-3}), counts
  for \eqn{s}; an item that does not code the character, or codes it as
  unknown (\samp{U}) or variable (\samp{V}), counts for every state, since
  no observation excludes it; an item coded as inapplicable (\samp{-}),
  with values that are not states of the character, or with a combination
  such as \samp{1&3} (which only an observation of all its states agrees
  with) counts for none. Implicit values of the specifications are not
  used.

  The score of the character is the expected number of items left after
  observing it,
  \deqn{E = \frac{\sum_s n_s^2}{\sum_s n_s},}{E = sum(n_s^2) / sum(n_s),}
  the mean of \eqn{n_s} when every pair of an item and a state it agrees
  with is equally likely to be observed. \eqn{E} is smallest when the
  states split the items into many groups of equal size; when every item
  agrees with exactly one state, \eqn{E} is the expected size of the group
  a specimen falls in. Characters are ranked by increasing \eqn{E}, ties by
  character number. A character that no state separates (every state
  leaves either all the items or none of them) is not listed, nor are
  numeric and text characters.

  The function makes one search over all items per state of every
  multistate character.
}
\value{
  A data frame with at most \code{n} rows, best character first, with the
  columns
  \item{character}{the character number (integer).}
  \item{feature}{the character's feature text (UTF-8).}
  \item{states}{its number of states (integer).}
  \item{expected_left}{the score \eqn{E} above (numeric).}
  \item{left}{a list column: for each character an integer vector named by
    the state numbers, giving \eqn{n_s}, the number of items each state
    would leave.}
  It has no rows when no character separates the items (for instance for
  a single item).
}
\seealso{\code{\link{delta_identify}}}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
delta_best(p, n = 5)
# After observing lobed leaves, which character to look at next?
left <- delta_identify(p, list("12" = 3))$item
best <- delta_best(p, left, n = 3)
best
best$left[[1]]
}
\keyword{utilities}
