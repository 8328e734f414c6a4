// Descriptions as the DELTA programs translate them: the default translation
// (each attribute its own numbered sentence, comments in their brackets,
// alternatives joined by ", or", units after every number, the words for
// inapplicable, variable and comment-only values), the layouts of the
// natural-language directives (linked characters, paragraphs, subheadings,
// the OMIT and REPLACE directives, emphasis, vocabulary, variant items),
// the headings, and the RTF marks in each output format.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "coded_data_set.h"
#include "model/tDescription.h"
#include "model/tRichText.h"

namespace {

using tLayout = tDescriptionLayout;

// Codes small data sets from DELTA text, has tDescription put an item into words, and compares the
// result with the exact sentence expected. The default translation and the layouts are tables of
// rows: a row supplies the coded attributes or a change to the layout, and the shared test body
// builds the data set, the layout and the describer in that order. A description comes out with
// RTF marks still in it, so most tests pass it through tRichText::convert to plain text, while
// some compare the raw marks. The later tests leave descriptions aside and call tRichText
// directly, once per output format, and the last one checks how numbers are written.
const char* const chars =
    "#1. <longevity of plants>/ 1. annual/ 2. perennial/\n"
    "#2. <mature> culms <maximum height>/ cm high/\n"
    "#3. leaf blade shape <in outline>/ 1. linear <narrow>/ 2. lanceolate/ 3. ovate/\n"
    "#4. spikelets/ 1. solitary/ 2. paired/ 3. in threes/\n"
    "#5. <distribution>/\n"
    "#6. ligule/ 1. absent/ 2. present/\n"
    "#7. \\i{}awn\\i0{} length/ mm/\n"
    "#8. glume colour/ 1. green/ 2. purple/\n"
    "#9. ligule hairs/ 1. absent/ 2. present/\n"
    "#10. hosts/ 1. <on oaks: Quercus robur, Q. petraea>/ 2. <on beeches <rare>>/\n"
    "#11. |mRNA level/ 1. high/ 2. low/\n"
    "#12. petal margin/ 1. many (>9) teeth/ 2. x<y teeth/\n";
// Of the pair 1:2 for character 8, state 1 is used when the item does not code the character at
// all, and state 2 when it codes it without a value, as in 8<faded>. State 1 of character 6,
// ligule absent, makes the ligule hairs of character 9 inapplicable.
const char* const specs =
    "*CHARACTER TYPES 2,RN 3,OM 5,TE 7,RN\n"
    "*IMPLICIT VALUES 8,1:2\n"
    "*DEPENDENT CHARACTERS 6,1:9\n";

// Must list as many characters as chars defines, in ascending order, since a description follows
// the order asked. A character added to chars but not here would never be described by default.
std::vector<int> all_characters() {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// The first item of items described by every character in layout, as plain text.
std::string described(const std::string& items, const std::function<void(tLayout&)>& set = {},
                      std::vector<int> characters = all_characters(), int item = 1) {
  // The specifications are the same for each call, so a row can vary only the items, the layout,
  // the characters and the item described.
  const CodedDataSet data(chars, items, specs);
  tLayout layout(data.matrix.get_chars_nb());
  // The default argument is an empty function, and calling one would throw std::bad_function_call.
  if (set) set(layout);
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                               data.matrix, layout, decoder);
  // Plain text drops the style marks and turns \endash into the character U+2013, which is why the
  // expected texts contain that character.
  return tRichText::convert(describer.describe(item, characters), tRichText::format_text);
}

struct DefaultRow {
  const char* name;
  // Placed between "# Alpha/ " and a line end, so it holds attributes only, without the name or
  // the final newline.
  const char* attributes;
  const char* text;
};

class DefaultTranslation : public testing::TestWithParam<DefaultRow> {};

// A row that should say nothing expects an empty string, not a sentence with only a number.
TEST_P(DefaultTranslation, ReadsAsTheDeltaProgramsWriteIt) {
  EXPECT_EQ(described(std::string("# Alpha/ ") + GetParam().attributes + "\n"), GetParam().text);
}

// The unit follows each alternative: 2,5-8/10 reads "5–8 cm high, or 10 cm high". A dash among
// values is put into words, so 3,1/- ends in "or not applicable", but a dash alone drops the whole
// attribute unless a comment gives it something to say. U silences an attribute even with a
// comment, as in 3<see notes>,U, whereas 2<not measured> without any value is written. A
// combination of three, 1&2&3, has a comma before its "and"; one of two has none.
INSTANTIATE_TEST_SUITE_P(
    Attributes, DefaultTranslation,
    testing::Values(
        DefaultRow{"EachAttributeItsOwnNumberedSentence", "1,2 2,(3-)5-10(-12) 4,1&2&3",
                   "(1) Perennial. (2) Culms (3\u2013)5\u201310(\u201312) cm high. (4) Spikelets "
                   "solitary, paired, and in threes."},
        DefaultRow{"AlternativesRangesAndCombinations", "3,1/2<rarely> 4,1&2 6,1-2",
                   "(3) Leaf blade shape linear, or lanceolate <rarely>. (4) Spikelets solitary "
                   "and paired. (6) Ligule absent to present."},
        DefaultRow{"AttributeCommentsAfterTheFeature", "1<robust>,1 3<leaves rare>,2",
                   "(1) <Robust> annual. (3) Leaf blade shape <leaves rare> lanceolate."},
        DefaultRow{"UnitAfterEveryNumber", "2,5-8/10 7,2.5/4<hairy>",
                   "(2) Culms 5\u20138 cm high, or 10 cm high. (7) Awn length 2.5 mm, or 4 mm "
                   "<hairy>."},
        DefaultRow{"InapplicableOnlyBesideAValue", "3,1/- 4,- 6,-<lost early>",
                   "(3) Leaf blade shape linear, or not applicable. (6) Ligule <lost early>."},
        DefaultRow{"UnknownSaysNothingACommentAloneDoes", "4,U 2<not measured> 3<see notes>,U",
                   "(2) Culms <not measured>."},
        DefaultRow{"VariableIsEveryState", "6,V 7,V",
                   "(6) Ligule absent, or present. (7) Awn length variable."},
        DefaultRow{"TextCharacterWithoutBracketsNestedInParentheses", "5<Europe <mainly south>>",
                   "(5) Europe (mainly south)."},
        DefaultRow{"TextEndingWithAFullStopKeepsOne", "5<Europe etc.> 6,1",
                   "(5) Europe etc. (6) Ligule absent."},
        DefaultRow{"InnerCommentsKeptInTheirBrackets", "3,1<<10%> rarely>",
                   "(3) Leaf blade shape linear <<10%> rarely>."},
        DefaultRow{"StatesThatAreOnlyCommentsGiveTheirWords", "10,1/2",
                   "(10) Hosts on oaks: Quercus robur, Q. petraea, or on beeches <rare>."},
        DefaultRow{"BarKeepsTheInitialLowerCase", "11,1", "(11) mRNA level high."},
        DefaultRow{"BracketsThatOpenNoCommentAreText", "12,1/2",
                   "(12) Petal margin many (>9) teeth, or x<y teeth."},
        DefaultRow{"ImplicitValuesAndRulesLeftOut", "6,1", "(6) Ligule absent."},
        DefaultRow{"AttributeWithoutAValueTakesItsImplicitValue", "8<faded>",
                   "(8) Glume colour <faded> purple."},
        DefaultRow{"NothingToSay", "4,U 6,-", ""}),
    [](const testing::TestParamInfo<DefaultRow>& info) { return info.param.name; });

// The output follows the order asked, not that of the item or of the characters file. Numbers that
// name no character, here 40 and 0, are passed over without a trace.
TEST(Description, FollowsTheCharactersAskedAndTheImplicitValuesAsked) {
  const std::string item = "# Alpha/ 6,2 1,1\n";
  EXPECT_EQ(described(item, {}, {6, 1, 40, 0}), "(6) Ligule present. (1) Annual.");
  // Character 6 is coded and keeps its own value. Character 8 is not, so the first of its two
  // implicit states, green, is written.
  EXPECT_EQ(described(item, [](tLayout& l) { l.implicit_values = true; }, {6, 8}),
            "(6) Ligule present. (8) Glume colour green.");
  // The data set has a single item, so 2 and 0 lie just past either end; both must give an empty
  // text.
  EXPECT_EQ(described(item, {}, all_characters(), 2), "");
  EXPECT_EQ(described(item, {}, all_characters(), 0), "");
}

// A data set after the examples of the User's Guide for linked characters.
const char* const culm_chars =
    "#1. culm sheaths/ 1. persistent/ 2. deciduous/\n"
    "#2. culm leaves/ 1. present/ 2. absent/\n"
    "#3. culm nodes/ 1. hairy/ 2. glabrous/\n"
    "#4. leaves/ mm long/\n"
    "#5. <taxon name>/\n"
    "#6. <distribution>/ 1. Europe/ 2. Asia/ 3. Africa/\n"
    "#7. leaf blades/ 1. ovate/ 2. linear/\n";
// Linear is implicit for the leaf blades, so character 7 stays out of a description until a row
// asks for implicit values or adds the character.
const char* const culm_specs = "*CHARACTER TYPES 4,RN 5,TE\n*IMPLICIT VALUES 7,2\n";

struct LayoutRow {
  const char* name;
  const char* items;
  // Called without a check for emptiness, so a row has to supply a function.
  std::function<void(tLayout&)> set;
  const char* text;  // the first item, as plain text without marks
};

class Layouts : public testing::TestWithParam<LayoutRow> {};

// All seven characters are asked in ascending order, whatever the order in the row's item.
// Character 7 appears only where a row brings it in.
TEST_P(Layouts, WriteWhatTheDirectivesAsk) {
  const LayoutRow& row = GetParam();
  const CodedDataSet data(culm_chars, row.items, culm_specs);
  tLayout layout(data.matrix.get_chars_nb());
  // Set before the row's own function runs, so the expected texts have no "(1)" in front and a row
  // could still turn the numbers on again.
  layout.character_numbers = false;
  row.set(layout);
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                               data.matrix, layout, decoder);
  EXPECT_EQ(
      tRichText::convert(describer.describe(1, {1, 2, 3, 4, 5, 6, 7}), tRichText::format_text),
      row.text);
}

// Rows that touch typesetting marks switch them off to get a plain hyphen in ranges. In the others
// a mark may be present and is removed or turned into its character by the conversion to text.
INSTANTIATE_TEST_SUITE_P(
    Directives, Layouts,
    testing::Values(
        LayoutRow{"LinkedAttributesShareASentenceAndTheirLeadingWords", "# A/ 1,1 2,1 3,2\n",
                  [](tLayout& l) {
                    // The second argument of add_set chooses the kind of set: false links the
                    // characters into one sentence, true replaces semicolons by commas. The
                    // leading word "culm" that the features share is written once, at the start.
                    l.add_set({1, 2, 3}, false);
                  },
                  "Culm sheaths persistent; leaves present; nodes glabrous."},
        LayoutRow{"AnAttributeOutsideTheSetEndsTheSentence", "# A/ 1,1 2,1 3,2\n",
                  [](tLayout& l) {
                    // Character 2 is coded but lies outside the set. It closes the sentence of
                    // character 1, so character 3 starts a new one and repeats "Culm".
                    l.add_set({1, 3}, false);
                  },
                  "Culm sheaths persistent. Culm leaves present. Culm nodes glabrous."},
        LayoutRow{"ALinkedSetWithoutItsFirstCharacter", "# A/ 2,1 3,2 4,5\n",
                  [](tLayout& l) {
                    // With character 1 uncoded, character 2 opens the sentence and carries the
                    // shared word. "leaves" of character 4 has no word in common with "culm nodes"
                    // and is written whole.
                    l.add_set({1, 2, 3, 4}, false);
                  },
                  "Culm leaves present; nodes glabrous; leaves 5 mm long."},
        LayoutRow{"CommasInPlaceOfSemicolonsAndOfTheCommasBeforeOr", "# A/ 1,1/2 2,1 3,2\n",
                  [](tLayout& l) {
                    // Both sets are needed: the first makes one sentence of the three characters,
                    // the second changes its separators. The comma before "or" goes as well, since
                    // a comma now divides the attributes.
                    l.add_set({1, 2, 3}, false);
                    l.add_set({1, 2, 3}, true);
                  },
                  "Culm sheaths persistent or deciduous, leaves present, nodes glabrous."},
        LayoutRow{"ParagraphsAndSubheadings", "# A/ 1,1 2,1 3,2\n",
                  [](tLayout& l) {
                    // The line break takes the place of the blank after the previous sentence. The
                    // subheading brings its own full stop and goes before the feature, and its
                    // bold marks vanish in plain text.
                    l.set(3, tLayout::flag_new_paragraph);
                    l.set_subheading(3, "\\b{}Nodes\\b0{}.");
                  },
                  "Culm sheaths persistent. Culm leaves present.\nNodes. Culm nodes glabrous."},
        LayoutRow{"SubheadingOfAParagraphWhoseFirstCharacterIsMissing", "# A/ 1,1 3,2\n",
                  [](tLayout& l) {
                    // The flag and the subheading belong to character 2, which is not coded. They
                    // pass to the next coded character of the linked set, so character 3 starts
                    // the paragraph as a new sentence with "Culm" in full.
                    l.add_set({1, 2, 3}, false);
                    l.set(2, tLayout::flag_new_paragraph);
                    l.set_subheading(2, "Leaves and nodes.");
                  },
                  "Culm sheaths persistent.\nLeaves and nodes. Culm nodes glabrous."},
        LayoutRow{"OmittedPeriod", "# A/ 5<Poa annua> 1,1\n",
                  [](tLayout& l) { l.set(5, tLayout::flag_omit_period); },
                  "Culm sheaths persistent. Poa annua"},
        LayoutRow{"AngleBracketsReplacedOrLeftOut",
                  "# A/ 1<young>,1<rarely> 2,-<lost early> 3,U<not seen>\n",
                  [](tLayout& l) { l.replace_angle_brackets = true; },
                  "Culm sheaths young persistent (rarely). Culm leaves lost early. Culm nodes "
                  "not seen."},
        LayoutRow{"CommentsOmitted", "# A/ 1<young>,1<rarely> 2<lost early>\n",
                  [](tLayout& l) { l.comments = false; }, "Culm sheaths persistent."},
        LayoutRow{"InnerCommentsOmitted", "# A/ 1,1<rarely <5%>> 2,1<<only one>>\n",
                  [](tLayout& l) { l.inner_comments = false; },
                  "Culm sheaths persistent <rarely>. Culm leaves present."},
        LayoutRow{"InapplicablesOmitted", "# A/ 1,1/-\n",
                  [](tLayout& l) { l.inapplicables = false; }, "Culm sheaths persistent."},
        LayoutRow{"OrOmitted", "# A/ 1,1/2\n", [](tLayout& l) { l.set(1, tLayout::flag_omit_or); },
                  "Culm sheaths persistent, deciduous."},
        LayoutRow{"FinalCommaOmittedAndAlternateComma", "# A/ 6,1&2&3 1,1/2\n",
                  [](tLayout& l) {
                    // The two flags act on different characters. For 6 the comma before "and"
                    // goes, giving "Europe, Asia and Africa"; for 1 the comma before "or" becomes
                    // the alternate one, giving "persistent; or deciduous".
                    l.set(6, tLayout::flag_omit_final_comma);
                    l.set(1, tLayout::flag_alternate_comma);
                    l.set_word(tLayout::word_alternate_comma, ";");
                  },
                  "Culm sheaths persistent; or deciduous. Europe, Asia and Africa."},
        LayoutRow{"LowerValuesOmittedAndNoSpaceBeforeTheUnit", "# A/ 4,0-10(-12)\n",
                  [](tLayout& l) {
                    // From 0-10(-12) only the lower value 0 goes; the extreme in parentheses
                    // stays. The unit then follows directly: "10(-12)mm long".
                    l.set(4, tLayout::flag_omit_lower);
                    l.set(4, tLayout::flag_omit_space_before);
                    l.typesetting_marks = false;
                  },
                  "Leaves 10(-12)mm long."},
        LayoutRow{"DecimalPlacesAndPoint", "# A/ 4,7.5-10\n",
                  [](tLayout& l) {
                    // Numbers are padded to the places asked, so 7.5 becomes 7,50 and 10 becomes
                    // 10,00. The decimal point is a vocabulary word like the others.
                    l.set_decimal_places(4, 2);
                    l.set_word(tLayout::word_decimal_point, ",");
                    l.typesetting_marks = false;
                  },
                  "Leaves 7,50-10,00 mm long."},
        LayoutRow{"Vocabulary", "# A/ 1,1/- 6,1&2 2,1-2\n",
                  [](tLayout& l) {
                    // The item uses each changed word once: 1/- needs "or" and "not applicable",
                    // 1-2 needs "to" and 1&2 needs "and".
                    l.set_word(tLayout::word_or, "ou");
                    l.set_word(tLayout::word_to, "\u00e0");
                    l.set_word(tLayout::word_and, "et");
                    l.set_word(tLayout::word_not_applicable, "non applicable");
                  },
                  "Culm sheaths persistent, ou non applicable. Culm leaves present \u00e0 absent. "
                  "Europe et Asia."},
        LayoutRow{"AddedCharactersInsertTheirImplicitValues", "# A/ 1,1\n",
                  [](tLayout& l) { l.add_characters(1, {7}, false); },
                  "Culm sheaths persistent. Leaf blades linear."},
        LayoutRow{"TaxonImagesAtTheirCharacter", "# A/ 5<a name> 1,1\n",
                  [](tLayout& l) {
                    // For the flagged character the item's images replace its coded text, so "a
                    // name" does not appear. The entries are joined by a semicolon and a blank.
                    l.set(5, tLayout::flag_taxon_images);
                    l.set_taxon_images(1, {"Habit", "a1.gif"});
                  },
                  "Culm sheaths persistent. Habit; a1.gif."},
        LayoutRow{"ImplicitValuesInserted", "# A/ 1,1\n",
                  [](tLayout& l) { l.implicit_values = true; },
                  "Culm sheaths persistent. Leaf blades linear."}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return info.param.name; });

// Compares the raw marks, because a conversion to plain text would hide them.
TEST(Description, EmphasisIsBold) {
  const CodedDataSet data(culm_chars, "# A/ 1,1 2,1 3,2\n", culm_specs);
  tLayout layout(data.matrix.get_chars_nb());
  layout.character_numbers = false;
  // This flag makes only the feature bold, and for each item; the emphasis added on the next line
  // covers feature and state together.
  layout.set(1, tLayout::flag_emphasize_feature);
  // The arguments are the item, its characters and whether they are emphasized. Character 7 is
  // neither coded nor among the characters asked below, yet it is appended with its implicit
  // state: "Leaf blades linear".
  layout.add_characters(1, {3, 7}, true);
  const tTextDecoder decoder = tTextDecoder::bytes();
  const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                               data.matrix, layout, decoder);
  EXPECT_EQ(describer.describe(1, {1, 2, 3}),
            "\\b{}Culm sheaths\\b0{} persistent. Culm leaves present. \\b{}Culm nodes "
            "glabrous\\b0{}. \\b{}Leaf blades linear\\b0{}.");
}

// An item that starts with #+ is a variant of the main item before it. This variant codes all
// three characters, so in full and as coded agree; only the differing mode drops character 1,
// which both items code as state 1.
TEST(Description, VariantItemsInFullAsCodedOrWhereTheyDiffer) {
  const char* const items =
      "# Main <L.>/ 1,1 2,1\n"
      "#+ Variant <Mill.>/ 1,1 2,2 3,1\n";
  const CodedDataSet data(culm_chars, items, culm_specs);
  const tTextDecoder decoder = tTextDecoder::bytes();
  const std::vector<std::pair<tLayout::tVariants, const char*>> cases = {
      {tLayout::variants_in_full, "Culm sheaths persistent. Culm leaves absent. Culm nodes hairy."},
      {tLayout::variants_as_coded,
       "Culm sheaths persistent. Culm leaves absent. Culm nodes hairy."},
      {tLayout::variants_differing, "Culm leaves absent. Culm nodes hairy."}};
  for (const auto& [variants, text] : cases) {
    tLayout layout(data.matrix.get_chars_nb());
    layout.character_numbers = false;
    layout.variants = variants;
    const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                                 data.matrix, layout, decoder);
    EXPECT_EQ(describer.describe(2, {1, 2, 3}), text) << variants;
    // A main item answers 0, which is no item number.
    EXPECT_EQ(describer.main_item(2), 1);
    EXPECT_EQ(describer.main_item(1), 0);
    // The heading of a variant gets the word "variant" in front of its name.
    EXPECT_EQ(describer.heading(2), "variant Variant <Mill.>");
  }
  // What the variant leaves out is the main item's in full, nothing as coded.
  const CodedDataSet sparse(culm_chars, "# Main/ 1,1 2,1\n#+ Variant/ 3,1\n", culm_specs);
  // The variants field is left as it is, and the result is in full. A new layout thus differs from
  // one made by tDescriptionDirectives, which gives variants as coded unless a directive asks
  // otherwise.
  tLayout layout(sparse.matrix.get_chars_nb());
  layout.character_numbers = false;
  const tDescription in_full(*sparse.delta.chars, *sparse.delta.items, sparse.delta.specs.get(),
                             sparse.matrix, layout, decoder);
  EXPECT_EQ(in_full.describe(2, {1, 2, 3}),
            "Culm sheaths persistent. Culm leaves present. Culm nodes hairy.");
  // in_full has been read by now, so the result above does not depend on whether a describer
  // copies its layout.
  layout.variants = tLayout::variants_as_coded;
  const tDescription as_coded(*sparse.delta.chars, *sparse.delta.items, sparse.delta.specs.get(),
                              sparse.matrix, layout, decoder);
  EXPECT_EQ(as_coded.describe(2, {1, 2, 3}), "Culm nodes hairy.");
}

// Runs of blanks are reduced to one, inside the comment too, while the italic marks stay.
TEST(Description, HeadingsKeepOrLoseTheBracketsOfTheNamesComments) {
  const CodedDataSet data(culm_chars, "# \\i{}Poa\\i0{}  annua <L.  <1753>>/ 1,1\n", culm_specs);
  const tTextDecoder decoder = tTextDecoder::bytes();
  tLayout layout(data.matrix.get_chars_nb());
  const tDescription kept(*data.delta.chars, *data.delta.items, data.delta.specs.get(), data.matrix,
                          layout, decoder);
  EXPECT_EQ(kept.heading(1), "\\i{}Poa\\i0{} annua <L. <1753>>");
  // There is no second item, and its heading is empty.
  EXPECT_EQ(kept.heading(2), "");
  layout.replace_angle_brackets = true;
  const tDescription bare(*data.delta.chars, *data.delta.items, data.delta.specs.get(), data.matrix,
                          layout, decoder);
  // Only the outer pair of brackets goes; the nested <1753> keeps its own.
  EXPECT_EQ(bare.heading(1), "\\i{}Poa\\i0{} annua L. <1753>");
}

// Once joined, the two encodings could not be told apart by looking at the whole text, so each
// piece has to be decoded first. The item name is split into two literals because "ce" would
// otherwise be read as further hexadecimal digits of the escape before it.
TEST(Description, EachTextIsDecodedFromItsOwnFileBeforeItIsJoined) {
  // The characters file in Windows-1252 (0xE9), the items file in UTF-8.
  const CodedDataSet data("#1. p\xe9tales/ 1. ros\xe9s/\n#2. notes/\n",
                          "# Esp\xc3\xa8"
                          "ce/ 1,1<tr\xc3\xa8s rare> 2<\xc3\xa0 revoir>\n",
                          "*CHARACTER TYPES 2,TE\n");
  tLayout layout(data.matrix.get_chars_nb());
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                               data.matrix, layout, decoder);
  // The initial capital is set after decoding and leaves the accented letter behind it intact.
  EXPECT_EQ(describer.describe(1, {1, 2}),
            "(1) P\u00e9tales ros\u00e9s <tr\u00e8s rare>. (2) Notes \u00e0 revoir.");
  EXPECT_EQ(describer.heading(1), "Esp\u00e8ce");
}

TEST(Description, OfAVariantTakesItsMainItemsWordsWhereItCodesNothing) {
  const CodedDataSet data(chars,
                          "# Epsilon/ 2,10-20(-22) 4<not seen> 7,(1-)3\n"
                          "#+ Beta var/ 2,30<tall> 6,1\n#+ Beta other/ 4,3\n",
                          specs);
  // Without specifications, layout and decoder the defaults apply: sentences are numbered and
  // variants are described in full.
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  auto plain = [&](int item) {
    // Converted to text so that the ranges taken from the main item can be compared without their
    // marks.
    return tRichText::convert(describer.describe(item, all_characters()), tRichText::format_text);
  };
  // Epsilon's words where the variants code nothing, their own in their place.
  EXPECT_EQ(plain(2),
            "(2) Culms 30 cm high <tall>. (4) Spikelets <not seen>. (6) Ligule absent. (7) Awn "
            "length (1\u2013)3 mm.");
  // The variant's 4,3 replaces the main item's attribute as a whole, so the comment <not seen>
  // does not come along. Character 6 is coded by neither and is left out.
  EXPECT_EQ(plain(3),
            "(2) Culms 10\u201320(\u201322) cm high. (4) Spikelets in threes. (7) Awn length "
            "(1\u2013)3 mm.");
}

// The capital letter must fall on the first letter after \i{}, not on the mark.
TEST(Description, KeepsRtfMarksForTheFormats) {
  const CodedDataSet data(chars, "# Alpha/ 7,(1-)3\n", specs);
  const tDescription describer(*data.delta.chars, *data.delta.items, data.matrix);
  const std::string raw = describer.describe(1, {7});
  EXPECT_EQ(raw, "(7) \\i{}Awn\\i0{} length (1\\endash{})3 mm.");
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_html),
            "(7) <i>Awn</i> length (1\u2013)3 mm.");
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_markdown), "(7) *Awn* length (1\u2013)3 mm.");
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_rtf),
            "(7) \\i{}Awn\\i0{} length (1\\u8211?)3 mm.");
  // The last argument false leaves out the style tags, while symbols such as the dash are still
  // converted.
  EXPECT_EQ(tRichText::convert(raw, tRichText::format_html, false),
            "(7) Awn length (1\u2013)3 mm.");
}

struct RichRow {
  const char* name;
  // Text with RTF marks, as a description or a data file holds it; the four fields below are what
  // each format makes of it.
  const char* raw;
  const char* text;
  const char* markdown;
  const char* html;
  const char* rtf;
};

class RichTexts : public testing::TestWithParam<RichRow> {};

// The same raw text goes through all four formats, so a change made for one format shows up if it
// alters another.
TEST_P(RichTexts, AreFormatted) {
  const RichRow& row = GetParam();
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_text), row.text);
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_markdown), row.markdown);
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_html), row.html);
  EXPECT_EQ(tRichText::convert(row.raw, tRichText::format_rtf), row.rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, RichTexts,
    testing::Values(RichRow{"ItalicsClosedByI0", "\\i{}Poa\\i0{} annua", "Poa annua", "*Poa* annua",
                            "<i>Poa</i> annua", "\\i{}Poa\\i0{} annua"},
                    RichRow{"ControlWordEndingAtABlank", "\\i Poa\\i0 L.", "PoaL.", "*Poa*L.",
                            "<i>Poa</i>L.", "\\i{}Poa\\i0{}L."},
                    RichRow{"ItalicsLeftOpenAreClosed", "\\i{}Poa", "Poa", "*Poa*", "<i>Poa</i>",
                            "\\i{}Poa\\i0{}"},
                    RichRow{"Symbols", "3\\endash{}5\\deg C \\emdash x", "3\u20135\u00b0C \u2014x",
                            "3\u20135\u00b0C \u2014x", "3\u20135\u00b0C \u2014x",
                            "3\\u8211?5\\u176?C \\u8212?x"},
                    RichRow{"UnknownWordsAndBracesDropped", "{\\ul a}\\foo{}b", "ab", "ab", "ab",
                            "ab"},
                    RichRow{"EscapedMarks", "a\\\\b\\{c\\}", "a\\b{c}", "a\\\\b{c}", "a\\b{c}",
                            "a\\\\b\\{c\\}"},
                    RichRow{"HtmlAndMarkdownEscapes", "x<y & \"z\" *w* [k]_",
                            "x<y & \"z\" *w* [k]_", "x\\<y \\& \"z\" \\*w\\* \\[k\\]\\_",
                            "x&lt;y &amp; &quot;z&quot; *w* [k]_", "x<y & \"z\" *w* [k]_"},
                    RichRow{"SuperscriptAndBold", "m\\super 2\\nosupersub{} \\b{}big\\b0{}",
                            "m2 big", "m^2^ **big**", "m<sup>2</sup> <b>big</b>",
                            "m\\super{}2\\nosupersub{} \\b{}big\\b0{}"},
                    RichRow{"StylesOfNothingLeaveNoMarks", "a\\i{}\\b{}\\b0{}\\i0{}b \\super{}",
                            "ab ", "ab ", "ab ", "ab "},
                    RichRow{"AByteOfWindows1252", "caf\\'e9", "caf\u00e9", "caf\u00e9", "caf\u00e9",
                            "caf\\u233?"}),
    [](const testing::TestParamInfo<RichRow>& info) { return info.param.name; });

// Hostile texts: nothing from the data may become markup of the output.
struct HostileRow {
  const char* name;
  const char* raw;
  // One format for each row, since what has to be escaped differs from one to the next.
  tRichText::tFormat format;
  const char* out;
};

class HostileTexts : public testing::TestWithParam<HostileRow> {};

// The expected text is the full output, so an escape too many fails just as one missing does.
TEST_P(HostileTexts, ReadLiterally) {
  EXPECT_EQ(tRichText::convert(GetParam().raw, GetParam().format), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, HostileTexts,
    testing::Values(
        HostileRow{"HtmlTag", "<script>alert(1)</script>", tRichText::format_html,
                   "&lt;script&gt;alert(1)&lt;/script&gt;"},
        HostileRow{"HtmlEntity", "&amp; \"x\"", tRichText::format_html, "&amp;amp; &quot;x&quot;"},
        HostileRow{"MarkdownTag", "<b onclick=x>", tRichText::format_markdown, "\\<b onclick=x\\>"},
        HostileRow{"MarkdownLink", "[a](javascript:x)", tRichText::format_markdown,
                   "\\[a\\](javascript:x)"},
        HostileRow{"MarkdownEntity", "&amp;", tRichText::format_markdown, "\\&amp;"},
        HostileRow{"MarkdownTableCell", "a | b", tRichText::format_markdown, "a \\| b"},
        HostileRow{"MarkdownBareAddresses", "see http://x.org, www.y.org or a@b.org",
                   tRichText::format_markdown, "see http\\://x.org, www\\.y.org or a\\@b.org"},
        HostileRow{"MarkdownHeadingAtTheStart", "# x", tRichText::format_markdown, "\\# x"},
        HostileRow{"MarkdownListAtTheStart", "12. x", tRichText::format_markdown, "12\\. x"},
        HostileRow{"MarkdownCodeAndEmphasis", "`x` ~y~ ^z^", tRichText::format_markdown,
                   "\\`x\\` \\~y\\~ \\^z\\^"},
        HostileRow{"RtfGroupsFromEscapedBraces", "\\}\\}{\\rtf1 x}", tRichText::format_rtf,
                   "\\}\\}x"},
        HostileRow{"RtfNonAscii", "\xe2\x80\x98\xf0\x9f\x8c\xb1\xe2\x80\x99", tRichText::format_rtf,
                   "\\u8216?\\u-10180?\\u-8399?\\u8217?"},
        // Markup hidden behind RTF escapes is a text like any other.
        HostileRow{"HtmlTagOfUnicodeEscapes", "\\u60?script\\u62?x\\u60?/script\\u62?",
                   tRichText::format_html, "&lt;script&gt;x&lt;/script&gt;"},
        HostileRow{"HtmlTagOfByteEscapes", "\\'3cimg src=x onerror=y\\'3e", tRichText::format_html,
                   "&lt;img src=x onerror=y&gt;"},
        HostileRow{"MarkdownLinkOfUnicodeEscapes", "\\u91?a\\u93?(javascript:x)",
                   tRichText::format_markdown, "\\[a\\](javascript:x)"},
        HostileRow{"TextOfUnicodeEscapes", "\\u60?b\\u62? \\u233 ?t\\u-10180?\\u-8399?",
                   tRichText::format_text, "<b> \xc3\xa9t\xf0\x9f\x8c\xb1"},
        HostileRow{"RtfOfUnicodeEscapes", "\\u123?\\rtf1\\u125?", tRichText::format_rtf, "\\{\\}"},
        HostileRow{"UnicodeEscapeWithAByteForReaders", "\\u233\\'e9t", tRichText::format_html,
                   "\xc3\xa9t"},
        HostileRow{"LoneSurrogateAndNulDropped", "a\\u-10180?b\\u0?c", tRichText::format_html,
                   "abc"},
        // Control characters, which a terminal or a renderer would act on.
        HostileRow{"ControlCharactersInText",
                   "a\x1b[31mb\x07"
                   "c\x7f",
                   tRichText::format_text, "a [31mb c "},
        HostileRow{"ControlCharactersInHtml",
                   "a\x01"
                   "b\tc",
                   tRichText::format_html, "a b\tc"},
        HostileRow{"ControlCharactersInRtf",
                   "a\x01"
                   "b",
                   tRichText::format_rtf, "a b"}),
    [](const testing::TestParamInfo<HostileRow>& info) { return info.param.name; });

// Puts runs of 100000 ordinary characters between the marks to be escaped, so the output is longer
// than the input and has to grow without loss. The bar is escaped in Markdown only; HTML leaves it
// as it is.
TEST(RichText, LongTextsAreWrittenWhole) {
  const std::string word(100000, 'x');
  const std::string text = "<" + word + ">|" + word;
  const std::string markdown = tRichText::convert(text, tRichText::format_markdown);
  EXPECT_EQ(markdown, "\\<" + word + "\\>\\|" + word);
  EXPECT_EQ(tRichText::convert(text, tRichText::format_html), "&lt;" + word + "&gt;|" + word);
}

// Unlike convert, escaped takes its input as literal text, so a backslash starts no mark. HTML
// leaves \i{} unchanged, Markdown doubles the backslash, RTF also escapes the braces, and plain
// text needs nothing.
TEST(RichText, EscapedWritesATextWithoutMarks) {
  EXPECT_EQ(tRichText::escaped("\\i{}<x> & y", tRichText::format_html), "\\i{}&lt;x&gt; &amp; y");
  EXPECT_EQ(tRichText::escaped("\\i{}*x*", tRichText::format_markdown), "\\\\i{}\\*x\\*");
  EXPECT_EQ(tRichText::escaped("a{\\b}", tRichText::format_rtf), "a\\{\\\\b\\}");
  EXPECT_EQ(tRichText::escaped("a{b}", tRichText::format_text), "a{b}");
}

// A nested comment is removed with everything inside it, and the blanks around the gap shrink to
// one; those at the ends go altogether.
TEST(RichText, PlainDropsCommentsAndSqueezesBlanks) {
  EXPECT_EQ(tRichText::plain("  \\i{}Quercus\\i0{}  robur <oak <English>>  L. "),
            "Quercus robur L.");
  // A comment that is never closed runs to the end of the text and is dropped with the blank
  // before it.
  EXPECT_EQ(tRichText::plain("a <open"), "a");
  // The brackets of characters-file texts: only those that delimit go.
  EXPECT_EQ(tRichText::plain("a > b"), "a > b");
  // A closing bracket with no opening one before it delimits nothing and stays.
  EXPECT_EQ(tRichText::plain("many (>9) families"), "many (>9) families");
}

// Words outside the comment win, so <grass> is dropped beside "Poa". If there are none, the
// comment's own words are used without brackets, the nested ones included, and a text of blanks
// gives an empty label.
TEST(RichText, LabelsOfTextsThatAreOnlyACommentAreTheCommentsWords) {
  EXPECT_EQ(tRichText::label("\\i{}Poa\\i0{} <grass>"), "Poa");
  EXPECT_EQ(tRichText::label("<subfamily <rank>>"), "subfamily rank");
  EXPECT_EQ(tRichText::label("  "), "");
}

// Six significant digits as %g writes them, more only when the number
// needs them to read back the same.
TEST(NumberText, IsTheShortestOfSixDigitsOrMoreThatReadsBack) {
  // 1e6 reads back from six digits and so keeps the exponent of %g, while 1234567 would be rounded
  // and needs seven. One third takes 16 digits. The sum 0.1 + 0.2 takes 17, because a shorter
  // "0.3" would read back as another number. 2e-310 lies below the smallest normal double and must
  // still come back unchanged.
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
  // The expected text is added to the message to tell the cases apart.
  for (const auto& [value, text] : cases)
    EXPECT_EQ(tAttributeWords::number_text(value), text) << text;
}

}  // namespace
