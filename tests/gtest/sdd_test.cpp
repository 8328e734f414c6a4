/*
 * Takes descriptive data sets from DELTA files to SDD, an XML format, and back, and checks what
 * survives the trip. The round-trip tests parse chars, items and specs, write them as SDD, read
 * that with the SDD reader, write its tables as DELTA files and parse those; the two codings are
 * then compared cell by cell, since the text of a cell may change while its meaning stays. Other
 * tests feed the reader XML written by hand, to pin its error messages and the notes in which it
 * counts what DELTA has no place for. Files go to temporary folders, which must last until the
 * results have been read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coded_data_set.h"
#include "delta/tDelta.h"
#include "directives/tDirectiveFile.h"
#include "exchange/tSddReader.h"
#include "exchange/tSddWriter.h"
#include "exchange/tTableWriter.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"
#include "work/tWork.h"

namespace {

namespace fs = std::filesystem;

// The data set written as SDD, read back and written as DELTA files in folder.
std::unique_ptr<ParsedFiles> through_sdd(const ParsedFiles& from, const TempDir& folder,
                                         std::vector<std::string>* notes = nullptr) {
  tWork work;
  const tTextDecoder decoder = tTextDecoder::automatic();
  // The title, time and version are constants, so that nothing in the header depends on when the
  // test runs. The SDD file must be written before the reader is built, because the reader parses
  // it in its constructor.
  tSddWriter writer(from.delta, from.matrix, decoder, {"a test", "2026-01-01T00:00:00", "0"});
  writer.write(folder.file("data.sdd.xml"), work);
  const tSddReader reader(folder.file("data.sdd.xml"), work);
  // The notes are taken before the tables are written, so a caller still has them when the write
  // below reports a problem and this function throws.
  if (notes) *notes = reader.get_notes();
  tTableWriter tables(reader.get_tables());
  const auto problems =
      tables.write(folder.file("chars"), folder.file("items"), folder.file("specs"), work);
  // Throwing stops the test here with the writer's own message; otherwise the parse below would
  // run on files that are incomplete. Only the first problem is reported.
  if (!problems.empty()) throw std::runtime_error(problems[0].problem);
  return std::make_unique<ParsedFiles>(folder.file("chars"), folder.file("items"),
                                       folder.file("specs"));
}

// What each cell of two coded matrices says: the states an item may show,
// whether it is unknown or inapplicable, the ranges of numeric cells.
void expect_same_coding(const ParsedFiles& a, const ParsedFiles& b) {
  // The sizes are asserted, not just expected, because the loops below use the numbers of a to
  // index b. A failed ASSERT returns from this function only, and the calling test goes on.
  ASSERT_EQ(a.matrix.get_chars_nb(), b.matrix.get_chars_nb());
  ASSERT_EQ(a.matrix.get_items_nb(), b.matrix.get_items_nb());
  for (int c = 1; c <= a.matrix.get_chars_nb(); ++c) {
    EXPECT_EQ(a.delta.chars->get_char_type(c), b.delta.chars->get_char_type(c)) << c;
    // This compares how many items are unknown for the character, not which ones; the states
    // checked cell by cell below help to place a difference.
    EXPECT_EQ(a.matrix.get_unknown_items(c).count(), b.matrix.get_unknown_items(c).count()) << c;
    for (int i = 1; i <= a.matrix.get_items_nb(); ++i) {
      SCOPED_TRACE("item " + std::to_string(i) + ", character " + std::to_string(c));
      EXPECT_EQ(a.matrix.get_inapplicable_items(c).contains(i),
                b.matrix.get_inapplicable_items(c).contains(i));
      for (int s = 1; s <= a.matrix.get_states_nb(c); ++s) {
        EXPECT_EQ(a.matrix.may_show(i, c, s), b.matrix.may_show(i, c, s));
      }
      const tCodedMatrix::tRange ra = a.matrix.get_range(i, c);
      const tCodedMatrix::tRange rb = b.matrix.get_range(i, c);
      // A NaN minimum means that the cell of a has no range. When a has one and b lost it, the
      // comparison still fails, because NaN equals nothing.
      if (!std::isnan(ra.min)) {
        EXPECT_EQ(ra.min, rb.min);
        EXPECT_EQ(ra.max, rb.max);
        // Two absent extremes must count as equal, but NaN does not equal NaN, so an absent one is
        // replaced by -1 on both sides before the comparison.
        EXPECT_EQ(std::isnan(ra.extreme_min) ? -1 : ra.extreme_min,
                  std::isnan(rb.extreme_min) ? -1 : rb.extreme_min);
        EXPECT_EQ(std::isnan(ra.extreme_max) ? -1 : ra.extreme_max,
                  std::isnan(rb.extreme_max) ? -1 : rb.extreme_max);
      }
    }
  }
}

}  // namespace

TEST(Sdd, AFixtureWrittenAndReadBackCodesTheSame) {
  // The '<', '&' and quotes in these texts have a meaning in XML, so they come back whole only if
  // the writer escapes them where needed and the reader undoes it.
  const TempFile chars(
      "*SHOW ~ Test set\n#1. leaf shape/ 1. ovate/ 2. lanceolate <narrow>/ 3. linear/\n"
      "#2. leaf length/ mm/\n#3. colour & \"tone\"/ 1. white/ 2. yellow/ 3. red/\n"
      "#4. notes/\n#5. hairs/ 1. present/ 2. absent/\n");
  // The cells cover the forms that a coding can take: alternatives, states joined by '&', a range
  // with extremes, comments (one nested), 'V', 'U', '-' and characters left out. Festuca's 3 has a
  // comment beside its 'U', so the comment has to survive without a state to hang on.
  const TempFile items(
      "# Carex <sedge> & co/ 1,1/3<rarely> 2<approx>,(1-)2-4(-7) 3,1&2 4<tufted <wet>>\n"
      "# Poa/ 1,- 2,U 3,1-3 5,V\n# Festuca/ 2,5 3<often>,U 4,-\n# Bare/ 5,2\n");
  // Character 5 has an implicit value, so Carex, which leaves it out, still has to compare equal.
  // The dependencies make cells inapplicable without a '-' in the items: Bare has 5,2, which rules
  // out characters 3 and 4.
  const TempFile specs(
      "*CHARACTER TYPES 2,RN 3,OM\n*IMPLICIT VALUES 5,1\n"
      "*DEPENDENT CHARACTERS 1,3:2 5,2:3:4\n");
  const ParsedFiles original(chars.path(), items.path(), specs.path());
  TempDir folder;
  std::vector<std::string> notes;
  const auto back = through_sdd(original, folder, &notes);
  expect_same_coding(original, *back);
  // No notes means that the reader met nothing here that DELTA cannot hold.
  EXPECT_TRUE(notes.empty());
  const tDelta& d = *&back->delta;
  EXPECT_EQ(d.chars->get_char_feature(3), "colour & \"tone\"");
  EXPECT_EQ(d.chars->get_state(1, 2), "lanceolate <narrow>");
  EXPECT_EQ(d.chars->get_char_unit(2), "mm");
  EXPECT_EQ(d.items->get_item_name(1, 1), "Carex <sedge> & co");
  EXPECT_EQ(d.items->get_attribute(1, 1), "1,1/3<rarely>");
  // The comment stood right after the character number and comes back after the value. The coding
  // is the same, so the text is compared with its new form and not with the fixture.
  EXPECT_EQ(d.items->get_attribute(1, 2), "2,(1-)2-4(-7)<approx>");
  EXPECT_EQ(d.items->get_attribute(1, 3), "3,1&2");
  // A text cell has no value after its comment, and it comes back with a closing comma that the
  // fixture does not have.
  EXPECT_EQ(d.items->get_attribute(1, 4), "4<tufted <wet>>,");
  EXPECT_EQ(d.items->get_attribute(3, 2), "3<often>,U");
  // The rule 5,2:3:4 names two dependents for one state, and both must come back under state 2 of
  // character 5.
  EXPECT_EQ(d.specs->get_all_depchar(5, 2), (std::vector<int>{3, 4}));
  EXPECT_EQ(d.specs->get_all_depchar(1, 3), std::vector<int>{2});
  const std::string sdd = file_contents(folder.file("data.sdd.xml"));
  // In the text of an element '&' must be escaped, while quotes may stand as they are.
  EXPECT_NE(sdd.find("<Label>colour &amp; \"tone\"</Label>"), std::string::npos);
  // The '&' in Carex's 3,1&2 becomes the AndSet model, which keeps "both states" apart from
  // "either state".
  EXPECT_NE(sdd.find("<Categorical ref=\"c3\" statemodel=\"AndSet\">"), std::string::npos);
}

TEST(Sdd, EveryRealDataSetWrittenAndReadBackCodesTheSame) {
  for (const char* set : {"sample", "ponerini", "simple", "inapplicable", "linked"}) {
    SCOPED_TRACE(set);
    const std::string dir = shared_data_folder() + "/" + set + "/";
    // GTEST_SKIP returns from the test body, so the first set that is absent ends the loop as well
    // as the test.
    if (!fs::exists(dir + "items")) GTEST_SKIP() << "the shared data are absent";
    const ParsedFiles original(dir + "chars", dir + "items", dir + "specs");
    TempDir folder;
    // The files returned by through_sdd are a temporary that lives until the end of this
    // statement, long enough for the comparison that refers to them.
    expect_same_coding(original, *through_sdd(original, folder));
  }
}

// Documents the reader refuses: the message names the file, and for XML that
// is not well-formed the line and libxml2's words for the fault.
TEST(Sdd, ADocumentThatIsNotSddRaisesAnErrorNamingIt) {
  struct Case {
    const char* name;
    const char* text;
    const char* cause;  // what follows "Cannot read <file> as SDD: "
  };
  const Case cases[] = {
      {"not XML", "#1. a DELTA file/\n", "line 1: "},
      {"cut short", "<Datasets>\n<Dataset><Characters>", "line 2: "},
      {"another root", "<html><body/></html>", "it holds no Datasets element with a Dataset"},
      {"no dataset", "<Datasets/>", "it holds no Datasets element with a Dataset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFile file(c.text);
    tWork work;
    const std::string message = error_of([&] { tSddReader reader(file.path(), work); });
    const std::string expected = "Cannot read " + std::string(file.path()) + " as SDD: " + c.cause;
    EXPECT_EQ(message.substr(0, expected.size()), expected);
    // After "line N: " the parser's words must follow, so the message has to be longer than the
    // expected start. The other causes are complete, and subtracting 1 lets a message of exactly
    // that length pass.
    EXPECT_GT(message.size(), expected.size() - (c.cause[0] == 'l' ? 0 : 1));
  }
}

TEST(Sdd, WhatDeltaCannotHoldIsCounted) {
  const TempFile file(
      "<Datasets xmlns=\"http://rs.tdwg.org/UBIF/2006/\"><Dataset>"
      "<Representation><Label>x</Label></Representation>"
      "<Characters><QuantitativeCharacter id=\"q\"><Representation><Label>length</Label>"
      "</Representation><MeasurementUnit><Label>metre</Label><Label role=\"Abbrev\">m</Label>"
      "</MeasurementUnit><Default><MeasurementUnitPrefix>milli</MeasurementUnitPrefix></Default>"
      "</QuantitativeCharacter>"
      "<CategoricalCharacter id=\"k\"><Representation><Label>colour</Label></Representation>"
      "<States><StateDefinition id=\"a\"><Representation><Label>red/ pink</Label>"
      "</Representation></StateDefinition><StateDefinition id=\"b\"><Representation><Label>"
      "blue</Label></Representation></StateDefinition></States></CategoricalCharacter>"
      "</Characters>"
      "<CodedDescriptions><CodedDescription id=\"d\"><Representation><Label>Taxon A</Label>"
      "</Representation><SummaryData>"
      "<Quantitative ref=\"q\"><Measure type=\"Min\" value=\"2\"/><Measure type=\"Max\" "
      "value=\"5\"/><Measure type=\"SD\" value=\"1\"/></Quantitative>"
      "<Categorical ref=\"k\" statemodel=\"Between\"><Note>a &lt; b</Note><State ref=\"a\"/>"
      "<State ref=\"b\"/></Categorical>"
      "</SummaryData></CodedDescription></CodedDescriptions>"
      "<MediaObjects><MediaObject id=\"m\"/><MediaObject id=\"n\"/></MediaObjects>"
      "</Dataset></Datasets>");
  tWork work;
  const tSddReader reader(file.path(), work);
  const tTableWriter::tTables& tables = reader.get_tables();
  ASSERT_EQ(tables.characters.size(), 2u);
  // The prefix "milli" and the label marked Abbrev, "m", join to "mm"; the plain label "metre" is
  // not used.
  EXPECT_EQ(tables.characters[0].unit, "mm");
  EXPECT_EQ(tables.characters[0].type, "RN");
  // In DELTA a '/' before a blank ends the text, so "red/ pink" would be cut after "red". Leaving
  // out the blank keeps the words in one state.
  EXPECT_EQ(tables.states[0].text, "red/pink");
  ASSERT_EQ(tables.cells.size(), 2u);
  // Min 2 and Max 5 make the range; the SD measure has no place in it and turns up in the notes.
  EXPECT_EQ(tables.cells[0], "2-5");
  // A single '<' inside the note would open a nested comment and leave the brackets unbalanced, so
  // it becomes '('. The Between model over states a and b, numbers 1 and 2, becomes the range 1-2.
  EXPECT_EQ(tables.cells[1], "<a ( b>,1-2");
  EXPECT_EQ(reader.get_notes(),
            (std::vector<std::string>{
                "1 measures of type SD, which DELTA values do not hold",
                "2 media that no character, state or description shows, which DELTA files do "
                "not hold",
                "1 notes with angle brackets that DELTA reads as comments: written as round "
                "brackets",
                "1 texts with a '/' before a blank, which ends a DELTA text: the blank is left "
                "out"}));
}

// The images of a data set's directive files as SDD MediaObjects, linked to
// their characters, states and descriptions, and read back as the folder's
// CHARACTER IMAGES and TAXON IMAGES.
TEST(SddImages, ImagesGoToTheirCharactersStatesAndTaxaAndComeBack) {
  TempDir folder;
  const auto write = [&](const char* name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the line ends as written.
    std::ofstream(folder.file(name), std::ios::binary) << text;
    return folder.file(name);
  };
  write("chars", "#1. leaf/ 1. ovate/ 2. linear/\n#2. length/ mm/\n");
  // Beta  gamma has two blanks here and one in the image list below; its images must find it all
  // the same.
  write("items", "# Alpha/ 1,1 2,3\n# Beta  gamma/ 1,2\n");
  write("specs", "*CHARACTER TYPES 2,RN\n");
  // The media are numbered in the order of this text: m1 and m2 for the leaf, m3 and m4 for
  // beta.jpg and its sound, m5 for the startup image. The state overlay on the first image links
  // m1 to state 2 as well as to the character.
  const std::string images =
      write("images",
            "*CHARACTER IMAGES\n#1. leaf%1.gif <@subject Leaf & \"shape\">\n"
            "  <@state 2 x=1 y=1 w=10 h=-1>\n    leaf2.gif\n"
            "*TAXON IMAGES\n# Beta gamma/ beta.jpg <@subject Habit> <@sound call.wav>\n"
            "*STARTUP IMAGES start.gif\n");
  const ParsedFiles original(folder.file("chars"), folder.file("items"), folder.file("specs"));
  tWork work;
  const tTextDecoder decoder = tTextDecoder::automatic();
  tSddWriter writer(original.delta, original.matrix, decoder,
                    {"a test", "2026-01-01T00:00:00", "0"});
  const tDirectiveFile directives(images, &original.delta);
  writer.add_images(directives);
  writer.add_images(directives);  // each directive once
  writer.write(folder.file("data.sdd.xml"), work);
  const std::string sdd = file_contents(folder.file("data.sdd.xml"));
  // Each part ends where a stray link would show: state 1 closes straight after its label, so it
  // has no image. In a Source the '%' of leaf%1.gif is written as %25, since href is a URI.
  for (const char* part : {
           "<Label>a test</Label><MediaObject ref=\"m5\"/></Representation>",
           "<CategoricalCharacter id=\"c1\"><Representation><Label>leaf</Label>"
           "<MediaObject ref=\"m1\"/><MediaObject ref=\"m2\"/></Representation>",
           "<StateDefinition id=\"c1s1\"><Representation><Label>ovate</Label></Representation>",
           "<StateDefinition id=\"c1s2\"><Representation><Label>linear</Label>"
           "<MediaObject ref=\"m1\"/></Representation>",
           "<Label>Beta  gamma</Label><MediaObject ref=\"m3\"/><MediaObject ref=\"m4\"/>"
           "</Representation>",
           "<MediaObject id=\"m1\"><Representation><Label>Leaf &amp; \"shape\"</Label>"
           "</Representation><Type>Image</Type><Source href=\"leaf%251.gif\"/></MediaObject>",
           "<MediaObject id=\"m4\"><Representation><Label>call.wav</Label></Representation>"
           "<Type>Sound</Type><Source href=\"call.wav\"/></MediaObject>",
       }) {
    EXPECT_NE(sdd.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(sdd.find("<MediaObject id=\"m6\""), std::string::npos);

  const tSddReader reader(folder.file("data.sdd.xml"), work);
  // The %25 is decoded to '%' again. The image leaf2.gif had no subject, and none is made up for
  // it on the way back.
  EXPECT_EQ(reader.get_character_images(),
            "*CHARACTER IMAGES\n#1.\n  leaf%1.gif\n    <@subject Leaf & \"shape\">\n  leaf2.gif\n");
  EXPECT_EQ(reader.get_taxon_images(),
            "*TAXON IMAGES\n# Beta gamma/\n  beta.jpg\n    <@subject Habit>\n");
  EXPECT_EQ(reader.get_notes(),
            (std::vector<std::string>{
                "1 media of the data set, which DELTA files do not hold",
                "1 media other than images (Sound), which DELTA image lists do not hold"}));
}

// Image a is dropped, since its href decodes to a name with a blank, where an image list would end
// the name. The reference to "gone" matches no MediaObject and is counted apart.
TEST(SddImages, FilesAndLabelsThatImageListsCannotHoldAreCounted) {
  const TempFile file(
      "<Datasets xmlns=\"http://rs.tdwg.org/UBIF/2006/\"><Dataset>"
      "<Representation><Label>x</Label></Representation>"
      "<Characters><TextCharacter id=\"t\"><Representation><Label>notes</Label>"
      "<MediaObject ref=\"a\"/><MediaObject ref=\"b\"/><MediaObject ref=\"c\"/>"
      "<MediaObject ref=\"gone\"/></Representation></TextCharacter></Characters>"
      "<MediaObjects>"
      "<MediaObject id=\"a\"><Representation><Label>a &lt;b&gt; @c</Label></Representation>"
      "<Type>Image</Type><Source href=\"my%20file.png\"/></MediaObject>"
      "<MediaObject id=\"b\"><Representation><Label>x &lt;y&gt; @z</Label></Representation>"
      "<Type>Image</Type><Source href=\"http://x.org/b.png\"/></MediaObject>"
      "<MediaObject id=\"c\"><Representation><Label>c.png</Label></Representation>"
      "<Type>Image</Type><Source href=\"c.png\"/></MediaObject>"
      "</MediaObjects></Dataset></Datasets>");
  tWork work;
  const tSddReader reader(file.path(), work);
  // In a subject '<', '>' and '@' would read as markup, so "x <y> @z" becomes "x (y) z". The label
  // of c.png is just its file name, so it gives no subject.
  EXPECT_EQ(reader.get_character_images(),
            "*CHARACTER IMAGES\n#1.\n  http://x.org/b.png\n    <@subject x (y) z>\n  c.png\n");
  EXPECT_EQ(reader.get_taxon_images(), "");
  EXPECT_EQ(reader.get_notes(),
            (std::vector<std::string>{
                "1 images whose file names hold blanks, '<', '>' or '#', or are empty, which "
                "DELTA image lists cannot hold",
                "1 references to media that the document does not define"}));
}
