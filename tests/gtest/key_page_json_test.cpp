// The identification page's JSON: texts that cannot end the script element
// they are embedded in, numbers that read back the same, base64, and columns
// of texts kept once each (the page's data itself: key_page_test.cpp).

#include "model/key_page_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Calls the JSON writers, each of which appends to a string, through small wrappers that start
// from an empty one, so that a test can compare the whole output. The column tests read back what
// append_text_column wrote: field() cuts a member out of the JSON text and from_base64() turns its
// index into bytes. In that index 0 marks a missing text and k the k-th distinct text, in one or
// two bytes an entry.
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
    // A digit's place in the list is its six-bit value. Bits already given out stay in group,
    // where the cast to a byte drops them. "Zg==" brings 25 and 32, twelve bits; shifted right by
    // four they give 0x66, "f", and the four bits left over are dropped at the "=".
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
  // This searches and does not parse, so end has to be a character that does not occur inside the
  // value.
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
  // JSON has no infinity; 1e999 is a valid number that overflows to infinity when it is read.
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
  // The length is given because the literal holds a zero byte, at which it would otherwise end.
  EXPECT_EQ(base64(std::string("\xFF\x00\xFE", 3)), "/wD+");
}

TEST(KeyPageJson, TextColumnKeepsEachTextOnceAndMarksMissingOnes) {
  const std::vector<std::optional<std::string_view>> column = {"3", std::nullopt, "1/2", "3",
                                                               std::nullopt};
  std::string out;
  append_text_column(out, column);
  // field() leaves out its end mark, hence no closing bracket in the expected text.
  EXPECT_EQ(field(out, "texts", ']'), "[\"3\",\"1/2\"");
  EXPECT_EQ(field(out, "width", ','), "1");
  // "3" is text 1 and "1/2" text 2; the second "3" refers to text 1 again.
  EXPECT_EQ(from_base64(field(out, "index", '"')), (std::vector<std::uint8_t>{1, 0, 2, 1, 0}));
}

TEST(KeyPageJson, TextColumnWidensItsIndexForManyTexts) {
  std::vector<std::string> texts;
  // 300 texts and the mark for a missing one are more than a byte can tell apart.
  for (int k = 0; k < 300; ++k) texts.push_back(std::to_string(k));
  std::vector<std::optional<std::string_view>> column(texts.begin(), texts.end());
  std::string out;
  append_text_column(out, column);
  EXPECT_EQ(field(out, "width", ','), "2");
  const std::vector<std::uint8_t> index = from_base64(field(out, "index", '"'));
  ASSERT_EQ(index.size(), 600u);
  // Entries are stored low byte first: the last is 44 and 1, and 44 + 256 is 300.
  EXPECT_EQ(index[2 * 299] | index[2 * 299 + 1] << 8, 300);
}

}  // namespace
