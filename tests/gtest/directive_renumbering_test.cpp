// A directive file rewritten for chosen characters and items: each argument
// type renumbered, entries and ranges of what is left out removed, the
// layout kept, and the directives that cannot be renumbered left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "delta/tDelta.h"
#include "delta/tDeltaError.h"
#include "exchange/tDirectiveRenumbering.h"
#include "test_files.h"

namespace {

// Six characters and three items, in a folder removed at scope end.
class tRenumberedDataSet {
 public:
  // The name is filled in here and the folder made in the body, so a set owns its own folder. The
  // three data files are written before tDelta is built, since it is given their paths.
  tRenumberedDataSet() : folder(temp_folder() + "/pellux-renumbering-XXXXXX") {
    // mkdtemp replaces the trailing X characters in the string's own buffer, so folder holds the
    // real name afterwards. Every later path() depends on that.
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot create " + folder);
    write("chars",
          "*CHARACTER LIST\n#1. name/\n#2. colour/ 1. red/ 2. blue/ 3. green/\n"
          "#3. shape/ 1. round/ 2. flat/ 3. long/\n#4. count/\n#5. length/ mm/\n"
          "#6. size/ 1. a/ 2. b/ 3. c/ 4. d/\n");
    write("items",
          "*ITEM DESCRIPTIONS\n# Alpha <L.>/ 2,1 4,3\n# Beta  gamma/ 2,2\n#3rd one/ 3,1\n");
    write("specs", "*CHARACTER TYPES 1,TE 4,IN 5,RN 6,OM\n");
    data = std::make_unique<tDelta>(path("chars").c_str(), path("items").c_str(),
                                    path("specs").c_str(), 1);
  }
  ~tRenumberedDataSet() {
    // The overload that takes an error code reports a failed removal without throwing. An
    // exception leaving a destructor would end the whole test run.
    std::error_code failure;
    std::filesystem::remove_all(folder, failure);
  }
  // A copy would remove the same folder a second time, while the other set might still be using
  // it.
  tRenumberedDataSet(const tRenumberedDataSet&) = delete;
  tRenumberedDataSet& operator=(const tRenumberedDataSet&) = delete;

  // The stream is a temporary, so the file is flushed and closed before the path is returned and
  // can be read at once. Binary mode keeps line ends as given, which the exact comparisons need.
  std::string write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }
  std::string path(const std::string& name) const { return folder + "/" + name; }

  std::string folder;
  std::unique_ptr<tDelta> data;
};

// Characters 6, 2, 3, 5 written as 1-4 (1 and 4 left out); items 3, 1 as 1-2 (2 left out).
tDirectiveRenumbering chosen() {
  // Each list is indexed by the old number less one and holds the new number, with 0 for what is
  // left out. Character 5 is at index 4 and becomes 4; character 6 becomes 1, so the order changes
  // as well as the numbers.
  return tDirectiveRenumbering({0, 2, 3, 0, 4, 1}, {2, 0, 1});
}

struct tCase {
  const char* name;
  // The whole content of the directive file, and below it the whole text expected back, so blank
  // lines, indents and line breaks count.
  const char* written;
  const char* renumbered;
  const char* note;  // a part of the one note; empty for none
};

// Numbers from one range are sorted and joined again, while separate entries keep their order:
// 5-6,2.50 becomes 1,2.50 4,2.50, but 1-3 6 becomes 2-3 1. Sets are merged first, so 2-3:5 gives
// 2, 3 and 4, written 2-4. A rule goes when its controlling character does, as 4,1:6 shows. A
// heading stands for the characters up to the next one: #4 covers 4 to 6, of which 5 and 6 become
// 4 and 1, so it moves to #1. State numbers, as in 2,1/2-3, are not renumbered.
const tCase cases[] = {
    {"CharacterRangesSplitAndRenumbered", "*EXCLUDE CHARACTERS 1-3 6\n",
     "*EXCLUDE CHARACTERS 2-3 1\n", ""},
    {"ItemRanges", "*EXCLUDE ITEMS 2-3\n", "*EXCLUDE ITEMS 1\n", ""},
    {"NothingLeftLeavesTheDirectiveOutSilently",
     "*SHOW a\n\n*EXCLUDE CHARACTERS 1 4\n\n*OMIT INNER COMMENTS\n",
     "*SHOW a\n\n*OMIT INNER COMMENTS\n", ""},
    {"ValuesKeepTheirTextAcrossLines", "*CHARACTER RELIABILITIES 1-3,7 4,5\n  5-6,2.50\n",
     "*CHARACTER RELIABILITIES 2-3,7 1,2.50 4,2.50\n", ""},
    {"ValuesOnTheirLines", "*CHARACTER WEIGHTS 2,3\n  6,1\n", "*CHARACTER WEIGHTS 2,3\n  1,1\n",
     ""},
    {"ItemValues", "*ITEM ABUNDANCES 1,3 2,5 3,1\n", "*ITEM ABUNDANCES 2,3 1,1\n", ""},
    {"CharacterSets", "*LINK CHARACTERS 2-3:5 1:4\n", "*LINK CHARACTERS 2-4\n", ""},
    {"DependencyRules", "*APPLICABLE CHARACTERS 2,1/3:3:5-6 4,1:6\n",
     "*APPLICABLE CHARACTERS 2,1/3:1:3-4\n", ""},
    {"OneCharacter", "*CHARACTER FOR TAXON IMAGES 6\n", "*CHARACTER FOR TAXON IMAGES 1\n", ""},
    {"OneCharacterLeftOut", "*CHARACTER FOR TAXON IMAGES 4\n", "",
     "*CHARACTER FOR TAXON IMAGES is left out: it names character 4, which is not written"},
    {"CharacterEntriesKeepTheirLines",
     "*CHARACTER NOTES\n#1. Name.\n#5. Length\n    and more.\n#6. Size.\n",
     "*CHARACTER NOTES\n#4. Length\n    and more.\n#1. Size.\n", ""},
    {"SectionsBeginAtTheirFirstCharacterWritten",
     "*ITEM SUBHEADINGS\n#1. Habit.\n#4. Measures.\n*NEW PARAGRAPHS AT CHARACTERS 1 4 6\n",
     "*ITEM SUBHEADINGS\n#2. Habit.\n#1. Measures.\n*NEW PARAGRAPHS AT CHARACTERS 2 4 1\n", ""},
    {"CharacterEntriesLastLeftOut", "*CHARACTER NOTES\n#2. Colour.\n#4. Count.\n",
     "*CHARACTER NOTES\n#2. Colour.\n", ""},
    {"ItemEntries", "*ITEM HEADINGS\n#1. first\n#2. second\n#3. third\n",
     "*ITEM HEADINGS\n#2. first\n#1. third\n", ""},
    {"ItemCharacters", "*EMPHASIZE CHARACTERS #1. 1-3 #2. 2 #3. 4 5\n",
     "*EMPHASIZE CHARACTERS #2. 2-3 #1. 4\n", ""},
    {"ItemCharactersAllLeftOut", "*EMPHASIZE CHARACTERS #1. 2\n#3. 1 4\n",
     "*EMPHASIZE CHARACTERS #2. 2\n", ""},
    {"NamedItemImages", "*TAXON IMAGES\n# Alpha <L.>/\n    a.gif\n# Beta gamma/ b.gif\n",
     "*TAXON IMAGES\n# Alpha <L.>/\n    a.gif\n", ""},
    {"CharacterImages", "*CHARACTER IMAGES\n#4. a.gif\n#6. b.gif <@subject Sizes>\n",
     "*CHARACTER IMAGES\n#1. b.gif <@subject Sizes>\n", ""},
    {"Keywords", "*DEFINE CHARACTERS \"leaf things\" 1-3 6\n",
     "*DEFINE CHARACTERS \"leaf things\" 2-3 1\n", ""},
    {"KeyStates", "*KEY STATES 2,1/2-3 4,1-3/4~\n  6,1/2-4\n", "*KEY STATES 2,1/2-3 1,1/2-4\n", ""},
    {"Counts", "*NUMBER OF CHARACTERS 6\n*MAXIMUM NUMBER OF ITEMS 3\n*PRINT WIDTH 6\n",
     "*NUMBER OF CHARACTERS 4\n*MAXIMUM NUMBER OF ITEMS 2\n*PRINT WIDTH 6\n", ""},
    {"AnItemsPlace", "*STOP AFTER ITEM 2\n", "",
     "*STOP AFTER ITEM is left out: it counts items in the order of the whole data set"},
    {"TextsAndUnknownDirectivesKept",
     "Lines before any directive.\n\n*COMMENT of characters 1-3\n\n*FOO BAR 1-3\n\n",
     "Lines before any directive.\n\n*COMMENT of characters 1-3\n\n*FOO BAR 1-3\n\n", ""},
    {"IndentAndBlankLinesKept", "\n   *EXCLUDE CHARACTERS 6\n\n*SHOW done\n",
     "\n   *EXCLUDE CHARACTERS 1\n\n*SHOW done\n", ""},
    {"DirectivesOfOneLineEachOnTheirOwn",
     "*TRANSLATE INTO NATURAL LANGUAGE *EXCLUDE CHARACTERS 1 6\n",
     "*TRANSLATE INTO NATURAL LANGUAGE\n*EXCLUDE CHARACTERS 1\n", ""},
    {"AbbreviatedNames", "*EXC CHAR 5\n", "*EXC CHAR 4\n", ""},
};

// Each row runs as a test of its own, with a fresh data set and a fresh renumbering, so notes
// cannot carry over between rows.
class DirectiveRenumbering : public testing::TestWithParam<tCase> {};

TEST_P(DirectiveRenumbering, RenumbersWhatItNamesAndKeepsTheRest) {
  const tCase& row = GetParam();
  tRenumberedDataSet set;
  const std::string file = set.write("directives", row.written);
  tDirectiveRenumbering renumbering = chosen();
  const std::optional<std::string> out = renumbering.renumbered_file(file, *set.data);
  // A fatal check, because the next line dereferences the result.
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, row.renumbered);
  if (*row.note == '\0') {
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(renumbering.get_notes().empty()) << renumbering.get_notes().front();
  } else {
    // Exactly one note must exist before front() is used below.
    ASSERT_EQ(renumbering.get_notes().size(), 1u);
    EXPECT_NE(renumbering.get_notes().front().find(row.note), std::string::npos)
        << renumbering.get_notes().front();
    // A note also tells where the directive stands. Only the file and the word before the line
    // number are checked, not the number itself.
    EXPECT_NE(renumbering.get_notes().front().find(file + ", line "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, DirectiveRenumbering, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<tCase>& info) {
                           // The name becomes part of the test's name, so in each row it must be
                           // unique and made of letters, digits or underscores only.
                           return std::string(info.param.name);
                         });

TEST(DirectiveRenumberingFiles, EveryNumberAndOrderKeptLeavesTheFileAsItIs) {
  tRenumberedDataSet set;
  const std::string text =
      "*COMMENT all\n*EXCLUDE CHARACTERS 1-3 6\n*ITEM SUBHEADINGS\n#1. a\n  b\n"
      "*LINK CHARACTERS 2-3:5\n*EMPHASIZE CHARACTERS #1. 1-3\n*KEY STATES 2,1/2-3\n";
  const std::string file = set.write("directives", text);
  // Every number maps to itself, so even spellings that are otherwise rewritten, such as 2-3:5,
  // must come back unchanged.
  tDirectiveRenumbering renumbering({1, 2, 3, 4, 5, 6}, {1, 2, 3});
  EXPECT_EQ(renumbering.renumbered_file(file, *set.data), text);
  EXPECT_TRUE(renumbering.get_notes().empty());
}

TEST(DirectiveRenumberingFiles, OnlyTheFilesOwnDirectivesAreWritten) {
  tRenumberedDataSet set;
  // If the included file were followed into the output, its character 6 would appear there as a
  // second directive with 1. The expected text holds the inclusion line as it was and only
  // character 5 turned into 4.
  set.write("more", "*EXCLUDE CHARACTERS 6\n");
  const std::string file = set.write("directives", "*INPUT FILE more\n*EXCLUDE CHARACTERS 5\n");
  tDirectiveRenumbering renumbering = chosen();
  EXPECT_EQ(renumbering.renumbered_file(file, *set.data),
            "*INPUT FILE more\n*EXCLUDE CHARACTERS 4\n");
}

TEST(DirectiveRenumberingFiles, ALineTooLongForTheReadersLeavesTheDirectiveOut) {
  tRenumberedDataSet set;
  // Characters 5-6 become 4 and 1, not a range: their value of 200 digits
  // is written twice on one line.
  const std::string value(200, '7');
  const std::string file =
      set.write("directives", "*CHARACTER WEIGHTS 5-6," + value + "\n*SHOW kept\n");
  tDirectiveRenumbering renumbering = chosen();
  // The directive is dropped whole, not cut or wrapped, and the one after it is still written.
  EXPECT_EQ(renumbering.renumbered_file(file, *set.data), "*SHOW kept\n");
  ASSERT_EQ(renumbering.get_notes().size(), 1u);
  EXPECT_NE(renumbering.get_notes().front().find(msg::renumber_line_too_long), std::string::npos);
}

TEST(DirectiveRenumberingFiles, AFileOfDataIsNotWritten) {
  tRenumberedDataSet set;
  const std::string file = set.write("chars.old", "*CHARACTER LIST\n#1. name/\n");
  tDirectiveRenumbering renumbering = chosen();
  // Refusal is reported by the return value and a note, and must leave no output file behind, not
  // even an empty one.
  EXPECT_FALSE(renumbering.write(file, *set.data, set.path("written")));
  EXPECT_FALSE(std::filesystem::exists(set.path("written")));
  ASSERT_EQ(renumbering.get_notes().size(), 1u);
  EXPECT_NE(renumbering.get_notes().front().find("holds a characters or items list"),
            std::string::npos);
}

TEST(DirectiveRenumberingFiles, WritesTheRenumberedFileThatReadsBack) {
  tRenumberedDataSet set;
  // Values that look like character numbers must stay: 5,4 becomes 4,4 and 6,8 becomes 1,8, with
  // only the part before the comma changed.
  const std::string file =
      set.write("tokey", "*CHARACTER RELIABILITIES 2,3 5,4 6,8\n*EXCLUDE ITEMS 3\n");
  tDirectiveRenumbering renumbering = chosen();
  ASSERT_TRUE(renumbering.write(file, *set.data, set.path("written")));
  // Read in binary, so the comparison covers the exact bytes that write() put on disk.
  std::ifstream in(set.path("written"), std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "*CHARACTER RELIABILITIES 2,3 4,4 1,8\n*EXCLUDE ITEMS 1\n");
}

}  // namespace
