// The comment rule of characters-file texts: which brackets delimit.

#include "delta/text_comments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether a bracket delimits depends on its neighbours. In "<fewer than 3 >2> seeds" the first '>'
// stands before a digit and stays inside the comment; the one before the blank closes it.
TEST(TextComments, FollowTheBracketRuleOfTheDeltaStandard) {
  struct Case {
    const char* name;
    const char* text;
    const char* plain;
  };
  // Only the comment itself goes, not the blanks around it, so "leaf <of adult plants> length"
  // keeps two blanks in a row.
  const Case cases[] = {
      {"a closing bracket before a digit is text", "many (>9) families", "many (>9) families"},
      {"nested comments are one comment", "<a <b>>", ""},
      {"an opening bracket after a letter is text", "x<y", "x<y"},
      {"a closing bracket before the ending slash delimits", "<c>/", "/"},
      {"a comment between words", "leaf <of adult plants> length", "leaf  length"},
      {"a comment at the end", "length <excluding the petiole>", "length "},
      {"comments side by side", "<a><b> c", " c"},
      {"a comment after a bracket", "(x) <y>", "(x) "},
      {"an opening bracket after a parenthesis is text", "(<x>)", "(<x>)"},
      {"a comparison inside a comment", "<fewer than 3 >2> seeds", " seeds"},
      {"a bracket that closes nothing is text", "a > b", "a > b"},
      {"a closing bracket before a letter does not close", "<a>b c> d", " d"},
      {"a comment that never closes runs to the end", "x <y z", "x "},
      {"comments over joined lines", "<one\ntwo> three", " three"},
      {"no comment", "leaf shape", "leaf shape"},
      {"empty", "", ""},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the name tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(remove_text_comments(c.text), c.plain) << c.name;
}

}  // namespace
