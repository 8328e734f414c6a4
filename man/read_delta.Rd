\name{read_delta}
\alias{read_delta}
\title{Read a DELTA Data Set}
\description{
  Checks that the files of a DELTA data set exist, parses them and returns
  the \code{\link{DeltaParser}} that holds the data set, with the encoding in
  which the table functions read its texts. A data set is given as its
  folder, or as its files. A failure is an error that says which file
  failed, at which line and, when it can tell, why.
}
\usage{
read_delta(chars, items = NULL, specs = NULL, encoding = "auto")
}
\arguments{
  \item{chars}{the folder of the data set, which holds its files under their
    usual names \file{chars}, \file{items} and (optionally) \file{specs};
    or, with \code{items}, the characters file (\code{*CHARACTER LIST}).}
  \item{items}{the items file (\code{*ITEM DESCRIPTIONS}); \code{NULL} when
    \code{chars} is the folder.}
  \item{specs}{the specifications file, or \code{NULL} for a data set of two
    files (or one read from its folder).}
  \item{encoding}{how the texts of the files are read by
    \code{\link{delta_characters}} and the other table functions:
    \code{"auto"}, or the name of an encoding that \code{\link{iconv}} knows
    (\code{"latin1"}, \code{"CP1252"}, \code{"UTF-8"}, ...).}
}
\details{
  A data set's folder holds its characters, items and specifications files
  beside the directive files that its authors wrote for the DELTA programs
  (\file{tonat}, \file{tokey}, \file{toint}, \file{layout}, \file{cnotes},
  ...). \code{read_delta(folder)} reads \file{chars}, \file{items} and, when
  it is there, \file{specs} (a name in another case, such as \file{CHARS},
  is found too); the parser keeps the folder in its attribute
  \code{"delta_folder"}, where \code{\link{delta_directives}} finds the
  directive files by name.

  A leading \code{~} in a file name is expanded. Every file name is checked
  before anything is read, and one error names all the files that are
  missing (a folder counts as missing).

  A \samp{*CHARACTER TYPES} entry that a character's type cannot take (a
  type the characters file contradicts, such as \samp{IN} for a character
  the characters file gives numbered states) leaves the character its type,
  as the DELTA programs do, and the parse goes on with the next entries; one
  warning lists every such entry, and \code{\link{delta_check}} reports each.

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
\value{A \code{\link{DeltaParser}}, with the attribute \code{"delta_encoding"}
  (and \code{"delta_folder"} when read from a folder).}
\section{Errors}{
  Every failure to read the data set is an error of class
  \code{"pellux_read_error"}. Its message begins with the parser's own message
  (the one \code{new(DeltaParser, ...)} gives, such as
  \code{"Error reading <file>"} or \code{"Parse error line 12 : character
  sequence break"}); the next line names the file that failed and its path,
  with the line number when it is known; a last line gives the cause when it
  can be recognised:
  \itemize{
    \item a line of more than 255 characters, with its number and length;
    \item a file that is not DELTA text: a zip or gzip archive, UTF-16 text,
      binary bytes, or an empty characters or items file;
    \item files given in the wrong order: an items file (with
      \code{*ITEM DESCRIPTIONS}) given as the characters file, or a characters
      file (with \code{*CHARACTER LIST}) given as another;
    \item lines ended by a carriage return alone (classic Mac OS);
    \item a feature, state, unit or item name left unfinished at the end of
      the file;
    \item a file that the user may not read.
  }
  A file that the parser reads without an error is refused all the same when
  it is not DELTA text, declares itself another file of the set, or is an
  empty characters or items file; the first line then reads
  \code{"Not a DELTA <which> file: '<path>'"}. Missing files give
  \code{"DELTA file not found: '<path>'"}, those missing from a folder
  included; a \code{chars} that is neither a folder nor given with
  \code{items} gives \code{"'<path>' is no folder: ..."}.

  The condition has the fields \code{file} (the path), \code{which}
  (\code{"characters"}, \code{"items"} or \code{"specifications"}; a vector
  when several files are missing) and \code{line} (an integer, \code{NA}
  when unknown); both \code{file} and \code{which} are \code{NA} in the
  rare case where the failing file cannot be told. Arguments of the wrong
  kind (not one file name, an unknown encoding) are plain errors.
}
\seealso{\code{\link{DeltaParser}} for its methods; \code{\link{delta_directives}} for the
  directive files of a data set's folder; \code{\link{delta_characters}},
  \code{\link{delta_states}}, \code{\link{delta_items}},
  \code{\link{delta_attributes}}, \code{\link{delta_matrix}}.}
\examples{
dir <- system.file("extdata", "quercus", package = "Pellux")
# The data set's folder
p <- read_delta(dir)
p
attr(p, "delta_folder")

# Its files, one by one
p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
                file.path(dir, "specs"))

# Two files: no specifications
read_delta(file.path(dir, "chars"), file.path(dir, "items"), encoding = "CP1252")

# One message for every missing file
try(read_delta("~/no-chars", "no-items"))

# Files in the wrong order: which file, which line and why
e <- tryCatch(read_delta(file.path(dir, "items"), file.path(dir, "chars")),
              pellux_read_error = function(e) e)
cat(conditionMessage(e), "\n")
c(e$which, e$line)
}
\keyword{file}
