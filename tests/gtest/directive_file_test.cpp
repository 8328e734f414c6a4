// The directive-file reader: names and their abbreviations, the arguments of
// every type, lines and INPUT FILE chains, notes and errors.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "delta/tDeltaError.h"
#include "directives/tDirectiveFile.h"
#include "test_files.h"

namespace {

// Turns a row's name into the test name gtest wants. The lambdas that call it differ in their row
// type, so this shared part takes just the name, which must be unique in its table and made of
// letters, digits or underscores.
std::string row_name_of(const char* name) {
  return name;
}

// A folder of named files, removed with them at scope end.
class FileFolder {
 public:
  // mkdtemp overwrites the six X's in place, so the member serves first as the pattern and then as
  // the name of the new folder. If it fails, the constructor throws and the destructor does not
  // run, so nothing is removed.
  FileFolder() : folder(temp_folder() + "/pellux-directives-XXXXXX") {
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot create " + folder);
  }
  ~FileFolder() {
    // The overload with an error_code reports a failed removal there instead of throwing; an
    // exception leaving a destructor would end the whole test program.
    std::error_code failure;
    std::filesystem::remove_all(folder, failure);
  }
  // The object owns the folder on disk: a copy would remove it a second time, or while the other
  // object still uses it. Declaring these also leaves the class without a move.
  FileFolder(const FileFolder&) = delete;
  FileFolder& operator=(const FileFolder&) = delete;

  // Writes the file (subfolders made as needed) and answers its path.
  std::string write(const std::string& name, const std::string& content) const {
    const std::string file = path(name);
    // An ofstream does not create folders, so a name such as "sub/layout" needs its parent made
    // first. For a plain name the parent is the folder itself, which exists already.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // Binary mode writes line ends just as the test gives them. The stream is a temporary, closed
    // at the end of this statement, so the content is on disk before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  // Only joins the names, so it also serves for files that are meant to be missing. An empty name
  // gives the folder with a '/' at its end, which chain_of and the %s of the error rows rely on.
  std::string path(const std::string& name) const { return folder + "/" + name; }

 private:
  std::string folder;
};

// Writes ranges in the notation of the directives: 1-1 and 3-5 give "1 3-5", or "1:3-5" with ':'
// between them. An empty list gives an empty text.
std::string ranges_text(const std::vector<tNumberRange>& ranges, char between = ' ') {
  std::string text;
  for (const tNumberRange& range : ranges) {
    if (!text.empty()) text += between;
    text += std::to_string(range.first);
    if (range.last != range.first) text += "-" + std::to_string(range.last);
  }
  return text;
}

std::string number_text(double value) {
  // NaN is the reader's mark for a position or size that was written as ~ or not given at all, so
  // both look the same in the expected texts.
  if (std::isnan(value)) return "~";
  std::ostringstream out;
  // The default stream format gives 78 for 78.0 and 0.7 for .7. An open end of a key range is
  // infinite and comes out as inf or -inf.
  out << value;
  return out.str();
}

// Writes each image as file{...}, with parts that are empty left out, so that an expected text
// shows just what was read. Inside the braces come subject, sound and comments, then the overlays
// in their order, each part closed by a semicolon.
std::string images_text(const std::vector<tImage>& images) {
  std::string text;
  for (const tImage& image : images) {
    if (!text.empty()) text += ' ';
    text += image.file + "{";
    // A subject shows up twice in the expected texts, here as a field of the image and below as an
    // overlay of kind subject. The sound does the same.
    if (!image.subject.empty()) text += "subject=" + image.subject + ";";
    if (!image.sound.empty()) text += "sound=" + image.sound + ";";
    if (!image.comments.empty()) text += "comments=" + image.comments + ";";
    for (const tImage::tOverlay& overlay : image.overlays) {
      text += overlay.kind;
      if (!overlay.value.empty()) text += "(" + overlay.value + ")";
      // One overlay may hold several boxes: the @state row gives x, y, w and h twice and yields
      // [233,40,233,-1] followed by [30,106,573,880,...].
      for (const tImage::tBox& box : overlay.boxes) {
        text += "[" + number_text(box.x) + "," + number_text(box.y) + "," + number_text(box.w) +
                "," + number_text(box.h);
        if (box.elliptical) text += ",e";
        if (box.popup) text += ",p";
        if (!box.colour.empty()) text += ",f=" + box.colour;
        text += "]";
      }
      // The flags come in the fixed order m, c, n whatever their order in the directive: "c m" in
      // the @item row is written as "mc". The text follows them in quotes.
      if (overlay.centred) text += "m";
      if (overlay.with_comments) text += "c";
      if (overlay.no_data_text) text += "n";
      if (!overlay.text.empty()) text += "'" + overlay.text + "'";
      text += ";";
    }
    text += "}";
  }
  return text;
}

// The arguments of a directive in one line, by its type.
std::string arguments_text(const tDirective& directive) {
  const tDirectiveArguments& read = directive.arguments;
  // Comes before the switch so that a directive whose arguments were not parsed cannot pass for
  // one with empty arguments. It applies to unknown names, to data lists such as CHARACTER LIST,
  // and to KEY STATES without a data set.
  if (!directive.arguments_read) return "unread:" + read.text;
  std::string text;
  switch (directive.type) {
    case tArgumentType::none:
      return "";
    case tArgumentType::text:
    case tArgumentType::lines:
    case tArgumentType::file:
      return read.text;
    case tArgumentType::number:
      return number_text(read.number);
    case tArgumentType::character:
    case tArgumentType::characters:
    case tArgumentType::items:
    case tArgumentType::numbers:
      // One character, a list of characters or items, and plain numbers all arrive as ranges. A
      // single character 6 is the range 6-6 and prints as "6".
      return ranges_text(read.ranges);
    case tArgumentType::character_values:
    case tArgumentType::item_values:
    case tArgumentType::character_types:
    case tArgumentType::implicit_values:
    case tArgumentType::preset_characters:
      for (const tDirectiveArguments::tValue& value : read.values) {
        if (!text.empty()) text += ' ';
        // A value holds a single range, wrapped here in a list of one. Either a code or a number
        // follows the equals sign: "2-3,OM" gives "2-3=OM" and "4,5.5" gives "4=5.5".
        text += ranges_text({value.numbers}) + "=" +
                (value.code.empty() ? number_text(value.value) : value.code);
        // Zero stands for no second number. "2-3,2:1" thus gives "2-3=2:1", while "6,1" gives
        // "6=1".
        if (value.second != 0) text += ":" + std::to_string(value.second);
      }
      return text;
    case tArgumentType::dependencies:
      // Rebuilds the written form: "2,1/3:4-5:6" is character 2, states 1 and 3, dependents 4-5
      // and 6. A rule without dependents keeps its colon and ends there, as in "2,1:".
      for (const tDirectiveArguments::tDependency& rule : read.dependencies) {
        if (!text.empty()) text += ' ';
        text += std::to_string(rule.character) + ",";
        for (size_t k = 0; k < rule.states.size(); ++k) {
          text += (k > 0 ? "/" : "") + std::to_string(rule.states[k]);
        }
        text += ":" + ranges_text(rule.dependents, ':');
      }
      return text;
    case tArgumentType::character_sets:
      // Blanks separate the sets and colons the ranges within a set, so "2-3:5 4:6" is two sets
      // and not four ranges.
      for (const std::vector<tNumberRange>& set : read.sets) {
        if (!text.empty()) text += ' ';
        text += ranges_text(set, ':');
      }
      return text;
    case tArgumentType::images:
      return images_text(read.images);
    case tArgumentType::keyword_characters:
    case tArgumentType::keyword_items:
      // The blank after the closing quote stays even when no numbers follow, which is why the
      // expected text for "none yet" ends with a blank.
      return "'" + read.text + "' " + ranges_text(read.ranges);
    case tArgumentType::key_states:
      // Asks for the key states character by character, so they come out by character number and
      // not in the order written: "5,... 3,..." lists 3 first. The bound of 20 is well above the
      // six characters of the small data set.
      for (int c = 1; c <= 20; ++c) {
        for (const tKeyStates::tKeyState& key : read.key_states.of(c)) {
          if (!text.empty()) text += ' ';
          text += std::to_string(c) + ":";
          // A key state without states is a range of a numeric character: "5,~2/2-5/5~" gives
          // -inf..2, 2..5 and 5..inf. Otherwise its states are joined by '&', so "3,1&3/2" gives
          // 3:1&3 and 3:2.
          if (key.states.empty()) {
            text += number_text(key.low) + ".." + number_text(key.high);
          } else {
            for (size_t k = 0; k < key.states.size(); ++k) {
              text += (k > 0 ? "&" : "") + std::to_string(key.states[k]);
            }
          }
        }
      }
      return text;
    // The remaining types are lists of entries that begin with '#'. Entries are separated by " |
    // ", and each shows just the parts it has.
    default:
      for (const tDirectiveArguments::tEntry& entry : read.entries) {
        if (!text.empty()) text += " | ";
        // An entry begun with a name ends in '/', as in the directive; one begun with numbers
        // shows them joined by ':', so "#2:4-5." gives "#2:4-5".
        text += entry.name.empty() ? "#" + ranges_text(entry.numbers, ':') : "#" + entry.name + "/";
        // The item's number in the data set follows '@' once the entry is matched to an item: "#
        // Beta gamma/" gives "#Beta gamma/@2". Zero means that there is no such match to show.
        if (entry.item != 0) text += "@" + std::to_string(entry.item);
        if (!entry.comment.empty()) text += " <" + entry.comment + ">";
        if (!entry.text.empty()) text += " " + entry.text;
        if (!entry.characters.empty()) text += " " + ranges_text(entry.characters);
        if (!entry.images.empty()) text += " " + images_text(entry.images);
      }
      return text;
  }
}

// A small data set: 6 characters (1 text, 2 and 3 multistate of 3 states,
// 4 integer, 5 real, 6 ordered of 4 states) and 3 items.
struct tSmallDataSet {
  // Declared before data so that it is built first and destroyed last: the files exist while the
  // data set is constructed, and they are removed after it is gone.
  FileFolder folder;
  // A pointer because the data set cannot be built before the constructor's body has written its
  // three files.
  std::unique_ptr<tDelta> data;
  tSmallDataSet() {
    folder.write("chars",
                 "*CHARACTER LIST\n#1. name/\n#2. colour/ 1. red/ 2. blue/ 3. green/\n"
                 "#3. shape/ 1. round/ 2. flat/ 3. long/\n#4. count/\n#5. length/ mm/\n"
                 "#6. size/ 1. a/ 2. b/ 3. c/ 4. d/\n");
    // The item names are odd on purpose. "Beta  gamma" has two blanks but is found as "Beta
    // gamma", and "3rd one" begins with a digit, so "#3rd one/" must not be taken for an entry
    // numbered 3.
    folder.write("items",
                 "*ITEM DESCRIPTIONS\n# Alpha <L.>/ 2,1 4,3\n# Beta  gamma/ 2,2\n#3rd one/ 3,1\n");
    folder.write("specs", "*CHARACTER TYPES 1,TE 4,IN 5,RN 6,OM\n");
    data = std::make_unique<tDelta>(folder.path("chars").c_str(), folder.path("items").c_str(),
                                    folder.path("specs").c_str(), 1);
  }
};

// The directives read from one file of the given text.
std::vector<tDirective> read_text(const std::string& text, const tDelta* data_set = nullptr) {
  // The file must outlive the reading, and the directives are copied into the returned vector
  // before the reader and the file go. A null data_set reads the text without range checks or item
  // look-up.
  TempFile file(text);
  return tDirectiveFile(file.path(), data_set).get_directives();
}

// ---------------------------------------------------------------------------
// Names

TEST(DirectiveNames, TheTableIsSortedAndNoTwoNamesReadAlike) {
  const std::vector<tDirectiveTable::tEntry>& entries = tDirectiveTable::entries();
  // Strictly less than the name before it proves two things at once: the table is in order, and no
  // name is there twice.
  for (size_t k = 1; k < entries.size(); ++k) {
    EXPECT_LT(std::string(entries[k - 1].name), std::string(entries[k].name));
  }
  for (const tDirectiveTable::tEntry& entry : entries) {
    // Each name written in full is matched to itself, whatever follows it.
    const tDirectiveTable::tMatch match = tDirectiveTable::match(std::string(entry.name) + " 1");
    ASSERT_NE(match.entry, nullptr) << entry.name;
    EXPECT_STREQ(match.entry->name, entry.name);
    // Compares addresses, not names: find has to answer the very entry of this table.
    EXPECT_EQ(tDirectiveTable::find(entry.name), &entry);
    EXPECT_NE(std::string(tDirectiveTable::type_name(entry.type)), "");
  }
  // Unlike match, find wants the full name; a word with which several names begin is not enough.
  EXPECT_EQ(tDirectiveTable::find("CHARACTER"), nullptr);
}

// One text to match and what must come of it. A row for an unknown name still expects as_written
// and length, since the reader needs to know where such a name ends.
struct tNameRow {
  const char* name;
  const char* written;  // after the '*'
  const char* found;    // the full name; "" when the table lacks it
  // As in the text, abbreviations kept, but without the blanks around it. For an unknown name it
  // is the leading capital words, at most four: "A B C D E" gives "A B C D".
  const char* as_written;
  // How many characters of the text the name takes, a blank after the star included: " SHOW x"
  // gives 5 although the name has four letters. The arguments begin after it.
  size_t length;
};

class DirectiveNames : public testing::TestWithParam<tNameRow> {};

TEST_P(DirectiveNames, MatchTheirFullNameByTheirFirstLetters) {
  const tNameRow& row = GetParam();
  const tDirectiveTable::tMatch match = tDirectiveTable::match(row.written);
  // An unknown name gives a null entry, turned into "" here to fit the row. The std::string on the
  // other side makes this a comparison of texts, not of pointers.
  EXPECT_EQ(match.entry ? match.entry->name : "", std::string(row.found));
  EXPECT_EQ(match.written, row.as_written);
  EXPECT_EQ(match.length, row.length);
}

// Words may be cut short, but CH is too short for CHARACTER. Of several names that fit, the
// longest wins, so INPUT DELTA FILE is not read as an unknown INPUT. A digit or punctuation ends a
// name, as in TYPES2. So does a capital that begins an ordinary word: in "HEADING Key" the K
// belongs to the text, and in "IHEADING Key" the length stops at 8, before it.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveNames,
    testing::Values(
        tNameRow{"Full", "CHARACTER RELIABILITIES 2,6", "CHARACTER RELIABILITIES",
                 "CHARACTER RELIABILITIES", 23},
        tNameRow{"Abbreviated", "CHAR RELIAB 2,6", "CHARACTER RELIABILITIES", "CHAR RELIAB", 11},
        tNameRow{"Singular", "OMIT PERIOD FOR CHARACTER 1", "OMIT PERIOD FOR CHARACTERS",
                 "OMIT PERIOD FOR CHARACTER", 25},
        tNameRow{"BlankAfterStar", " SHOW x", "SHOW", "SHOW", 5},
        tNameRow{"DataRightAfterName", "CHARACTER TYPES2,OM", "CHARACTER TYPES", "CHARACTER TYPES",
                 15},
        tNameRow{"PunctuationAfterName", "HEADING: Genus", "HEADING", "HEADING", 7},
        tNameRow{"TextWordsAfterName", "COMMENT INPUT FILE kimages", "COMMENT", "COMMENT", 7},
        tNameRow{"ArgumentWordsAfterName", "TRANSLATE INTO NATURAL LANGUAGE", "TRANSLATE INTO",
                 "TRANSLATE INTO", 14},
        tNameRow{"LongestNameWins", "INPUT DELTA FILE vocab", "INPUT DELTA FILE",
                 "INPUT DELTA FILE", 16},
        tNameRow{"ShorterNameOfTheSameStart", "INPUT FILE vocab", "INPUT FILE", "INPUT FILE", 10},
        tNameRow{"ThreeWordsOverTwo", "ADD CHARACTER NUMBERS", "ADD CHARACTER NUMBERS",
                 "ADD CHARACTER NUMBERS", 21},
        tNameRow{"TwoWordsBeforeEntries", "ADD CHARACTERS\n#2. 4", "ADD CHARACTERS",
                 "ADD CHARACTERS", 14},
        tNameRow{"ListOrListing", "LISTING FILE tonat.lst", "LISTING FILE", "LISTING FILE", 12},
        tNameRow{"NumberOfWhat", "NUMBER OF CONF CHARACTERS 2", "NUMBER OF CONFIRMATORY CHARACTERS",
                 "NUMBER OF CONF CHARACTERS", 25},
        tNameRow{"ShortWordWhole", "OMIT OR FOR CHARACTERS 86", "OMIT OR FOR CHARACTERS",
                 "OMIT OR FOR CHARACTERS", 22},
        tNameRow{"WordCutTooShort", "CH TYPES 1,TE", "", "CH TYPES", 8},
        tNameRow{"Unknown", "FOO BAR 12", "", "FOO BAR", 7},
        tNameRow{"UnknownOfFiveWords", "A B C D E", "", "A B C D", 7},
        tNameRow{"LowerCase", "comment x", "", "", 0},
        tNameRow{"CapitalOfAWord", "HEADING Key to the oaks", "HEADING", "HEADING", 7},
        tNameRow{"UnknownBeforeACapitalOfAWord", "IHEADING Key", "", "IHEADING", 8},
        tNameRow{"Nothing", "", "", "", 0}),
    [](const testing::TestParamInfo<tNameRow>& info) { return row_name_of(info.param.name); });

// ---------------------------------------------------------------------------
// Arguments

struct tArgumentsRow {
  const char* name;
  const char* text;      // one directive
  const char* expected;  // its name, then its arguments as arguments_text writes them
  // With the data set, character and item numbers are checked against its 6 characters and 3
  // items, and item names are looked up. Without it, numbers of any size that are well formed
  // pass.
  bool with_data_set;
};

class DirectiveArguments : public testing::TestWithParam<tArgumentsRow> {};

TEST_P(DirectiveArguments, AreReadByTheirType) {
  const tArgumentsRow& row = GetParam();
  // Built anew for each row, even for those that read without it, and declared before the
  // directives so that it outlives them.
  tSmallDataSet data;
  const std::vector<tDirective> read =
      read_text(row.text, row.with_data_set ? data.data.get() : nullptr);
  // Stops the test if the text gave no directive or more than one, since the next line indexes the
  // result.
  ASSERT_EQ(read.size(), 1u);
  // The name compared is the full one from the table, whatever the row's text abbreviates: "*SET
  // TOL 2" has to come out as SET TOLERANCE.
  EXPECT_EQ(read[0].name + ": " + arguments_text(read[0]), row.expected);
}

// Plain text over several lines is joined with one blank, but OUTPUT PARAMETERS keeps its lines,
// indents and inner empty lines, and drops the words on its own first line. A '#' within a text
// does not begin an entry, as "Shared #3 note" shows; with a delimiter such as '!', '<' and '#'
// are plain text as well. Blanks within item names, keywords and subjects shrink to one.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveArguments,
    testing::Values(
        tArgumentsRow{"None", "*OMIT INNER COMMENTS\n", "OMIT INNER COMMENTS: ", false},
        tArgumentsRow{"TextOverLines", "*COMMENT first line\n   second line\n",
                      "COMMENT: first line second line", false},
        tArgumentsRow{"TextEmpty", "*HEADING\n", "HEADING: ", false},
        tArgumentsRow{"TranslateInto", "*TRANSLATE INTO NATURAL LANGUAGE\n",
                      "TRANSLATE INTO: NATURAL LANGUAGE", false},
        tArgumentsRow{"LinesKeepTheirBlanks",
                      "*OUTPUT PARAMETERS ignored\n#NEXUS\n  #DATA  x\n\n#END\n",
                      "OUTPUT PARAMETERS: #NEXUS\n  #DATA  x\n\n#END", false},
        tArgumentsRow{"File", "*PRINT FILE tonat.prt\n", "PRINT FILE: tonat.prt", false},
        tArgumentsRow{"Number", "*PRINT WIDTH 78\n", "PRINT WIDTH: 78", false},
        tArgumentsRow{"RealNumber", "*VARYWT .7\n", "VARYWT: 0.7", false},
        tArgumentsRow{"OneCharacter", "*CHARACTER FOR TAXON IMAGES 6\n",
                      "CHARACTER FOR TAXON IMAGES: 6", true},
        tArgumentsRow{"CharacterList", "*EXCLUDE CHARACTERS 1 3-5\n  6\n",
                      "EXCLUDE CHARACTERS: 1 3-5 6", true},
        tArgumentsRow{"EmptyCharacterList", "*NONAUTOMATIC CONTROLLING CHARACTERS\n",
                      "NONAUTOMATIC CONTROLLING CHARACTERS: ", false},
        tArgumentsRow{"ItemList", "*INCLUDE ITEMS 1-2 3\n", "INCLUDE ITEMS: 1-2 3", true},
        tArgumentsRow{"NumbersFromZero", "*MATRIX DUMP 0-2 1-5\n", "MATRIX DUMP: 0-2 1-5", false},
        tArgumentsRow{"CharacterValues", "*CHARACTER RELIABILITIES 2-3,7 4,5.5\n  5,0\n",
                      "CHARACTER RELIABILITIES: 2-3=7 4=5.5 5=0", true},
        tArgumentsRow{"ItemValues", "*ITEM ABUNDANCES 1-2,3 3,8\n", "ITEM ABUNDANCES: 1-2=3 3=8",
                      true},
        tArgumentsRow{"CharacterTypes", "*CHARACTER TYPES 1,TE 2-3,OM\n",
                      "CHARACTER TYPES: 1=TE 2-3=OM", false},
        tArgumentsRow{"ImplicitValues", "*IMPLICIT VALUES 2-3,2:1 6,1\n",
                      "IMPLICIT VALUES: 2-3=2:1 6=1", true},
        tArgumentsRow{"PresetCharacters", "*PRESET CHARACTERS 2,1:1 3,2:3\n",
                      "PRESET CHARACTERS: 2=1:1 3=2:3", true},
        tArgumentsRow{"Dependencies", "*DEPENDENT CHARACTERS 2,1/3:4-5:6 3,2:1  \n",
                      "DEPENDENT CHARACTERS: 2,1/3:4-5:6 3,2:1", true},
        tArgumentsRow{"DependencyEndingAtItsColon", "*INAPPLICABLE CHARACTERS 2,1:\n",
                      "INAPPLICABLE CHARACTERS: 2,1:", false},
        tArgumentsRow{"CharacterSets", "*LINK CHARACTERS 2-3:5 4:6\n", "LINK CHARACTERS: 2-3:5 4:6",
                      true},
        tArgumentsRow{"CharacterTexts",
                      "*ITEM SUBHEADINGS\n#1. \\b{}Habit\\b0{}.\n#4. Fruit\n  and seed.\n",
                      "ITEM SUBHEADINGS: #1 \\b{}Habit\\b0{}. | #4 Fruit and seed.", true},
        tArgumentsRow{"CharacterNotesForSets", "*CHARACTER NOTES\n#2:4-5. Shared #3 note.\n",
                      "CHARACTER NOTES: #2:4-5 Shared #3 note.", true},
        tArgumentsRow{"TextsWithADelimiter",
                      "*CHARACTER HEADINGS !\n#1. ! Habit <and> #form!\n#4. !Fruit!\n",
                      "CHARACTER HEADINGS: #1  Habit <and> #form | #4 Fruit", false},
        tArgumentsRow{"NumberedTextsWithComments",
                      "*VOCABULARY\n#1. ou\n#16. <alternate comma> ,\n",
                      "VOCABULARY: #1 ou | #16 <alternate comma> ,", false},
        tArgumentsRow{
            "ItemTextsByNameAndNumber",
            "*ITEM HEADINGS\n# Beta gamma/ \\page Second\n#3. Third\n#  Alpha  <L.>/ First\n",
            "ITEM HEADINGS: #Beta gamma/@2 \\page Second | #3@3 Third | #Alpha <L.>/@1 "
            "First",
            true},
        tArgumentsRow{"ItemNameBeginningWithANumber", "*ITEM OUTPUT FILES\n#3rd one/ third\n",
                      "ITEM OUTPUT FILES: #3rd one/@3 third", true},
        tArgumentsRow{"ItemCharacters", "*EMPHASIZE CHARACTERS\n#1. 2 4-5\n# Alpha <L.>/ 6\n",
                      "EMPHASIZE CHARACTERS: #1@1 2 4-5 | #Alpha <L.>/@1 6", true},
        tArgumentsRow{
            "CharacterImages",
            "*CHARACTER IMAGES\n#2. a.gif\n  <@subject Drawn  by me>\n"
            "  <@state 1 x=233 y=40 w=233 h=-1\n     x=30 y=106 w=573 h=880 e p f=4080FF m>\n"
            "  b.jpg <a comment> <@units x=~ y=~ w=10 h=-2 c n t=(not\n  illustrated)>\n",
            "CHARACTER IMAGES: #2 a.gif{subject=Drawn by me;subject(Drawn by "
            "me);state(1)[233,40,233,-1][30,106,573,880,e,p,f=4080FF]m;} b.jpg{comments=a "
            "comment;units[~,~,10,-2]cn'(not illustrated)';}",
            false},
        tArgumentsRow{"ItemImages",
                      "*TAXON IMAGES\n# Alpha <L.>/\n  a.gif <@subject Habit> <@sound s.wav>\n"
                      "#2. b.gif <@item x=1 y=2 w=3 h=-1 c m> <@imagenotes x=4 y=5 t=Notes>\n",
                      "TAXON IMAGES: #Alpha <L.>/@1 a.gif{subject=Habit;sound=s.wav;subject(Habit);"
                      "sound(s.wav);} | #2@2 b.gif{item[1,2,3,-1]mc;imagenotes[4,5,~,~]'Notes';}",
                      true},
        tArgumentsRow{
            "KeywordImages",
            "*TAXON KEYWORD IMAGES\n  a.gif <@keyword \"habit\n   vegetativeform\" x=5 y=6 "
            "w=7 h=-3 n t=vegetative form>\n  <@cancel x=1 y=2>\n",
            "TAXON KEYWORD IMAGES: a.gif{keyword(habit vegetativeform)[5,6,7,-3]n'vegetative "
            "form';cancel[1,2,~,~];}",
            false},
        tArgumentsRow{"KeywordInQuotes", "*DEFINE CHARACTERS \"leaf  shape\" 2\n  3-5\n",
                      "DEFINE CHARACTERS: 'leaf shape' 2 3-5", true},
        tArgumentsRow{"KeywordInSingleQuotes", "*DEFINE TAXA 'red oaks' 1-2\n",
                      "DEFINE TAXA: 'red oaks' 1-2", true},
        tArgumentsRow{"KeywordOfOneWord", "*DEFINE CHARACTERS habit 2\n",
                      "DEFINE CHARACTERS: 'habit' 2", false},
        tArgumentsRow{"KeywordWithoutNumbers", "*DEFINE TAXA \"none yet\"\n",
                      "DEFINE TAXA: 'none yet' ", true},
        tArgumentsRow{"InteractiveKeyMatchOverLines", "*SET MATCH OVERLAP\n  UNKNOWNS\n",
                      "SET MATCH: OVERLAP UNKNOWNS", false},
        tArgumentsRow{"InteractiveKeyTolerance", "*SET TOL 2\n", "SET TOLERANCE: 2", false},
        tArgumentsRow{"KeyStates", "*KEY STATES 5,~2/2-5/5~ 3,1&3/2\n",
                      "KEY STATES: 3:1&3 3:2 5:-inf..2 5:2..5 5:5..inf", true},
        tArgumentsRow{"KeyStatesWithoutDataSet", "*KEY STATES 5,~2/2-5/5~\n",
                      "KEY STATES: unread:", false},
        tArgumentsRow{"Unknown", "*FROB NICATE 1 2\n  3\n", "FROB NICATE: unread:1 2\n3", false},
        tArgumentsRow{"DataIsLeftToItsReader", "*CHARACTER LIST\n#1. name/\n",
                      "CHARACTER LIST: unread:", false}),
    [](const testing::TestParamInfo<tArgumentsRow>& info) { return row_name_of(info.param.name); });

// ---------------------------------------------------------------------------
// Lines

TEST(DirectiveLines, DirectivesOnOneLineAreSplitAtAKnownName) {
  const std::vector<tDirective> read = read_text(
      "text before any directive\n*TRANSLATE INTO NATURAL LANGUAGE  *PRINT WIDTH 132\n"
      "*COMMENT a *star and 2 *STARS\n  * SHOW  spaced\n");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].name, "TRANSLATE INTO");
  EXPECT_EQ(read[0].arguments.text, "NATURAL LANGUAGE");
  // The source ends with the directive's last word; the two blanks before the next star belong to
  // neither directive.
  EXPECT_EQ(read[0].source, "*TRANSLATE INTO NATURAL LANGUAGE");
  EXPECT_EQ(read[1].name, "PRINT WIDTH");
  EXPECT_EQ(read[1].line, 2);
  EXPECT_EQ(read[1].arguments.number, 132);
  // A star before no name of the table is text.
  EXPECT_EQ(read[2].arguments.text, "a *star and 2 *STARS");
  EXPECT_EQ(read[3].name, "SHOW");
  EXPECT_EQ(read[3].line, 4);
  EXPECT_EQ(read[3].arguments.text, "spaced");
}

TEST(DirectiveLines, TextAndSourceKeepTheLines) {
  // The text begins with a UTF-8 byte order mark, has line ends of carriage return and line feed,
  // and stops without a line end. None of these may reach a name, a text or a source.
  const std::vector<tDirective> read =
      read_text("\xEF\xBB\xBF*LINK CHARACTERS 1-3 \r\n  45-47:52-54\r\n\r\n*CHAR RELIAB 2,6");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].line, 1);
  // The text loses the blanks at both ends of each line but keeps the line break, while the source
  // below keeps the blanks and indents. Both drop the empty line at the end.
  EXPECT_EQ(read[0].text, "1-3\n45-47:52-54");
  EXPECT_EQ(read[0].source, "*LINK CHARACTERS 1-3 \n  45-47:52-54");
  // The empty third line counts, so the number agrees with what an editor shows.
  EXPECT_EQ(read[1].line, 4);
  EXPECT_EQ(read[1].name, "CHARACTER RELIABILITIES");
  EXPECT_EQ(read[1].written_name, "CHAR RELIAB");
  EXPECT_EQ(read[1].source, "*CHAR RELIAB 2,6");  // the last line has no line feed
  // An empty file and a file without a directive are both valid and give an empty list, not an
  // error.
  EXPECT_TRUE(read_text("").empty());
  EXPECT_TRUE(read_text("no directive\n").empty());
}

// A line may have 255 characters, its line feed not counted; one more makes the file unreadable.
// The error names just the file, without line or directive.
TEST(DirectiveLines, AnOverlongLineIsAReadError) {
  TempFile file("*COMMENT\n" + std::string(256, 'x') + "\n");
  EXPECT_EQ(error_of([&] { tDirectiveFile read(file.path(), nullptr); }),
            with_file_name("Error reading %s", file.path()));
  TempFile fits("*COMMENT\n" + std::string(255, 'x') + "\n");
  EXPECT_EQ(tDirectiveFile(fits.path(), nullptr).get_directives().size(), 1u);
}

TEST(DirectiveLines, FindAllGivesTheDirectivesOfANameInOrder) {
  TempFile file("*EXCLUDE CHARACTERS 1\n*COMMENT x\n*EXCL CHARS 2\n*FOO 1\n");
  // Kept in a variable because find_all answers pointers to directives, which have to stay alive
  // while the checks below use them.
  const tDirectiveFile read(file.path(), nullptr);
  // Searches by the full name and so finds "EXCL CHARS" as well. A name that is not in the table,
  // such as FOO below, is found as it was written.
  const std::vector<const tDirective*> found = read.find_all("EXCLUDE CHARACTERS");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->line, 1);
  EXPECT_EQ(found[1]->line, 3);
  EXPECT_EQ(read.find_all("FOO").size(), 1u);
  EXPECT_TRUE(read.find_all("LINK CHARACTERS").empty());
}

// ---------------------------------------------------------------------------
// INPUT FILE chains

// The files and names of the directives read, "file:name" each, the files
// from the '/' after folder (which ends with one).
std::string chain_of(const tDirectiveFile& read, const std::string& folder) {
  std::string text;
  for (const tDirective& directive : read.get_directives()) {
    if (!text.empty()) text += ' ';
    // Cuts off the folder but keeps its last '/': with the folder "/t/x/" the file
    // "/t/x/sub/layout" becomes "/sub/layout". The file has to lie in that folder, or the cut
    // falls in the wrong place.
    text += directive.file.substr(folder.size() - 1) + ":" + directive.name;
  }
  return text;
}

TEST(DirectiveInputFiles, AreReadInPlaceRelativeToTheFileNamingThem) {
  FileFolder folder;
  const std::string main = folder.write(
      "tonat", "*SHOW main\n*INPUT FILE sub/layout\n*PRINT WIDTH 80\n*INPUT FILE sub/layout\n");
  // Names "notes" without a folder, which must mean sub/notes, next to this file, and not a file
  // beside tonat.
  folder.write("sub/layout", "*OMIT COMMENTS\n*INPUT FILE notes\n");
  folder.write("sub/notes", "*CHARACTER NOTES\n#1. A note.\n");
  const tDirectiveFile read(main, nullptr);
  // An INPUT FILE directive stays in the list, followed at once by the directives of its file.
  // Naming sub/layout twice in a row is allowed and reads it twice; just a file that is still
  // being read may not be named again.
  EXPECT_EQ(chain_of(read, folder.path("")),
            "/tonat:SHOW /tonat:INPUT FILE /sub/layout:OMIT COMMENTS /sub/layout:INPUT FILE "
            "/sub/notes:CHARACTER NOTES /tonat:PRINT WIDTH /tonat:INPUT FILE /sub/layout:OMIT "
            "COMMENTS /sub/layout:INPUT FILE /sub/notes:CHARACTER NOTES");
  const tDirective& input = read.get_directives()[1];
  // The text stays as written, while input_path holds the name joined to the folder of the naming
  // file.
  EXPECT_EQ(input.arguments.text, "sub/layout");
  EXPECT_EQ(input.arguments.input_path, folder.path("sub/layout"));
  EXPECT_EQ(input.arguments.input_role, tDirectiveArguments::input_directives);
  EXPECT_TRUE(read.get_notes().empty());
}

// A backslash counts as a folder separator, and a name that differs in capitals still finds its
// file. The directives then carry the name the file has on disk: SUB\LAYOUT is reported as
// SUB/layout.
TEST(DirectiveInputFiles, NamesWrittenOnWindowsAreFound) {
  FileFolder folder;
  const std::string main = folder.write("tokey", "*INPUT FILE SUB\\LAYOUT\n*INPUT FILE Marks\n");
  folder.write("SUB/layout", "*OMIT COMMENTS\n");
  folder.write("marks", "*LIST HEADING\n");
  const tDirectiveFile read(main, nullptr);
  EXPECT_EQ(chain_of(read, folder.path("")),
            "/tokey:INPUT FILE /SUB/layout:OMIT COMMENTS /tokey:INPUT FILE /marks:LIST HEADING");
}

TEST(DirectiveInputFiles, TheDataSetsFilesAreRecognisedAndNotRead) {
  tSmallDataSet data;
  // Written into the data set's own folder, so that the names specs, chars and ./items lead to the
  // very files the data set was read from.
  const std::string main = data.folder.write(
      "tonat", "*INPUT FILE specs\n*INPUT FILE chars\n*INPUT FILE ./items\n*INPUT FILE other\n");
  data.folder.write("other", "*SHOW other chars\n*CHARACTER LIST\n#1. x/\n*COMMENT not read\n");
  const tDirectiveFile read(main, data.data.get());
  // No directive from specs, chars or items appears, and "./items" is recognised in spite of its
  // "./". Reading of the file other ends at its CHARACTER LIST, so the COMMENT after it is absent.
  EXPECT_EQ(chain_of(read, data.folder.path("")),
            "/tonat:INPUT FILE /tonat:INPUT FILE /tonat:INPUT FILE /tonat:INPUT FILE "
            "/other:SHOW /other:CHARACTER LIST");
  const std::vector<tDirective>& directives = read.get_directives();
  EXPECT_EQ(directives[0].arguments.input_role, tDirectiveArguments::input_specifications);
  EXPECT_EQ(directives[1].arguments.input_role, tDirectiveArguments::input_characters);
  EXPECT_EQ(directives[2].arguments.input_role, tDirectiveArguments::input_items);
  // Without the data set, a file that begins a data list is known by its list.
  EXPECT_EQ(directives[3].arguments.input_role, tDirectiveArguments::input_characters);
  // Without a data set there is nothing to compare the files with, so specs is read like any
  // directive file, and chars and items are opened and give the directive that begins their list.
  const tDirectiveFile alone(main, nullptr);
  EXPECT_EQ(chain_of(alone, data.folder.path("")),
            "/tonat:INPUT FILE /specs:CHARACTER TYPES /tonat:INPUT FILE /chars:CHARACTER LIST "
            "/tonat:INPUT FILE /./items:ITEM DESCRIPTIONS /tonat:INPUT FILE /other:SHOW "
            "/other:CHARACTER LIST");
  // Index 4 is the third INPUT FILE: each of the two before it is followed by one directive from
  // its file.
  EXPECT_EQ(alone.get_directives()[4].arguments.input_role, tDirectiveArguments::input_items);
}

// Unlike a missing first file, which is an error, a missing INPUT FILE costs just its own
// directives. The directive itself stays in the list, marked input_missing, and SHOW after it is
// still read.
TEST(DirectiveInputFiles, AMissingFileIsANoteAndReadingGoesOn) {
  FileFolder folder;
  const std::string main = folder.write("toint", "*INPUT FILE ofonts\n*SHOW after\n");
  const tDirectiveFile read(main, nullptr);
  ASSERT_EQ(read.get_directives().size(), 2u);
  EXPECT_EQ(read.get_directives()[0].arguments.input_role, tDirectiveArguments::input_missing);
  ASSERT_EQ(read.get_notes().size(), 1u);
  // The note gives the name as written and also the full path that was tried, so a reader can see
  // in which folder the file was expected.
  EXPECT_EQ(read.get_notes()[0], main + ", line 1: *INPUT FILE ofonts: there is no such file (" +
                                     folder.path("ofonts") + "); its directives are left out");
}

// A set of files whose reading must fail, and the place the error has to name. That place is the
// INPUT FILE directive that cannot be followed, which may lie in another file than the first.
struct tLoopRow {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // the first is read
  const char* naming;                                      // the file whose INPUT FILE is the error
  int line;
  const char* message;  // after "Error parsing <naming>, line <line>, *INPUT FILE: "; %s: folder
};

class DirectiveInputErrors : public testing::TestWithParam<tLoopRow> {};

TEST_P(DirectiveInputErrors, NameTheFileAndLine) {
  const tLoopRow& row = GetParam();
  FileFolder folder;
  for (const auto& [name, text] : row.files) folder.write(name, text);
  const std::string first = folder.path(row.files[0].first);
  std::string message = row.message;
  // Puts the folder in for each %s, starting the search again after every replacement; this ends
  // because the folder's path holds no %s itself. The folder brings its own '/', so "%sa" becomes
  // the path of a.
  for (size_t at; (at = message.find("%s")) != std::string::npos;) {
    message.replace(at, 2, folder.path(""));
  }
  EXPECT_EQ(error_of([&] { tDirectiveFile read(first, nullptr); }),
            "Error parsing " + folder.path(row.naming) + ", line " + std::to_string(row.line) +
                ", *INPUT FILE: " + message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveInputErrors,
    testing::Values(
        tLoopRow{"NamesItself",
                 {{"a", "*SHOW a\n*INPUT FILE a\n"}},
                 "a",
                 2,
                 "%sa is being read already: the files would name each other without end"},
        tLoopRow{"ThroughAnother",
                 {{"a", "*INPUT FILE b\n"}, {"b", "*SHOW b\n\n*INPUT FILE ./a\n"}},
                 "b",
                 3,
                 "%s./a is being read already: the files would name each other without end"},
        tLoopRow{"NamesAFolder",
                 {{"a", "*SHOW a\n*INPUT FILE sub\n"}, {"sub/x", "*SHOW x\n"}},
                 "a",
                 2,
                 "%ssub is not a file that can be read as directives"},
        tLoopRow{"TooDeep",
                 {{"f0", "*INPUT FILE f1\n"},   {"f1", "*INPUT FILE f2\n"},
                  {"f2", "*INPUT FILE f3\n"},   {"f3", "*INPUT FILE f4\n"},
                  {"f4", "*INPUT FILE f5\n"},   {"f5", "*INPUT FILE f6\n"},
                  {"f6", "*INPUT FILE f7\n"},   {"f7", "*INPUT FILE f8\n"},
                  {"f8", "*INPUT FILE f9\n"},   {"f9", "*INPUT FILE f10\n"},
                  {"f10", "*INPUT FILE f11\n"}, {"f11", "*INPUT FILE f12\n"},
                  {"f12", "*INPUT FILE f13\n"}, {"f13", "*INPUT FILE f14\n"},
                  {"f14", "*INPUT FILE f15\n"}, {"f15", "*INPUT FILE f16\n"},
                  {"f16", "*INPUT FILE f17\n"}, {"f17", "*INPUT FILE f18\n"},
                  {"f18", "*INPUT FILE f19\n"}, {"f19", "*INPUT FILE f20\n"},
                  {"f20", "*INPUT FILE f21\n"}, {"f21", "*INPUT FILE f22\n"},
                  {"f22", "*INPUT FILE f23\n"}, {"f23", "*INPUT FILE f24\n"},
                  {"f24", "*INPUT FILE f25\n"}, {"f25", "*INPUT FILE f26\n"},
                  {"f26", "*INPUT FILE f27\n"}, {"f27", "*INPUT FILE f28\n"},
                  {"f28", "*INPUT FILE f29\n"}, {"f29", "*INPUT FILE f30\n"},
                  {"f30", "*INPUT FILE f31\n"}, {"f31", "*INPUT FILE f32\n"},
                  {"f32", "*SHOW deep\n"}},
                 "f31",
                 1,
                 "more than 32 directive files are nested"}),
    [](const testing::TestParamInfo<tLoopRow>& info) { return row_name_of(info.param.name); });

TEST(DirectiveInputFiles, FilesNamedOverAndOverAreCounted) {
  // Twelve files naming the next one twice: 4,095 readings before the last level.
  FileFolder folder;
  // File fk is read 2^k times, so f0 to f11 make 1 + 2 + ... + 2048 = 4095 readings, and f12 would
  // add 4096 more. The nesting is just 13 deep, so the limit of 32 does not step in first.
  for (int k = 0; k < 12; ++k) {
    const std::string next = "f" + std::to_string(k + 1);
    folder.write("f" + std::to_string(k), "*INPUT FILE " + next + "\n*INPUT FILE " + next + "\n");
  }
  folder.write("f12", "*SHOW end\n");
  const std::string message = error_of([&] { tDirectiveFile read(folder.path("f0"), nullptr); });
  // Looks for this part alone, since the message also names the file and line at which the count
  // ran over, and the test leaves those open.
  EXPECT_NE(message.find(", *INPUT FILE: more than 4096 directive files are read"),
            std::string::npos)
      << message;
}

// ---------------------------------------------------------------------------
// Notes and errors

TEST(DirectiveNotes, SayWhatWasLeftUnread) {
  // One file read twice: with the data set, its KEY STATES can be read but the item Omega is not
  // found; without it, the reverse holds.
  tSmallDataSet data;
  const std::string file = data.folder.write(
      "timages", "*TAXON IMAGES\n# Omega/ o.gif\n# Beta gamma/ b.gif\n*KEY STATES 5,~2/2~\n");
  const tDirectiveFile with_data(file, data.data.get());
  ASSERT_EQ(with_data.get_notes().size(), 1u);
  EXPECT_EQ(with_data.get_notes()[0],
            file +
                ", line 1: *TAXON IMAGES names the item \"Omega\", which the data set does "
                "not have");
  // Without a data set no item name can be checked, so Omega passes without a note. KEY STATES
  // needs to know the type of each character and is left unread.
  const tDirectiveFile alone(file, nullptr);
  ASSERT_EQ(alone.get_notes().size(), 1u);
  EXPECT_EQ(alone.get_notes()[0],
            file +
                ", line 4: *KEY STATES is read against a data set's characters: its entries "
                "are kept as text");
}

struct tErrorRow {
  const char* name;
  const char* text;
  const char* message;  // %s: the file
  // True where the error lies in the numbers against the data set, such as character 7 of 6, or in
  // the type of a character. The other rows fail on the form of the text alone.
  bool with_data_set;
};

class DirectiveErrors : public testing::TestWithParam<tErrorRow> {};

// Each text must stop the reader with exactly this message. The whole message is compared, so a
// change of wording has to be made in the rows too.
TEST_P(DirectiveErrors, NameTheFileLineAndDirective) {
  const tErrorRow& row = GetParam();
  tSmallDataSet data;
  TempFile file(row.text);
  EXPECT_EQ(error_of([&] {
              tDirectiveFile read(file.path(), row.with_data_set ? data.data.get() : nullptr);
            }),
            with_file_name(row.message, file.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveErrors,
    testing::Values(
        tErrorRow{"KeywordMissing", "*DEFINE CHARACTERS\n",
                  "Error parsing %s, line 1, *DEFINE CHARACTERS: a keyword is missing", false},
        tErrorRow{"KeywordEmpty", "*DEFINE TAXA \"\" 1\n",
                  "Error parsing %s, line 1, *DEFINE TAXA: a keyword is missing", false},
        tErrorRow{"KeywordNotClosed", "*DEFINE CHARACTERS 'leaf 1-2\n",
                  "Error parsing %s, line 1, *DEFINE CHARACTERS: the text \"'leaf 1-2\" has no "
                  "closing '",
                  false},
        tErrorRow{"KeywordsItemOutOfRange", "*DEFINE TAXA \"all\" 1-4\n",
                  "Error parsing %s, line 1, *DEFINE TAXA: item 4 is out of range (the data set "
                  "has 3 items)",
                  true},
        tErrorRow{"ArgumentsWhereNoneAre", "*SHOW x\n*OMIT COMMENTS please\n",
                  "Error parsing %s, line 2, *OMIT COMMENTS: it takes no arguments, but "
                  "\"please\" follows",
                  false},
        tErrorRow{"FileNameMissing", "*PRINT FILE\n",
                  "Error parsing %s, line 1, *PRINT FILE: a file name is missing", false},
        tErrorRow{"FileNameOverTwoLines", "*INPUT FILE layout\n  cnotes\n",
                  "Error parsing %s, line 1, *INPUT FILE: the file name \"layout\" takes its "
                  "line, but \"cnotes\" follows on the next",
                  false},
        tErrorRow{"NumberMissing", "*PRINT WIDTH\n",
                  "Error parsing %s, line 1, *PRINT WIDTH: a number is missing", false},
        tErrorRow{"NotANumber", "*RBASE 1.4x\n",
                  "Error parsing %s, line 1, *RBASE: \"1.4x\" is not a number", false},
        tErrorRow{"TwoNumbers", "*PRINT WIDTH 80 132\n",
                  "Error parsing %s, line 1, *PRINT WIDTH: \"80 132\" is not a number", false},
        tErrorRow{"ARangeForOneCharacter", "*CHARACTER FOR TAXON NAMES 1-2\n",
                  "Error parsing %s, line 1, *CHARACTER FOR TAXON NAMES: one character number "
                  "is expected, not \"1-2\"",
                  false},
        tErrorRow{"NotACharacterRange", "*EXCLUDE CHARACTERS 1 5-3\n",
                  "Error parsing %s, line 1, *EXCLUDE CHARACTERS: \"5-3\" is not a character "
                  "number or range such as 12 or 3-5",
                  false},
        tErrorRow{"CharacterZero", "*EMPHASIZE FEATURES 0\n",
                  "Error parsing %s, line 1, *EMPHASIZE FEATURES: \"0\" is not a character "
                  "number or range such as 12 or 3-5",
                  false},
        tErrorRow{"CharacterOutOfRange", "*EXCLUDE CHARACTERS\n  5-7\n",
                  "Error parsing %s, line 1, *EXCLUDE CHARACTERS: character 7 is out of range "
                  "(the data set has 6 characters)",
                  true},
        tErrorRow{"ItemOutOfRange", "*EXCLUDE ITEMS 4\n",
                  "Error parsing %s, line 1, *EXCLUDE ITEMS: item 4 is out of range (the data "
                  "set has 3 items)",
                  true},
        tErrorRow{"NotAnItemRange", "*NEW FILES AT ITEMS a\n",
                  "Error parsing %s, line 1, *NEW FILES AT ITEMS: \"a\" is not an item number or "
                  "range such as 12 or 3-5",
                  false},
        tErrorRow{"ValueWithoutComma", "*CHARACTER WEIGHTS 2 3,1\n",
                  "Error parsing %s, line 1, *CHARACTER WEIGHTS: \"2\" is not an entry such as "
                  "2-5,7",
                  false},
        tErrorRow{"ValueNotANumber", "*ITEM ABUNDANCES 2,high\n",
                  "Error parsing %s, line 1, *ITEM ABUNDANCES: \"2,high\" is not an entry such "
                  "as 2-4,3",
                  false},
        tErrorRow{"TypeCode", "*CHARACTER TYPES 1,TE 2,XX\n",
                  "Error parsing %s, line 1, *CHARACTER TYPES: \"2,XX\" is not a character "
                  "type: UM, OM, IN, RN or TE follows the comma",
                  false},
        tErrorRow{"ImplicitValueZero", "*IMPLICIT VALUES 2,0\n",
                  "Error parsing %s, line 1, *IMPLICIT VALUES: \"2,0\" is not an entry such as "
                  "1-3,2 or 5,1:2",
                  false},
        tErrorRow{"PresetWithoutGroup", "*PRESET CHARACTERS 16,1\n",
                  "Error parsing %s, line 1, *PRESET CHARACTERS: \"16,1\" is not an entry such "
                  "as 16,1:1",
                  false},
        tErrorRow{"DependencyWithoutColon", "*DEPENDENT CHARACTERS 10,1/3\n",
                  "Error parsing %s, line 1, *DEPENDENT CHARACTERS: \"10,1/3\" is not an entry "
                  "such as 10,1/3:12-13:20",
                  false},
        tErrorRow{"DependentOutOfRange", "*DEPENDENT CHARACTERS 2,1:3:9\n",
                  "Error parsing %s, line 1, *DEPENDENT CHARACTERS: character 9 is out of range "
                  "(the data set has 6 characters)",
                  true},
        tErrorRow{"NotASet", "*LINK CHARACTERS 1:2 3::4\n",
                  "Error parsing %s, line 1, *LINK CHARACTERS: \"3::4\" is not a set of "
                  "characters such as 2-3:5",
                  false},
        tErrorRow{"TextBeforeTheFirstEntry", "*ITEM SUBHEADINGS\nHabit\n#1. x\n",
                  "Error parsing %s, line 1, *ITEM SUBHEADINGS: \"Habit\" comes before the "
                  "first entry (an entry begins with #)",
                  false},
        tErrorRow{"EntryWithoutNumber", "*CHARACTER NOTES\n#x. note\n",
                  "Error parsing %s, line 1, *CHARACTER NOTES: \"#x.\" does not begin an entry "
                  "such as #4.",
                  false},
        tErrorRow{"ItemNameWithoutSlash", "*ITEM HEADINGS\n# Alpha heading\n",
                  "Error parsing %s, line 1, *ITEM HEADINGS: the item name \"Alpha heading\" has "
                  "no \"/\" to end it",
                  false},
        tErrorRow{"DelimiterNotClosed", "*ITEM SUBHEADINGS !\n#1. !Habit\n",
                  "Error parsing %s, line 1, *ITEM SUBHEADINGS: the text \"!Habit\" has no "
                  "closing !",
                  false},
        tErrorRow{"AnnotationNotClosed", "*STARTUP IMAGES a.gif <@ok x=1 y=2\n",
                  "Error parsing %s, line 1, *STARTUP IMAGES: the annotation \"<@ok x=1 y=2\" "
                  "has no closing \">\"",
                  false},
        tErrorRow{"AnnotationBeforeItsFile", "*CHARACTER IMAGES\n#1. <@subject x> a.gif\n",
                  "Error parsing %s, line 1, *CHARACTER IMAGES: the annotation \"<@subject x>\" "
                  "comes before the image file it belongs to",
                  false},
        tErrorRow{"PositionNotANumber", "*STARTUP IMAGES a.gif <@ok x=left y=2>\n",
                  "Error parsing %s, line 1, *STARTUP IMAGES: in @ok, \"left\" is not a "
                  "position or size",
                  false},
        tErrorRow{"UnknownParameter", "*STARTUP IMAGES a.gif <@heading x=1 q=2>\n",
                  "Error parsing %s, line 1, *STARTUP IMAGES: in @heading, \"q=2\" is not a "
                  "parameter (x= y= w= h= m c n e p f= t= are)",
                  false},
        tErrorRow{"KeyStatesOfATextCharacter", "*KEY STATES 1,1/2\n",
                  "Error parsing %s, line 1, *KEY STATES: Key states: character 1 is neither "
                  "multistate nor numeric",
                  true}),
    [](const testing::TestParamInfo<tErrorRow>& info) { return row_name_of(info.param.name); });

// There is nothing to go on with when the first file is missing, so this is an error, whereas a
// missing INPUT FILE gives a note.
TEST(DirectiveErrors, AMissingFileCannotBeOpened) {
  FileFolder folder;
  EXPECT_EQ(error_of([&] { tDirectiveFile read(folder.path("tonat"), nullptr); }),
            "Unable to open " + folder.path("tonat"));
}

TEST(DirectiveErrors, AFailedReadingLeaksNoOpenFile) {
  // A negative count means that open files cannot be counted on this system, and the test would
  // then compare two meaningless numbers.
  if (open_descriptors() < 0) GTEST_SKIP() << "descriptors cannot be counted here";
  FileFolder folder;
  const std::string main = folder.write("a", "*INPUT FILE b\n");
  // The error arises in the inner file, reached through a, because "wide" is not a number; a leak
  // in either of the two readings would show in the count.
  folder.write("b", "*SHOW b\n*PRINT WIDTH wide\n");
  const int before = open_descriptors();
  // Makes sure that the reading did fail; if it succeeded, the equal counts below would say
  // nothing about the error path.
  EXPECT_NE(error_of([&] { tDirectiveFile read(main, nullptr); }), "");
  EXPECT_EQ(open_descriptors(), before);
}

// ---------------------------------------------------------------------------
// The sample data set's own directive files

TEST(DirectiveRealData, TheSampleFilesReadWithTheirDataSet) {
  const std::string folder = shared_data_folder() + "/sample/";
  std::ifstream probe(folder + "tonat");
  // The sample files are not part of this test, so without them it is skipped instead of failing.
  // One file stands for the whole folder.
  if (!probe) GTEST_SKIP() << "the shared data are absent";
  const tDelta data((folder + "chars").c_str(), (folder + "items").c_str(),
                    (folder + "specs").c_str(), 1);
  for (const char* name : {"tonat", "tonat_simple", "layout", "tokey", "toint", "cnotes", "cimages",
                           "timages", "kimages"}) {
    // Adds the name of the current file to any failure message within the loop.
    SCOPED_TRACE(name);
    const tDirectiveFile read(folder + name, &data);
    for (const tDirective& directive : read.get_directives()) {
      // Every directive that real files use has to be in the table; an unknown one would be kept
      // unread without an error, so it is checked here.
      EXPECT_NE(directive.type, tArgumentType::unknown) << directive.file << ":" << directive.line;
    }
  }
  const tDirectiveFile layout(folder + "layout", &data);
  const std::vector<const tDirective*> links = layout.find_all("LINK CHARACTERS");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->arguments.sets.size(), 19u);
  // The tenth set holds two ranges, which shows that a colon joins them into one set and does not
  // begin another.
  EXPECT_EQ(ranges_text(links[0]->arguments.sets[9], ':'), "45-47:52-54");
  const tDirectiveFile timages(folder + "timages", &data);
  // A reference into the directives of timages, which is a variable for that reason: it has to
  // live until the last check on this entry.
  const tDirectiveArguments::tEntry& agrostis =
      timages.find_all("TAXON IMAGES")[0]->arguments.entries[2];
  EXPECT_EQ(agrostis.item, 7);
  // Has to stop the test on a wrong count, as the next line takes the second image.
  ASSERT_EQ(agrostis.images.size(), 2u);
  EXPECT_EQ(agrostis.images[1].sound, "magpie.wav");
  const tDirectiveFile toint(folder + "toint", &data);
  // The exact number also shows that the other INPUT FILE names and the item names in toint gave
  // no note.
  EXPECT_EQ(toint.get_notes().size(), 2u);  // ofonts and ofiles are not in the folder
}

}  // namespace
