// A key laid out: bracketed and indented, in text, markdown, HTML and RTF,
// wrapped to the width, the data's texts shown as written in each format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key/tKeyLayout.h"
#include "model/text_escaping.h"

namespace {

// Two couplets: the first lead's words hold marks of every format, the
// second's run past the width, and its items' names would be markup.
const std::vector<tKeyLayout::tLead> leads = {
    {1, 2, "Leaves \\i{}lobed\\i0{} & {wavy} \\'3cb\\'3e", {}},
    {1,
     0,
     "Leaves entire, with a margin that runs on and on beyond the width of one line",
     {"\\i{}Quercus alba\\i0{} <L.>", "Q. rubra | x [a](b) 1. - #h"}},
    {2, 0, "Fruit red", {"Caf\xC3\xA9 *one*"}},
    {2, 0, "Fruit black", {"Two"}},
};

struct LayoutRow {
  const char* name;
  tRichText::tFormat format;
  tKeyLayout::tStyle style;
  // The complete output, so a row also fixes what stands around the leads: the table or list
  // element in HTML, the header and closing brace in RTF, the blank line between bracketed
  // couplets in Markdown.
  std::vector<std::string> lines;
};

class KeyLayouts : public testing::TestWithParam<LayoutRow> {};

// The hex escapes in the first lead decode to angle brackets, so its <b> is text that HTML and
// Markdown must escape, while the braces around "wavy" are RTF grouping and vanish. In a lead, the
// first number is its couplet and the second the couplet it goes to, 0 when it ends in items.
TEST_P(KeyLayouts, ShowTheKeyAsWritten) {
  // The width of 40 wraps the text and Markdown rows; the HTML and RTF rows keep a lead on one
  // line, however long.
  EXPECT_EQ(tKeyLayout::lay_out(leads, GetParam().format, GetParam().style, 40), GetParam().lines);
}

// In the bracketed style the number in parentheses is the couplet that leads here, 0 for the
// first, and the line ends with the couplet to go to. "1(0). " and the words take 29 columns, then
// a space, eight dots, a space and "2" make 40. Names that do not fit after the words move to
// lines of their own, below dots that run to the edge. The indented style puts couplet 2 straight
// after the lead that goes to it, so it needs no target number, and marks a second lead with a
// prime.
INSTANTIATE_TEST_SUITE_P(
    Formats, KeyLayouts,
    testing::Values(
        LayoutRow{
            "TextBracketed",
            tRichText::format_text,
            tKeyLayout::style_bracketed,
            {"1(0). Leaves lobed & wavy <b> ........ 2", "      Leaves entire, with a margin that",
             "      runs on and on beyond the width of", "      one line .........................",
             "      Quercus alba, Q. rubra | x [a](b)", "      1. - #h",
             "2(1). Fruit red ............. Caf\xC3\xA9 *one*",
             "      Fruit black .................. Two"}},
        LayoutRow{
            "TextIndented",
            tRichText::format_text,
            tKeyLayout::style_indented,
            {"1. Leaves lobed & wavy <b>", "  2. Fruit red .............. Caf\xC3\xA9 *one*",
             "  2'. Fruit black .................. Two", "1'. Leaves entire, with a margin that",
             "    runs on and on beyond the width of", "    one line ...........................",
             "    Quercus alba, Q. rubra | x [a](b) 1.", "    - #h"}},
        LayoutRow{
            "MarkdownBracketed",
            tRichText::format_markdown,
            tKeyLayout::style_bracketed,
            {"**1(0).** Leaves *lobed* \\& wavy \\<b\\>", "... 2\\",
             "Leaves entire, with a margin that runs", "on and on beyond the width of one line",
             "... *Quercus alba*, Q. rubra \\| x", "\\[a\\](b) 1. - \\#h", "",
             "**2(1).** Fruit red ... Caf\xC3\xA9 \\*one\\*\\", "Fruit black ... Two"}},
        LayoutRow{
            "MarkdownIndented",
            tRichText::format_markdown,
            tKeyLayout::style_indented,
            {"- **1.** Leaves *lobed* \\& wavy \\<b\\>",
             "  - **2.** Fruit red ... Caf\xC3\xA9 \\*one\\*", "  - **2'.** Fruit black ... Two",
             "- **1'.** Leaves entire, with a margin", "  that runs on and on beyond the width of",
             "  one line ... *Quercus alba*, Q. rubra \\|", "  x \\[a\\](b) 1. - \\#h"}},
        LayoutRow{"HtmlBracketed",
                  tRichText::format_html,
                  tKeyLayout::style_bracketed,
                  {"<table class=\"delta-key\">",
                   "<tr id=\"couplet-1\"><td>1(0).</td><td>Leaves <i>lobed</i> &amp; wavy "
                   "&lt;b&gt;</td><td><a href=\"#couplet-2\">2</a></td></tr>",
                   "<tr><td></td><td>Leaves entire, with a margin that runs on and on beyond the "
                   "width of one line</td><td><i>Quercus alba</i>, Q. rubra | x [a](b) 1. - "
                   "#h</td></tr>",
                   "<tr id=\"couplet-2\"><td>2(<a href=\"#couplet-1\">1</a>).</td><td>Fruit "
                   "red</td><td>Caf\xC3\xA9 *one*</td></tr>",
                   "<tr><td></td><td>Fruit black</td><td>Two</td></tr>", "</table>"}},
        LayoutRow{"HtmlIndented",
                  tRichText::format_html,
                  tKeyLayout::style_indented,
                  {"<ul class=\"delta-key\">",
                   "<li id=\"couplet-1\"><b>1.</b> Leaves <i>lobed</i> &amp; wavy &lt;b&gt;<ul>",
                   "  <li id=\"couplet-2\"><b>2.</b> Fruit red &hellip; Caf\xC3\xA9 *one*</li>",
                   "  <li><b>2'.</b> Fruit black &hellip; Two</li>", "</ul></li>",
                   "<li><b>1'.</b> Leaves entire, with a margin that runs on and on beyond the "
                   "width of one line &hellip; <i>Quercus alba</i>, Q. rubra | x [a](b) 1. - "
                   "#h</li>",
                   "</ul>"}},
        LayoutRow{
            "RtfBracketed",
            tRichText::format_rtf,
            tKeyLayout::style_bracketed,
            {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1", "{\\fonttbl{\\f0\\froman Times New Roman;}}",
             "\\f0\\fs22",
             "\\pard\\li720\\fi-720\\tqr\\tldot\\tx4800 1(0).\\tab Leaves \\i{}lobed\\i0{} & "
             "wavy <b>\\tab 2\\par",
             "\\pard\\li720\\fi-720\\tqr\\tldot\\tx4800 \\tab Leaves entire, with a margin "
             "that runs on and on beyond the width of one line\\tab \\i{}Quercus "
             "alba\\i0{}, Q. rubra | x [a](b) 1. - #h\\par",
             "\\pard\\li720\\fi-720\\tqr\\tldot\\tx4800 2(1).\\tab Fruit red\\tab "
             "Caf\\u233? *one*\\par",
             "\\pard\\li720\\fi-720\\tqr\\tldot\\tx4800 \\tab Fruit black\\tab Two\\par", "}"}},
        LayoutRow{"RtfIndented",
                  tRichText::format_rtf,
                  tKeyLayout::style_indented,
                  {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1",
                   "{\\fonttbl{\\f0\\froman Times New Roman;}}", "\\f0\\fs22",
                   "\\pard\\li0\\tqr\\tldot\\tx4800 1. Leaves \\i{}lobed\\i0{} & wavy <b>\\par",
                   "\\pard\\li240\\tqr\\tldot\\tx4800 2. Fruit red\\tab Caf\\u233? *one*\\par",
                   "\\pard\\li240\\tqr\\tldot\\tx4800 2'. Fruit black\\tab Two\\par",
                   "\\pard\\li0\\tqr\\tldot\\tx4800 1'. Leaves entire, with a margin that runs on "
                   "and on beyond the width of one line\\tab \\i{}Quercus alba\\i0{}, Q. rubra | x "
                   "[a](b) 1. - #h\\par",
                   "}"}}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return info.param.name; });

// Both styles are tried, since each takes its own share of the width for numbers and indents.
TEST(TextLayout, KeepsEveryLineToTheWidthWhateverTheOtherLeads) {
  for (const int width : {20, 40, 78, 132}) {
    for (const tKeyLayout::tStyle style :
         {tKeyLayout::style_bracketed, tKeyLayout::style_indented}) {
      for (const std::string& line :
           tKeyLayout::lay_out(leads, tRichText::format_text, style, width)) {
        // The length is taken in characters, not bytes: the accented letter in the data is two
        // bytes of UTF-8 but fills one column.
        EXPECT_LE(utf8_length(line), static_cast<size_t>(width)) << line;
      }
    }
  }
  // The lines of the first couplet alone read the same beside the long lead.
  const std::vector<tKeyLayout::tLead> short_leads = {{1, 0, "Fruit red", {"One"}},
                                                      {1, 0, "Fruit black", {"Two"}}};
  // The dots fill what the words and the name leave: six columns of number, nine of "Fruit red",
  // two spaces, twenty dots and three of "One" make 40.
  EXPECT_EQ(
      tKeyLayout::lay_out(short_leads, tRichText::format_text, tKeyLayout::style_bracketed, 40),
      (std::vector<std::string>{"1(0). Fruit red .................... One",
                                "      Fruit black .................. Two"}));
}

// With two columns per level, as the indented rows above show, depth 29 would ask for 58 columns
// of a 40-column line. The limit holds the indent at 16, which leaves 24 for the number, the
// words, the dots and the name.
TEST(TextLayout, IndentsDeepKeysAtMostTwoFifthsOfTheWidth) {
  std::vector<tKeyLayout::tLead> chain;
  for (int c = 1; c <= 30; ++c) {
    // Each first lead goes on to the next couplet and so has no items. The last one must end the
    // chain, so it goes to 0 and names A.
    chain.push_back({c, c < 30 ? c + 1 : 0, "Leaves lobed",
                     c < 30 ? std::vector<std::string>() : std::vector<std::string>{"A"}});
    chain.push_back({c, 0, "Leaves entire", {"B" + std::to_string(c)}});
  }
  // The first leads of couplets 1 to 30 take one line each, which puts couplet 30 at index 29.
  const std::vector<std::string> lines =
      tKeyLayout::lay_out(chain, tRichText::format_text, tKeyLayout::style_indented, 40);
  // Couplet 30 at depth 29, its first lead after the first leads above it.
  EXPECT_EQ(lines[29], "                30. Leaves lobed ..... A");
  // The second leads follow from the deepest couplet outwards, so the one of couplet 1 closes the
  // key, back at no indent.
  EXPECT_EQ(lines.back(), "1'. Leaves entire ................... B1");
}

// A prime can tell two leads apart but not three, so the leads of a larger couplet become 1a, 1b
// and 1c.
TEST(TextLayout, NamesACoupletOfThreeLeadsByLetters) {
  const std::vector<tKeyLayout::tLead> three = {
      {1, 0, "Red", {"A"}}, {1, 0, "Blue", {"B"}}, {1, 0, "Green", {"C"}}};
  EXPECT_EQ(tKeyLayout::lay_out(three, tRichText::format_text, tKeyLayout::style_indented, 20),
            (std::vector<std::string>{"1a. Red .......... A", "1b. Blue ......... B",
                                      "1c. Green ........ C"}));
  // No leads give no lines at all, not even an empty list element.
  EXPECT_TRUE(
      tKeyLayout::lay_out({}, tRichText::format_html, tKeyLayout::style_indented, 20).empty());
}

// One text and what it must become in three formats. A mark that means nothing in a format stays
// as it is there: the pipe and asterisks are escaped for Markdown but not for HTML or RTF.
struct EscapeRow {
  const char* name;
  const char* text;
  const char* markdown;
  const char* html;
  const char* rtf;
};

class Escapes : public testing::TestWithParam<EscapeRow> {};

// escaped() takes its text literally, unlike the leads above, whose RTF marks are turned into
// formatting. A backslash in the text is therefore doubled for RTF, so that \par shows as those
// four characters and breaks no paragraph.
TEST_P(Escapes, ShowTheTextAsWritten) {
  EXPECT_EQ(tRichText::escaped(GetParam().text, tRichText::format_markdown), GetParam().markdown);
  EXPECT_EQ(tRichText::escaped(GetParam().text, tRichText::format_html), GetParam().html);
  EXPECT_EQ(tRichText::escaped(GetParam().text, tRichText::format_rtf), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Escapes,
    testing::Values(EscapeRow{"Tag", "<script>x</script>", "\\<script\\>x\\</script\\>",
                              "&lt;script&gt;x&lt;/script&gt;", "<script>x</script>"},
                    EscapeRow{"Link", "[a](http://e.org) <http://e.org> www.e.org",
                              "\\[a\\](http\\://e.org) \\<http\\://e.org\\> www\\.e.org",
                              "[a](http://e.org) &lt;http://e.org&gt; www.e.org",
                              "[a](http://e.org) <http://e.org> www.e.org"},
                    EscapeRow{"TableCellAndEmphasis", "a | *b* _c_ `d` ~e~ ^f^ $g$",
                              "a \\| \\*b\\* \\_c\\_ \\`d\\` \\~e\\~ \\^f\\^ \\$g\\$",
                              "a | *b* _c_ `d` ~e~ ^f^ $g$", "a | *b* _c_ `d` ~e~ ^f^ $g$"},
                    EscapeRow{"EntityAndQuotes", "&amp; \"q\" 'p' @m", "\\&amp; \"q\" 'p' \\@m",
                              "&amp;amp; &quot;q&quot; &#39;p&#39; @m", "&amp; \"q\" 'p' @m"},
                    EscapeRow{"RtfControlWords", "\\par {\\field x} \\u66?",
                              "\\\\par {\\\\field x} \\\\u66?", "\\par {\\field x} \\u66?",
                              "\\\\par \\{\\\\field x\\} \\\\u66?"},
                    EscapeRow{"BeyondAscii", "\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x8C\xB3 \xFF",
                              "\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x8C\xB3 \xFF",
                              "\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x8C\xB3 \xFF",
                              "\\u233? \\u8211? \\u-10180?\\u-8397? \\'ff"}),
    [](const testing::TestParamInfo<EscapeRow>& info) { return info.param.name; });

struct LineStartRow {
  const char* name;
  const char* line;
  const char* guarded;
};

class MarkdownLineStarts : public testing::TestWithParam<LineStartRow> {};

// guard_markdown_line changes the string in place; the 0 makes it look at the very start of the
// line.
TEST_P(MarkdownLineStarts, BeginNoBlock) {
  std::string line = GetParam().line;
  guard_markdown_line(line, 0);
  EXPECT_EQ(line, GetParam().guarded);
}

// A marker counts when a space or the end of the line follows it, so "- a" and "-" are guarded
// while "-lobed" and "12.5 mm" stay. For a numbered item the backslash goes before the dot or
// parenthesis, because Markdown does not take a backslash before a digit as an escape. "=" alone
// would turn the line above it into a heading.
INSTANTIATE_TEST_SUITE_P(
    Lines, MarkdownLineStarts,
    testing::Values(LineStartRow{"Bullet", "- a", "\\- a"}, LineStartRow{"Plus", "+ a", "\\+ a"},
                    LineStartRow{"Numbered", "12. a", "12\\. a"},
                    LineStartRow{"Parenthesis", "3) a", "3\\) a"},
                    LineStartRow{"Rule", "---", "\\---"}, LineStartRow{"Setext", "=", "\\="},
                    LineStartRow{"Dash", "-", "\\-"}, LineStartRow{"Word", "-lobed", "-lobed"},
                    LineStartRow{"Number", "12.5 mm", "12.5 mm"},
                    LineStartRow{"Text", "leaves", "leaves"}),
    [](const testing::TestParamInfo<LineStartRow>& info) { return info.param.name; });

}  // namespace
