/*
 * Joins the texts of items into one document or into a set of linked HTML pages. The caller first
 * writes descriptions with formatted() and headings with formatted_line(), and puts the results
 * into entries. document() and pages() then insert those texts as they stand, and escape only the
 * plain titles. document() chooses its markup by the format and wraps lines only in plain text,
 * whereas pages() writes HTML tags whatever the format. text_width and index_text must be set
 * before the call that uses them.
 */
#include "model/tDescriptionDocument.h"

#include <set>
#include <utility>

namespace {

// Fills the title element of an HTML page when the document has no title; no visible heading is
// written from it.
constexpr const char* default_title = "Descriptions";

// A page of a folder, with the entries it holds.
struct tPageEntries {
  std::string name;  // with its extension
  // Positions in the caller's list of entries, not copies of them.
  std::vector<size_t> entries;
};

}  // namespace

tDescriptionDocument::tDescriptionDocument(tRichText::tFormat format, bool styles,
                                           std::string title)
    : format(format), styles(styles), title(std::move(title)) {}

std::string tDescriptionDocument::formatted(std::string_view description) const {
  std::string out;
  if (description.empty()) return out;
  size_t from = 0;
  // The bound includes the size itself, so a text ending in '\n' gives a last, empty paragraph.
  // "A\nB" in HTML becomes two p elements on two lines. min() turns npos, the largest size_t, into
  // the end of the text.
  while (from <= description.size()) {
    const size_t end = std::min(description.find('\n', from), description.size());
    const std::string paragraph =
        tRichText::convert(description.substr(from, end - from), format, styles);
    switch (format) {
      case tRichText::format_html:
        if (!out.empty()) out += '\n';
        out += "<p>" + paragraph + "</p>";
        break;
      case tRichText::format_rtf:
        if (!out.empty()) out += '\n';
        // The braces make the paragraph an RTF group, so formatting set inside it ends with it.
        out += "{\\pard " + paragraph + "\\par}";
        break;
      default:
        if (!out.empty()) out += "\n\n";
        out += paragraph;
        break;
    }
    from = end + 1;
  }
  return out;
}

std::string tDescriptionDocument::formatted_line(std::string_view text) const {
  return tRichText::convert(text, format, styles);
}

std::string tDescriptionDocument::wrapped(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string out;
  size_t from = 0;
  // Line breaks already in the text are kept, and each line is filled afresh from column 0.
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, end - from);
    int column = 0;
    size_t k = 0;
    while (k < line.size()) {
      const size_t word_end = std::min(line.find(' ', k), line.size());
      const std::string_view word = line.substr(k, word_end - k);
      int length = 0;
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
      // letter has length 1.
      for (const char c : word) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      // The 1 is the blank before the word. At width 10, "abcd efghi" fits exactly and "abcd
      // efghij" breaks, the line break replacing the blank. A word longer than the width is never
      // split, because at column 0 it is written without this test.
      if (column > 0 && column + 1 + length > width) {
        out += '\n';
        column = 0;
      } else if (column > 0) {
        out += ' ';
        ++column;
      }
      out.append(word);
      column += length;
      k = word_end + 1;
    }
    if (end < text.size()) out += '\n';
    from = end + 1;
  }
  return out;
}

// The title is inserted as given, so callers escape it first. They must also close the body and
// html elements opened here.
std::string tDescriptionDocument::html_head(std::string_view page_title) const {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         std::string(page_title) + "</title>\n</head>\n<body>\n";
}

std::string tDescriptionDocument::document(const std::vector<tEntry>& entries) const {
  std::string out;
  const std::string shown_title = title.empty() ? "" : tRichText::escaped(title, format);
  switch (format) {
    case tRichText::format_html:
      out += html_head(title.empty() ? default_title : shown_title);
      if (!title.empty()) out += "<h1>" + shown_title + "</h1>\n";
      for (const tEntry& entry : entries) {
        if (!entry.group.empty()) out += "<p>" + entry.group + "</p>\n";
        out += "<h2>" + entry.heading + "</h2>\n" + entry.description + "\n";
      }
      out += "</body>\n</html>\n";
      break;
    case tRichText::format_rtf:
      // This opens the group that holds the whole document; the brace written after the last entry
      // closes it.
      out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
      if (!title.empty()) out += "{\\pard\\qc\\b " + shown_title + "\\b0\\par}\n";
      for (const tEntry& entry : entries) {
        if (!entry.group.empty()) out += "{\\pard\\sb240 " + entry.group + "\\par}\n";
        // \keepn keeps the heading on the same page as the paragraph after it, and \sb240 puts 240
        // twips, 12 points, above it.
        out +=
            "{\\pard\\sb240\\keepn\\b " + entry.heading + "\\b0\\par}\n" + entry.description + "\n";
      }
      out += "}\n";
      break;
    case tRichText::format_markdown:
      if (!title.empty()) out += "# " + shown_title + "\n\n";
      for (size_t k = 0; k < entries.size(); ++k) {
        const tEntry& entry = entries[k];
        // Each entry ends its own line, so this adds a blank line between entries and none before
        // the first.
        if (k > 0) out += '\n';
        if (!entry.group.empty()) out += entry.group + "\n\n";
        out += "## " + entry.heading + "\n\n" + entry.description + "\n";
      }
      break;
    default:
      // wrapped() returns its text unchanged at width 0, so no test of text_width is needed here.
      if (!title.empty()) out += wrapped(shown_title, text_width) + "\n\n\n";
      for (size_t k = 0; k < entries.size(); ++k) {
        const tEntry& entry = entries[k];
        if (k > 0) out += "\n\n";
        if (!entry.group.empty()) out += wrapped(entry.group, text_width) + "\n\n";
        out += wrapped(entry.heading, text_width) + "\n\n" +
               wrapped(entry.description, text_width) + "\n";
      }
      break;
  }
  return out;
}

// Works in two passes: the first gives every entry a page and every page its final name, the
// second writes the pages and, alongside them, the index that links to those names.
std::vector<tDescriptionDocument::tPage> tDescriptionDocument::pages(
    const std::string& index_name, const std::vector<tEntry>& entries) const {
  const std::string index_file =
      safe_name(index_name).empty() ? "index.html" : safe_name(index_name);
  // The pages: an entry without a page name goes on the page before; names
  // made safe, and made unique by a number where two pages would share one.
  std::vector<tPageEntries> by_page;
  // The index name is taken from the start, so with the default index a taxon page called "index"
  // becomes "index-2.html" and does not replace it.
  std::set<std::string> taken = {index_file};
  for (size_t k = 0; k < entries.size(); ++k) {
    const tEntry& entry = entries[k];
    // The first entry opens a page even when it names none, which is why by_page.back() below is
    // valid.
    if (by_page.empty() || !entry.page.empty()) {
      // The first page, when its entry names none, is named after its item.
      std::string name = safe_name(entry.page.empty() ? entry.title : entry.page);
      // A name may have no character that safe_name keeps; the entry's position, counted from 1,
      // then stands in for it.
      if (name.empty()) name = "item-" + std::to_string(k + 1);
      std::string unique = name + ".html";
      // Two pages named "Poa" become "Poa.html" and "Poa-2.html".
      for (int n = 2; taken.count(unique) > 0; ++n)
        unique = name + "-" + std::to_string(n) + ".html";
      taken.insert(unique);
      by_page.push_back({unique, {}});
    }
    by_page.back().entries.push_back(k);
  }
  std::string index = html_head(title.empty() ? default_title : tRichText::escaped(title, format));
  if (!title.empty()) index += "<h1>" + tRichText::escaped(title, format) + "</h1>\n";
  if (!index_text.empty()) index += index_text + "\n";
  index += "<ul>\n";
  std::vector<tPage> written;
  for (const tPageEntries& page : by_page) {
    std::string out =
        html_head(tRichText::escaped(entries[page.entries.front()].title, tRichText::format_html));
    for (const size_t k : page.entries) {
      const tEntry& entry = entries[k];
      // Numbered by position among all entries, not within the page, so an anchor is unique across
      // the folder and the index can link to it.
      const std::string anchor = "item-" + std::to_string(k + 1);
      if (!entry.group.empty()) out += "<p>" + entry.group + "</p>\n";
      out += "<h1 id=\"" + anchor + "\">" + entry.heading + "</h1>\n" + entry.description + "\n";
      if (!entry.index_heading.empty()) {
        // The list is closed and a new one opened, since a heading may not stand directly inside a
        // ul element.
        index += "</ul>\n<h2>" + entry.index_heading + "</h2>\n<ul>\n";
      }
      index += "<li><a href=\"" + page.name + "#" + anchor + "\">" + entry.heading + "</a></li>\n";
    }
    out += "<p><a href=\"" + index_file + "\">Index</a></p>\n</body>\n</html>\n";
    written.push_back({page.name, std::move(out)});
  }
  index += "</ul>\n</body>\n</html>\n";
  written.push_back({index_file, std::move(index)});
  return written;
}

// "Poa annua (L.)" gives "Poa_annua_L": the blank and the bracket share one '_', and the '.' and
// '_' left at the end are removed. "../x" gives "x", since nothing is written before the first
// kept character.
std::string tDescriptionDocument::safe_name(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    if (safe.size() == 100) break;
    // Explicit ranges make the result independent of the locale. The bytes of letters outside
    // ASCII are not kept.
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || (c == '.' && !safe.empty());
    if (kept) {
      safe += c;
    } else if (!safe.empty() && safe.back() != '_') {
      safe += '_';
    }
  }
  while (!safe.empty() && (safe.back() == '_' || safe.back() == '.')) safe.pop_back();
  return safe;
}
