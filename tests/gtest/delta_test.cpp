// The data set: its lists built and parsed in the order characters, items,
// specifications; errors of a later list; two files without specifications.
// Run under the sanitizer build, LeakSanitizer also checks that a failed
// construction leaks nothing.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "delta/tDelta.h"
#include "rule_flags.h"
#include "test_files.h"

namespace {

// Without a *CHARACTER TYPES directive the types follow from the form of each record: states make
// character 1 unordered multistate, the unit cm makes character 2 integer numeric, and character
// 3, with neither, is text. The specifications below change the first two, so a test can tell
// which file a type came from.
const char* const chars_text =
    "*CHARACTER LIST\n"
    "#1. leaf shape/ 1. linear/ 2. ovate/\n"
    "#2. plant height/ cm/\n"
    "#3. remarks/\n";
const char* const items_text =
    "*ITEM DESCRIPTIONS\n"
    "#Acacia/ 1,1 2,3-5 3<tall>\n"
    "#Banksia/ 1,2 2,1\n"
    "#Callistemon/ 1,1/2\n";
// Character 1 becomes ordered and character 2 real numeric, state 2 is the implicit value of
// character 1, and state 1 of character 1 makes character 2 inapplicable.
const char* const specs_text =
    "*CHARACTER TYPES 1,OM 2,RN\n"
    "*IMPLICIT VALUES 1,2\n"
    "*DEPENDENT CHARACTERS 1,1:2\n";

// The paths do not exist, so a constructor that tried to open a file although its last argument is
// 0 would raise an error here instead of reaching the checks.
TEST(DeltaConstruction, ParseNowZeroOpensNothing) {
  const int files_before = open_descriptors();
  tDelta three("/no/such/chars", "/no/such/items", "/no/such/specs", 0);
  tDelta two("/no/such/chars", "/no/such/items", 0);
  EXPECT_EQ(open_descriptors(), files_before);
  for (const tDelta* data : {&three, &two}) {
    ASSERT_TRUE(data->chars);
    ASSERT_TRUE(data->items);
    EXPECT_EQ(data->chars->get_filename(), "/no/such/chars");
    EXPECT_EQ(data->items->get_filename(), "/no/such/items");
    EXPECT_EQ(data->chars->is_parsed(), 0);
    EXPECT_EQ(data->items->is_parsed(), 0);
    EXPECT_EQ(data->chars->get_chars_nb(), 0);
    EXPECT_EQ(data->items->get_items_nb(), 0);
  }
  ASSERT_TRUE(three.specs);
  EXPECT_EQ(three.specs->get_filename(), "/no/such/specs");
  EXPECT_EQ(three.specs->is_parsed(), 0);
  EXPECT_FALSE(two.specs);
}

TEST(DeltaConstruction, ParseNowZeroThenParsingEachListInOrder) {
  TempFile chars(chars_text), items(items_text), specs(specs_text);
  tDelta data(chars.path(), items.path(), specs.path(), 0);
  EXPECT_EQ(data.chars->is_parsed() + data.items->is_parsed() + data.specs->is_parsed(), 0);
  EXPECT_EQ(data.chars->parse_characters(), 1);
  EXPECT_EQ(data.items->parse_items(), 1);
  // The specifications come last because parse_specs checks its types against the parsed
  // characters and writes them there: character 1 goes from unordered to ordered in data.chars.
  EXPECT_EQ(data.specs->parse_specs(), 1);
  EXPECT_EQ(data.chars->get_char_type(1), char_ordered_multistate);
  EXPECT_EQ(data.specs->get_implicit_value(1, 1), 2);
}

TEST(DeltaConstruction, ParseNowOneParsesAllThree) {
  TempFile chars(chars_text), items(items_text), specs(specs_text);
  tDelta data(chars.path(), items.path(), specs.path(), 1);
  EXPECT_EQ(data.chars->is_parsed(), 1);
  EXPECT_EQ(data.items->is_parsed(), 1);
  ASSERT_TRUE(data.specs);
  EXPECT_EQ(data.specs->is_parsed(), 1);
  EXPECT_EQ(data.chars->get_chars_nb(), 3);
  EXPECT_EQ(data.items->get_items_nb(), 3);
  EXPECT_EQ(data.items->get_attribute(1, 2), "2,3-5");
  // The specifications saw the parsed characters: types checked and
  // written, one implicit value per character, marks for three characters.
  EXPECT_EQ(data.chars->get_char_type(1), char_ordered_multistate);
  EXPECT_EQ(data.chars->get_char_type(2), char_real_numeric);
  EXPECT_EQ(data.chars->get_char_type(3), char_text);
  EXPECT_EQ(data.specs->get_implicit_value(1, 1), 2);
  EXPECT_EQ(data.specs->get_depchar(1, 1, 1), 2);
  // One mark per character: the rule 1,1:2 sets only the second of three, hence 010.
  EXPECT_EQ(dep_flags_of(data.specs->get_char_deps().at(0)), "010");
}

TEST(DeltaConstruction, SpecificationsCheckTypesAgainstTheParsedCharacters) {
  // Character 1 is multistate only once the characters are parsed; unparsed,
  // the list would be empty and the message would name a number out of range.
  TempFile chars(chars_text), items(items_text), specs("*CHARACTER TYPES 1,RN\n");
  const tDelta data(chars.path(), items.path(), specs.path(), 1);
  ASSERT_EQ(data.specs->get_type_conflicts().size(), 1u);
  // RN does not fit a character with two states, so it is recorded as a conflict rather than
  // raised, and the type from the characters file stays.
  EXPECT_EQ(data.specs->get_type_conflicts()[0].char_number, 1);
  EXPECT_EQ(data.chars->get_char_type(1), char_unordered_multistate);
}

TEST(DeltaConstruction, TwoFilesHaveNoSpecifications) {
  TempFile chars(chars_text), items(items_text);
  tDelta data(chars.path(), items.path(), 1);
  EXPECT_FALSE(data.specs);
  EXPECT_EQ(data.chars->is_parsed(), 1);
  EXPECT_EQ(data.items->is_parsed(), 1);
  EXPECT_EQ(data.chars->get_chars_nb(), 3);
  EXPECT_EQ(data.items->get_items_nb(), 3);
  // The characters file's own types stay.
  EXPECT_EQ(data.chars->get_char_type(1), char_unordered_multistate);
  EXPECT_EQ(data.chars->get_char_type(2), char_integer_numeric);
}

// The characters file ends before the slash that would close character 2, and the items file ends
// right after the name Banksia. Neither raises: the record before it is kept, is_parsed stays 0,
// and the specifications still find character 1 for its implicit value.
TEST(DeltaConstruction, UnfinishedListDoesNotStopTheOthers) {
  TempFile chars("#1. leaf shape/ 1. linear/ 2. ovate/\n#2. plant height without end\n");
  TempFile items("#Acacia/ 1,1\n#Banksia/\n");
  TempFile specs("*IMPLICIT VALUES 1,2\n");
  tDelta data(chars.path(), items.path(), specs.path(), 1);
  EXPECT_EQ(data.chars->is_parsed(), 0);
  EXPECT_EQ(data.chars->get_chars_nb(), 1);
  EXPECT_EQ(data.items->is_parsed(), 0);
  EXPECT_EQ(data.items->get_items_nb(), 1);
  ASSERT_TRUE(data.specs);
  EXPECT_EQ(data.specs->is_parsed(), 1);
  EXPECT_EQ(data.specs->get_implicit_value(1, 1), 2);
}

// ---------------------------------------------------------------------------
// Errors: the first failing list in the order is the one named, and a failed
// construction leaves no memory (LeakSanitizer) and no open file behind.

enum tFileKind { good, missing, broken };

// One row: the state of each file, the index of the file the error must name, and the message
// pattern, where %s stands for that file's path.
struct tOrderCase {
  const char* name;
  tFileKind chars, items, specs;
  int named;  // 0 characters, 1 items, 2 specifications
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// tOrderCase; a failure then shows the row's name instead of its bytes.
void PrintTo(const tOrderCase& row, std::ostream* out) {
  *out << row.name;
}

class DeltaErrors : public testing::TestWithParam<tOrderCase> {};

TEST_P(DeltaErrors, NameTheFirstFailingList) {
  const tOrderCase& row = GetParam();
  TempFile good_chars(chars_text), good_items(items_text), good_specs(specs_text);
  TempFile broken_chars("#2. starts at two/\n"), broken_items("not a record\n"),
      broken_specs("*CHARACTER TYPES 1,XX\n");
  // Returns a string of its own, so the c_str pointers taken from names below stay valid for as
  // long as names does.
  auto pick = [](tFileKind kind, const TempFile& ok, const TempFile& bad,
                 const std::string& absent) {
    return kind == good     ? std::string(ok.path())
           : kind == broken ? std::string(bad.path())
                            : absent;
  };
  const std::string names[3] = {pick(row.chars, good_chars, broken_chars, "/no/such/chars"),
                                pick(row.items, good_items, broken_items, "/no/such/items"),
                                pick(row.specs, good_specs, broken_specs, "/no/such/specs")};
  const std::string message = with_file_name(row.message, names[row.named]);

  // Counted once the temporary files exist, so that only descriptors left by the constructions can
  // make a difference.
  const int files_before = open_descriptors();
  EXPECT_EQ(error_of([&] { tDelta data(names[0].c_str(), names[1].c_str(), names[2].c_str(), 1); }),
            message);
  EXPECT_EQ(open_descriptors(), files_before);
  // Rows naming the specifications are left out here: with two files their characters and items
  // are both good, and nothing would fail.
  if (row.named < 2) {
    EXPECT_EQ(error_of([&] { tDelta data(names[0].c_str(), names[1].c_str(), 1); }), message);
    EXPECT_EQ(open_descriptors(), files_before);
  }
}

// Later files fail too in several rows, which is what proves the order: in ItemsBroken the
// specifications are missing as well, yet the items are named. The last argument makes the row's
// name part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Order, DeltaErrors,
    testing::Values(tOrderCase{"AllMissing", missing, missing, missing, 0, "Unable to open %s"},
                    tOrderCase{"CharactersBroken", broken, broken, broken, 0,
                               "Parse error line 1 : character sequence break"},
                    tOrderCase{"ItemsMissing", good, missing, missing, 1, "Unable to open %s"},
                    tOrderCase{"ItemsBroken", good, broken, missing, 1, "Error parsing %s"},
                    tOrderCase{"ItemsBrokenWithGoodSpecs", good, broken, good, 1,
                               "Error parsing %s"},
                    tOrderCase{"SpecsMissing", good, good, missing, 2, "Unable to open %s"},
                    tOrderCase{"SpecsBroken", good, good, broken, 2,
                               "Error parsing %s : erroneous character type"}),
    [](const testing::TestParamInfo<tOrderCase>& info) { return info.param.name; });

TEST(DeltaFiles, NoFileStaysOpenAfterConstructionOrDestruction) {
  TempFile chars(chars_text), items(items_text), specs(specs_text);
  const int files_before = open_descriptors();
  {
    // The inner block ends the life of data, so the count inside covers the constructor and the
    // one after it the destructor.
    auto data = std::make_unique<tDelta>(chars.path(), items.path(), specs.path(), 1);
    EXPECT_EQ(open_descriptors(), files_before);
  }
  EXPECT_EQ(open_descriptors(), files_before);
}

}  // namespace
