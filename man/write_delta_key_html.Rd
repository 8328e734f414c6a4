\name{write_delta_key_html}
\alias{write_delta_key_html}
\title{Write an Interactive Identification Page}
\description{
  Writes one self-contained HTML file that identifies a specimen from the
  characters a person can see, in any order (a multi-access key): the data
  set is embedded as JSON made from the parser's coded matrix, and the
  page's script and style are inlined. The page needs no network, no
  other file and no framework; it opens from a \samp{file://} address and
  from any web server.
}
\usage{
write_delta_key_html(p, file, title = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{file}{the name of the file to write (replaced when it exists).}
  \item{title}{the title of the page, one string; \code{NULL} (the
    default) gives \samp{"Identification key"}.}
}
\details{
  \strong{Characters.} The multistate and numeric characters are listed
  in DELTA order by their features, with a search box that keeps the
  characters whose number, feature, states or unit hold every word typed.
  A multistate character opens its states as check boxes; a numeric
  character a value, or a range (from, to), with its unit; a decimal comma
  is read as a point.

  \strong{Identification.} After every change the page identifies as
  \code{\link{delta_identify}} does with \code{match = "overlap"},
  \code{unknown = TRUE}, \code{inapplicable = TRUE} and the extremes left
  out: a taxon agrees with an observation when its states and the states
  ticked share one, or its normal range and the range typed intersect;
  unknown, inapplicable and variable taxa agree; implicit values and the
  dependency rules of the specifications file apply as in the coded
  matrix. The tolerance selector (0 to 3) keeps the taxa with at most that
  many disagreements. The taxa left are listed by disagreements, then
  item number, and the taxa discarded with their number of disagreements
  and the characters they disagree with (the first 200 of each list are
  shown, the others counted).

  \strong{Best characters} orders the characters not used yet as
  \code{\link{delta_best}} does, by the number of taxa left expected once
  the character is observed, \eqn{E = \sum n_s^2 / \sum n_s}{E = sum(n_s^2) / sum(n_s)},
  where \eqn{n_s} counts the taxa left that could show state \eqn{s}
  (unknown, inapplicable and variable taxa count in every state); numeric
  characters take part when the specifications file gives them
  \samp{*KEY STATES}; characters that split nothing are left out.

  \strong{Differences} lists, for the taxa left when there are 2 to 8 of
  them, or for the taxa ticked beside their names, the characters for
  which two of them have known values that do not overlap, with each
  taxon's values text, as \code{\link{delta_differences}}.

  \strong{Descriptions.} A taxon's name opens its description as
  \code{\link{delta_describe}} writes it in HTML, implicit values left out;
  a taxon that describes nothing opens its attributes instead (each
  character's feature with the taxon's values text and comment).

  \strong{State.} Each used character can be removed, and \emph{Reset}
  clears them all. The observations and the tolerance are kept in the
  address (\samp{#tolerance=1&12=3,1&8=5_7}: states after the character
  number, a range as \samp{low_high}), so that a result can be linked,
  bookmarked and reloaded.

  \strong{Access.} Everything works with the keyboard alone (Tab, Enter,
  Space, Escape closes a description), the focus is always visible, and
  every input has its label.

  \strong{Size and speed.} Sets of taxa are bit sets: a change costs a few
  passes over \eqn{items / 32} words per character used and per character
  ranked. The texts of a character's values are written once each, with
  an index per taxon, and so are the descriptions: per character, each
  distinct phrase once (\samp{leaf margin entire}), joined with the
  taxon's other phrases when it is opened. Each phrase is made HTML on its
  own, so that an RTF style a text leaves open ends with its phrase.
  Texts are escaped so that nothing in the data can end the page's script
  element.
}
\value{\code{file}, invisibly.}
\section{Errors}{
  An error names the problem when \code{file} is not one file name, when
  \code{title} is not one string or \code{NULL}, and when the data set has
  no item.
}
\seealso{\code{\link{delta_identify}}, \code{\link{delta_best}} and
  \code{\link{delta_differences}} for the same answers in R.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
file <- tempfile(fileext = ".html")
write_delta_key_html(p, file, title = "Oaks of Europe")
file.size(file)
# Open it in a browser: utils::browseURL(file)
unlink(file)
}
\keyword{file}
