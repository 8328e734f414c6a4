/*
 * Turns the leads of a key into finished lines for one of four formats in one of two styles.
 * lay_out picks a function for the pair; each groups the leads by couplet with tCouplets, directly
 * or through each_indented_lead. The bracketed functions go through the couplets in ascending
 * number, while the indented ones walk depth first from the lowest-numbered couplet. Words and
 * names go through shown for the format before they are joined with labels, dots or tags. Text and
 * markdown are then wrapped here, and RTF gets tab stops instead.
 */
#include "key/tKeyLayout.h"

#include <algorithm>
#include <map>

#include "delta/tDeltaItemList.h"
#include "model/text_escaping.h"

namespace {

// Twips (1/1440 inch) a character of the width takes in RTF.
constexpr int twips_a_character = 120;
// The fewest dots that lead from a lead's words to where it goes.
constexpr size_t fewest_dots = 2;

using tLead = tKeyLayout::tLead;

// The couplets of the leads: the rows of each, in order, and the couplet
// that leads to each (0 for the first).
struct tCouplets {
  // Holds indices into the vector of leads, which must stay unchanged while they are in use. The
  // map's order is the order in which the bracketed layouts print.
  std::map<int, std::vector<size_t>> rows;
  // Keyed by the couplet led to; if several leads go to one couplet, the last of them is kept.
  std::map<int, int> parent;

  // Leads 1 to 2, 1 to items, 2 to items and 2 to items give rows 1: 0 1 and 2: 2 3, and parent 2:
  // 1.
  explicit tCouplets(const std::vector<tLead>& leads) {
    for (size_t r = 0; r < leads.size(); ++r) {
      rows[leads[r].couplet].push_back(r);
      if (leads[r].to_couplet != 0) parent[leads[r].to_couplet] = leads[r].couplet;
    }
  }
  int parent_of(int couplet) const {
    const auto found = parent.find(couplet);
    return found == parent.end() ? 0 : found->second;
  }
};

// The words of a text, split at blanks.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no certain content, so it is cleared before the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Blanks squeezed to one and trimmed.
std::string squeezed(const std::string& text) {
  std::string out;
  for (const std::string& word : words_of(text)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// A text of the data in the format, without its comments; plain text
// without its marks.
std::string shown(const std::string& text, tRichText::tFormat format) {
  if (format == tRichText::format_text) return tRichText::plain(text);
  // Squeezing comes last, so line breaks and runs of blanks left by the two calls inside become
  // single blanks and the result stays on one line.
  return squeezed(tRichText::convert(remove_comments(text), format));
}

// Where a lead goes: its couplet's number, or its items' names.
std::string target_of(const tLead& lead, tRichText::tFormat format) {
  // A couplet number wins over names; a lead with neither gives an empty target.
  if (lead.to_couplet != 0) return std::to_string(lead.to_couplet);
  std::string names;
  for (const std::string& name : lead.names) {
    if (!names.empty()) names += ", ";
    names += shown(name, format);
  }
  return names;
}

// The words wrapped into lines of at most width characters.
std::vector<std::string> wrapped(const std::vector<std::string>& words, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t line_length = 0;
  for (const std::string& word : words) {
    const size_t length = utf8_length(word);
    // Lengths are those of utf8_length, not bytes. With width 6, "abc" and "de" share a line (3 +
    // 1 + 2), and "fgh" starts the next. The test for an empty line lets a word longer than width
    // stand alone without an empty line before it.
    if (!line.empty() && line_length + 1 + length > width) {
      lines.push_back(std::move(line));
      line.clear();
      line_length = 0;
    }
    if (!line.empty()) {
      line += ' ';
      ++line_length;
    }
    line += word;
    line_length += length;
  }
  // Without words there is still one empty line, which callers rely on when they take the first or
  // last line.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// The lines of a lead in text: first_prefix before its first line, the
// words wrapped after it and indented as far on the next lines, and a row
// of dots from the last words to target at the right margin (on a line of
// its own when it does not fit after them).
std::vector<std::string> dotted_lines(const std::string& first_prefix, const std::string& text,
                                      const std::string& target, size_t width) {
  const size_t indent = utf8_length(first_prefix);
  // At least 10 characters are left for words however deep the indent, so lines may then pass
  // width: width 20 and indent 12 give lines of up to 22. The comparison also keeps the unsigned
  // subtraction from wrapping round.
  const size_t room = width > indent + 10 ? width - indent : 10;
  std::vector<std::string> lines = wrapped(words_of(text), room);
  for (size_t k = 0; k < lines.size(); ++k) {
    lines[k] = (k == 0 ? first_prefix : std::string(indent, ' ')) + lines[k];
  }
  if (target.empty()) return lines;
  const size_t target_length = utf8_length(target);
  std::string& last = lines.back();
  const size_t last_length = utf8_length(last);
  // The 2 stands for the blanks on both sides of the dots. With a margin at 30, a last line of 12
  // characters and target "7", 12 + 2 + 2 + 1 fits, and 30 - 12 - 2 - 1 = 15 dots put the target's
  // end exactly at 30.
  if (last_length + fewest_dots + 2 + target_length <= std::max(width, indent + room)) {
    last += ' ' +
            std::string(std::max(width, indent + room) - last_length - 2 - target_length, '.') +
            ' ' + target;
    return lines;
  }
  // The target doesn't fit on this line, so the dots run on to the margin, provided that there is
  // room for the fewest allowed.
  if (last_length + 1 + fewest_dots <= width) {
    last += ' ' + std::string(width - last_length - 1, '.');
  }
  // A target that fits beside the indent is set flush right on its own line; a longer one, such as
  // a list of many names, is wrapped under the lead's words.
  if (indent + target_length <= width) {
    lines.push_back(std::string(width - target_length, ' ') + target);
    return lines;
  }
  for (const std::string& line : wrapped(words_of(target), room)) {
    lines.push_back(std::string(indent, ' ') + line);
  }
  return lines;
}

// The label of lead j (from 0) of a couplet of leads_nb leads in the indented layout.
std::string indented_label(int couplet, size_t j, size_t leads_nb) {
  std::string label = std::to_string(couplet);
  if (leads_nb > 2) {
    // The cap keeps the label a letter: lead 0 gets a, lead 25 gets z, and so do those after it.
    label += static_cast<char>('a' + std::min<size_t>(j, 25));
  } else if (j > 0) {
    label += '\'';
  }
  return label + '.';
}

// The bracketed label of a couplet: "12(7).".
std::string bracketed_label(const tCouplets& couplets, int couplet) {
  return std::to_string(couplet) + '(' + std::to_string(couplets.parent_of(couplet)) + ").";
}

// The width of the longest bracketed label and a blank.
size_t bracketed_label_width(const tCouplets& couplets) {
  size_t width = 0;
  for (const auto& [couplet, rows] : couplets.rows) {
    // Labels are plain ASCII, so the byte count is the width: "12(7)." gives 6 + 1 = 7.
    width = std::max(width, bracketed_label(couplets, couplet).size() + 1);
  }
  return width;
}

// Markdown lines of at most width characters, none beginning a block.
std::vector<std::string> markdown_lines(const std::string& prefix, const std::string& text,
                                        size_t indent, size_t width) {
  const size_t room = width > indent + 10 ? width - indent : 10;
  // The prefix is wrapped together with the words, so it counts towards the width of the first
  // line.
  std::vector<std::string> lines = wrapped(words_of(prefix + text), room);
  for (size_t k = 0; k < lines.size(); ++k) {
    // A wrapped line may happen to start with a word that markdown reads as a list mark or
    // heading. The first line is left to the caller, since its prefix may be meant to begin a
    // block.
    if (k > 0) guard_markdown_line(lines[k], 0);
    lines[k] = std::string(indent, ' ') + lines[k];
  }
  return lines;
}

// Every lead's words start in the same column, set by the longest label of the key.
std::vector<std::string> text_bracketed(const std::vector<tLead>& leads, size_t width) {
  const tCouplets couplets(leads);
  const size_t label_width = bracketed_label_width(couplets);
  std::vector<std::string> lines;
  for (const auto& [couplet, rows] : couplets.rows) {
    for (size_t j = 0; j < rows.size(); ++j) {
      const tLead& lead = leads[rows[j]];
      std::string prefix = j == 0 ? bracketed_label(couplets, couplet) : "";
      // Pads the label, or the empty prefix of the later leads, to the common width. With width 7,
      // "1(0)." gets two blanks. No label is cut, because label_width is at least one more than
      // its length.
      prefix.resize(label_width, ' ');
      for (std::string& line : dotted_lines(prefix, shown(lead.text, tRichText::format_text),
                                            target_of(lead, tRichText::format_text), width)) {
        lines.push_back(std::move(line));
      }
    }
  }
  return lines;
}

// Walks the leads depth first: visit(row, depth, j, leads_nb) for each
// lead, before the couplets below it.
template <typename tVisit>
void walk_indented(const std::vector<tLead>& leads, const tCouplets& couplets, int couplet,
                   size_t depth, tVisit&& visit) {
  const auto found = couplets.rows.find(couplet);
  // Leads that go round in a circle would recurse without end; a key without circles can't be
  // deeper than its number of leads, so the depth limit doesn't cut it short.
  if (found == couplets.rows.end() || depth > leads.size()) return;
  const std::vector<size_t>& rows = found->second;
  for (size_t j = 0; j < rows.size(); ++j) {
    // Each lead is visited twice, with true before its subtree and false after it, so that a
    // visitor can close what it opened. The second call comes for leads that end at items too.
    visit(rows[j], depth, j, rows.size(), true);
    if (leads[rows[j]].to_couplet != 0) {
      // visit is passed on as an lvalue, not forwarded, because it is called again after the
      // recursion.
      walk_indented(leads, couplets, leads[rows[j]].to_couplet, depth + 1, visit);
    }
    visit(rows[j], depth, j, rows.size(), false);
  }
}

// Visits each lead depth first, before the couplets below it: visit(lead, depth, label).
template <typename tVisit>
void each_indented_lead(const std::vector<tLead>& leads, tVisit&& visit) {
  const tCouplets couplets(leads);
  // The lowest-numbered couplet is taken as the root. There must be at least one lead, or begin()
  // would have nothing to point to.
  walk_indented(leads, couplets, couplets.rows.begin()->first, 0,
                [&](size_t row, size_t depth, size_t j, size_t leads_nb, bool before) {
                  if (before) {
                    visit(leads[row], depth, indented_label(leads[row].couplet, j, leads_nb));
                  }
                });
}

size_t indent_of(size_t depth, size_t width) {
  // At width 80 the limit is 32: depth 3 is indented by 6, and depth 20 by 32 instead of 40.
  return std::min(2 * depth, width * 2 / 5);
}

std::vector<std::string> text_indented(const std::vector<tLead>& leads, size_t width) {
  std::vector<std::string> lines;
  each_indented_lead(leads, [&](const tLead& lead, size_t depth, const std::string& label) {
    const std::string prefix = std::string(indent_of(depth, width), ' ') + label + ' ';
    // A lead to a couplet gets no target, since that couplet follows right below it; dotted_lines
    // then leaves out the dots as well.
    const std::string target = lead.to_couplet != 0 ? "" : target_of(lead, tRichText::format_text);
    for (std::string& line :
         dotted_lines(prefix, shown(lead.text, tRichText::format_text), target, width)) {
      lines.push_back(std::move(line));
    }
  });
  return lines;
}

std::vector<std::string> markdown_bracketed(const std::vector<tLead>& leads, size_t width) {
  const tCouplets couplets(leads);
  std::vector<std::string> lines;
  for (const auto& [couplet, rows] : couplets.rows) {
    // The blank line ends the paragraph, so that couplets don't run together when rendered.
    if (!lines.empty()) lines.emplace_back();
    for (size_t j = 0; j < rows.size(); ++j) {
      const tLead& lead = leads[rows[j]];
      const std::string prefix = j == 0 ? "**" +
                                              tRichText::escaped(bracketed_label(couplets, couplet),
                                                                 tRichText::format_markdown) +
                                              "** "
                                        : "";
      std::vector<std::string> said =
          markdown_lines(prefix,
                         shown(lead.text, tRichText::format_markdown) + " ... " +
                             target_of(lead, tRichText::format_markdown),
                         0, width);
      // Only the first lead opens with a bold label; the others start with their own words, so
      // their first line needs the guard that markdown_lines leaves out.
      if (j > 0) guard_markdown_line(said[0], 0);
      // A backslash at the end of a line breaks it: each lead on a line of its own.
      if (j + 1 < rows.size()) said.back() += '\\';
      for (std::string& line : said) lines.push_back(std::move(line));
    }
  }
  return lines;
}

// Writes a nested list. The indent is 2 * depth without the limit of indent_of, because in
// markdown the indent itself sets the level of an item.
std::vector<std::string> markdown_indented(const std::vector<tLead>& leads, size_t width) {
  std::vector<std::string> lines;
  each_indented_lead(leads, [&](const tLead& lead, size_t depth, const std::string& label) {
    std::string text = shown(lead.text, tRichText::format_markdown);
    if (lead.to_couplet == 0) text += " ... " + target_of(lead, tRichText::format_markdown);
    std::vector<std::string> said =
        markdown_lines("- **" + tRichText::escaped(label, tRichText::format_markdown) + "** ", text,
                       2 * depth, width);
    // Two more blanks, the width of "- ", line the wrapped lines up with the item's words and keep
    // them part of it.
    for (size_t k = 1; k < said.size(); ++k) said[k].insert(0, 2, ' ');
    for (std::string& line : said) lines.push_back(std::move(line));
  });
  return lines;
}

std::string html_target(const tLead& lead) {
  if (lead.to_couplet == 0) return target_of(lead, tRichText::format_html);
  const std::string n = std::to_string(lead.to_couplet);
  // The anchor must match the id that html_bracketed writes on the couplet's first row.
  return "<a href=\"#couplet-" + n + "\">" + n + "</a>";
}

std::vector<std::string> html_bracketed(const std::vector<tLead>& leads) {
  const tCouplets couplets(leads);
  std::vector<std::string> lines = {"<table class=\"delta-key\">"};
  for (const auto& [couplet, rows] : couplets.rows) {
    for (size_t j = 0; j < rows.size(); ++j) {
      const tLead& lead = leads[rows[j]];
      std::string label;
      std::string row = "<tr";
      // Only the first row of a couplet gets the id and label, as an id may occur just once in a
      // page.
      if (j == 0) {
        const std::string n = std::to_string(couplet);
        const int parent = couplets.parent_of(couplet);
        row += " id=\"couplet-" + n + "\"";
        label = n + "(" +
                (parent == 0 ? "0"
                             : "<a href=\"#couplet-" + std::to_string(parent) + "\">" +
                                   std::to_string(parent) + "</a>") +
                ").";
      }
      row += "><td>" + label + "</td><td>" + shown(lead.text, tRichText::format_html) +
             "</td><td>" + html_target(lead) + "</td></tr>";
      lines.push_back(std::move(row));
    }
  }
  lines.emplace_back("</table>");
  return lines;
}

// Nests a list inside the item of each lead that goes to a couplet. Such an item stays open
// through the walk of its subtree, and the visit after it closes both list and item.
std::vector<std::string> html_indented(const std::vector<tLead>& leads) {
  const tCouplets couplets(leads);
  std::vector<std::string> lines = {"<ul class=\"delta-key\">"};
  walk_indented(
      leads, couplets, couplets.rows.begin()->first, 0,
      [&](size_t row, size_t depth, size_t j, size_t leads_nb, bool before) {
        const tLead& lead = leads[row];
        // These blanks only make the source readable; they stop growing at depth 40, which is 80
        // blanks.
        const std::string indent(2 * std::min(depth, size_t{40}), ' ');
        if (!before) {
          // Must mirror the case below that opens a list: leads that end at items have closed
          // their own item already.
          if (lead.to_couplet != 0) lines.push_back(indent + "</ul></li>");
          return;
        }
        std::string line = indent + "<li";
        if (j == 0) line += " id=\"couplet-" + std::to_string(lead.couplet) + "\"";
        line += "><b>" + indented_label(lead.couplet, j, leads_nb) + "</b> " +
                shown(lead.text, tRichText::format_html);
        if (lead.to_couplet == 0) {
          lines.push_back(line + " &hellip; " + target_of(lead, tRichText::format_html) + "</li>");
        } else {
          lines.push_back(line + "<ul>");
        }
      });
  lines.emplace_back("</ul>");
  return lines;
}

// Puts the paragraphs between a header and the brace that closes the group opened on its first
// line. The \fs22 counts half-points, so the text is 11 points.
std::vector<std::string> rtf_document(const std::vector<std::string>& paragraphs) {
  std::vector<std::string> lines = {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1",
                                    "{\\fonttbl{\\f0\\froman Times New Roman;}}", "\\f0\\fs22"};
  lines.insert(lines.end(), paragraphs.begin(), paragraphs.end());
  lines.emplace_back("}");
  return lines;
}

std::vector<std::string> rtf_bracketed(const std::vector<tLead>& leads, size_t width) {
  const tCouplets couplets(leads);
  const size_t label_width = bracketed_label_width(couplets);
  const std::string hang = std::to_string(label_width * twips_a_character);
  // A left indent with an equal negative first-line indent makes the label hang at the margin. A
  // label width of 7 gives 840 twips, and width 80 puts the right tab with its dots at 9600. The
  // blank at the end closes the last control word, so that a label's digits aren't read as part of
  // its number.
  const std::string paragraph = "\\pard\\li" + hang + "\\fi-" + hang + "\\tqr\\tldot\\tx" +
                                std::to_string(width * twips_a_character) + ' ';
  std::vector<std::string> paragraphs;
  for (const auto& [couplet, rows] : couplets.rows) {
    for (size_t j = 0; j < rows.size(); ++j) {
      const tLead& lead = leads[rows[j]];
      // The first tab moves from the label to the indent, also for leads without a label; the
      // second draws the dots to the target.
      paragraphs.push_back(paragraph + (j == 0 ? bracketed_label(couplets, couplet) : "") +
                           "\\tab " + shown(lead.text, tRichText::format_rtf) + "\\tab " +
                           target_of(lead, tRichText::format_rtf) + "\\par");
    }
  }
  return rtf_document(paragraphs);
}

std::vector<std::string> rtf_indented(const std::vector<tLead>& leads, size_t width) {
  std::vector<std::string> paragraphs;
  each_indented_lead(leads, [&](const tLead& lead, size_t depth, const std::string& label) {
    // \pard resets the paragraph's format, so each paragraph states its own indent and tab stop
    // instead of inheriting those of the lead before it.
    std::string line = "\\pard\\li" + std::to_string(indent_of(depth, width) * twips_a_character) +
                       "\\tqr\\tldot\\tx" + std::to_string(width * twips_a_character) + ' ' +
                       label + ' ' + shown(lead.text, tRichText::format_rtf);
    if (lead.to_couplet == 0) line += "\\tab " + target_of(lead, tRichText::format_rtf);
    paragraphs.push_back(line + "\\par");
  });
  return rtf_document(paragraphs);
}

}  // namespace

std::vector<std::string> tKeyLayout::lay_out(const std::vector<tLead>& leads,
                                             tRichText::tFormat format, tStyle style, int width) {
  // Needed before the indented layouts, which take the first couplet without checking that there
  // is one.
  if (leads.empty()) return {};
  // Raised to 1 before the cast, as a negative width would become a huge unsigned one.
  const size_t wide = static_cast<size_t>(std::max(width, 1));
  const bool indented = style == style_indented;
  switch (format) {
    case tRichText::format_markdown:
      return indented ? markdown_indented(leads, wide) : markdown_bracketed(leads, wide);
    case tRichText::format_html:
      return indented ? html_indented(leads) : html_bracketed(leads);
    case tRichText::format_rtf:
      return indented ? rtf_indented(leads, wide) : rtf_bracketed(leads, wide);
    // Plain text, and also the choice for a format value not named above.
    default:
      return indented ? text_indented(leads, wide) : text_bracketed(leads, wide);
  }
}
