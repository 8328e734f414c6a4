/*
 * Sends DELTA data sets through tDeltaWriter and back: texts are put in temporary files and
 * parsed, the writer writes characters, items and specifications into an empty folder, and the new
 * files are parsed again. Fixture gives the first parse, written the second, and
 * expect_same_data_set compares the two where nothing was meant to change. Tests that choose or
 * reorder characters check the new answers one by one, since equal numbers no longer mean the same
 * character. Failed and stopped writes must leave the folder empty.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tDelta.h"
#include "delta/tDeltaLines.h"
#include "delta/tKeyStates.h"
#include "exchange/tDeltaWriter.h"
#include "file/tAtomicFile.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"
#include "work/tWork.h"

namespace {

namespace fs = std::filesystem;

// The data set written by the writer into folder, and parsed back.
std::unique_ptr<ParsedFiles> written(const ParsedFiles& from, const TempDir& folder,
                                     tDeltaWriter::tChoice choice = {},
                                     std::vector<std::string>* notes = nullptr) {
  tDeltaWriter writer(from.delta, from.matrix, choice);
  tWork work;
  writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work);
  if (notes) *notes = writer.get_notes();
  return std::make_unique<ParsedFiles>(folder.file("chars"), folder.file("items"),
                                       folder.file("specs"));
}

// Every answer of the lists and the coded matrix of two data sets, compared.
void expect_same_data_set(const ParsedFiles& a, const ParsedFiles& b) {
  const tDeltaCharList& ca = *a.delta.chars;
  const tDeltaCharList& cb = *b.delta.chars;
  // The counts are fatal checks because they bound the loops: a shorter b would be asked for
  // numbers it lacks. A fatal check returns from this function only, so the calling test goes on.
  ASSERT_EQ(ca.get_chars_nb(), cb.get_chars_nb());
  EXPECT_EQ(ca.get_directives(), cb.get_directives());
  for (int c = 1; c <= ca.get_chars_nb(); ++c) {
    SCOPED_TRACE("character " + std::to_string(c));
    EXPECT_EQ(ca.get_char_feature(c), cb.get_char_feature(c));
    EXPECT_EQ(ca.get_char_type(c), cb.get_char_type(c));
    EXPECT_EQ(ca.get_char_unit(c), cb.get_char_unit(c));
    ASSERT_EQ(ca.get_states_nb(c), cb.get_states_nb(c));
    for (int s = 1; s <= ca.get_states_nb(c); ++s)
      EXPECT_EQ(ca.get_state(c, s), cb.get_state(c, s));
  }
  const tDeltaItemList& ia = *a.delta.items;
  const tDeltaItemList& ib = *b.delta.items;
  ASSERT_EQ(ia.get_items_nb(), ib.get_items_nb());
  EXPECT_EQ(ia.get_directives(), ib.get_directives());
  for (int i = 1; i <= ia.get_items_nb(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(ia.get_item_name(i, 1), ib.get_item_name(i, 1));
    ASSERT_EQ(ia.get_attributes_nb(i), ib.get_attributes_nb(i));
    for (int k = 1; k <= ia.get_attributes_nb(i); ++k) {
      EXPECT_EQ(ia.get_attribute(i, k), ib.get_attribute(i, k));
      // get_attribute may give the text in another form, as '1<x>' comes back as '1<x>,', so the
      // text after the number is compared too. The vector counts from 0, the getters from 1.
      EXPECT_EQ(ia.get_item(i)->attributes[k - 1].text_after_number(),
                ib.get_item(i)->attributes[k - 1].text_after_number());
    }
  }
  const tDeltaSpecs& sa = *a.delta.specs;
  const tDeltaSpecs& sb = *b.delta.specs;
  EXPECT_EQ(sa.get_directives(), sb.get_directives());
  for (int c = 1; c <= ca.get_chars_nb(); ++c) {
    for (int which = 1; which <= 2; ++which) {
      EXPECT_EQ(sa.get_implicit_value(c, which), sb.get_implicit_value(c, which));
    }
    // States are asked up to 32, whatever the character's own number of states, so a rule written
    // for a wrong state shows as well.
    for (int s = 1; s <= 32; ++s) EXPECT_EQ(sa.get_all_depchar(c, s), sb.get_all_depchar(c, s));
  }
  for (int c = 1; c <= ca.get_chars_nb(); ++c) {
    for (int i = 1; i <= ia.get_items_nb(); ++i) {
      ASSERT_EQ(a.matrix.get_cell(i, c), b.matrix.get_cell(i, c)) << "item " << i << ", char " << c;
    }
  }
}

// Characters 1, 3 and 5 have states, 2 has a unit and 4 is text. The slash in km/h is part of the
// feature and must not end it.
const char* const fixture_chars =
    "*SHOW ~ a fixture\n"
    "*CHARACTER LIST\n"
    "#1. leaf shape/\n"
    "   1. ovate/\n"
    "   2. lanceolate <narrow>/\n"
    "   3. linear/\n"
    "#2. leaf length/ mm/\n"
    "#3. flower colour/ 1. white/ 2. yellow/\n"
    "#4. notes <free text, km/h>/\n"
    "#5. petals/ 1. four/ 2. five/\n";
// Carex has nested comments and an attribute without a value, Poa annua has extremes and U, and
// Festuca has attributes out of order and one for character 9, which does not exist. Bare codes
// only state 3 of character 1, which by the rule 1,3:2:5 below makes characters 2 and 5
// inapplicable.
const char* const fixture_items =
    "*ITEM DESCRIPTIONS\n"
    "# Carex <sedge>/\n"
    "1,1 2<approx>,10-12 3,1<a<b>c> 4<tufted> 5,1<x>/2<y>\n"
    "# Poa annua/ 1,2/3 2,(1-)2-4(-7) 3,U\n"
    "# Festuca/ 3,1&2 1,2 2,5 9,1\n"
    "# Bare/ 1,3\n";
const char* const fixture_specs =
    "*SHOW ~ specs\n"
    "*NUMBER OF CHARACTERS 5\n"
    "*MAXIMUM NUMBER OF STATES 3\n"
    "*MAXIMUM NUMBER OF ITEMS 4\n"
    "*CHARACTER TYPES 2,RN 3,OM\n"
    "*NUMBERS OF STATES 1,3 3,2 5,2\n"
    "*IMPLICIT VALUES 3,1 5,2:1\n"
    "*DEPENDENT CHARACTERS 1,3:2:5\n"
    "*KEY STATES 2,~3/3.5-8/9~ 1,1-2/3\n"
    "*MANDATORY CHARACTERS 1-2\n";

struct Fixture {
  Fixture(const std::string& chars = fixture_chars, const std::string& items = fixture_items,
          const std::string& specs = fixture_specs)
      : chars_file(chars),
        items_file(items),
        specs_file(specs),
        parsed(chars_file.path(), items_file.path(), specs_file.path()) {}
  // The files are declared before parsed: members are built in this order and destroyed in
  // reverse, so the file objects live for as long as parsed does.
  TempFile chars_file;
  TempFile items_file;
  TempFile specs_file;
  ParsedFiles parsed;
};

}  // namespace

TEST(DeltaWriter, TheWholeDataSetReadsBackTheSame) {
  Fixture fixture;
  TempDir folder;
  std::vector<std::string> notes;
  const auto back = written(fixture.parsed, folder, {}, &notes);
  expect_same_data_set(fixture.parsed, *back);
  // Without a choice nothing is renumbered, so even Festuca's 9,1 is written and leaves no note.
  EXPECT_TRUE(notes.empty());
  // The layout is the writer's own: Poa annua has its attributes on the name's line in the source,
  // and on a line below it here.
  EXPECT_EQ(file_contents(folder.file("items")),
            "*ITEM DESCRIPTIONS\n\n"
            "# Carex <sedge>/\n"
            "1,1 2<approx>,10-12 3,1<a<b>c> 4<tufted> 5,1<x>/2<y>\n\n"
            "# Poa annua/\n1,2/3 2,(1-)2-4(-7) 3,U\n\n"
            "# Festuca/\n3,1&2 1,2 2,5 9,1\n\n"
            "# Bare/\n1,3\n");
}

TEST(DeltaWriter, EveryRealDataSetReadsBackTheSame) {
  for (const char* set : {"sample", "ponerini", "simple", "inapplicable", "linked"}) {
    SCOPED_TRACE(set);
    const std::string dir = shared_data_folder() + "/" + set + "/";
    struct stat info;
    if (stat((dir + "items").c_str(), &info) != 0) GTEST_SKIP() << "the shared data are absent";
    ParsedFiles original(dir + "chars", dir + "items", dir + "specs");
    TempDir folder;
    // The object that written returns is a temporary that lives to the end of this statement,
    // which covers the comparison.
    expect_same_data_set(original, *written(original, folder));
  }
}

TEST(DeltaWriter, ChosenCharactersAreRenumberedEverywhere) {
  Fixture fixture;
  TempDir folder;
  tDeltaWriter::tChoice choice;
  // The position in the list gives the new number: 5 becomes 1, 3 becomes 2, 2 becomes 3 and 1
  // becomes 4, while 4 is left out. Likewise Festuca, item 3, becomes item 1, and Carex becomes
  // item 2.
  choice.characters = {5, 3, 2, 1};
  choice.items = {3, 1};
  std::vector<std::string> notes;
  const auto back = written(fixture.parsed, folder, choice, &notes);
  const tDelta& d = back->delta;
  ASSERT_EQ(d.chars->get_chars_nb(), 4);
  EXPECT_EQ(d.chars->get_char_feature(1), "petals");
  EXPECT_EQ(d.chars->get_char_feature(4), "leaf shape");
  EXPECT_EQ(d.chars->get_char_type(2), char_ordered_multistate);
  EXPECT_EQ(d.chars->get_char_type(3), char_real_numeric);
  EXPECT_EQ(d.chars->get_char_unit(3), "mm");
  ASSERT_EQ(d.items->get_items_nb(), 2);
  EXPECT_EQ(d.items->get_item_name(1, 1), "Festuca");
  // Attributes in the new order; the one for no character is left out.
  ASSERT_EQ(d.items->get_attributes_nb(1), 3);
  // Festuca's 3,1&2 1,2 2,5 turns into 2,1&2 4,2 3,5, and comes out sorted by the new numbers.
  EXPECT_EQ(d.items->get_attribute(1, 1), "2,1&2");
  EXPECT_EQ(d.items->get_attribute(1, 2), "3,5");
  EXPECT_EQ(d.items->get_attribute(1, 3), "4,2");
  EXPECT_EQ(d.items->get_attribute(2, 1), "1,1<x>/2<y>");
  EXPECT_EQ(d.specs->get_implicit_value(1, 1), 2);
  EXPECT_EQ(d.specs->get_implicit_value(1, 2), 1);
  EXPECT_EQ(d.specs->get_implicit_value(2, 1), 1);
  // The rule 1,3:2:5 now belongs to character 4, state 3, with 2 and 5 renumbered to 3 and 1.
  EXPECT_EQ(d.specs->get_all_depchar(4, 3), (std::vector<int>{1, 3}));
  const tKeyStates& keys = d.specs->get_key_states();
  ASSERT_EQ(keys.of(3).size(), 3u);
  EXPECT_EQ(keys.of(3)[1].low, 3.5);
  EXPECT_EQ(keys.of(4)[0].states, (std::vector<int>{1, 2}));
  const std::string specs = file_contents(folder.file("specs"));
  EXPECT_NE(specs.find("*NUMBER OF CHARACTERS 4\n"), std::string::npos) << specs;
  EXPECT_NE(specs.find("*MAXIMUM NUMBER OF ITEMS 2\n"), std::string::npos) << specs;
  EXPECT_NE(specs.find("*CHARACTER TYPES 2,OM 3,RN\n"), std::string::npos) << specs;
  // Old characters 5 and 3 have two states each and are now neighbours, so they join in the range
  // 1-2.
  EXPECT_NE(specs.find("*NUMBERS OF STATES 1-2,2 4,3\n"), std::string::npos) << specs;
  EXPECT_EQ(specs.find("MANDATORY"), std::string::npos);
  ASSERT_EQ(notes.size(), 2u);
  // The notes speak of the source: Festuca is item 3 here although it is written as item 1.
  EXPECT_EQ(notes[0], "Attributes for characters that do not exist are not written: item 3 '9,1'");
  EXPECT_EQ(notes[1],
            "Directives of the specifications file that name characters or items, and are not "
            "renumbered, are not written: *MANDATORY CHARACTERS 1-2");
  // The matrix of the chosen cells is the same.
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 2; ++i) {
      // Written numbers on one side, chosen ones on the other: for i = 0 and k = 0, cell (1, 1)
      // must equal the source's cell for item 3 and character 5.
      EXPECT_EQ(back->matrix.get_cell(i + 1, k + 1),
                fixture.parsed.matrix.get_cell(choice.items[i], choice.characters[k]));
    }
  }
}

TEST(DeltaWriter, TheCellsOfARuleLeftOutAreWrittenInapplicable) {
  Fixture fixture;
  TempDir folder;
  tDeltaWriter::tChoice choice;
  // Character 1 goes, and its rule with it; the empty items list keeps all four items. Characters
  // 2 to 5 become 1 to 4.
  choice.characters = {2, 3, 4, 5};
  std::vector<std::string> notes;
  const auto back = written(fixture.parsed, folder, choice, &notes);
  // Item 4 (leaf shape 3) made characters 2 and 5 inapplicable.
  EXPECT_EQ(back->delta.items->get_attribute(4, 1), "1,-");
  // Character 5 has the implicit value 2, yet '-' is written: left uncoded, the cell would take
  // that value once the rule is gone.
  EXPECT_EQ(back->delta.items->get_attribute(4, 2), "4,-");
  EXPECT_EQ(back->matrix.get_kind(4, 1), tCodedMatrix::cell_inapplicable);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0],
            "The dependency rules of character 1, which is left out, are not written: the cells "
            "they make inapplicable are written as inapplicable ('-')");
}

TEST(DeltaWriter, ImplicitValuesAreWrittenAsAttributesOnRequest) {
  Fixture fixture;
  TempDir folder;
  tDeltaWriter::tChoice choice;
  choice.implicit = true;
  const auto back = written(fixture.parsed, folder, choice);
  // Festuca's attributes keep their written order; 5,2 goes before the first higher one.
  const tDeltaItemList& items = *back->delta.items;
  // Four attributes in the source and one added: character 3 is coded already, so only 5 takes its
  // implicit value, the first of 2:1.
  ASSERT_EQ(items.get_attributes_nb(3), 5);
  EXPECT_EQ(items.get_attribute(3, 1), "3,1&2");
  EXPECT_EQ(items.get_attribute(3, 4), "5,2");
  EXPECT_EQ(items.get_attribute(3, 5), "9,1");
  for (int i = 1; i <= 4; ++i) {
    for (int c = 1; c <= 5; ++c) {
      EXPECT_NE(back->matrix.get_kind(i, c), tCodedMatrix::cell_implicit);
      EXPECT_EQ(back->matrix.may_show(i, c, 1), fixture.parsed.matrix.may_show(i, c, 1));
      EXPECT_EQ(back->matrix.may_show(i, c, 2), fixture.parsed.matrix.may_show(i, c, 2));
    }
  }
}

// The text on lines of a few characters each, as a DELTA file may hold it:
// broken at every blank that a reader gives back.
std::string on_short_lines(const std::string& text) {
  std::string lines = text;
  // k + 1 is compared with the size, because size() - 1 would wrap around for an empty text.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const char next = lines[k + 1];
    // A line that begins with # or * could start a new record or directive, so the blanks before
    // those stay. Of several blanks only the last is turned: in 'word  spaced' the first is
    // followed by a blank, the second by s.
    if (lines[k] == ' ' && next != ' ' && next != '\t' && next != '#' && next != '*') {
      lines[k] = '\n';
    }
  }
  return lines;
}

TEST(DeltaWriter, LongTextsGoOnOverLinesThatReadBackToTheSameText) {
  // The three texts grow far past the 255 characters of a line, and hold double blanks, # and *
  // where a break in the wrong place would change what is read back.
  std::string feature = "a long feature <with a comment>";
  while (feature.size() < 600) feature += " word  spaced\tand/or #3 *4";
  std::string name = "Taxon";
  while (name.size() < 400) name += " <note> and  more";
  std::string comment = "<";
  while (comment.size() < 700) comment += "see #2 and *3  ";
  comment += ">";
  // The feature of character 2 and the name of item 2 begin with a blank:
  // their first line holds nothing else.
  Fixture fixture("#1. " + on_short_lines(feature) + "/ 1. one/ 2. two/\n#2.\ntext/\n",
                  "# " + on_short_lines(name) + "/ 1,1" + on_short_lines(comment) + " 2" +
                      on_short_lines(comment) + "\n#\nsecond/ 1,2\n",
                  "*SHOW x\n");
  ASSERT_EQ(fixture.parsed.delta.chars->get_char_feature(1), feature);
  ASSERT_EQ(fixture.parsed.delta.chars->get_char_feature(2), " text");
  ASSERT_EQ(fixture.parsed.delta.items->get_item_name(2, 1), " second");
  TempDir folder;
  const auto back = written(fixture.parsed, folder);
  expect_same_data_set(fixture.parsed, *back);
  for (const char* file : {"chars", "items"}) {
    std::ifstream in(folder.file(file));
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), tDeltaLines::line_max);
  }
}

TEST(DeltaWriter, AnAttributeTooLongOnceRenumberedRaisesAndWritesNothing) {
  std::string chars;
  for (int c = 1; c <= 10; ++c) chars += "#" + std::to_string(c) + ". c/\n";
  // 1<, 252 x and > make 255 characters, which just fit on a line; as character 10 the attribute
  // has 256.
  Fixture fixture(chars, "# a/\n1<" + std::string(252, 'x') + ">\n", "*SHOW x\n");
  TempDir folder;
  tDeltaWriter::tChoice choice;
  choice.characters = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
  tDeltaWriter writer(fixture.parsed.delta, fixture.parsed.matrix, choice);
  // The writer is built outside the lambda, so the error does not come from its constructor. The
  // message quotes the first 40 characters of the attribute: 10< and 37 x.
  EXPECT_EQ(error_of([&] {
              tWork work;
              writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work);
            }),
            "Cannot write the file " + folder.file("items") + ": the attribute 10<" +
                std::string(37, 'x') +
                "... of item 1 has more characters without a blank than a line of a DELTA file "
                "holds (255)");
  // Not even the characters file, which has no such attribute in it, is left behind.
  EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST(DeltaWriter, AnItemWithoutAttributesLastIsFollowedByTheLastDirective) {
  Fixture fixture;
  TempDir folder;
  tDeltaWriter::tChoice choice;
  choice.characters = {3, 4};
  choice.items = {1, 4};  // Bare codes only character 1
  const auto back = written(fixture.parsed, folder, choice);
  // Bare keeps no attribute, and its rule touches characters 2 and 5, neither of them chosen, so
  // no '-' is added. An items file that ends right after a name loses that item, so a count of 2
  // shows that the record was closed.
  EXPECT_EQ(back->delta.items->get_items_nb(), 2);
  EXPECT_EQ(back->delta.items->get_attributes_nb(2), 0);
  EXPECT_EQ(back->delta.items->get_directives(), fixture.parsed.delta.items->get_directives());
}

TEST(DeltaWriter, TypesChangedAfterReadingAreWrittenAnew) {
  Fixture fixture;
  // Set after parsing, so the specifications file still says 2,RN: the directive has to be made
  // from the types in the list and not copied.
  fixture.parsed.delta.chars->set_char_type(2, char_integer_numeric);
  fixture.parsed.delta.chars->set_char_type(1, char_ordered_multistate);
  TempDir folder;
  const auto back = written(fixture.parsed, folder);
  EXPECT_EQ(back->delta.chars->get_char_type(1), char_ordered_multistate);
  EXPECT_EQ(back->delta.chars->get_char_type(2), char_integer_numeric);
  EXPECT_EQ(back->delta.chars->get_char_type(3), char_ordered_multistate);
  EXPECT_NE(file_contents(folder.file("specs")).find("*CHARACTER TYPES 1,OM 2,IN 3,OM 4,TE\n"),
            std::string::npos);
}

TEST(DeltaWriter, TextsAreWrittenInUtf8OnRequest) {
  // Single bytes E9, 93, 94 and B5 are mixed with a state that is UTF-8 already and has to come
  // through unchanged. A hexadecimal digit right after an escape would be read as part of it, so
  // the letters that follow matter.
  Fixture fixture("#1. caf\xE9 \x93quoted\x94/ 1. \xC3\xA9t\xC3\xA9/\n", "# Bar\xE9/ 1<\xB5m>\n",
                  "*SHOW x\n");
  TempDir folder;
  tDeltaWriter::tChoice choice;
  const tTextDecoder decoder = tTextDecoder::automatic();
  // The choice takes the decoder's address, so the decoder has to outlive the writing.
  choice.to_utf8 = &decoder;
  const auto back = written(fixture.parsed, folder, choice);
  EXPECT_EQ(back->delta.chars->get_char_feature(1), "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D");
  EXPECT_EQ(back->delta.chars->get_state(1, 1), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(back->delta.items->get_item_name(1, 1), "Bar\xC3\xA9");
  EXPECT_EQ(back->delta.items->get_attribute(1, 1), "1<\xC2\xB5m>,");
}

TEST(DeltaWriter, AStoppedWriteLeavesNoFile) {
  Fixture fixture;
  TempDir folder;
  tDeltaWriter writer(fixture.parsed.delta, fixture.parsed.matrix, {});
  tWork work;
  // Stopped before the write begins, so the result does not depend on timing.
  work.stop();
  EXPECT_THROW(writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work),
               tWorkStopped);
  EXPECT_TRUE(fs::is_empty(folder.path));
}

// A decoder that may run on one thread only (iconv's, in the package):
// the items are written on this thread, the same as on several.
TEST(DeltaWriter, TextsOfADecoderOfOneThreadAreWrittenTheSame) {
  std::string items;
  for (int k = 1; k <= 3000; ++k) items += "# Bar\xE9 " + std::to_string(k) + "/ 1<\xB5m>\n";
  Fixture fixture("#1. caf\xE9/ 1. a/ 2. b/\n", items, "");
  // Decodes just as automatic() does, so the two outputs can be compared byte for byte, and a
  // difference would come from how the work is run.
  const auto append_utf8 = [](void*, std::string_view bytes, std::string& out) {
    tTextDecoder::automatic().decode(bytes, out);
  };
  const tTextDecoder one_thread = tTextDecoder::function(append_utf8, nullptr);
  const tTextDecoder automatic = tTextDecoder::automatic();
  std::vector<std::string> files;
  for (const tTextDecoder* decoder : {&one_thread, &automatic}) {
    TempDir folder;
    tDeltaWriter::tChoice choice;
    choice.to_utf8 = decoder;
    tDeltaWriter writer(fixture.parsed.delta, fixture.parsed.matrix, choice);
    tWork work(4, nullptr);
    writer.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work);
    files.push_back(file_contents(folder.file("items")));
  }
  EXPECT_EQ(files[0], files[1]);
  // Two empty files would be equal too; the last of the 3000 items shows that the text went
  // through to the end.
  EXPECT_NE(files[0].find("# Bar\xC3\xA9 3000/"), std::string::npos);
}
