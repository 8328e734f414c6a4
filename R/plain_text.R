# Plain versions of DELTA texts, for labels: no comments, no RTF formatting marks.

# The texts without their comments in angle brackets (nested ones included; an
# unclosed comment runs to the end of the text, a stray '>' is dropped, as the
# items parser removes the comments of item names), without RTF formatting marks
# ("\i{}Poa\i0{}" gives "Poa"), blanks trimmed and squeezed: done in C++,
# where the descriptions and keys format the same marks.
plain_text <- function(texts) {
  rich_text(texts, "plain")
}

# Plain texts that name things: a text that is only a comment
# ("<subfamily>") gives the comment's plain text rather than nothing.
plain_label <- function(texts) {
  plain <- plain_text(texts)
  only_comment <- which(!nzchar(plain))
  plain[only_comment] <- plain_text(gsub("[<>]", "", texts[only_comment]))
  plain
}
