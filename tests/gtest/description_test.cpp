// Descriptions: features without their comments, states joined as written,
// numbers with extremes and units, comments kept in brackets, text
// characters, what is left out (unknown, inapplicable, implicit unless
// asked), and the RTF marks in each output format.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "coded_data_set.h"
#include "model/tDescription.h"
#include "model/tRichText.h"

namespace {

const char* const chars =
    "#1. <longevity of plants>/ 1. annual/ 2. perennial/\n"
    "#2. <mature> culms <maximum height>/ cm/\n"
    "#3. leaf blade shape <in outline>/ 1. linear <narrow>/ 2. lanceolate/ 3. ovate/\n"
    "#4. spikelets/ 1. solitary/ 2. paired/ 3. in threes/\n"
    "#5. distribution/\n"
    "#6. ligule/ 1. absent/ 2. present/\n"
    "#7. \\i{}awn\\i0{} length/ mm/\n"
    "#8. glume colour/ 1. green/ 2. purple/\n"
    "#9. ligule hairs/ 1. absent/ 2. present/\n";
const char* const specs =
    "*CHARACTER TYPES 2,RN 3,OM 5,TE 7,RN\n"
    "*IMPLICIT VALUES 8,1\n"
    "*DEPENDENT CHARACTERS 6,1:9\n";
const char* const items =
    "# Alpha/ 1,2 2,(3-)5-10(-12) 3,1/2<rarely> 4,1&2 5<Europe <mainly south>> 6,- 7,V\n"
    "# Beta/ 1,1 2,20 3,1-3 4,U 6,2 7,2.5/4<hairy> 8,2 9,2\n"
    "# Gamma/ 3<leaves rare>,2 2,5-8/10 6,1 9,1\n"
    "# Delta/ 4,U 6,-\n"
    "# Epsilon/ 2,10-20(-22) 4<not seen> 7,(1-)3\n";

std::vector<int> all_characters() {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

struct DescriptionRow {
  const char* name;
  int item;
  bool implicit;
  const char* text;  // as plain text
};

class Descriptions : public testing::TestWithParam<DescriptionRow> {};

TEST_P(Descriptions, ReadAsWritten) {
  const DescriptionRow& row = GetParam();
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  const std::string text = tRichText::convert(
      describer.describe(row.item, all_characters(), row.implicit), tRichText::format_text);
  EXPECT_EQ(text, row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Descriptions,
    testing::Values(
        DescriptionRow{"ExtremesCombinationsTextAndVariable", 1, false,
                       "Perennial; culms (3\u2013)5\u201310(\u201312) cm; leaf blade shape linear "
                       "or lanceolate (rarely); spikelets solitary and paired; distribution "
                       "Europe (mainly south); awn length variable."},
        DescriptionRow{"ImplicitValueWhenAsked", 1, true,
                       "Perennial; culms (3\u2013)5\u201310(\u201312) cm; leaf blade shape linear "
                       "or lanceolate (rarely); spikelets solitary and paired; distribution "
                       "Europe (mainly south); awn length variable; glume colour green."},
        DescriptionRow{"RangeOfStatesUnknownLeftOutUnitOnce", 2, false,
                       "Annual; culms 20 cm; leaf blade shape linear to ovate; ligule present; "
                       "awn length 2.5 or 4 mm (hairy); glume colour purple; ligule hairs "
                       "present."},
        DescriptionRow{"AttributeCommentAndNumberAlternatives", 3, false,
                       "Culms 5\u20138 or 10 cm; leaf blade shape (leaves rare) lanceolate; "
                       "ligule absent; ligule hairs absent."},
        DescriptionRow{"NothingToSay", 4, false, ""},
        DescriptionRow{"ExtremeOnOneSideAndCommentAlone", 5, false,
                       "Culms 10\u201320(\u201322) cm; spikelets (not seen); awn length "
                       "(1\u2013)3 mm."}),
    [](const testing::TestParamInfo<DescriptionRow>& info) { return info.param.name; });

TEST(Description, FollowsTheCharactersAsked) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  EXPECT_EQ(tRichText::convert(describer.describe(2, {6, 1, 40, 0}, false), tRichText::format_text),
            "Ligule present; annual.");
  EXPECT_EQ(describer.describe(9, all_characters(), false), "");
  EXPECT_EQ(describer.describe(0, all_characters(), false), "");
}

TEST(Description, OfAVariantTakesItsMainItemsWordsWhereItCodesNothing) {
  const CodedDataSet data(
      chars, std::string(items) + "#+ Beta var/ 2,30<tall> 6,1\n#+ Beta other/ 4,3\n", specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  auto plain = [&](int item) {
    return tRichText::convert(describer.describe(item, all_characters(), false),
                              tRichText::format_text);
  };
  // Epsilon's words where the variants code nothing, their own in their place.
  EXPECT_EQ(plain(6),
            "Culms 30 cm (tall); spikelets (not seen); ligule absent; awn length "
            "(1\u2013)3 mm.");
  EXPECT_EQ(plain(7),
            "Culms 10\u201320(\u201322) cm; spikelets in threes; awn length "
            "(1\u2013)3 mm.");
}

TEST(Description, KeepsRtfMarksForTheFormats) {
  const CodedDataSet data(chars, items, specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  const std::string raw = describer.describe(5, {7}, false);
  EXPECT_EQ(raw, "\\i{}Awn\\i0{} length (1\\endash{})3 mm.");
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_html), "<i>Awn</i> length (1\u2013)3 mm.");
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_markdown), "*Awn* length (1\u2013)3 mm.");
}

struct RichRow {
  const char* name;
  const char* raw;
  const char* text;
  const char* markdown;
  const char* html;
};

class RichTexts : public testing::TestWithParam<RichRow> {};

TEST_P(RichTexts, AreFormatted) {
  const RichRow& row = GetParam();
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_text), row.text);
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_markdown), row.markdown);
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_html), row.html);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, RichTexts,
    testing::Values(
        RichRow{"ItalicsClosedByI0", "\\i{}Poa\\i0{} annua", "Poa annua", "*Poa* annua",
                "<i>Poa</i> annua"},
        RichRow{"ControlWordEndingAtABlank", "\\i Poa\\i0 L.", "PoaL.", "*Poa*L.", "<i>Poa</i>L."},
        RichRow{"ItalicsLeftOpenAreClosed", "\\i{}Poa", "Poa", "*Poa*", "<i>Poa</i>"},
        RichRow{"Symbols", "3\\endash{}5\\deg C \\emdash x", "3\u20135\u00b0C \u2014x",
                "3\u20135\u00b0C \u2014x", "3\u20135\u00b0C \u2014x"},
        RichRow{"UnknownWordsAndBracesDropped", "{\\ul a}\\foo{}b", "ab", "ab", "ab"},
        RichRow{"EscapedMarks", "a\\\\b\\{c\\}", "a\\b{c}", "a\\\\b{c}", "a\\b{c}"},
        RichRow{"HtmlAndMarkdownEscapes", "x<y & \"z\" *w* [k]_", "x<y & \"z\" *w* [k]_",
                "x\\<y \\& \"z\" \\*w\\* \\[k\\]\\_", "x&lt;y &amp; &quot;z&quot; *w* [k]_"},
        RichRow{"SuperscriptAndBold", "m\\super 2\\nosupersub{} \\b{}big\\b0{}", "m2 big",
                "m^2^ **big**", "m<sup>2</sup> <b>big</b>"}),
    [](const testing::TestParamInfo<RichRow>& info) { return info.param.name; });

TEST(RichText, PlainDropsCommentsAndSqueezesBlanks) {
  EXPECT_EQ(tRichText::plain("  \\i{}Quercus\\i0{}  robur <oak <English>>  L. "),
            "Quercus robur L.");
  EXPECT_EQ(tRichText::plain("a <open"), "a");
  EXPECT_EQ(tRichText::plain("a > b"), "a b");
}

// Six significant digits as %g writes them, more only when the number
// needs them to read back the same.
TEST(NumberText, IsTheShortestOfSixDigitsOrMoreThatReadsBack) {
  const std::vector<std::pair<double, std::string>> cases = {{0, "0"},
                                                             {10, "10"},
                                                             {2.5, "2.5"},
                                                             {-7.25, "-7.25"},
                                                             {0.1, "0.1"},
                                                             {0.0001, "0.0001"},
                                                             {1e-5, "1e-05"},
                                                             {1e6, "1e+06"},
                                                             {1234567, "1234567"},
                                                             {123456.7, "123456.7"},
                                                             {1.0 / 3, "0.3333333333333333"},
                                                             {0.1 + 0.2, "0.30000000000000004"},
                                                             {2e-310, "2e-310"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(tDescription::number_text(value), text) << text;
}

}  // namespace
