#ifndef PELLUX_MODEL_TDESCRIPTIONDOCUMENT_H
#define PELLUX_MODEL_TDESCRIPTIONDOCUMENT_H

#include <string>
#include <string_view>
#include <vector>

#include "model/tRichText.h"

// The descriptions of items as one document in a format: plain text,
// markdown, one self-contained HTML page, RTF, or the pages of a folder of
// HTML pages, one per taxon (or per run of taxa that share a page), with an
// index page linking them. The texts are written in the format by
// formatted() and formatted_line() (tRichText escapes them for it). The
// caller writes the documents to their files.
class tDescriptionDocument {
 public:
  // One item of the document, its texts in the format.
  struct tEntry {
    std::string heading;      // the item's name
    std::string title;        // the item's name as plain text
    std::string description;  // as formatted() writes it
    std::string group;        // a heading placed before the item (ITEM HEADINGS); may be empty
    // The name of the item's page in a folder, without its extension; empty
    // for the page of the item before (the first item's: its title).
    std::string page;
    std::string index_heading;  // a heading placed before the item in the index; may be empty
  };

  // A document in format; without styles the RTF styles are dropped.
  tDescriptionDocument(tRichText::tFormat format, bool styles, std::string title);

  // A description (paragraphs separated by '\n') in the format: paragraphs
  // between blank lines in text and markdown, <p> elements in HTML, ending
  // with \par in RTF.
  std::string formatted(std::string_view description) const;
  // A text of one line (a heading) in the format.
  std::string formatted_line(std::string_view text) const;

  // A page of a folder: its file name and its text.
  struct tPage {
    std::string name;
    std::string text;
  };

  // The entries as one document.
  std::string document(const std::vector<tEntry>& entries) const;
  // The entries as HTML pages and the index page index_name (made safe,
  // "index.html" when empty), which comes last.
  std::vector<tPage> pages(const std::string& index_name, const std::vector<tEntry>& entries) const;

  // A name for a file made of the characters of name that are safe in a
  // folder on any system: letters, digits, '-', '_' and '.', at most 100 of
  // them, not starting with a '.'; any other run of characters (a '/' among
  // them) becomes one '_'. Empty when none is left.
  static std::string safe_name(std::string_view name);
  // The text wrapped at width characters (UTF-8 characters counted) between
  // words, its lines ending in '\n'; unchanged when width is 0 or less.
  static std::string wrapped(std::string_view text, int width);
  // The text width of wrapped text documents; 0 (the default) for none.
  int text_width = 0;
  // Text placed in the index page before its links (INDEX TEXT), as formatted() writes it.
  std::string index_text;

 private:
  // The head of an HTML page of this title, up to its <body>.
  std::string html_head(std::string_view title) const;

  tRichText::tFormat format;
  bool styles;
  std::string title;
};

#endif
