#ifndef PELLUX_DELTA_CHAR_TEXT_COMMENTS_H
#define PELLUX_DELTA_CHAR_TEXT_COMMENTS_H

#include <string>
#include <string_view>
#include <vector>

// The comments of the texts of a characters file (features, states, units)
// and of item names, by the DELTA standard's bracket rule: a '<' opens a
// comment only at the start of the text or after a blank or another
// bracket, and a '>' closes one only at the end of the text or before a
// blank, a bracket or a '/'. Any other bracket is text: "many (>9)
// families" has no comment, and neither has "x<y". Comments nest
// ("<a <b>>"); one left open runs to the end of the text. Attribute texts
// follow another rule (every bracket counts: remove_comments).

// One comment at the outermost level: the text from its '<' to its '>'
// (or to the end of the text when it is left open).
struct tCharTextComment {
  size_t open;   // the offset of its '<'
  size_t close;  // the offset just past its '>', or the text's size
  bool closed;   // whether a '>' closes it
};

// The outermost comments of text, in order; empty when it has none.
std::vector<tCharTextComment> find_char_text_comments(std::string_view text);
// The text without its comments; nothing else changes.
std::string remove_char_text_comments(std::string_view text);
// The words inside the outermost comments, each without its own brackets
// and joined by a blank; the comments nested in them are kept with theirs,
// or dropped when without_inner is set. Empty when text has no comment.
std::string char_text_comment_words(std::string_view text, bool without_inner);

#endif
