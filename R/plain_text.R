# Plain versions of DELTA texts, for labels: no comments, no RTF formatting marks.

# The texts without their comments in angle brackets (nested ones included; an
# unclosed comment runs to the end of the text, a stray '>' is dropped, as the
# items parser removes the comments of item names), without RTF formatting marks
# ("\i{}Poa\i0{}" gives "Poa"), blanks trimmed and squeezed.
plain_text <- function(texts) {
  texts <- gsub("<(?:[^<>]++|(?R))*>", "", texts, perl = TRUE)
  texts <- gsub("<.*$|>", "", texts)
  texts <- gsub("\\\\[A-Za-z]+-?[0-9]*(\\{\\})?", "", texts)
  gsub("[ \t]+", " ", trimws(texts))
}
