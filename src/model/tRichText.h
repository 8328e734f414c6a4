#ifndef PELLUX_MODEL_TRICHTEXT_H
#define PELLUX_MODEL_TRICHTEXT_H

#include <string>
#include <string_view>

// The RTF marks that DELTA texts carry, turned into one output format:
// "\i{}Quercus\i0{}" is italics, "\b{}...\b0{}" bold, "\sub"/"\super" end at
// "\nosupersub"; "\endash", "\emdash", "\deg" and the like stand for their
// characters (written in UTF-8), "\'e9" for the Windows-1252 character of
// its byte; "\\", "\{" and "\}" for themselves. Other control words and
// bare braces give nothing. A control word ends at a blank (eaten), at "{}"
// (eaten) or at any other character.
//
// This is the one place where a text from the data is escaped for a format:
// whatever the text holds, it reads literally in the output, and no markup
// of its own (a tag, a link, a table cell, an RTF group) survives.
class tRichText {
 public:
  enum tFormat { format_text, format_markdown, format_html, format_rtf };

  // The text in format: plain text drops the styles; markdown writes them
  // with '*', "**", '~' and '^' and escapes every mark that could make a
  // tag, a link, an entity, a table cell or emphasis; HTML writes <i>, <b>,
  // <sub>, <sup> and escapes &, <, > and "; RTF writes its own control
  // words, escapes '\', '{' and '}' and writes every character beyond ASCII
  // as \u. Without styles the styles are dropped in every format.
  static std::string convert(std::string_view text, tFormat format, bool styles = true);
  // A text without marks (a title, a name given by the user, a file name)
  // escaped for format, to stand inside a line: every character stands for
  // itself.
  static std::string escaped(std::string_view text, tFormat format);
  // The text without its comments (the rule of characters-file texts,
  // delta/char_text_comments.h) and its RTF marks, blanks trimmed and runs of
  // blanks squeezed to one.
  static std::string plain(std::string_view text);
  // The plain text as a label of what the text names: a text that is only a
  // comment ("<subfamily>") gives the comment's words rather than nothing.
  static std::string label(std::string_view text);
};

#endif
