// Texts decoded into UTF-8, each on its own: kept as bytes, valid UTF-8
// kept and anything else read as Windows-1252, UTF-8 alone, a table of a
// one-byte encoding, a function; undefined bytes as "<xx>".

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "file/tTextDecoder.h"

namespace {

TEST(TextDecoder, AutomaticKeepsUtf8AndReadsAnythingElseAsWindows1252) {
  const tTextDecoder decoder = tTextDecoder::automatic();
  EXPECT_EQ(decoder.decoded("caf\xc3\xa9"), "caf\u00e9");
  EXPECT_EQ(decoder.decoded("caf\xe9 \x96 \x93x\x94"), "caf\u00e9 \u2013 \u201cx\u201d");
  EXPECT_FALSE(decoder.met_undefined_bytes());
  EXPECT_EQ(decoder.decoded("a\x81"
                            "b"),
            "a<81>b");
  EXPECT_TRUE(decoder.met_undefined_bytes());
}

TEST(TextDecoder, Utf8WritesTheBytesOfAnInvalidText) {
  const tTextDecoder decoder = tTextDecoder::utf8();
  EXPECT_EQ(decoder.decoded("caf\xc3\xa9"), "caf\u00e9");
  EXPECT_EQ(decoder.decoded("caf\xe9"), "caf<e9>");
  EXPECT_TRUE(decoder.met_undefined_bytes());
}

TEST(TextDecoder, TableAndBytesAndFunction) {
  std::array<unsigned, 256> latin9{};
  for (unsigned b = 0xA0; b < 0x100; ++b) latin9[b] = b;
  latin9[0xA4] = 0x20AC;
  const tTextDecoder table = tTextDecoder::table(latin9);
  EXPECT_EQ(table.decoded("5\xa4 \xe9"), "5\u20ac \u00e9");
  EXPECT_EQ(table.decoded("\x85"), "<85>");
  EXPECT_TRUE(table.thread_safe());

  const tTextDecoder bytes = tTextDecoder::bytes();
  EXPECT_EQ(bytes.decoded("caf\xe9"), "caf\xe9");
  EXPECT_FALSE(bytes.to_utf8());

  const tTextDecoder upper = tTextDecoder::function(
      [](void*, std::string_view text, std::string& out) { out += "[" + std::string(text) + "]"; },
      nullptr);
  EXPECT_EQ(upper.decoded("ascii"), "ascii");
  EXPECT_EQ(upper.decoded("\xe9"), "[\xe9]");
  EXPECT_FALSE(upper.thread_safe());
}

TEST(TextDecoder, ValidUtf8AsRSaysIt) {
  EXPECT_TRUE(tTextDecoder::is_valid_utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xb1"));
  EXPECT_FALSE(tTextDecoder::is_valid_utf8("\xc0\xaf"));          // overlong
  EXPECT_FALSE(tTextDecoder::is_valid_utf8("\xed\xa0\x80"));      // a surrogate
  EXPECT_FALSE(tTextDecoder::is_valid_utf8("\xf4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(tTextDecoder::is_valid_utf8("\xe2\x82"));          // cut short
}

}  // namespace
