# Plain versions of DELTA texts, for labels: no comments, no RTF formatting marks.

# The texts without their comments in angle brackets (nested ones included; an
# unclosed comment runs to the end of the text, a stray '>' is dropped, as the
# items parser removes the comments of item names), without RTF formatting marks
# ("\i{}Poa\i0{}" gives "Poa"), blanks trimmed and squeezed.
plain_text <- function(texts) {
  texts <- gsub("<(?:[^<>]++|(?R))*>", "", texts, perl = TRUE)
  texts <- gsub("<.*$|>", "", texts)
  texts <- rtf_symbols_as_text(texts)
  texts <- gsub("\\\\[A-Za-z]+-?[0-9]*(\\{\\})?", "", texts)
  gsub("[ \t]+", " ", trimws(texts))
}

# RTF control words that stand for a character, and the characters.
rtf_symbols <- c(endash = "\u2013", emdash = "\u2014", deg = "\u00b0")

# Texts with the RTF control words of rtf_symbols (and the blank or "{}"
# that ends them) replaced by their characters, as UTF-8.
rtf_symbols_as_text <- function(x) {
  for (word in names(rtf_symbols)) {
    x <- gsub(sprintf("\\\\%s(?![A-Za-z])( |\\{\\})?", word), rtf_symbols[[word]], x,
              perl = TRUE)
  }
  x
}

# Plain texts that name things: a text that is only a comment
# ("<subfamily>") gives the comment's plain text rather than nothing.
plain_label <- function(texts) {
  plain <- plain_text(texts)
  only_comment <- which(!nzchar(plain))
  plain[only_comment] <- plain_text(gsub("[<>]", "", texts[only_comment]))
  plain
}
