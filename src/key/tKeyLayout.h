#ifndef PELLUX_KEY_TKEYLAYOUT_H
#define PELLUX_KEY_TKEYLAYOUT_H

#include <string>
#include <vector>

#include "model/tRichText.h"

// A key laid out for print, in text, markdown, HTML or RTF. The bracketed
// layout (DELTA's) gives each couplet its number and, in parentheses, the
// couplet that leads to it, its leads one under another; the indented
// layout follows each lead with the couplets below it, indented by their
// depth (at most two fifths of the width), its leads numbered "1." and
// "1'." (in a couplet of three leads or more "1a.", "1b.", ...). In text a
// lead's words are wrapped to the width and a row of dots leads to where
// it goes, at the right margin; markdown is wrapped to the width too; HTML
// and RTF leave the wrapping to the reader of the page or document (RTF's
// right tab stop is at the width, 120 twips a character). Texts are UTF-8
// with the RTF marks of the data, written in the format by tRichText;
// comments in the items' names are left out.
class tKeyLayout {
 public:
  enum tStyle { style_bracketed, style_indented };

  // A lead as the layout takes it: leads come by couplet, then lead.
  struct tLead {
    int couplet = 0;
    int to_couplet = 0;              // 0 when the lead ends at items
    std::string text;                // the lead's words
    std::vector<std::string> names;  // the names of the items it ends at
  };

  // The lines of the key of leads, in format and style, at most width
  // characters wide where the format is wrapped (words longer than the
  // width stand alone on their line); no lines for no leads.
  static std::vector<std::string> lay_out(const std::vector<tLead>& leads,
                                          tRichText::tFormat format, tStyle style, int width);
};

#endif
