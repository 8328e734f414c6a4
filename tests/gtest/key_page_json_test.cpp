// The identification page's data: texts that cannot end the script element
// they are embedded in, numbers that read back the same, base64, the coded
// matrix's sets and ranges, and columns of texts kept once each.

#include "model/key_page_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delta/tDelta.h"
#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"
#include "work/tWork.h"

namespace {

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

std::string json_number(double value) {
  std::string out;
  append_json_number(out, value);
  return out;
}

std::string base64(std::string_view bytes) {
  std::string out;
  append_base64(out, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return out;
}

// The bytes of a base64 text (the tests' own decoder, to read what the page reads).
std::vector<std::uint8_t> from_base64(std::string_view text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    group = group << 6 | static_cast<std::uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return bytes;
}

// The text between the first `"name":` (or `"name":"` for a string) and the
// next end mark.
std::string field(const std::string& json, const std::string& name, char end, size_t from = 0) {
  const std::string mark = "\"" + name + "\":";
  const size_t at = json.find(mark, from);
  if (at == std::string::npos) return "<none>";
  size_t begin = at + mark.size();
  if (json[begin] == '"') ++begin;
  return json.substr(begin, json.find(end, begin) - begin);
}

struct tEscapeCase {
  const char* name;
  std::string text;
  std::string json;
};

TEST(KeyPageJson, TextsAreEscapedForAScriptElement) {
  const std::vector<tEscapeCase> cases = {
      {"plain", "leaf margin", "\"leaf margin\""},
      {"quote and backslash", "a \"b\" \\i", "\"a \\\"b\\\" \\\\i\""},
      {"end of the script element", "</script><script>",
       "\"\\u003c/script\\u003e\\u003cscript\\u003e\""},
      {"comment opening", "<!-- x", "\"\\u003c!-- x\""},
      {"ampersand", "a & b", "\"a \\u0026 b\""},
      {"control characters", std::string("a\nb\tc\r\x01", 7), "\"a\\nb\\tc\\u000d\\u0001\""},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9 \xE2\x80\x93 \xC2\xB0",
       "\"\xC3\xA9t\xC3\xA9 \xE2\x80\x93 \xC2\xB0\""},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "\"a\\u2028b\\u2029\""},
      {"empty", "", "\"\""},
  };
  for (const tEscapeCase& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.name;
}

TEST(KeyPageJson, NumbersReadBackTheSame) {
  EXPECT_EQ(json_number(0.1), "0.1");
  EXPECT_EQ(json_number(12), "12");
  EXPECT_EQ(json_number(-3.25), "-3.25");
  EXPECT_EQ(json_number(1e-7), "1e-07");
  EXPECT_EQ(json_number(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "1e999");
  EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "-1e999");
  const double third = 1.0 / 3;
  EXPECT_EQ(std::stod(json_number(third)), third);
}

TEST(KeyPageJson, Base64OfEveryLengthOfTheLastGroup) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(base64(std::string("\xFF\x00\xFE", 3)), "/wD+");
}

TEST(KeyPageJson, TextColumnKeepsEachTextOnceAndMarksMissingOnes) {
  const std::vector<std::optional<std::string_view>> column = {"3", std::nullopt, "1/2", "3",
                                                               std::nullopt};
  std::string out;
  append_text_column(out, column);
  EXPECT_EQ(field(out, "texts", ']'), "[\"3\",\"1/2\"");
  EXPECT_EQ(field(out, "width", ','), "1");
  EXPECT_EQ(from_base64(field(out, "index", '"')), (std::vector<std::uint8_t>{1, 0, 2, 1, 0}));
}

TEST(KeyPageJson, TextColumnWidensItsIndexForManyTexts) {
  std::vector<std::string> texts;
  for (int k = 0; k < 300; ++k) texts.push_back(std::to_string(k));
  std::vector<std::optional<std::string_view>> column(texts.begin(), texts.end());
  std::string out;
  append_text_column(out, column);
  EXPECT_EQ(field(out, "width", ','), "2");
  const std::vector<std::uint8_t> index = from_base64(field(out, "index", '"'));
  ASSERT_EQ(index.size(), 600u);
  EXPECT_EQ(index[2 * 299] | index[2 * 299 + 1] << 8, 300);
}

// A data set of one character of each kind, an implicit value and a rule.
class tKeyDataSet {
 public:
  tKeyDataSet()
      : chars_file(
            "#1. shape/ 1. round/ 2. oval/ 3. flat/\n"
            "#2. length/ mm/\n"
            "#3. notes/\n"
            "#4. colour/ 1. red/ 2. blue/\n"),
        items_file(
            "*ITEM DESCRIPTIONS\n"
            "# one/ 1,1/2 2,3-5 3<a note>\n"
            "# two/ 1,3 2,(1-)2.5(-9)\n"
            "# three/ 1,U 2,V\n"
            "# four/ 1,V 2,-\n"),
        specs_file(
            "*CHARACTER TYPES 2,RN 3,TE\n"
            "*IMPLICIT VALUES 4,1\n"
            "*DEPENDENT CHARACTERS 1,3:4\n"
            "*KEY STATES 2,~2/3~ 1,1-2/3\n"),
        delta(chars_file.path(), items_file.path(), specs_file.path(), 1),
        matrix(*delta.chars, *delta.items, delta.specs.get()),
        keys(delta.specs->get_key_states()) {
    append_key_matrix(json, matrix, keys, *delta.chars);
  }

  // The character's entry.
  std::string character(int c) const {
    size_t at = json.find("\"characters\":[");
    for (int k = 0; k < c; ++k) at = json.find("{\"kind\"", at + 1);
    return json.substr(at, json.find('}', at) - at + 1);
  }
  // The items (1-based) of set k.
  std::vector<int> set_items(int k) const {
    const std::vector<std::uint8_t> bytes = from_base64(field(json, "bits", '"'));
    const size_t set_bytes = 4 * ((matrix.get_items_nb() + 31) / 32);
    std::vector<int> items;
    for (int i = 0; i < matrix.get_items_nb(); ++i) {
      if (bytes.at(k * set_bytes + i / 8) >> (i % 8) & 1) items.push_back(i + 1);
    }
    return items;
  }
  // The items of each of the character's sets; empty for -1.
  std::vector<std::vector<int>> sets_of(int c) const {
    std::string list = field(character(c), "sets", ']').substr(1);
    std::vector<std::vector<int>> sets;
    for (size_t at = 0; at < list.size();) {
      const size_t comma = list.find(',', at);
      const int k = std::stoi(list.substr(at, comma - at));
      sets.push_back(k < 0 ? std::vector<int>{} : set_items(k));
      at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return sets;
  }

  TempFile chars_file;
  TempFile items_file;
  TempFile specs_file;
  tDelta delta;
  tCodedMatrix matrix;
  tKeyStates keys;
  std::string json;
};

TEST(KeyPageJson, MatrixGivesEachCharactersKindAndSets) {
  const tKeyDataSet data;
  EXPECT_EQ(field(data.json, "items", ','), "4");
  EXPECT_EQ(field(data.json, "words", ','), "1");
  EXPECT_EQ(field(data.character(1), "kind", '"'), "multistate");
  EXPECT_EQ(field(data.character(2), "kind", '"'), "numeric");
  EXPECT_EQ(field(data.character(3), "kind", '"'), "text");
  EXPECT_EQ(field(data.character(4), "implicit", ','), "1");
  using tSets = std::vector<std::vector<int>>;
  // unknown, inapplicable, variable, implicit, then the states: V shows every state.
  EXPECT_EQ(data.sets_of(1), (tSets{{3}, {}, {4}, {}, {1, 4}, {1, 4}, {2, 4}}));
  // then the coded items, whose ranges follow in item order.
  EXPECT_EQ(data.sets_of(2), (tSets{{}, {4}, {3}, {}, {1, 2}}));
  EXPECT_EQ(field(data.character(2), "ranges", ']'), "[3,5,2.5,2.5");
  // Item 2 shows state 3 of character 1, which makes character 4 inapplicable;
  // the others take its implicit value.
  EXPECT_EQ(data.sets_of(4), (tSets{{}, {2}, {}, {1, 3, 4}, {1, 3, 4}, {}}));
}

TEST(KeyPageJson, MatrixGivesKeyStatesOfBothKinds) {
  const tKeyDataSet data;
  EXPECT_EQ(field(data.character(2), "keys", '}'), "[[-1e999,2],[3,1e999]]");
  EXPECT_EQ(field(data.character(1), "keys", '}'), "[[1,2],[3]]");
  // Labelled as leads and exports label them, in plain text.
  EXPECT_EQ(field(data.character(2), "keyLabels", ']'), "[\"up to 2 mm\",\"3 mm or more\"");
  EXPECT_EQ(field(data.character(1), "keyLabels", ']'), "[\"round or oval\",\"flat\"");
  EXPECT_EQ(data.character(4).find("keys"), std::string::npos);
}

TEST(KeyPageJson, PageHoldsTheTextsTheMatrixAndTheDescriptions) {
  const tKeyDataSet data;
  using tText = tKeyPageTexts::tText;
  const std::vector<std::string> names = {"one", "two", "three", "four"};
  tKeyPageTexts texts;
  texts.title = "Key <&>";
  texts.name = [&](int i) { return tText(names[i]); };
  texts.feature = [](int) { return tText("feature"); };
  texts.full_feature = [](int) { return tText("feature <in full>"); };
  texts.unit = [](int c) { return c == 1 ? tText("mm") : tText(); };
  texts.states = [&](int c) {
    return std::vector<tText>(static_cast<size_t>(data.matrix.get_states_nb(c + 1)), tText("s"));
  };
  texts.full_states = texts.states;
  texts.value = [](int i, int c) { return c == 0 && i < 2 ? tText("1") : tText(); };
  texts.comments = {{1, 3, tText("a note")}};
  texts.phrases = [](int c) {
    return c == 0 ? std::vector<std::string_view>{"<i>round</i>"} : std::vector<std::string_view>{};
  };
  texts.phrase_numbers = [](int c) {
    return c == 0 ? std::vector<std::uint32_t>{1, 0, 0, 1} : std::vector<std::uint32_t>(4, 0);
  };
  std::string out;
  tWork work(1, nullptr);
  append_key_page(out, texts, data.matrix, data.keys, *data.delta.chars, work);
  const std::string start =
      "{\"title\":\"Key \\u003c\\u0026\\u003e\",\"items\":[\"one\",\"two\",\"three\",\"four\"],";
  EXPECT_EQ(out.compare(0, start.size(), start), 0) << out.substr(0, 100);
  EXPECT_NE(out.find("{\"feature\":\"feature\",\"full\":\"feature \\u003cin full\\u003e\","
                     "\"unit\":null,\"states\":[\"s\",\"s\",\"s\"]"),
            std::string::npos);
  EXPECT_NE(out.find("\"unit\":\"mm\",\"states\":[]"), std::string::npos);
  EXPECT_NE(out.find("],\"comments\":[1,3,\"a note\"],\"descriptions\":[{\"texts\":[\"\\u003ci"),
            std::string::npos);
  EXPECT_EQ(out.back(), '}');
  EXPECT_EQ(work.get_done(), work.get_total());
}

}  // namespace
