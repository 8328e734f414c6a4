\name{delta_key}
\alias{delta_key}
\alias{print.delta_key}
\alias{format.delta_key}
\title{A Conventional Identification Key}
\description{
  Builds an identification key top down: each couplet asks for the best
  character for the items left, and each of its leads, a group of states,
  leads to the items that can show them.
}
\usage{
delta_key(p, items = NULL, characters = NULL, max_states = 2)
\method{print}{delta_key}(x, ...)
\method{format}{delta_key}(x, format = c("text", "markdown", "html"), ...)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{items}{the item numbers the key leads to; \code{NULL} (the default) for every item.}
  \item{characters}{the character numbers the key may use; \code{NULL}
    (the default) for every character.}
  \item{max_states}{the most leads a couplet may have: 2 (the default)
    for a dichotomous key, more for polytomous leads.}
  \item{x}{a key from \code{delta_key}.}
  \item{format}{\code{"text"} for the indented numbered layout,
    \code{"markdown"} for a table, \code{"html"} for a table whose
    couplets link to each other.}
  \item{...}{passed on to \code{format} by \code{print}; ignored by \code{format}.}
}
\details{
  At each couplet the characters are ranked as \code{\link{delta_best}}
  ranks them for the items left (key states of the specifications file
  included); among those whose states split the items (one lead at least
  leaving fewer items than the couplet has), the key takes the one whose
  leads leave least work below, a lead of \eqn{m} items counting
  \eqn{m \log_2 m}{m log2(m)} (the couplets its items would pass in an even
  key), ties to the better ranked. An item sent down several leads counts
  in each, so that a character whose items are unknown or of several states
  gives way to one that splits as well without them, and the key stays
  near the number of items in size. When the character has
  more states shown by the items than \code{max_states}, its states are
  grouped: neighbouring states of an ordered character (or key states)
  together, chosen for leads of even sizes; the states of an unordered
  character, most items first, each to the group that is smallest so far.
  An item that can show states of two leads, or whose value is unknown or
  inapplicable, goes down both. A lead ends at one item, or at the items
  that no character tells apart. Every item reaches itself by following
  its own values. Couplets are numbered depth first.
}
\value{
  An object of class \code{"delta_key"}: a data frame with one row per
  lead, by couplet then lead, and the columns
  \item{couplet}{the couplet number (integer).}
  \item{lead}{the lead's number in its couplet, from 1 (integer).}
  \item{character}{the character the couplet uses (integer).}
  \item{keyed}{whether \code{states} are key states of the character
    (logical).}
  \item{states}{a list column: the states (or key states) of the lead.}
  \item{text}{the lead's words, feature and states (UTF-8).}
  \item{to_couplet}{the couplet the lead goes on to (integer), \code{NA}
    where it ends at items.}
  \item{to_items}{a list column: the item numbers the lead ends at;
    empty where it goes on.}
  It has no rows when fewer than two items are given or no character
  tells them apart. \code{format} returns the key's lines, \code{print}
  prints them and returns \code{x} invisibly.
}
\seealso{\code{\link{delta_best}}, \code{\link{delta_describe}}}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
key <- delta_key(p)
key
key[1:2, c("couplet", "lead", "text", "to_couplet")]
delta_key(p, items = 1:4, max_states = 3)
cat(format(key, "markdown"), sep = "\n")
}
