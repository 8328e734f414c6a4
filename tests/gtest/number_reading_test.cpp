// The numbers of DELTA texts, read as atoi and atof read them in the "C"
// locale whatever the locale is. The suite runs twice: pellux_tests reads
// doubles past the plain decimals as the standard library's from_chars does
// where it can, pellux_strtod_tests as strtod does, the way of standard
// libraries without a from_chars for double.

#include "delta/number_reading.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

// Checks read_double and read_int, which read from a start pointer up to an end pointer, against
// atof and atoi. The table double_texts serves twice: first against atof in the "C" locale, then
// against its own results once the locale has a decimal comma. Cases for which the C functions
// give no usable answer, such as integers out of range, the place where reading stopped and an end
// inside the text, have fixed expectations instead.
double read_double_of(const std::string& text) {
  return read_double(text.data(), text.data() + text.size());
}

int read_int_of(const std::string& text) {
  return read_int(text.data(), text.data() + text.size());
}

// No expected values are stored, since atof supplies them, so a new text here is covered by both
// table tests. Several texts sit on an edge: 9007199254740993 is 2^53 + 1, halfway between two
// doubles, and 1.7976931348623159e308 lies just beyond the largest finite one. Others break off,
// such as "1e+", where the number ends before the exponent, or "0x", where just the zero counts.
const char* const double_texts[] = {"3",
                                    "2.75",
                                    "0.1",
                                    "123.456",
                                    " \t7",
                                    "\n8",
                                    "+4",
                                    "-4",
                                    ".5",
                                    "5.",
                                    ".",
                                    "-",
                                    "+",
                                    "",
                                    "abc",
                                    "-.",
                                    "-abc",
                                    "4mm",
                                    "1e3",
                                    "1E3",
                                    "1.5e-3",
                                    "1.5e+3",
                                    "1e",
                                    "1e+",
                                    "1.5e",
                                    "12.5e-x",
                                    "1,5",
                                    "+-3",
                                    "-+3",
                                    "--3",
                                    "++3",
                                    "0x1A",
                                    "0X1a",
                                    "0x",
                                    "0xg",
                                    "0x.8p1",
                                    "0x1p3",
                                    "0x1p",
                                    "inf",
                                    "-Infinity",
                                    "infinit",
                                    "nan",
                                    "NAN(123)",
                                    "1e400",
                                    "-1e400",
                                    "1e-400",
                                    "4.9e-324",
                                    "2.2250738585072014e-308",
                                    "0.000001e-320",
                                    "123456789012345678901234567890",
                                    "3.14159265358979323846264338327950288",
                                    "9007199254740993",
                                    "0.30000000000000004",
                                    "000000000000000000001.5",
                                    "100000000000000000000000.0e-25",
                                    "1.7976931348623157e308",
                                    "1.7976931348623159e308",
                                    "-0",
                                    "0e0",
                                    "0xinf",
                                    "0xnan",
                                    "0x-1",
                                    "0x+1",
                                    "0x 1",
                                    "0x.",
                                    "0X.8",
                                    "- 5",
                                    "+ 5",
                                    "nan(abc_1)x",
                                    "1.5e3(",
                                    "12345678901234567.5"};

TEST(NumberReading, ReadDoubleReadsLikeAtofInTheCLocale) {
  // atof follows the locale, so it is a valid reference here only while the decimal point is a
  // point.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  for (const char* text : double_texts) {
    SCOPED_TRACE(text);
    const double expected = std::atof(text);
    const double got = read_double_of(text);
    // NaN is unequal to itself, so EXPECT_EQ would fail even when both sides agree.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, expected);
      // 0.0 and -0.0 compare equal, so a sign lost from "-0" would show up nowhere else.
      EXPECT_EQ(std::signbit(got), std::signbit(expected));
    }
  }
}

TEST(NumberReading, ReadIntReadsLikeAtoi) {
  // Every value here fits an int, because atoi is undefined beyond that range. "1.9" and "1e3"
  // both read as 1, as an integer ends at the first character that is not a digit.
  for (const char* text : {"12", "-5", "+7", " \t3", "012", "", "abc", "4x", "-", "+-2",
                           "2147483647", "-2147483648", "1.9", "1e3"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(read_int_of(text), std::atoi(text));
  }
}

TEST(NumberReading, ReadIntClampsToTheIntRange) {
  EXPECT_EQ(read_int_of("2147483648"), std::numeric_limits<int>::max());
  // 23 digits exceed 64 bits as well, so collecting the number in a wider integer and clamping at
  // the end would not be enough.
  EXPECT_EQ(read_int_of("99999999999999999999999"), std::numeric_limits<int>::max());
  EXPECT_EQ(read_int_of("-99999999999999999999999"), std::numeric_limits<int>::min());
}

TEST(NumberReading, ReadIntReportsWhereTheDigitsStop) {
  const std::string text = " 12,3";
  const char* stop = nullptr;
  read_int(text.data(), text.data() + text.size(), &stop);
  // Offset 3 is the comma, after the blank and the two digits.
  EXPECT_EQ(stop, text.data() + 3);
  const std::string none = " x";
  read_int(none.data(), none.data() + none.size(), &stop);
  // Without digits the stop is the very start, not the position after the skipped blank, so a
  // caller can tell that nothing was read.
  EXPECT_EQ(stop, none.data());
}

TEST(NumberReading, StopsAtTheGivenEnd) {
  const std::string text = "12345e3";
  EXPECT_EQ(read_double(text.data(), text.data() + 2), 12.0);
  // The end cuts off the 3, leaving "12345e": an exponent without digits does not count, although
  // the digit follows in memory.
  EXPECT_EQ(read_double(text.data(), text.data() + 6), 12345.0);
  EXPECT_EQ(read_double(text.data(), text.data()), 0.0);
  EXPECT_EQ(read_int(text.data(), text.data() + 3), 123);
  const std::string exponent = "1e-3";
  // The range is "1e-", so the value is 1 and not 0.001.
  EXPECT_EQ(read_double(exponent.data(), exponent.data() + 3), 1.0);
  const std::string hexadecimal = "0x1p3";
  // Likewise "0x1p" gives 1, where the full text would give 8.
  EXPECT_EQ(read_double(hexadecimal.data(), hexadecimal.data() + 4), 1.0);
  const std::string many_digits = "12345678901234567";
  // Sixteen of the seventeen digits are in range, and their value is below 2^53, so it is exact
  // and can be compared with ==.
  EXPECT_EQ(read_double(many_digits.data(), many_digits.data() + 16), 1234567890123456.0);
}

// The whole table reads the same in a locale whose decimal point is a comma.
TEST(NumberReading, DecimalCommaLocaleChangesNothing) {
  // These values must be taken before the locale changes, as they are the reference for the loop
  // below.
  std::vector<double> in_c_locale;
  for (const char* text : double_texts) in_c_locale.push_back(read_double_of(text));
  DecimalCommaLocale locale;
  if (!locale.active) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  ASSERT_EQ(std::atof("1,5"), 1.5);  // the C library now reads the comma
  // The comma ends the number even though atof now reads 1.5 from the same text.
  EXPECT_EQ(read_double_of("1,5"), 1.0);
  EXPECT_EQ(read_double_of("2.5"), 2.5);
  for (size_t i = 0; i < in_c_locale.size(); ++i) {
    SCOPED_TRACE(double_texts[i]);
    const double got = read_double_of(double_texts[i]);
    if (std::isnan(in_c_locale[i])) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, in_c_locale[i]);
      EXPECT_EQ(std::signbit(got), std::signbit(in_c_locale[i]));
    }
  }
}

}  // namespace
