#ifndef PELLUX_MODEL_TDESCRIPTIONDIRECTIVES_H
#define PELLUX_MODEL_TDESCRIPTIONDIRECTIVES_H

#include <map>
#include <string>
#include <vector>

#include "directives/tDirectiveFile.h"
#include "model/tDescriptionLayout.h"

// What the directives of a file (tonat, with the layout it reads) ask of
// natural-language descriptions and of the documents they are written to:
// the layout (LINK CHARACTERS, OMIT COMMENTS ...), the items and characters
// included, the headings, the pages of a folder; and the directives that
// are not applied, named once each.
class tDescriptionDirectives {
 public:
  // The directives of file, for a data set of chars_nb characters and
  // items_nb items (numbers outside are left out).
  tDescriptionDirectives(const tDirectiveFile& file, int chars_nb, int items_nb);

  // The layout of the descriptions.
  const tDescriptionLayout& get_layout() const { return layout; }
  tDescriptionLayout& get_layout() { return layout; }
  // The items and characters the directives include, ascending.
  std::vector<int> included_items() const;
  std::vector<int> included_characters() const;

  // The document's title (HEADING, when PRINT HEADING asks for it, with
  // #DATE and #TIME in their places); empty when none.
  const std::string& get_title() const { return title; }
  // PRINT WIDTHs above this wrap no line.
  static constexpr double widest_line = 1e6;
  // The width of a text document's lines (PRINT WIDTH); 0 when none, or
  // below 1 or above widest_line.
  int get_print_width() const { return print_width; }
  // The heading placed before an item (ITEM HEADINGS), with its RTF marks;
  // empty when none.
  const std::string& item_heading(int item) const;
  // The heading placed before an item in a folder's index (INDEX HEADINGS).
  const std::string& index_heading(int item) const;
  // The page an item begins in a folder (ITEM OUTPUT FILES), without its
  // extension; empty when the item goes on the page before, or none is named.
  const std::string& item_page(int item) const;
  // The text character whose text names the pages (CHARACTER FOR OUTPUT
  // FILES); 0 when none.
  int get_page_character() const { return page_character; }
  // The name of a folder's index page (INDEX OUTPUT FILE); empty when none.
  const std::string& get_index_name() const { return index_name; }
  // The text of the index page (INDEX TEXT), with its RTF marks; empty when none.
  const std::string& get_index_text() const { return index_text; }
  // Whether the file names any item of ITEM OUTPUT FILES.
  bool names_pages() const { return !pages.empty(); }

  // The directives of the file that the descriptions do not apply, each
  // name once, in reading order; empty when every one is.
  const std::vector<std::string>& get_unapplied() const { return unapplied; }

 private:
  // Applies one directive; false when it is not one the descriptions apply.
  bool apply(const tDirective& directive);

  int chars_nb;
  int items_nb;
  tDescriptionLayout layout;
  std::vector<int> excluded_characters;  // ascending
  bool included_characters_given = false;
  bool included_items_given = false;
  std::vector<int> chosen_characters;
  std::vector<int> chosen_items;
  std::string heading;
  bool print_heading = false;
  std::string title;
  int print_width = 0;
  std::map<int, std::string> item_headings;
  std::map<int, std::string> index_headings;
  std::map<int, std::string> pages;
  int page_character = 0;
  std::string index_name;
  std::string index_text;
  std::vector<std::string> unapplied;
};

#endif
