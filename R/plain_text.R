# Plain versions of DELTA texts, for labels: no comments, no RTF formatting marks.

# The texts without their comments in angle brackets (nested ones included; an
# unclosed comment runs to the end of the text, a stray '>' is dropped, as the
# items parser removes the comments of item names), without RTF formatting marks
# ("\i{}Poa\i0{}" gives "Poa"), blanks trimmed and squeezed.
plain_text <- function(texts) {
  # Each step only on the texts that need it: most names have no comment and no RTF.
  commented <- grepl("<", texts, fixed = TRUE) | grepl(">", texts, fixed = TRUE)
  if (any(commented)) {
    inner <- gsub("<(?:[^<>]++|(?R))*>", "", texts[commented], perl = TRUE)
    texts[commented] <- gsub("(?s)<.*$|>", "", inner, perl = TRUE)
  }
  formatted <- grepl("\\", texts, fixed = TRUE)
  if (any(formatted)) {
    symbols <- rtf_symbols_as_text(texts[formatted])
    texts[formatted] <- gsub("\\\\[A-Za-z]+-?[0-9]*(\\{\\})?", "", symbols, perl = TRUE)
  }
  texts <- gsub("^[ \t\r\n]+|[ \t\r\n]+$", "", texts, perl = TRUE)
  gsub("[ \t]{2,}|\t", " ", texts, perl = TRUE)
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
