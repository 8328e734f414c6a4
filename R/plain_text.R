# Plain versions of DELTA texts, for labels: no comments, no RTF formatting marks.

# The texts without their comments (by the DELTA standard's rule for the
# texts of a characters file: "many (>9)" keeps its bracket, "<a <b>>" is one
# comment), without RTF formatting marks ("\\i{}Poa\\i0{}" gives "Poa"),
# blanks trimmed and squeezed: done in C++, where the descriptions and keys
# read the same texts.
plain_text <- function(texts) {
  rich_text(texts, "plain")
}

# Plain texts that name things: a text that is only a comment
# ("<subfamily>") gives the comment's plain text rather than nothing.
plain_label <- function(texts) {
  rich_text(texts, "label")
}
