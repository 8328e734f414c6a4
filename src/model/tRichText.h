#ifndef PELLUX_MODEL_TRICHTEXT_H
#define PELLUX_MODEL_TRICHTEXT_H

#include <string>
#include <string_view>

// The RTF marks that DELTA texts carry, turned into one output format:
// "\i{}Quercus\i0{}" is italics, "\b{}...\b0{}" bold, "\sub"/"\super" end at
// "\nosupersub"; "\endash", "\emdash", "\deg" and the like stand for their
// characters (written in UTF-8), "\'e9" for the Windows-1252 character of
// its byte; "\\", "\{" and "\}" for themselves. Other
// control words and bare braces give nothing. A control word ends at a
// blank (eaten), at "{}" (eaten) or at any other character.
class tRichText {
 public:
  enum tFormat { format_text, format_markdown, format_html, format_rtf };

  // The text in format: plain text drops the styles, markdown writes them
  // with '*' and "**", HTML with <i>, <b>, <sub>, <sup>, RTF with \i, \b,
  // \sub, \super; each escapes the rest as text of its format
  // (model/text_escaping.h), so that the data's other marks show as written.
  static std::string convert(std::string_view text, tFormat format);
  // The text without its comments in angle brackets (nested ones with them;
  // an unclosed one runs to the end; a stray '>' dropped) and its RTF marks,
  // blanks trimmed and runs of blanks squeezed to one.
  static std::string plain(std::string_view text);
};

#endif
