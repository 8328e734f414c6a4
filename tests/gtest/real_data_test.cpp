// The real data sets beside the repository, parsed with their specifications
// and checked against what their own specifications files state. The
// expectations come from a few lines of independent reading of those files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "delta/tDelta.h"
#include "test_files.h"

namespace {

// Reads every data set in two ways, through tDelta and through the small readers here, and
// compares the results. For specifications the path runs from lines_of over directives_of and
// entries_of to per_character or rules_of; items go through read_items. RealDataSet holds the
// directives and the parsed tDelta for one set, built anew for each test, and a set whose specs
// are not there is skipped. Two further suites compare chosen values, written out by hand, with
// what the library returns.
std::string data_path(const std::string& set, const char* file) {
  return shared_data_folder() + "/" + set + "/" + file;
}

// Asks just whether the path can be looked up; a folder counts too, and being allowed to read it
// is not checked.
bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The lines of a file without their CR LF ends and leading blanks.
std::vector<std::string> lines_of(const std::string& path) {
  // Binary mode keeps the CR on every platform, so it can be removed below in one way. A file that
  // cannot be opened gives no lines rather than an error.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
  }
  return lines;
}

// The directives of a specifications file: each '*' line with its
// continuation lines, the '*' left out.
std::vector<std::string> directives_of(const std::string& path) {
  std::vector<std::string> directives;
  for (const std::string& line : lines_of(path)) {
    if (line.empty()) continue;
    if (line[0] == '*') {
      directives.push_back(line.substr(1));
    } else if (!directives.empty()) {
      // The blank keeps the last entry of one line apart from the first of the next, as entries_of
      // splits at blanks. Lines before the first '*' belong to no directive and are dropped.
      directives.back() += " " + line;
    }
  }
  return directives;
}

// The blank-separated entries of every directive with that name, in order;
// only the last directive's when last_only.
std::vector<std::string> entries_of(const std::vector<std::string>& directives,
                                    const std::string& name, bool last_only = false) {
  std::vector<std::string> entries;
  for (const std::string& directive : directives) {
    // The name has to stand at the very start, so a search for "NUMBER OF" is not satisfied by
    // "MAXIMUM NUMBER OF ITEMS".
    if (directive.compare(0, name.size(), name) != 0) continue;
    if (last_only) entries.clear();
    std::istringstream words(directive.substr(name.size()));
    std::string word;
    while (words >> word) entries.push_back(word);
  }
  return entries;
}

// "a" or "a-b" as the pair (a, b).
std::pair<int, int> range_of(const std::string& text) {
  // "48-51" gives (48, 51) and "80" gives (80, 80). The first dash counts as the separator, so
  // negative numbers cannot be read; std::stoi throws on text that does not begin with a number.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return {std::stoi(text), std::stoi(text)};
  return {std::stoi(text.substr(0, dash)), std::stoi(text.substr(dash + 1))};
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  // An empty text gives no parts at all, and a separator at the very end adds no empty part, so
  // callers that take parts[0] need a text that is not empty.
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// For every entry "a[-b],value": value for each character of the range.
std::map<int, std::string> per_character(const std::vector<std::string>& entries) {
  std::map<int, std::string> values;
  for (const std::string& entry : entries) {
    const size_t comma = entry.find(',');
    const std::pair<int, int> range = range_of(entry.substr(0, comma));
    // "71-72,2" stores "2" under 71 and under 72. Assignment lets a later entry for the same
    // character replace an earlier one.
    for (int c = range.first; c <= range.second; ++c) values[c] = entry.substr(comma + 1);
  }
  return values;
}

struct tRule {
  // Sums the lengths of the ranges as written, so it equals dependents.size() as long as a rule
  // names no character twice.
  int count = 0;
  // The set keeps ascending order, the order in which the rules test expects get_depchar to list
  // the dependents.
  std::set<int> dependents;
};

// The rules "c,s1/s2:d1:d2-e2" as the dependents of each (character, state);
// the first rule for a pair counts.
std::map<std::pair<int, int>, tRule> rules_of(const std::vector<std::string>& entries) {
  std::map<std::pair<int, int>, tRule> rules;
  for (const std::string& entry : entries) {
    const std::vector<std::string> parts = split(entry, ':');
    const size_t comma = parts[0].find(',');
    const int c = std::stoi(parts[0].substr(0, comma));
    tRule rule;
    // "78,2:80:82-84" splits into "78,2", "80" and "82-84": the count becomes 1 + 3 = 4 and the
    // dependents 80, 82, 83 and 84.
    for (size_t k = 1; k < parts.size(); ++k) {
      const std::pair<int, int> range = range_of(parts[k]);
      rule.count += range.second - range.first + 1;
      for (int d = range.first; d <= range.second; ++d) rule.dependents.insert(d);
    }
    for (const std::string& state : split(parts[0].substr(comma + 1), '/')) {
      // emplace leaves an existing entry alone, which is what makes the first rule count;
      // assigning through [] would let the last one win.
      rules.emplace(std::make_pair(c, std::stoi(state)), rule);
    }
  }
  return rules;
}

int type_code(const std::string& letters) {
  static const std::map<std::string, int> codes = {
      {"UM", 2}, {"OM", 3}, {"IN", 4}, {"RN", 5}, {"TE", 8}};
  // at() throws on letters outside the table, so an unforeseen type fails the test instead of
  // passing as some default code.
  return codes.at(letters);
}

// The number of item records: lines that begin with '#'.
int item_records(const std::string& path) {
  int count = 0;
  // Leading blanks are already gone, so an indented '#' counts as well, just as it starts a record
  // in read_items.
  for (const std::string& line : lines_of(path)) count += !line.empty() && line[0] == '#';
  return count;
}

class RealDataSet : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    set = GetParam();
    // Skipping in SetUp keeps the test body from running, so no test meets the null data pointer.
    if (!exists(data_path(set, "specs"))) GTEST_SKIP() << "no data set " << data_path(set, "");
    directives = directives_of(data_path(set, "specs"));
    // The final 1 has the files parsed during construction; the tests use the results without a
    // parse call of their own.
    data =
        std::make_unique<tDelta>(data_path(set, "chars").c_str(), data_path(set, "items").c_str(),
                                 data_path(set, "specs").c_str(), 1);
  }

  std::string set;
  std::vector<std::string> directives;
  std::unique_ptr<tDelta> data;
};

TEST_P(RealDataSet, ParsesWithItsSpecifications) {
  EXPECT_EQ(data->chars->is_parsed(), 1);
  EXPECT_EQ(data->items->is_parsed(), 1);
  // Later lines dereference specs, so a null pointer has to end the test here.
  ASSERT_TRUE(data->specs);
  EXPECT_EQ(data->specs->is_parsed(), 1);
  EXPECT_EQ(data->specs->get_directives().size(), directives.size());
}

TEST_P(RealDataSet, CountsAgreeWithItsSpecifications) {
  const std::vector<std::string> characters = entries_of(directives, "NUMBER OF CHARACTERS");
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(data->chars->get_chars_nb(), std::stoi(characters[0]));

  const int records = item_records(data_path(set, "items"));
  EXPECT_GT(records, 0);
  EXPECT_EQ(data->items->get_items_nb(), records);
  const std::vector<std::string> maximum = entries_of(directives, "MAXIMUM NUMBER OF ITEMS");
  ASSERT_EQ(maximum.size(), 1u);
  // The directive states an upper limit, hence not an equality.
  EXPECT_LE(data->items->get_items_nb(), std::stoi(maximum[0]));
}

TEST_P(RealDataSet, StatesAgreeWithItsSpecifications) {
  const std::map<int, std::string> states =
      per_character(entries_of(directives, "NUMBERS OF STATES"));
  // An empty map would let the loop below pass without checking anything.
  EXPECT_FALSE(states.empty());
  for (const auto& [c, count] : states) {
    EXPECT_EQ(data->chars->get_states_nb(c), std::stoi(count)) << "character " << c;
  }
}

TEST_P(RealDataSet, TypesAreThoseOfItsSpecifications) {
  const std::map<int, std::string> types = per_character(entries_of(directives, "CHARACTER TYPES"));
  EXPECT_FALSE(types.empty());
  for (int c = 1; c <= data->chars->get_chars_nb(); ++c) {
    // A character the directive leaves out is unordered multistate.
    const auto found = types.find(c);
    const int expected =
        found == types.end() ? char_unordered_multistate : type_code(found->second);
    EXPECT_EQ(data->chars->get_char_type(c), expected) << "character " << c;
  }
}

TEST_P(RealDataSet, ImplicitValuesReadBackAsWritten) {
  // The last directive alone is read, as a later IMPLICIT VALUES replaces an earlier one as a
  // whole and not entry by entry.
  const std::map<int, std::string> values =
      per_character(entries_of(directives, "IMPLICIT VALUES", true));
  for (int c = 1; c <= data->chars->get_chars_nb(); ++c) {
    const auto found = values.find(c);
    // A value "a:b" gives a for index 1 and b for index 2. Without a colon index 2 is expected to
    // be 0, and without an entry both are.
    const std::vector<std::string> parts =
        found == values.end() ? std::vector<std::string>{"0"} : split(found->second, ':');
    EXPECT_EQ(data->specs->get_implicit_value(c, 1), std::stoi(parts[0])) << "character " << c;
    EXPECT_EQ(data->specs->get_implicit_value(c, 2), parts.size() > 1 ? std::stoi(parts[1]) : 0)
        << "character " << c;
  }
}

TEST_P(RealDataSet, DependencyRulesReadBackAsWritten) {
  const auto rules = rules_of(entries_of(directives, "DEPENDENT CHARACTERS"));
  const int n = data->chars->get_chars_nb();
  for (int c = 1; c <= n; ++c) {
    for (int s = 1; s <= 32; ++s) {
      SCOPED_TRACE(testing::Message() << "character " << c << " state " << s);
      const auto found = rules.find({c, s});
      // A pair without a rule gets an empty one, so the same checks also prove that the library
      // reports no dependents there.
      const tRule rule = found == rules.end() ? tRule() : found->second;
      // The loop below asks for indexes up to this count, so a mismatch must stop the test first.
      ASSERT_EQ(data->specs->get_depchar_nb(c, s), rule.count);
      std::vector<int> listed;
      for (int index = 1; index <= rule.count; ++index) {
        listed.push_back(data->specs->get_depchar(c, s, index));
      }
      EXPECT_EQ(listed, std::vector<int>(rule.dependents.begin(), rule.dependents.end()));
      // Runs over every character, so a dependent that was never written is noticed as well as one
      // that is lost.
      for (int d = 1; d <= n; ++d) {
        EXPECT_EQ(data->specs->is_dependent(d, c, s), rule.dependents.count(d) ? 1 : 0) << d;
      }
    }
  }
}

// The items file read in a few lines: '*' lines are directives, an item runs
// from its '#' line to the next '#' or '*' line, its name starts after the
// blanks after '#' and ends at the first slash followed by a blank, its attributes are split at
// blanks outside angle brackets.
struct tItemsReading {
  std::vector<std::string> directives;
  std::vector<std::string> names;
  // Runs parallel to names: entry i of both belongs to item i + 1, and finish adds to the two
  // together.
  std::vector<std::vector<std::string>> attributes;
};

tItemsReading read_items(const std::string& path) {
  tItemsReading reading;
  std::string record;
  const auto finish = [&reading, &record] {
    // Nothing is pending before the first item or after a directive has closed the last one, so
    // finish can be called at every '*' or '#' line.
    if (record.empty()) return;
    // The following blank tells the end of the name from a slash within it. It is found even at
    // the end of a line, because a blank is appended to each line of the record.
    const size_t slash = record.find("/ ");
    const size_t name = record.find_first_not_of(" \t", 1);
    reading.names.push_back(record.substr(name, slash - name));
    std::vector<std::string> attributes;
    std::string attribute;
    int depth = 0;
    // The added blank closes the last attribute, which would otherwise not be stored.
    for (const char c : record.substr(slash + 1) + " ") {
      if (c == ' ' && depth == 0) {
        if (!attribute.empty()) attributes.push_back(attribute);
        attribute.clear();
        continue;
      }
      // Counts nested brackets, so blanks within a comment do not split it. A '>' without an open
      // '<' is ignored, which keeps the depth from going below zero.
      depth += c == '<' ? 1 : c == '>' && depth > 0 ? -1 : 0;
      attribute += c;
    }
    reading.attributes.push_back(attributes);
    record.clear();
  };
  for (const std::string& line : lines_of(path)) {
    if (line.empty()) continue;
    if (line[0] == '*' || line[0] == '#') finish();
    if (line[0] == '*') {
      // The '*' stays, unlike in directives_of, since these lines are compared whole with what
      // get_directives returns for the items.
      reading.directives.push_back(line);
    } else if (line[0] == '#') {
      record = line + " ";
    } else {
      record += line + " ";
    }
  }
  finish();
  return reading;
}

TEST_P(RealDataSet, ItemsAreThoseOfAReadingInAFewLines) {
  const tItemsReading reading = read_items(data_path(set, "items"));
  const tDeltaItemList& items = *data->items;
  EXPECT_EQ(items.get_directives(), reading.directives);
  // Also guards the indexing below, which relies on equal counts; items count from 1, the vectors
  // from 0.
  ASSERT_EQ(items.get_items_nb(), static_cast<int>(reading.names.size()));
  for (int item = 1; item <= items.get_items_nb(); ++item) {
    SCOPED_TRACE(testing::Message() << "item " << item);
    EXPECT_EQ(items.get_item_name(item, 1), reading.names[item - 1]);
    const std::vector<std::string>& written = reading.attributes[item - 1];
    ASSERT_EQ(items.get_attributes_nb(item), static_cast<int>(written.size()));
    for (int a = 1; a <= items.get_attributes_nb(item); ++a) {
      // get_attribute returns the attribute written anew and not its source text, so the text read
      // here passes through parse_attr and to_text before the two are compared.
      tAttrDescr attribute;
      attribute.parse_attr(written[a - 1]);
      EXPECT_EQ(items.get_attribute(item, a), attribute.to_text()) << written[a - 1];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, RealDataSet,
                         testing::Values("sample", "ponerini", "simple", "inapplicable", "linked"));

TEST(RealDataSample, ValuesWrittenInItsSpecifications) {
  if (!exists(data_path("sample", "specs"))) GTEST_SKIP() << "no sample data set";
  tDelta data(data_path("sample", "chars").c_str(), data_path("sample", "items").c_str(),
              data_path("sample", "specs").c_str(), 1);
  // *IMPLICIT VALUES 6,2 10,1 ... 71-72,2 ...
  EXPECT_EQ(data.specs->get_implicit_value(6, 1), 2);
  EXPECT_EQ(data.specs->get_implicit_value(10, 1), 1);
  EXPECT_EQ(data.specs->get_implicit_value(72, 1), 2);
  // 73 comes directly after the range 71-72, so an end taken one too far would show here.
  EXPECT_EQ(data.specs->get_implicit_value(73, 1), 0);
  // 47,1/2:48-51 and 78,2:80:82-84, on the continuation lines of the directive.
  EXPECT_EQ(data.specs->get_depchar_nb(47, 2), 4);
  // The rule lists 48 to 51, which makes 51 the fourth dependent.
  EXPECT_EQ(data.specs->get_depchar(47, 2, 4), 51);
  EXPECT_EQ(data.specs->get_depchar_nb(78, 2), 4);
  EXPECT_EQ(data.specs->get_depchar(78, 2, 1), 80);
  EXPECT_EQ(data.specs->get_depchar(78, 2, 2), 82);
  // 81 lies in the gap between 80 and 82-84.
  EXPECT_EQ(data.specs->is_dependent(81, 78, 2), 0);
  EXPECT_EQ(data.specs->get_char_deps().size(), 14u);
  // 2,RN on a character with a unit; 87-89,TE.
  EXPECT_EQ(data.chars->get_char_type(2), char_real_numeric);
  EXPECT_EQ(data.chars->get_char_unit(2), "cm high");
  EXPECT_EQ(data.chars->get_char_type(88), char_text);
}

// Attribute counts and texts of a few items, counted by hand in the files.
struct tItemCase {
  const char* set;
  int item;
  int attributes;
  // Blanks are part of the expectation: "item 1 " ends in one.
  const char* name;  // without comments
  int attribute;
  const char* text;  // that attribute written anew
};
// GoogleTest finds this overload through the type's namespace and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const tItemCase& row, std::ostream* out) {
  *out << row.set << " item " << row.item;
}

class RealDataItems : public testing::TestWithParam<tItemCase> {};

TEST_P(RealDataItems, HaveTheAttributesWritten) {
  const tItemCase& row = GetParam();
  if (!exists(data_path(row.set, "items"))) GTEST_SKIP() << "no data set " << row.set;
  // The items are read on their own here, without characters or specifications, so the expected
  // texts depend on the items file alone.
  tDeltaItemList items(data_path(row.set, "items").c_str(), 1);
  EXPECT_EQ(items.get_attributes_nb(row.item), row.attributes);
  EXPECT_EQ(items.get_item_name(row.item, 0), row.name);
  EXPECT_EQ(items.get_attribute(row.item, row.attribute), row.text);
}

// The comma after "1<attribute 2,1>" is expected although no value follows. In "5,1-2/2&3" a range
// and a combination stand as two alternatives of one attribute.
INSTANTIATE_TEST_SUITE_P(
    ByHand, RealDataItems,
    testing::Values(tItemCase{"simple", 1, 5, "item 1 ", 5, "5,1-3"},
                    tItemCase{"simple", 2, 4, "item 2 ", 1, "1<attribute 2,1>,"},
                    tItemCase{"simple", 3, 2, "+ item 3", 2, "5,3"},
                    tItemCase{"simple", 4, 1, "item 4", 1, "1<attribute 4,1>,"},
                    tItemCase{"simple", 5, 5, "item 5", 5, "5,1-2/2&3"},
                    tItemCase{"inapplicable", 3, 4, "item 3", 3, "7,2/-"},
                    tItemCase{"sample", 2, 60, "\\i{}Anisopogon\\i0{} ", 3, "4<oat-like>,2"},
                    tItemCase{"ponerini", 1, 22, "Anochetus", 22, "45,5"}));

}  // namespace
