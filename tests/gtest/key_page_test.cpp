// The identification page's core: what directive files ask of it
// (tPageDirectives), its image files (tPageImages) and its data (tKeyPage):
// texts formatted and escaped, comments in their brackets, characters named
// apart, the coded matrix's sets, the lazily read lines.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coded_data_set.h"
#include "delta/tDeltaError.h"
#include "model/tDescription.h"
#include "model/tDescriptionDocument.h"
#include "model/tDescriptionLayout.h"
#include "model/tRichText.h"
#include "page/tKeyPage.h"
#include "page/tPageDirectives.h"
#include "page/tPageImages.h"
#include "test_files.h"
#include "work/tWork.h"

namespace {

// ---------------------------------------------------------------------------
// A small JSON reader, the tests' own, to read what the page reads.

struct Json {
  // A value starts out as null with the number 0, the flag false and empty text, which is also
  // what a lookup of an absent member returns.
  enum Kind { null, boolean, number, string, array, object } kind = null;
  bool flag = false;
  double value = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& name) const {
    // One shared null value is returned by reference for an absent name, so lookups such as
    // json["a"]["b"] can be chained without a test at each step.
    static const Json none;
    const auto found = fields.find(name);
    return found == fields.end() ? none : found->second;
  }
  // By contrast with a lookup by name, an index past the end throws, through at().
  const Json& operator[](size_t k) const { return items.at(k); }
  std::vector<int> ints() const {
    std::vector<int> out;
    // The cast cuts off fractions: 2.5 becomes 2. Expected lists that go through ints() have to
    // allow for that.
    for (const Json& item : items) out.push_back(static_cast<int>(item.value));
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Json& item : items) out.push_back(item.text);
    return out;
  }
};

class JsonReader {
 public:
  // The reader keeps a view and no copy, so the text must outlive it.
  explicit JsonReader(std::string_view text) : text(text) {}
  Json read() {
    Json value = read_value();
    skip();
    // After the value nothing but white space may follow, so two values run together are refused.
    if (at != text.size()) throw std::runtime_error("text after the JSON value");
    return value;
  }

 private:
  void skip() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  void expect(char c) {
    skip();
    if (at >= text.size() || text[at] != c) throw std::runtime_error(std::string("expected ") + c);
    ++at;
  }
  // Reads one value by recursive descent, starting at the position at and leaving it just past the
  // value. The loops for objects and arrays rely on that to find the separator or the closing mark
  // next.
  Json read_value() {
    skip();
    Json value;
    if (at >= text.size()) throw std::runtime_error("end of the text");
    const char c = text[at];
    if (c == '{') {
      value.kind = Json::object;
      ++at;
      skip();
      // An empty object has to be caught before the loop, which begins by reading a name.
      if (text[at] == '}') return ++at, value;
      for (;;) {
        // A member's name is a string like any other, so it is read as a value and its text is
        // used.
        const std::string name = read_value().text;
        expect(':');
        value.fields[name] = read_value();
        skip();
        // The increment steps over the comma as well as over the closing brace, so the next round
        // starts at the next name.
        if (text[at++] == '}') return value;
      }
    }
    if (c == '[') {
      value.kind = Json::array;
      ++at;
      skip();
      if (text[at] == ']') return ++at, value;
      for (;;) {
        value.items.push_back(read_value());
        skip();
        if (text[at++] == ']') return value;
      }
    }
    if (c == '"') {
      value.kind = Json::string;
      // The loop runs until an unescaped quote: an escaped one is consumed in the branch below and
      // never reaches the loop's condition.
      for (++at; text[at] != '"'; ++at) {
        if (text[at] != '\\') {
          value.text += text[at];
          continue;
        }
        const char e = text[++at];
        if (e == 'u') {
          const unsigned code = std::stoul(std::string(text.substr(at + 1, 4)), nullptr, 16);
          // This leaves the position on the last hex digit; the loop's own increment then moves
          // past it.
          at += 4;
          // The code is written as UTF-8 in one, two or three bytes, because the rest of the text
          // is UTF-8 already. U+2028 becomes E2 80 A8.
          if (code < 0x80) {
            value.text += static_cast<char>(code);
          } else if (code < 0x800) {
            value.text += static_cast<char>(0xC0 | code >> 6);
            value.text += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            value.text += static_cast<char>(0xE0 | code >> 12);
            value.text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            value.text += static_cast<char>(0x80 | (code & 0x3F));
          }
        } else {
          // Apart from n and t, the character after the backslash stands for itself, which covers
          // the quote, the backslash and the slash.
          value.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
      }
      ++at;
      return value;
    }
    if (text.substr(at, 4) == "true" || text.substr(at, 5) == "false") {
      value.kind = Json::boolean;
      value.flag = text[at] == 't';
      at += value.flag ? 4 : 5;
      return value;
    }
    if (text.substr(at, 4) == "null") {
      at += 4;
      return value;
    }
    value.kind = Json::number;
    // strtod, which reads 1e999 as the infinity that JavaScript reads.
    const std::string number(text.substr(at, 32));
    // strtod needs a terminated string, which a view is not, so it works on the short copy above.
    // end then tells how much of that copy was number: none at all is an error, otherwise the same
    // distance moves the reader on.
    char* end = nullptr;
    value.value = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) throw std::runtime_error("not a JSON value");
    at += static_cast<size_t>(end - number.c_str());
    return value;
  }

  std::string_view text;
  size_t at = 0;
};

Json parse(std::string_view text) {
  return JsonReader(text).read();
}

// The bytes of a base64 text.
std::vector<std::uint8_t> from_base64(std::string_view text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    // As in a plain base64 reader, six bits come in at the low end and a byte goes out as soon as
    // eight are there; the cast drops the older bits still in group.
    group = group << 6 | static_cast<std::uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// The data set of the page's tests: one character of each kind, comments in
// features and states, two features alike, an implicit value, a rule, key
// states, a variant item.

const char* const page_chars =
    "#1. shape <of the \\i{}blade\\i0{} <<af9 sa3>>>/ 1. round <nearly>/ 2. oval/ 3. flat/\n"
    "#2. length/ mm\\super{}2\\nosupersub{}/\n"
    "#3. notes/\n"
    "#4. colour <of the petals>/ 1. red/ 2. blue/\n"
    "#5. colour <of the sepals>/ 1. red/ 2. blue/\n"
    "#6. many (>9) teeth/ 1. yes/ 2. no/\n"
    "#7. colour <of the sepals>/ 1. pale/ 2. dark/\n";
// Item 5 is a variant of Delta, marked by #+, and codes one character of its own. Alpha's name and
// its value of character 1 carry comments, one of them nested. Beta's 2.5 stands between extreme
// values in parentheses.
const char* const page_items =
    "*ITEM DESCRIPTIONS\n"
    "# \\i{}Alpha\\i0{} one <L.>/ 1<seen <twice>>,1/2 2,3-5 3<a note> 4,1\n"
    "# Beta/ 1,3 2,(1-)2.5(-9)\n"
    "# Gamma/ 1,U 2,V\n"
    "# Delta/ 1,V 2,-\n"
    "#+ Delta var. pale/ 4,2\n";
// The rule says that state 3 of character 1 makes character 4 inapplicable, which hits Beta. The
// key states split character 2 into up to 2 and from 3 on, and join states 1 and 2 of character 1.
const char* const page_specs =
    "*CHARACTER TYPES 2,RN 3,TE\n"
    "*IMPLICIT VALUES 4,1\n"
    "*DEPENDENT CHARACTERS 1,3:4\n"
    "*KEY STATES 2,~2/3~ 1,1-2/3\n";

// The page of the data set, with its directive file's text.
class PageData {
 public:
  // Takes the data set and the directives all the way through tKeyPage::write, then parses the
  // main data and cuts the lazy part into lines, so a test only has to look things up. The images
  // get no folder to search, so an image named by a directive counts as missing here.
  explicit PageData(const std::string& directives = "", const std::string& title = "Test")
      : data(page_chars, page_items, page_specs),
        directives_file(directives),
        asked(data.matrix.get_chars_nb(), data.matrix.get_items_nb()),
        images(std::vector<std::string>{}, "/pages") {
    asked.add(tDirectiveFile(directives_file.path(), &data.delta));
    const tTextDecoder decoder = tTextDecoder::automatic();
    const tKeyPage page(*data.delta.chars, *data.delta.items, data.delta.specs.get(), data.matrix,
                        data.key_states, asked, decoder);
    tWork work;
    written = page.write(title, images, work);
    json = parse(written.data);
    size_t at = 0;
    // A line counts once its newline is found, so the lazy part has to end its last line with one
    // as well.
    for (size_t end; (end = written.lazy.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(written.lazy.substr(at, end - at));
    }
  }

  // Characters are numbered from 1 in the data and in the tests, while the JSON arrays start at 0.
  const Json& character(int c) const { return json["characters"][static_cast<size_t>(c - 1)]; }
  const Json& matrix(int c) const {
    return json["matrix"]["characters"][static_cast<size_t>(c - 1)];
  }
  // The items (1-based) of set k; empty for -1.
  std::vector<int> set_items(int k) const {
    if (k < 0) return {};
    const std::vector<std::uint8_t> bytes = from_base64(json["matrix"]["bits"].text);
    const int items_nb = static_cast<int>(json["matrix"]["items"].value);
    // The sets lie one after another, each filled up to whole 32-bit words. Five items need one
    // word, so set k starts at byte 4k; 33 items would need two words and 8k.
    const size_t set_bytes = 4 * ((static_cast<size_t>(items_nb) + 31) / 32);
    std::vector<int> items;
    for (int i = 0; i < items_nb; ++i) {
      // An item's bit is counted from the low end of its byte: with i from 0, item 5 has i = 4 and
      // is bit 4 of the set's first byte.
      if (bytes.at(static_cast<size_t>(k) * set_bytes + i / 8) >> (i % 8) & 1)
        items.push_back(i + 1);
    }
    return items;
  }
  std::vector<int> set_of(int c, const std::string& name) const {
    return set_items(static_cast<int>(matrix(c)["sets"][name].value));
  }
  // Members are initialised in the order of these declarations, and asked takes its counts from
  // data and is filled from directives_file, so both must stand before it.
  CodedDataSet data;
  TempFile directives_file;
  tPageDirectives asked;
  tPageImages images;
  tKeyPage::tData written;
  Json json;
  std::vector<std::string> lines;
};

// An item's description in HTML, as delta_describe writes it with the layout.
std::string described(const CodedDataSet& data, const tDescriptionLayout& layout, int item) {
  // Builds the description with the model's own classes, apart from the page, to give the page
  // tests something independent to compare with. The list names the seven characters of
  // page_chars.
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tDescription describer(*data.delta.chars, *data.delta.items, data.delta.specs.get(),
                               data.matrix, layout, decoder);
  const tDescriptionDocument document(tRichText::format_html, true, "");
  return document.formatted(describer.describe(item, {1, 2, 3, 4, 5, 6, 7}));
}

// ---------------------------------------------------------------------------
// What the directives ask

struct DirectivesRow {
  const char* name;
  const char* directives;
  std::function<void(const tPageDirectives&)> check;
};

class PageDirectives : public testing::TestWithParam<DirectivesRow> {};

TEST_P(PageDirectives, SetThePage) {
  const CodedDataSet data(page_chars, page_items, page_specs);
  const TempFile file(GetParam().directives);
  // The counts of page_chars and page_items, seven characters and five items; the ranges in the
  // rows are meant against these.
  tPageDirectives asked(7, 5);
  asked.add(tDirectiveFile(file.path(), &data.delta));
  GetParam().check(asked);
}

std::vector<int> used_of(const tPageDirectives& asked) {
  std::vector<int> used;
  for (int c = 1; c <= 7; ++c) {
    if (asked.is_used(c)) used.push_back(c);
  }
  return used;
}

INSTANTIATE_TEST_SUITE_P(
    Directives, PageDirectives,
    testing::Values(
        DirectivesRow{"NothingAsked", "*SHOW nothing\n",
                      [](const tPageDirectives& d) {
                        // *SHOW sets nothing, so this row holds the values a page starts from.
                        EXPECT_EQ(d.get_heading(), "");
                        EXPECT_EQ(d.get_reliability(1), 5);
                        // A weight is the base raised to the reliability less 5, so the
                        // reliability 5 weighs 1 whatever the base.
                        EXPECT_EQ(d.get_weight(1), 1);
                        EXPECT_EQ(used_of(d), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
                        EXPECT_EQ(d.get_match().match, tIdentification::match_overlap);
                        EXPECT_TRUE(d.get_match().unknown && d.get_match().inapplicable);
                        EXPECT_EQ(d.get_tolerance(), 0);
                        EXPECT_EQ(d.get_diagnosis_level(), 2);
                        EXPECT_TRUE(d.get_character_groups().empty());
                        // There is no character 9; asking for its note gives an empty text and no
                        // error.
                        EXPECT_EQ(d.get_note(9), "");
                      }},
        DirectivesRow{"NotesOfSetsTheLastReplaces",
                      "*CHARACTER NOTES\n#1:4-5. Shared \\i{}note\\i0{}.\n#5. Its own.\n",
                      [](const tPageDirectives& d) {
                        // "#1:4-5." gives one note to characters 1, 4 and 5 together; the later
                        // "#5." then replaces that of character 5 alone.
                        EXPECT_EQ(d.get_note(1), "Shared \\i{}note\\i0{}.");
                        EXPECT_EQ(d.get_note(4), "Shared \\i{}note\\i0{}.");
                        EXPECT_EQ(d.get_note(5), "Its own.");
                        EXPECT_EQ(d.get_note(2), "");
                      }},
        DirectivesRow{"ReliabilitiesAndTheirBase",
                      "*CHARACTER RELIABILITIES 1-2,7 4,0\n*SET RELIABILITIES 2,3\n*RBASE 2\n",
                      [](const tPageDirectives& d) {
                        EXPECT_EQ(d.get_reliability(1), 7);
                        // *SET RELIABILITIES follows and overrides the 7 that the range 1-2 gave
                        // to character 2.
                        EXPECT_EQ(d.get_reliability(2), 3);
                        EXPECT_EQ(d.get_reliability(3), 5);
                        // With the base 2, reliability 7 weighs 2 to the power 2, which is 4, and
                        // reliability 3 weighs 2 to the power -2, which is 0.25.
                        EXPECT_DOUBLE_EQ(d.get_weight(1), 4);
                        EXPECT_DOUBLE_EQ(d.get_weight(2), 0.25);
                        // Reliability 0 is a case of its own: it weighs 0, not the 1/32 that the
                        // power would give.
                        EXPECT_EQ(d.get_weight(4), 0);
                      }},
        DirectivesRow{"TheDefaultBaseIsTheKeyProgramsRbase", "*CHARACTER RELIABILITIES 1,6\n",
                      [](const tPageDirectives& d) { EXPECT_DOUBLE_EQ(d.get_weight(1), 1.4); }},
        DirectivesRow{"MatchWordsAndTheirFirstLetters", "*SET MATCH s Inap\n*SET TOLERANCE 2\n",
                      [](const tPageDirectives& d) {
                        // A single "s" and the shortened "Inap" are enough, in either case of
                        // letters.
                        EXPECT_EQ(d.get_match().match, tIdentification::match_subset);
                        // With no directive both flags are on; once *SET MATCH is given, a flag it
                        // does not name is off.
                        EXPECT_FALSE(d.get_match().unknown);
                        EXPECT_TRUE(d.get_match().inapplicable);
                        EXPECT_EQ(d.get_tolerance(), 2);
                      }},
        DirectivesRow{"ExactWithUnknowns", "*SET MATCH EXACT, UNKNOWNS\n*SET DIAGLEVEL 3\n",
                      [](const tPageDirectives& d) {
                        EXPECT_EQ(d.get_match().match, tIdentification::match_exact);
                        // The comma between the words separates them just as a space does.
                        EXPECT_TRUE(d.get_match().unknown);
                        EXPECT_FALSE(d.get_match().inapplicable);
                        EXPECT_EQ(d.get_diagnosis_level(), 3);
                      }},
        DirectivesRow{"ImagesOfCharactersAndItemsByName",
                      "*CHARACTER IMAGES\n#1. a.png <@subject A>\n#4. b.png\n"
                      "*TAXON IMAGES\n# Beta/ c.png d.png\n#3. e.png\n",
                      [](const tPageDirectives& d) {
                        ASSERT_EQ(d.get_character_images(1).size(), 1u);
                        EXPECT_EQ(d.get_character_images(1)[0].subject, "A");
                        EXPECT_EQ(d.get_character_images(4)[0].file, "b.png");
                        // "# Beta/" finds the item by its name, item 2, and "#3." by its number.
                        // One entry may list several files, which keep their order.
                        ASSERT_EQ(d.get_item_images(2).size(), 2u);
                        EXPECT_EQ(d.get_item_images(2)[1].file, "d.png");
                        EXPECT_EQ(d.get_item_images(3)[0].file, "e.png");
                        EXPECT_TRUE(d.get_item_images(1).empty());
                        // An item number past the last gives an empty list, as item 1 does, which
                        // has no images.
                        EXPECT_TRUE(d.get_item_images(9).empty());
                      }},
        DirectivesRow{"KeywordsAKeywordAgainReplaces",
                      "*DEFINE CHARACTERS leaves 4-5 1\n*DEFINE CHARACTERS \"petals\" 4\n"
                      "*DEFINE CHARACTERS leaves 2 1-2\n*DEFINE TAXA 'the first' 1-2\n",
                      [](const tPageDirectives& d) {
                        const std::vector<tPageDirectives::tGroup> groups =
                            d.get_character_groups();
                        ASSERT_EQ(groups.size(), 2u);
                        EXPECT_EQ(groups[0].name, "leaves");
                        // The second definition replaces 4-5 1 entirely, and its 2 1-2 comes out
                        // sorted with the duplicate dropped. The keyword keeps its place before
                        // "petals".
                        EXPECT_EQ(groups[0].members, (std::vector<int>{1, 2}));
                        EXPECT_EQ(groups[1].name, "petals");
                        ASSERT_EQ(d.get_item_groups().size(), 1u);
                        EXPECT_EQ(d.get_item_groups()[0].members, (std::vector<int>{1, 2}));
                      }},
        DirectivesRow{"HeadingsWithWordsAreGroupsToTheNext",
                      "*ITEM SUBHEADINGS\n#1. \\pard\\fi340\n#2. \\b{}Size.\\b0{}\n#4. Colour\n"
                      "*DEFINE CHARACTERS all 1-7\n",
                      [](const tPageDirectives& d) {
                        const std::vector<tPageDirectives::tGroup> groups =
                            d.get_character_groups();
                        // The heading at character 1 consists of formatting marks without words,
                        // so it makes no group, and character 1 belongs to none but "all".
                        ASSERT_EQ(groups.size(), 3u);
                        // Groups defined by keyword come before those made from headings, although
                        // this one stands last in the file.
                        EXPECT_EQ(groups[0].name, "all");
                        EXPECT_EQ(groups[1].name, "\\b{}Size.\\b0{}");
                        // A heading's group runs from its character to the one before the next
                        // heading, so 2 to 3; the last group runs to the end, 4 to 7.
                        EXPECT_EQ(groups[1].members, (std::vector<int>{2, 3}));
                        EXPECT_EQ(groups[2].members, (std::vector<int>{4, 5, 6, 7}));
                      }},
        DirectivesRow{"CharacterHeadingsOverItemSubheadings",
                      "*CHARACTER HEADINGS\n#3. Notes\n*ITEM SUBHEADINGS\n#2. Size\n",
                      [](const tPageDirectives& d) {
                        const std::vector<tPageDirectives::tGroup> groups =
                            d.get_character_groups();
                        // Character headings are preferred as a whole: the item subheading at
                        // character 2 is left out even though it comes later in the file.
                        ASSERT_EQ(groups.size(), 1u);
                        EXPECT_EQ(groups[0].name, "Notes");
                        EXPECT_EQ(groups[0].members, (std::vector<int>{3, 4, 5, 6, 7}));
                      }},
        DirectivesRow{"TheLastOfExcludeAndIncludeSays",
                      "*EXCLUDE CHARACTERS 2 6\n*HEADING The key\n",
                      [](const tPageDirectives& d) {
                        EXPECT_EQ(used_of(d), (std::vector<int>{1, 3, 4, 5, 7}));
                        EXPECT_EQ(d.get_heading(), "The key");
                      }},
        DirectivesRow{"IncludeCharacters", "*EXCLUDE CHARACTERS 2\n*INCLUDE CHARACTERS 1-2\n",
                      [](const tPageDirectives& d) {
                        // The inclusion replaces the exclusion before it, so character 2 is used
                        // again and 3 to 7 are not.
                        EXPECT_EQ(used_of(d), (std::vector<int>{1, 2}));
                      }}),
    [](const testing::TestParamInfo<DirectivesRow>& info) { return info.param.name; });

struct DirectiveErrorRow {
  const char* name;
  const char* directives;
  const char* message;  // %s: the file
};

class PageDirectiveErrors : public testing::TestWithParam<DirectiveErrorRow> {};

// The whole message is compared, with the temporary file's path put in for %s, since that path
// differs from run to run.
TEST_P(PageDirectiveErrors, NameTheFileLineAndDirective) {
  const CodedDataSet data(page_chars, page_items, page_specs);
  const TempFile file(GetParam().directives);
  tPageDirectives asked(7, 5);
  EXPECT_EQ(error_of([&] { asked.add(tDirectiveFile(file.path(), &data.delta)); }),
            with_file_name(GetParam().message, file.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PageDirectiveErrors,
    testing::Values(
        DirectiveErrorRow{"ReliabilityAboveTen", "*SHOW x\n*CHARACTER RELIABILITIES 1,11\n",
                          "Error parsing %s, line 2, *CHARACTER RELIABILITIES: the reliability "
                          "11 is not a number from 0 to 10"},
        DirectiveErrorRow{"BaseBelowOne", "*SET RBASE 0.5\n",
                          "Error parsing %s, line 1, *SET RBASE: the base 0.5 is not a number of "
                          "1 or more"},
        DirectiveErrorRow{"ToleranceNotWhole", "*SET TOLERANCE 1.5\n",
                          "Error parsing %s, line 1, *SET TOLERANCE: the tolerance 1.5 is not a "
                          "whole number, 0 or more"},
        DirectiveErrorRow{"NegativeTolerance", "*SET TOLERANCE -1\n",
                          "Error parsing %s, line 1, *SET TOLERANCE: the tolerance -1 is not a "
                          "whole number, 0 or more"},
        DirectiveErrorRow{"LevelZero", "*SET DIAGLEVEL 0\n",
                          "Error parsing %s, line 1, *SET DIAGLEVEL: the level 0 is not a whole "
                          "number, 1 or more"},
        DirectiveErrorRow{"MatchWord", "*SET MATCH OVERLAP fuzzy\n",
                          "Error parsing %s, line 1, *SET MATCH: \"fuzzy\" is not a match "
                          "setting: OVERLAP, SUBSET or EXACT, UNKNOWNS, INAPPLICABLES"}),
    [](const testing::TestParamInfo<DirectiveErrorRow>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Image files

// A folder of files, removed at the end.
class Folder {
 public:
  Folder() : path_(temp_folder() + "/pellux-images-XXXXXX") {
    // mkdtemp writes the name it chose over the six X's in path_, so path_ holds the real folder
    // from here on.
    if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot create " + path_);
  }
  ~Folder() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code failure;
    std::filesystem::remove_all(path_, failure);
  }
  // A copy would hold the same path and remove the folder while the other object still uses it.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  void write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path_ + "/" + name;
    // A name such as sub/other.png needs its folder first, as a stream does not create one.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the content is on disk
    // before images.find looks for it.
    std::ofstream(file, std::ios::binary) << content;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The length is given because the literal holds zero bytes, the first of them after eight
// characters.
const std::string png_head("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

TEST(PageImages, TheKindOfAnImageIsReadFromItsFirstBytes) {
  struct Row {
    std::string head;
    const char* type;
  };
  // The kind depends on the bytes handed in and on no file name. An SVG gets none, being text that
  // may carry script, and a bare "BM" gets none either, although it begins like the bitmap above
  // it.
  const std::vector<Row> rows = {
      {png_head, "image/png"},
      {"GIF89a....", "image/gif"},
      {"GIF87a....", "image/gif"},
      {"\xFF\xD8\xFF\xE0..JFIF", "image/jpeg"},
      {"BM............", "image/bmp"},
      {"RIFF....WEBPVP8 ", "image/webp"},
      {"<svg onload=x>", ""},
      {"BM", ""},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(tPageImages::media_type(row.head), row.type) << row.head;
}

TEST(PageImages, LinksArePathsRelativeToThePage) {
  struct Row {
    const char* path;
    const char* folder;
    const char* url;
  };
  // From /data/pages/out the shared part is /data, so the link goes up two levels and down into
  // set. Spaces, # and the bytes of non-ASCII letters are percent-encoded, since # would begin a
  // fragment. No relative path leads from one drive to another, so that row gets a file URL.
  const std::vector<Row> rows = {
      {"/data/set/images/a.png", "/data/set", "images/a.png"},
      {"/data/set/a.png", "/data/pages/out", "../../set/a.png"},
      {"/data/set/leaf one#2.png", "/data/set", "leaf%20one%232.png"},
      {"/data/set/\xC3\xA9t\xC3\xA9.gif", "/data/set", "%C3%A9t%C3%A9.gif"},
      {"C:/data/a.png", "C:/pages", "../data/a.png"},
      {"D:/data/a b.png", "C:/pages", "file:///D:/data/a%20b.png"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(tPageImages::relative_url(row.path, row.folder), row.url) << row.path;
  }
}

TEST(PageImages, FilesAreEmbeddedLinkedMissingOrUnusable) {
  const Folder first, second, page;
  first.write("small.png", png_head + "pixels");
  second.write("sub/other.png", png_head);
  // The same name as in the first folder but another kind, so a search that took the wrong folder
  // would show in the media type.
  second.write("small.png", "GIF89a second");
  // The head alone takes this file past the limit for one embedded file.
  first.write("big.png", png_head + std::string(tPageImages::max_embedded_file, 'x'));
  first.write("notes.txt", "not an image");
  first.write("empty.png", "");
  tPageImages images({first.path(), second.path()}, page.path());
  // find() returns the file's index in get_files(), which the page uses to refer to it.
  const int small = images.find("small.png");
  EXPECT_EQ(images.find("small.png"), small) << "a file named again is found once";
  images.find("sub\\other.png");
  images.find("big.png");
  images.find("notes.txt");
  images.find("empty.png");
  images.find("absent.png");
  // A name that leads out of the folders, by two dots or as an absolute path, is listed as
  // missing, whether or not such a file exists.
  images.find("../outside.png");
  images.find("/etc/passwd");
  const std::vector<tPageImages::tFile>& files = images.get_files();
  // Nine calls give eight files, because small.png was asked for twice. The indices below follow
  // the order of the calls.
  ASSERT_EQ(files.size(), 8u);
  const std::string data_prefix = "data:image/png;base64,";
  ASSERT_EQ(files[0].source.substr(0, data_prefix.size()), data_prefix);
  const std::vector<std::uint8_t> bytes = from_base64(files[0].source.substr(data_prefix.size()));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), png_head + "pixels")
      << "the first folder that holds the file";
  EXPECT_EQ(files[1].source.substr(0, data_prefix.size()), data_prefix) << "a Windows name";
  EXPECT_EQ(files[2].source, tPageImages::relative_url(first.path() + "/big.png", page.path()))
      << "too big to embed: linked";
  // notes.txt and empty.png are found but have no image's first bytes: unusable, not missing, and
  // without a source.
  for (size_t k : {3u, 4u}) {
    EXPECT_TRUE(files[k].unusable && !files[k].missing && files[k].source.empty()) << k;
  }
  for (size_t k : {5u, 6u, 7u}) {
    EXPECT_TRUE(files[k].missing && files[k].source.empty()) << files[k].name;
  }
}

TEST(PageImages, EmbeddingStopsAtTheLimitOfAllFiles) {
  const Folder folder;
  // The head's 16 bytes are taken off, so a file has exactly the largest size still embedded and
  // only the total can stop it.
  const std::string content = png_head + std::string(tPageImages::max_embedded_file - 16, 'x');
  const size_t fitting = tPageImages::max_embedded_total / content.size();
  tPageImages images({folder.path()}, folder.path());
  // The loop runs once more than the number that fits, so the last file is the one past the limit.
  for (size_t k = 0; k <= fitting; ++k) {
    folder.write(std::to_string(k) + ".png", content);
    images.find(std::to_string(k) + ".png");
  }
  EXPECT_EQ(images.get_files()[fitting - 1].source.substr(0, 5), "data:");
  // The page's folder is the image folder itself, so the link is just the file's name.
  EXPECT_EQ(images.get_files()[fitting].source, std::to_string(fitting) + ".png");
}

// ---------------------------------------------------------------------------
// The page's data

TEST(KeyPage, LabelsFormatTheirTextsAndShowTheirCommentsInBrackets) {
  const PageData page;
  EXPECT_EQ(page.character(1)["label"].text,
            "shape <span class=\"comment\">&lt;of the <i>blade</i>&gt;</span>")
      << "the inner comment left out";
  EXPECT_EQ(page.character(1)["states"].texts(),
            (std::vector<std::string>{"round <span class=\"comment\">&lt;nearly&gt;</span>", "oval",
                                      "flat"}));
  EXPECT_EQ(page.character(2)["unit"].text, "mm<sup>2</sup>");
  EXPECT_EQ(page.character(6)["label"].text, "many (&gt;9) teeth")
      << "a bracket that is text in a characters file";
  // The plain form keeps the outer comment in bare angle brackets and drops the italics; the label
  // has both as HTML.
  EXPECT_EQ(page.character(1)["plain"].text, "shape <of the blade>");
}

TEST(KeyPage, EachCharacterIsNamedApart) {
  // The names grow only as far as needed: feature, then feature with comment, then the number.
  // Characters 4, 5 and 7 share "colour", and 5 and 7 share the comment too.
  const PageData page;
  EXPECT_EQ(page.character(1)["name"].text, "shape") << "the feature, shared by none";
  EXPECT_EQ(page.character(4)["name"].text,
            "colour <span class=\"comment\">&lt;of the petals&gt;</span>")
      << "the feature with its comment";
  EXPECT_EQ(page.character(5)["name"].text,
            "colour <span class=\"comment\">&lt;of the sepals&gt;</span> (5)");
  EXPECT_EQ(page.character(7)["name"].text,
            "colour <span class=\"comment\">&lt;of the sepals&gt;</span> (7)")
      << "and with its number when both are shared";
}

TEST(KeyPage, ItemsGiveTheirNamesAndTheirComments) {
  const PageData page;
  // The variant's name is shown as written after #+, and Alpha's comment is taken out of its name
  // and listed apart, without brackets.
  EXPECT_EQ(
      page.json["items"]["names"].texts(),
      (std::vector<std::string>{"<i>Alpha</i> one", "Beta", "Gamma", "Delta", "Delta var. pale"}));
  EXPECT_EQ(page.json["items"]["plain"][0].text, "Alpha one");
  EXPECT_EQ(page.json["items"]["comments"].texts(),
            (std::vector<std::string>{"L.", "", "", "", ""}));
}

TEST(KeyPage, TheMatrixGivesEachCharactersKindAndNamedSets) {
  const PageData page;
  EXPECT_EQ(page.json["matrix"]["items"].value, 5);
  // Five items fit into one 32-bit word; set_items() computes the same size for itself.
  EXPECT_EQ(page.json["matrix"]["words"].value, 1);
  EXPECT_EQ(page.matrix(1)["kind"].text, "multistate");
  EXPECT_EQ(page.matrix(2)["kind"].text, "numeric");
  EXPECT_EQ(page.matrix(3)["kind"].text, "text");
  EXPECT_EQ(page.matrix(4)["implicit"].value, 1);
  using tSets = std::vector<std::vector<int>>;
  // One set number per state of the character, to be looked up in the shared bits.
  const Json& states = page.matrix(1)["sets"]["states"];
  tSets state_sets;
  for (const Json& k : states.items)
    state_sets.push_back(page.set_items(static_cast<int>(k.value)));
  // V shows every state; the variant takes its main item's cells.
  EXPECT_EQ(state_sets, (tSets{{1, 4, 5}, {1, 4, 5}, {2, 4, 5}}));
  // Gamma's U is unknown and so stands in none of the state sets above.
  EXPECT_EQ(page.set_of(1, "unknown"), (std::vector<int>{3}));
  EXPECT_EQ(page.set_of(1, "variable"), (std::vector<int>{4, 5}));
  EXPECT_EQ(page.set_of(2, "inapplicable"), (std::vector<int>{4, 5}));
  // Alpha's 3-5 is a range by itself; Beta's 2.5 is one value but has extremes on both sides.
  EXPECT_EQ(page.set_of(2, "ranged"), (std::vector<int>{1, 2}));
  EXPECT_EQ(page.set_of(2, "uncoded"), (std::vector<int>{}));
  EXPECT_EQ(page.set_of(6, "uncoded"), (std::vector<int>{1, 2, 3, 4, 5}));
  // Item 2 shows state 3 of character 1, which makes character 4 inapplicable.
  EXPECT_EQ(page.set_of(4, "inapplicable"), (std::vector<int>{2}));
  // Alpha codes character 4, Beta cannot have it, and the variant has its own state 2, which
  // leaves Gamma and Delta to take the implicit state 1.
  EXPECT_EQ(page.set_of(4, "implicit"), (std::vector<int>{3, 4}));
  EXPECT_EQ(page.matrix(2)["keys"].items.size(), 2u);
  // The first key state, up to 2, is open below. Its limit arrives as -1e999, which strtod reads
  // as minus infinity.
  EXPECT_EQ(page.matrix(2)["keys"][0][0].value, -HUGE_VAL);
  EXPECT_EQ(page.matrix(1)["keys"][0].ints(), (std::vector<int>{1, 2}));
  // No *KEY STATES names character 4, so there is nothing to list, and the lookup gives null.
  EXPECT_EQ(page.matrix(4)["keys"].kind, Json::null);
}

TEST(KeyPage, TheLazyLinesGiveRangesAndDescriptions) {
  const PageData page;
  ASSERT_EQ(page.lines.size(), 8u) << "a line per character, and one block of descriptions";
  EXPECT_EQ(page.json["lazy"]["descriptions"].value, 7);
  EXPECT_EQ(page.json["lazy"]["block"].value, tKeyPage::description_block_items);
  // Two limits for each item that has values: 3 and 5 for Alpha, 2.5 twice for Beta, where ints()
  // cuts the 2.5 down to 2.
  EXPECT_EQ(parse(page.lines[1]).ints(), (std::vector<int>{3, 5, 2, 2}))
      << "normal ranges, extremes aside";
  EXPECT_EQ(page.lines[0], "0");
  // Each taxon's description as delta_describe writes it, in HTML.
  const Json descriptions = parse(page.lines[7]);
  ASSERT_EQ(descriptions.items.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    // The layout comes from the page's own directives, so both sides are described under the same
    // settings.
    EXPECT_EQ(descriptions[static_cast<size_t>(i - 1)].text,
              described(page.data, page.asked.get_description_layout(), i))
        << i;
  }
  EXPECT_NE(descriptions[0].text.find("mm<sup>2</sup>"), std::string::npos) << "RTF marks as HTML";
}

// The text deflated by a browser's DecompressionStream("deflate"), as
// zlib's uncompress reads it back.
std::string inflated(const std::string& packed, size_t size) {
  // size is the room for the result and must be large enough. uncompress takes it in length and
  // puts the real length there, to which the text is then cut.
  std::string out(size, '\0');
  uLongf length = size;
  if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &length,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return "<not inflated>";
  }
  out.resize(length);
  return out;
}

TEST(KeyPage, LargeBlocksOfDescriptionsAreDeflated) {
  // Enough taxa alike for several blocks, each over the size kept as it is.
  const int items_nb = 2 * tKeyPage::description_block_items + 3;
  std::string many = "*ITEM DESCRIPTIONS\n";
  // A comment of three lines, each below the line limit.
  const std::string line(100, 'x');
  const std::string long_comment = line + "\n" + line + "\n" + line;
  for (int i = 1; i <= items_nb; ++i) {
    // The comment sits in the text character, which makes each description longer than three
    // hundred characters and a full block large.
    many += "# Taxon " + std::to_string(i) + "/ 1,1 2,3-4 3<" + long_comment + ">\n";
  }
  const CodedDataSet data(page_chars, many, page_specs);
  const tPageDirectives asked(7, items_nb);
  tPageImages images({}, "/pages");
  const tTextDecoder decoder = tTextDecoder::automatic();
  tWork work(3, nullptr);
  const tKeyPage::tData written =
      tKeyPage(*data.delta.chars, *data.delta.items, data.delta.specs.get(), data.matrix,
               data.key_states, asked, decoder)
          .write("", images, work);
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = written.lazy.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(written.lazy.substr(at, end - at));
  }
  // As in the small data set, one line for each of the seven characters, then the three blocks.
  ASSERT_EQ(lines.size(), 7u + 3u);
  for (size_t k = 0; k < 3; ++k) {
    const std::string& line = lines[7 + k];
    const bool small = k == 2;
    // A block kept as it is starts with the bracket of its JSON array; a deflated one is base64,
    // whose alphabet has no bracket.
    EXPECT_EQ(line[0] == '[', small) << "only the small last block as it is";
    const std::vector<std::uint8_t> bytes = from_base64(line);
    const Json block =
        parse(small ? line : inflated(std::string(bytes.begin(), bytes.end()), 1 << 22));
    // The number of taxa in the blocks before this one, which turns a place in the block into an
    // item number below.
    const size_t first = k * tKeyPage::description_block_items;
    ASSERT_EQ(block.items.size(),
              small ? 3u : static_cast<size_t>(tKeyPage::description_block_items));
    // One taxon in a hundred is compared, beginning with the block's first, since describing each
    // again on its own would take long.
    for (size_t j = 0; j < block.items.size(); j += 100) {
      EXPECT_EQ(block[j].text,
                described(data, asked.get_description_layout(), static_cast<int>(first + j) + 1));
    }
  }
  EXPECT_EQ(work.get_done(), items_nb) << "a unit of progress per taxon";
  EXPECT_EQ(inflated(tKeyPage::deflated("abc abc abc"), 64), "abc abc abc");
}

TEST(KeyPage, SettingsNotesAndGroupsComeFromTheDirectives) {
  const PageData page(
      "*SET MATCH SUBSET\n*SET TOLERANCE 1\n*SET DIAGLEVEL 3\n*CHARACTER RELIABILITIES 4,8\n"
      "*CHARACTER NOTES\n#4. \\i{}Fresh\\i0{}  petals, <not dried>.\n"
      "*EXCLUDE CHARACTERS 6\n*DEFINE CHARACTERS \"flowers\" 4-5\n*DEFINE TAXA big 1 3\n"
      "*ITEM SUBHEADINGS\n#2. \\b{}Size.\\b0{}\n");
  const Json& settings = page.json["settings"];
  EXPECT_EQ(settings["match"].text, "subset");
  // *SET MATCH names SUBSET alone, which turns both flags off.
  EXPECT_FALSE(settings["unknown"].flag);
  EXPECT_EQ(settings["tolerance"].value, 1);
  EXPECT_EQ(settings["level"].value, 3);
  // The two spaces after "Fresh" become one. In a note angle brackets are plain text, not a
  // comment as in a label, so they are escaped without a comment span.
  EXPECT_EQ(page.character(4)["note"].text, "<i>Fresh</i> petals, &lt;not dried&gt;.");
  EXPECT_EQ(page.character(4)["reliability"].value, 8);
  // Reliability 8 is three above 5, so the weight is the default base 1.4 to the third power.
  EXPECT_DOUBLE_EQ(page.character(4)["weight"].value, std::pow(1.4, 3));
  EXPECT_FALSE(page.character(6)["used"].flag);
  EXPECT_TRUE(page.character(5)["used"].flag);
  const Json& groups = page.json["groups"]["characters"];
  ASSERT_EQ(groups.items.size(), 2u);
  EXPECT_EQ(groups[0]["name"].text, "flowers");
  EXPECT_EQ(groups[1]["name"].text, "Size") << "plain, its full stop left out";
  // The excluded character 6 stays a member of the heading's group; exclusion changes "used" and
  // not the groups.
  EXPECT_EQ(groups[1]["members"].ints(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(page.json["groups"]["taxa"][0]["members"].ints(), (std::vector<int>{1, 3}));
}

TEST(KeyPage, ImagesListTheirFilesAndOverlays) {
  const PageData page(
      "*CHARACTER IMAGES\n#1. a.png <@subject \\i{}Shapes\\i0{}> <@feature x=1 y=2 w=300 h=-1>\n"
      "  <@state 2 x=10 y=20 w=30 h=-1 x=0 y=0 w=500 h=500 e n t=egg <b>shaped</b>> <@ok x=1 "
      "y=1>\n"
      "*TAXON IMAGES\n# Beta/ a.png <@item x=5 y=6 w=7 h=-2>\n");
  const Json& image = page.character(1)["images"][0];
  EXPECT_EQ(image["subject"].text, "<i>Shapes</i>");
  // The feature and the state overlay remain, in the order of the directive, with the state at
  // index 1.
  ASSERT_EQ(image["overlays"].items.size(), 2u) << "the buttons of the key's window left out";
  const Json& state = image["overlays"][1];
  EXPECT_EQ(state["kind"].text, "state");
  EXPECT_EQ(state["value"].text, "2");
  EXPECT_EQ(state["text"].text, "egg &lt;b&gt;shaped&lt;/b&gt;");
  EXPECT_TRUE(state["noData"].flag);
  // A second x, y, w and h after the first four begins another box of the same overlay.
  ASSERT_EQ(state["boxes"].items.size(), 2u);
  // A box lists x, y, w, h and then the flag for an ellipse, so index 2 is the width.
  EXPECT_EQ(state["boxes"][1][2].value, 500);
  EXPECT_TRUE(state["boxes"][1][4].flag) << "elliptical";
  EXPECT_EQ(page.json["taxonImages"][0]["item"].value, 2);
  // Character 1 and Beta both name a.png, and both refer to it by its number in the list of files.
  EXPECT_EQ(page.json["taxonImages"][0]["images"][0]["file"].value, image["file"].value)
      << "a file named twice is one file";
  ASSERT_EQ(page.json["files"].items.size(), 1u);
  EXPECT_EQ(page.json["files"][0]["name"].text, "a.png");
  EXPECT_EQ(page.json["files"][0]["src"].text, "") << "missing: shown as its caption";
}

// A title given by the caller wins; with an empty one the heading is used, its runs of spaces made
// single, and without either a fixed text.
TEST(KeyPage, TheTitleIsTheOneGivenElseTheHeading) {
  EXPECT_EQ(PageData("", "Mine").written.title, "Mine");
  EXPECT_EQ(PageData("*HEADING  The  key\n", "").written.title, "The key");
  EXPECT_EQ(PageData("", "").written.title, "Identification key");
}

TEST(KeyPage, NothingCanEndTheScriptElements) {
  const PageData page("*HEADING </script><!--\n*CHARACTER NOTES\n#1. </SCRIPT> & <!--\n", "");
  // The raw text is searched before any parsing, because a browser looks for the end of a script
  // element before it reads the JSON inside.
  for (const std::string* part : {&page.written.data, &page.written.lazy}) {
    EXPECT_EQ(part->find('<'), std::string::npos);
    EXPECT_EQ(part->find('>'), std::string::npos);
  }
  // After parsing, the characters are back. The title is plain text and shows them bare, while the
  // note is HTML and holds them as entities.
  EXPECT_EQ(page.json["title"].text, "</script><!--");
  EXPECT_EQ(page.character(1)["note"].text, "&lt;/SCRIPT&gt; &amp; &lt;!--");
}

TEST(KeyPage, AStoppedWorkWritesNothing) {
  const CodedDataSet data(page_chars, page_items, page_specs);
  const tPageDirectives asked(7, 5);
  tPageImages images({}, "/pages");
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tKeyPage page(*data.delta.chars, *data.delta.items, data.delta.specs.get(), data.matrix,
                      data.key_states, asked, decoder);
  tWork work(2, nullptr);
  // The work is stopped before write() begins, so write() has to check it before returning and
  // leave by the exception, with no data handed back.
  work.stop();
  EXPECT_THROW(page.write("", images, work), tWorkStopped);
}

}  // namespace
