\name{read_delta}
\alias{read_delta}
\title{Read a DELTA Data Set}
\description{
  Checks that the files of a DELTA data set exist, parses them and returns
  the \code{\link{DeltaParser}} that holds the data set, with the encoding in
  which the table functions read its texts.
}
\usage{
read_delta(chars, items, specs = NULL, encoding = "auto")
}
\arguments{
  \item{chars}{the characters file (\code{*CHARACTER LIST}).}
  \item{items}{the items file (\code{*ITEM DESCRIPTIONS}).}
  \item{specs}{the specifications file, or \code{NULL} for a data set of two
    files.}
  \item{encoding}{how the texts of the files are read by
    \code{\link{delta_characters}} and the other table functions:
    \code{"auto"}, or the name of an encoding that \code{\link{iconv}} knows
    (\code{"latin1"}, \code{"CP1252"}, \code{"UTF-8"}, ...).}
}
\details{
  A leading \code{~} in a file name is expanded. Every file name is checked
  before anything is read, and one error names all the files that are
  missing (a folder counts as missing). The parse errors are those of
  \code{new(DeltaParser, ...)}.

  DELTA files are 8-bit text, by convention in the Windows-1252 encoding. With
  \code{"auto"}, a text that is valid UTF-8 (ASCII included) is kept as it is
  and any other is read as Windows-1252, text by text. With a named encoding
  every text is read in it. The table functions return UTF-8 strings, marked
  as such (\code{Encoding()} gives \code{"UTF-8"} for those that are not
  ASCII); a byte that the encoding does not define is kept as \code{<xx>}, its
  hexadecimal code, with a warning. The methods of the parser itself return the
  bytes of the files unchanged.

  The encoding is stored in the attribute \code{"delta_encoding"} of the
  returned object, where the table functions find it; their own
  \code{encoding} argument overrides it.
}
\value{A \code{\link{DeltaParser}}, with the attribute \code{"delta_encoding"}.}
\seealso{\code{\link{DeltaParser}} for its methods; \code{\link{delta_characters}},
  \code{\link{delta_states}}, \code{\link{delta_items}},
  \code{\link{delta_attributes}}, \code{\link{delta_matrix}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))
p

# Two files: no specifications
read_delta(file.path(dir, "chars"), file.path(dir, "items"), encoding = "CP1252")

# One message for every missing file
try(read_delta("~/no-chars", "no-items"))
}
\keyword{file}
