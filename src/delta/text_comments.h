#ifndef PELLUX_DELTA_TEXT_COMMENTS_H
#define PELLUX_DELTA_TEXT_COMMENTS_H

#include <string>
#include <string_view>

// The comments of the texts of a characters file (features, states, units),
// by the DELTA standard's rule: an opening '<' delimits a comment only at the
// start of the text or after a blank or another bracket, and a closing '>'
// only before a blank, a bracket, the slash that ends the text, or the end of
// the text. Any other bracket is text: "many (>9) families", "x<y". Comments
// nest ("<a <b>>" is one comment). Attribute texts and item names keep the
// items file's own rule, in which every bracket delimits (remove_comments in
// delta/tDeltaItemList.h).

// The text without its comments; nothing else changes. A comment that never
// closes runs to the end of the text.
std::string remove_text_comments(std::string_view text);

#endif
