// The bracket rule of the characters file's texts: which brackets open and
// close comments, nested comments, and the words inside them.

#include "delta/char_text_comments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row is a text with the three strings expected of it, and the one test body passes the text
// through remove_char_text_comments and twice through char_text_comment_words. The two functions
// are checked on the same input, so what one takes out can be compared with what the other
// returns. Rows do not depend on one another, and a new case needs a row but no new test code.
struct CommentRow {
  const char* name;
  const char* text;
  const char* without;  // remove_char_text_comments
  const char* words;    // char_text_comment_words, inner comments kept
  const char* outer;    // char_text_comment_words, inner comments dropped
};

class CharTextComments : public testing::TestWithParam<CommentRow> {};

TEST_P(CharTextComments, FollowTheBracketRule) {
  const CommentRow& row = GetParam();
  EXPECT_EQ(remove_char_text_comments(row.text), row.without);
  EXPECT_EQ(char_text_comment_words(row.text, false), row.words);
  EXPECT_EQ(char_text_comment_words(row.text, true), row.outer);
}

// In "<a <b>> c" the comment ends at the second '>', leaving " c". In "<a>b c" the '>' before a
// letter closes nothing, so the comment runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharTextComments,
    testing::Values(CommentRow{"PlainText", "leaf blades", "leaf blades", "", ""},
                    CommentRow{"CommentAfterABlank", "culms <maximum height>", "culms ",
                               "maximum height", "maximum height"},
                    CommentRow{"GreaterThanInsideParentheses", "many (>9) families",
                               "many (>9) families", "", ""},
                    CommentRow{"LessThanAfterALetter", "x<y", "x<y", "", ""},
                    CommentRow{"NestedComments", "<a <b>> c", " c", "a <b>", "a "},
                    CommentRow{"ClosedBeforeASlash", "<c>/", "/", "c", "c"},
                    CommentRow{"ClosingBracketThatClosesNothing", "<a>b c", "", "a>b c", "a>b c"},
                    CommentRow{"LeftOpen", "a <open", "a ", "open", "open"},
                    CommentRow{"TwoComments", "<one> word <two>", " word ", "one two", "one two"},
                    CommentRow{"BracketsAfterBrackets", "<a><b>", "", "a b", "a b"}),
    [](const testing::TestParamInfo<CommentRow>& info) { return info.param.name; });

}  // namespace
