\name{write_delta_nexus}
\alias{write_delta_nexus}
\title{Write the Discrete Characters as a NEXUS Matrix}
\description{
  Writes the multistate characters of a DELTA data set, and its numeric
  characters through their key states, as a NEXUS file with a \code{DATA}
  block, for phylogenetic programs and \code{ape::read.nexus.data}.
}
\usage{
write_delta_nexus(p, file, characters = NULL, key_states = NULL)
}
\arguments{
  \item{p}{a \code{\link{DeltaParser}}, for example from \code{\link{read_delta}}.}
  \item{file}{the name of the file to write (replaced when it exists).}
  \item{characters}{the numbers of the characters to write, in the order
    wanted: multistate characters, and numeric characters with key states.
    \code{NULL} (the default) writes every multistate and numeric character
    in DELTA order.}
  \item{key_states}{\code{NULL} (the default), or key states in the syntax
    of the \samp{*KEY STATES} directive, as one string or several that are
    joined: \samp{"2,~199/200-499/500~ 8,1-3/4-6/7"}. They are added to
    those of the specifications file; a character they name has theirs
    only.}
}
\details{
  The file holds one \code{DATA} block (\code{DIMENSIONS},
  \code{FORMAT DATATYPE=STANDARD MISSING=? GAP=-} with its
  \code{SYMBOLS}, \code{CHARSTATELABELS} and \code{MATRIX}) and an
  \code{ASSUMPTIONS} block whose \code{TYPESET} marks the ordered
  multistate characters \code{ord} and the others \code{unord}.

  \strong{Cells.} States are renumbered from 0: DELTA state 1 is written
  \samp{0}, state 2 \samp{1}, and so on; states 11 to 36 are written with
  the letters \samp{A} to \samp{Z}. A character with more than 36 states
  cannot be written with one symbol per state: it is left out with a
  warning. The cells come from the parser's coded matrix, which reads the
  values of an item's first attribute for the character as DELTA means
  them: every state an item may show is written, one state as its symbol
  and several (alternatives \samp{1/3}, combinations \samp{1&3}) as the
  NEXUS polymorphism \samp{(02)}. A range \samp{1-3} names the states
  between its ends for an ordered character and its two ends only for an
  unordered one, extreme values included. Beside values, \samp{U} and
  \samp{-} add nothing (\samp{1/-} is written \samp{0}); numbers that are
  not states of the character are left out. The cell is \samp{?} for an
  unknown (\samp{U}, or a comment without value) or variable (\samp{V})
  item and when no state is left; it is \samp{-} when the character is
  coded as inapplicable.

  An item that does not code a character gets \samp{-} when a rule of the
  specifications file (\samp{*DEPENDENT CHARACTERS}) makes the character
  inapplicable: every state the item may show for the controlling character
  (coded, or its implicit value) is among the states of the rules that name
  the character, or the controlling character is inapplicable itself (down
  a chain of rules). Otherwise it gets the implicit value of the character
  (\samp{*IMPLICIT VALUES}, the first one) when there is one, else
  \samp{?}. A coded value always counts before the rules and the implicit
  values.

  \strong{Key states.} A numeric character is written as an ordered
  multistate character through its key states: those of a \samp{*KEY
  STATES} directive of the specifications file, and those of
  \code{key_states}. In \samp{2,~199/200-499/500~}, \samp{~199} holds the
  values up to 199, \samp{500~} those from 500, \samp{200-499} a closed
  range and \samp{7} one value. An item shows every key state that the
  normal range of its values overlaps (its extremes, in brackets, are left
  out); a range outside every key state gives \samp{?}. The state labels are
  the key states with the character's unit (\samp{"200-499 mm"}). For a
  multistate character, key states regroup the states (\samp{8,1-3/4-6/7}:
  states 1 to 3 become the first state written, and so on; their labels
  join the state texts with \samp{/}); an item shows every group that holds
  one of its states. Numeric characters without key states are left out
  with one warning that lists them.

  \strong{Labels.} Taxon labels are the item names, character labels the
  features, and state labels the state texts, each with its comments in
  angle brackets and RTF control words (such as \samp{\\i\{\}}) removed,
  blanks squeezed and square brackets (NEXUS comments) turned into round
  ones; \samp{\\endash}, \samp{\\emdash} and \samp{\\deg} give an en
  dash, an em dash and a degree sign. A text that is only a
  comment (\samp{<longevity of plants>}) gives the comment's text. Every
  label is written as a NEXUS quoted token: in single quotes, a quote
  inside doubled. An empty label becomes \samp{item 3}, \samp{character 12}
  or \samp{state 2}; a taxon label that occurs twice gets its item number
  added (\samp{Juncus (item 5)}), a character label its DELTA number
  (\samp{hairs (DELTA 9)}). Texts are written in UTF-8.

  \strong{Numbering.} The NEXUS characters are numbered 1 to the number
  written; each entry of \code{CHARSTATELABELS} starts with a comment
  \samp{[DELTA 12]} that gives the DELTA number of the character, and the
  function returns the same mapping.
}
\value{
  Invisibly, a data frame with one row per character written: \code{nexus}
  (its number in the file), \code{character} (its DELTA number) and
  \code{label} (its label).
}
\section{Errors}{
  An error names the problem when \code{file} is not one file name, when
  \code{characters} holds numbers out of range or characters that are
  neither multistate nor numeric, when \code{key_states} is not text or
  its entries are wrong (the message of the key states reader), and when
  there is no character or no item to write.
}
\note{
  \code{phangorn::read.phyDat(type = "STANDARD")} drops every character
  that holds a polymorphism such as \samp{(01)}, with a warning: use
  \code{\link{as_phyDat}}, which keeps them, to make a \code{phyDat}
  object.

  \code{ape::read.nexus.data} reads the matrix only: it ignores the labels
  of the characters and states, turns the blanks of taxon labels into
  underscores and drops their quotes, gives polymorphisms as \samp{"0/2"}
  and letters in lower case.

  The coded matrix is built once, on the first call that needs it, and
  built again after a list of the parser changes (a new file, a new parse,
  a new character type).
}
\seealso{\code{\link{as_phyDat}} for phangorn, \code{\link{write_delta_tnt}}
  for TNT (numeric characters as continuous ones),
  \code{\link{delta_matrix}} for the values texts themselves.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
file <- tempfile(fileext = ".nex")
mapping <- write_delta_nexus(p, file)
head(mapping)
cat(readLines(file), sep = "\n")
if (requireNamespace("ape", quietly = TRUE)) {
  ape::read.nexus.data(file)[["Quercus_robur_L."]]
}
# Three characters only, in this order.
write_delta_nexus(p, file, characters = c(12, 2, 19))
# A numeric character through key states given here.
write_delta_nexus(p, file, characters = c(2, 3), key_states = "3,~10/10.1-20/20.1~")
unlink(file)
}
\keyword{file}
