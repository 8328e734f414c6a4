\name{delta_directives}
\alias{delta_directives}
\alias{print.delta_directives}
\title{The Directives of a DELTA Directive File}
\description{
  Reads a directive file of the DELTA programs (\file{tonat}, \file{layout},
  \file{tokey}, \file{toint}, \file{cnotes}, \file{cimages}, \file{timages},
  \file{kimages}, ...) with the files its \samp{*INPUT FILE} directives name,
  and returns its directives, one row each, with their arguments read by
  type: what an author asks of natural-language descriptions, keys and
  interactive keys, there to inspect.
}
\usage{
delta_directives(x, file = NULL, encoding = NULL)

\method{print}{delta_directives}(x, n = 20L, \dots)
}
\arguments{
  \item{x}{a \code{\link{DeltaParser}} (from \code{\link{read_delta}}), whose
    data set the directives are read against; or the path of a directive
    file; or, with \code{file}, the folder of one. For \code{print}, the
    result of \code{delta_directives}.}
  \item{file}{the directive file, relative to the parser's folder (the one
    given to \code{\link{read_delta}}, else that of its characters file) or
    to the folder \code{x}; \code{NULL} when \code{x} is the file itself.}
  \item{encoding}{how the texts are read: \code{"auto"} or an encoding name
    (see \code{\link{read_delta}}); \code{NULL} takes the parser's, else
    \code{"auto"}.}
  \item{n}{the number of rows to print; \code{Inf} prints them all.}
  \item{\dots}{not used.}
}
\details{
  A directive is a \samp{*} and its name, up to four upper-case words, at the
  start of a line (or after a blank, for a name Pellux knows, as in
  \samp{*TRANSLATE INTO NATURAL LANGUAGE  *PRINT WIDTH 132}); its arguments run
  to the next directive. A name may be abbreviated as the DELTA programs
  allow: only the first three letters of each word count, so
  \samp{*CHAR RELIAB} is \samp{*CHARACTER RELIABILITIES}. The rows give the
  full name. Every directive of the format-conversion, key, distance and
  interactive-key programs of the DELTA User's Guide is known; a directive it
  does not know is kept, with its text, as type \code{"unknown"}.

  \samp{*INPUT FILE f} reads \code{f} relative to the folder of the file that
  names it, and its directives follow the \samp{*INPUT FILE} row. With a
  parser, the data set's own characters, items and specifications files are
  recognised and not read again; without one, a file whose first directive
  is \samp{*CHARACTER LIST} or \samp{*ITEM DESCRIPTIONS} is recognised as
  data. A file that is missing (as \file{ofonts} often is) is left out with a
  warning; files that name each other, directly or through others, are an
  error.

  With a parser, character and item numbers are checked against the data
  set, items named in \samp{# name/} entries are found among its items (a
  name it lacks gives a warning), and key states are read against its
  characters (without one, \samp{*KEY STATES} is kept unread).
}
\value{
  A data frame of class \code{"delta_directives"}, one row per directive in
  reading order:
  \item{file}{the file the directive is in.}
  \item{line}{the line of its \samp{*}.}
  \item{name}{its full name; for an unknown directive its words as written.}
  \item{type}{the type of its arguments: \code{"none"}, \code{"text"},
    \code{"lines"}, \code{"file"}, \code{"number"}, \code{"character"},
    \code{"character list"}, \code{"item list"}, \code{"number list"},
    \code{"character values"}, \code{"item values"},
    \code{"character types"}, \code{"implicit values"},
    \code{"preset characters"}, \code{"dependencies"},
    \code{"character sets"}, \code{"character texts"},
    \code{"numbered texts"}, \code{"item texts"}, \code{"item characters"},
    \code{"character images"}, \code{"item images"}, \code{"images"},
    \code{"key states"}, \code{"data"} or \code{"unknown"}.}
  \item{text}{its arguments as written, lines joined by a line feed.}
  \item{arguments}{a list: the arguments read, \code{NULL} for a directive
    without arguments, data and unknown directives. A text or file name is
    a string (\samp{*INPUT FILE} gives a list of \code{file}, the
    \code{path} looked for and \code{read_as}: \code{"directives"},
    \code{"characters"}, \code{"items"}, \code{"specifications"} or
    \code{"missing"}); a number a number; a list of characters or items an
    integer vector with the ranges expanded; character sets
    (\samp{*LINK CHARACTERS 2-3:5}) a list of integer vectors; the others a
    data frame, one row per character or entry: character values
    (\code{character}, \code{value}), item values (\code{item},
    \code{value}), character types (\code{character}, \code{type}), implicit
    values (\code{character}, \code{value}, \code{value_2}), preset
    characters (\code{character}, \code{column}, \code{group}),
    dependencies (\code{character}, \code{state}, \code{dependent}),
    character texts such as \samp{*ITEM SUBHEADINGS} and
    \samp{*CHARACTER NOTES} (\code{character}, \code{text}), numbered texts
    such as \samp{*VOCABULARY} (\code{number}, \code{comment},
    \code{text}), item texts (\code{item}, \code{name}, \code{text}), item
    characters such as \samp{*EMPHASIZE CHARACTERS} (\code{item},
    \code{name}, \code{character}), key states (\code{character},
    \code{key_state}, \code{low}, \code{high}, \code{states}) and images
    (\code{character} or \code{item} and \code{name}, then \code{file},
    \code{subject}, \code{sound}, \code{comments} and \code{overlays}, a
    data frame per image of its annotators: \code{kind}, \code{value},
    \code{x}, \code{y}, \code{w}, \code{h}, \code{hotspots},
    \code{text}).}
}
\section{Errors}{
  A directive whose arguments cannot be read is an error of class
  \code{"pellux_read_error"} that names the file, the line and the
  directive, and says what is wrong: \code{"Error parsing <file>, line 15,
  *EXCLUDE CHARACTERS: character 95 is out of range (the data set has 89
  characters)"}. So are a line of more than 255 characters
  (\code{"Error reading <file>"}) and files that name each other.
}
\seealso{\code{\link{read_delta}}, whose folder the directive files are found in.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(dir)
layout <- file.path(tempdir(), "layout")
writeLines(c("*COMMENT ~ Layout of the descriptions.",
             "*OMIT INNER COMMENTS",
             "*LINK CHARACTERS 2-4 12:14-15",
             "*ITEM SUBHEADINGS",
             "#1. \\\\b{}Habit\\\\b0{}.",
             "#12. \\\\b{}Leaves\\\\b0{}."), layout)
d <- delta_directives(p, layout)
d
d$arguments[[which(d$name == "LINK CHARACTERS")]]
d$arguments[[which(d$name == "ITEM SUBHEADINGS")]]
}
\keyword{file}
