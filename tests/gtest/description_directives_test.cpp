// The natural-language directives of a directive file, as the descriptions
// take them: each directive's effect on the layout and the document, the
// items and characters included, and the directives not applied, each named
// once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "directives/tDirectiveFile.h"
#include "model/tDescriptionDirectives.h"

namespace {

using tLayout = tDescriptionLayout;

// Feeds short directive files to tDescriptionDirectives and checks what it makes of them. Each
// case codes the same small data set of five characters and three items, writes its directives to
// a temporary file, reads that file together with the data set, and builds the directives from the
// result and the two counts of the matrix. The cases in the table then question the layout, the
// inclusions or the document through a predicate and require that no directive was left unapplied.
// A last test does the opposite and compares the list of unapplied ones.
const char* const chars =
    "#1. culm sheaths/ 1. persistent/ 2. deciduous/\n"
    "#2. culm leaves/ 1. present/ 2. absent/\n"
    "#3. culm nodes/ 1. hairy/ 2. glabrous/\n"
    "#4. leaves/ mm long/\n"
    "#5. <taxon name>/\n";
// Item numbers follow this order, so a directive that names Gamma must end up at item 3. Beta
// carries a comment in its name, and a directive naming it repeats that comment.
const char* const items = "# Alpha/ 1,1\n# Beta <L.>/ 2,1\n# Gamma/ 3,1\n";
// Character 4 is real numeric and 5 is text; 1 to 3 are not listed and so are multistate by the
// DELTA default.
const char* const specs = "*CHARACTER TYPES 4,RN 5,TE\n";

struct DirectiveRow {
  const char* name;
  const char* directives;
  // Returns one verdict for the whole row, so a failure shows which row broke but not which
  // condition.
  std::function<bool(const tDescriptionDirectives&)> holds;
};

class NaturalLanguageDirectives : public testing::TestWithParam<DirectiveRow> {};

// A row passes only if its predicate holds and nothing is reported as unapplied. A misspelt
// directive in a row can therefore fail the test even when the predicate does not look at its
// effect.
TEST_P(NaturalLanguageDirectives, AreApplied) {
  const CodedDataSet data(chars, items, specs);
  const TempFile file(GetParam().directives);
  // The data set goes in here because the next step receives only counts: item names in the
  // directives have to be resolved through this object.
  const tDirectiveFile read(file.path(), &data.delta);
  const tDescriptionDirectives asked(read, data.matrix.get_chars_nb(), data.matrix.get_items_nb());
  EXPECT_TRUE(GetParam().holds(asked));
  EXPECT_TRUE(asked.get_unapplied().empty());
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Directives, NaturalLanguageDirectives,
    testing::Values(
        DirectiveRow{"SwitchesOfTheLayout",
                     "*OMIT CHARACTER NUMBERS\n*OMIT COMMENTS\n*OMIT INNER COMMENTS\n"
                     "*OMIT INAPPLICABLES\n*REPLACE ANGLE BRACKETS\n*OMIT TYPESETTING MARKS\n"
                     "*INSERT IMPLICIT VALUES\n",
                     [](const tDescriptionDirectives& d) {
                       // The five OMIT directives clear a switch, while REPLACE ANGLE BRACKETS and
                       // INSERT IMPLICIT VALUES set one.
                       const tLayout& l = d.get_layout();
                       return !l.character_numbers && !l.comments && !l.inner_comments &&
                              !l.inapplicables && l.replace_angle_brackets &&
                              !l.typesetting_marks && l.implicit_values;
                     }},
        DirectiveRow{"CharacterFlags",
                     "*OMIT PERIOD FOR CHARACTERS 1\n*OMIT LOWER FOR CHARACTERS 4\n"
                     "*OMIT OR FOR CHARACTERS 2-3\n*OMIT FINAL COMMA 3\n*ALTERNATE COMMA 1\n"
                     "*EMPHASIZE FEATURES 2\n*NEW PARAGRAPHS AT CHARACTERS 3\n"
                     "*OMIT SPACE BEFORE UNITS 4\n*CHARACTER FOR TAXON IMAGES 5\n",
                     [](const tDescriptionDirectives& d) {
                       // The range 2-3 must reach both its ends. The last condition is a
                       // counter-check: OMIT LOWER names character 4, so character 1 must not get
                       // that flag.
                       const tLayout& l = d.get_layout();
                       return l.has(1, tLayout::flag_omit_period) &&
                              l.has(4, tLayout::flag_omit_lower) &&
                              l.has(2, tLayout::flag_omit_or) && l.has(3, tLayout::flag_omit_or) &&
                              l.has(3, tLayout::flag_omit_final_comma) &&
                              l.has(1, tLayout::flag_alternate_comma) &&
                              l.has(2, tLayout::flag_emphasize_feature) &&
                              l.has(3, tLayout::flag_new_paragraph) &&
                              l.has(4, tLayout::flag_omit_space_before) &&
                              l.has(5, tLayout::flag_taxon_images) &&
                              !l.has(1, tLayout::flag_omit_lower);
                     }},
        DirectiveRow{
            "SetsOfCharacters", "*LINK CHARACTERS 1-2:4 3\n*REPLACE SEMICOLON BY COMMA 1:2\n",
            [](const tDescriptionDirectives& d) {
              // A colon continues a set and a blank starts the next, so 1-2:4 3 gives the sets {1,
              // 2, 4} and {3}. Set number 0 means that the character is in no set, as for
              // character 3 among the comma sets.
              const tLayout& l = d.get_layout();
              return l.link_set(1) != 0 && l.link_set(1) == l.link_set(2) &&
                     l.link_set(1) == l.link_set(4) && l.link_set(3) != l.link_set(1) &&
                     l.comma_set(1) != 0 && l.comma_set(1) == l.comma_set(2) && l.comma_set(3) == 0;
            }},
        DirectiveRow{"TextsOfCharactersAndWords",
                     "*ITEM SUBHEADINGS\n#3. \\b{}Nodes\\b0{}.\n*VOCABULARY\n#1. ou\n#3. <and> et\n"
                     "*DECIMAL PLACES 4,2\n",
                     [](const tDescriptionDirectives& d) {
                       // Vocabulary entries go by number: 1 is "or" and 3 is "and", where the
                       // bracketed <and> is a comment and not part of the word. A word not given
                       // keeps its default, here "to".
                       const tLayout& l = d.get_layout();
                       return l.subheading(3) == "\\b{}Nodes\\b0{}." &&
                              l.word(tLayout::word_or) == "ou" &&
                              l.word(tLayout::word_and) == "et" &&
                              l.word(tLayout::word_to) == "to" && l.decimal_places(4) == 2;
                     }},
        DirectiveRow{"ItemsAndCharactersIncluded", "*INCLUDE ITEMS 1 3\n*EXCLUDE CHARACTERS 2 5\n",
                     [](const tDescriptionDirectives& d) {
                       // An exclusion is answered as its complement: without 2 and 5, the
                       // characters 1 to 5 leave 1, 3 and 4.
                       return d.included_items() == std::vector<int>{1, 3} &&
                              d.included_characters() == std::vector<int>{1, 3, 4};
                     }},
        DirectiveRow{"CharactersAddedAndEmphasizedByItem",
                     "*ADD CHARACTERS\n#2. 3 4\n*EMPHASIZE CHARACTERS\n# Gamma/ 1\n",
                     [](const tDescriptionDirectives& d) {
                       // One directive gives its item by number and the other by name. The
                       // arguments of is_emphasized are the item, then the character.
                       const tLayout& l = d.get_layout();
                       return l.added_characters(2) == std::vector<int>{3, 4} &&
                              l.is_emphasized(3, 1) && !l.is_emphasized(2, 1);
                     }},
        DirectiveRow{"VariantItems", "*INSERT REDUNDANT VARIANT ATTRIBUTES\n",
                     [](const tDescriptionDirectives& d) {
                       return d.get_layout().variants == tLayout::variants_in_full;
                     }},
        DirectiveRow{"VariantItemsAsCodedUnlessAsked", "*OMIT CHARACTER NUMBERS\n",
                     [](const tDescriptionDirectives& d) {
                       // An unrelated directive must leave variants as coded; that is the answer
                       // whenever no directive speaks of them.
                       return d.get_layout().variants == tLayout::variants_as_coded;
                     }},
        DirectiveRow{"APrintWidthBeyondAnyLineWrapsNothing",
                     "*PRINT WIDTH 79999999999999999999999999999999999999999\n",
                     [](const tDescriptionDirectives& d) { return d.get_print_width() == 0; }},
        DirectiveRow{"ANegativePrintWidthWrapsNothing", "*PRINT WIDTH -5\n",
                     [](const tDescriptionDirectives& d) { return d.get_print_width() == 0; }},
        DirectiveRow{"TheDocument",
                     "*HEADING Grasses #DATE\n*PRINT HEADING\n*PRINT WIDTH 60\n"
                     "*ITEM HEADINGS\n#1. Group one\n*INDEX HEADINGS\n# Beta <L.>/ Others\n"
                     "*ITEM OUTPUT FILES\n#2. beta\n*INDEX OUTPUT FILE contents.html\n"
                     "*INDEX TEXT The grasses.\n*TRANSLATE INTO NATURAL LANGUAGE\n",
                     [](const tDescriptionDirectives& d) {
                       // The row checks that #DATE is gone, not what stands in its place, so it
                       // does not depend on the day of the run. One item with an output file is
                       // enough for names_pages to be true, while item 1 still has no page.
                       return d.get_title().rfind("Grasses ", 0) == 0 &&
                              d.get_title().find("#DATE") == std::string::npos &&
                              d.get_print_width() == 60 && d.item_heading(1) == "Group one" &&
                              d.index_heading(2) == "Others" && d.item_page(2) == "beta" &&
                              d.item_page(1).empty() && d.names_pages() &&
                              d.get_index_name() == "contents.html" &&
                              d.get_index_text() == "The grasses.";
                     }}),
    [](const testing::TestParamInfo<DirectiveRow>& info) { return info.param.name; });

// The expected list follows the order of the file. The repeated CHARACTER RELIABILITIES gives one
// entry, and SHOW and COMMENT give none although they change nothing in the description.
TEST(NaturalLanguageDirectives, ThoseNotAppliedAreNamedOnceEach) {
  const CodedDataSet data(chars, items, specs);
  const TempFile file(
      "*SHOW x\n*TRANSLATE INTO KEY FORMAT\n*KEY STATES 4,~5/6~\n*CHARACTER RELIABILITIES 1,5\n"
      "*CHARACTER RELIABILITIES 2,3\n*TAXON IMAGES\n# Alpha/ a.gif\n*COMMENT y\n");
  const tDirectiveFile read(file.path(), &data.delta);
  const tDescriptionDirectives asked(read, data.matrix.get_chars_nb(), data.matrix.get_items_nb());
  // Images without a character to hold them are not applied either.
  EXPECT_EQ(asked.get_unapplied(),
            (std::vector<std::string>{"TRANSLATE INTO KEY FORMAT", "KEY STATES",
                                      "CHARACTER RELIABILITIES", "TAXON IMAGES"}));
}

}  // namespace
