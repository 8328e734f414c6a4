#ifndef PELLUX_DELTA_TATTRDESCR_H
#define PELLUX_DELTA_TATTRDESCR_H

#include <string>
#include <string_view>

#include "delta/tAltDescr.h"
#include "delta/tCompactText.h"
#include "delta/tSmallVector.h"
#include "delta/text_scanning.h"

// One attribute of an item: a character number, an optional comment, and
// the values written after the comma, as text and as alternatives. What is
// stored is the number and the text written after it; the comment, the
// values text and the alternatives are read from that text when they are
// asked for, so that a data set of millions of attributes holds little
// more than its text.
class tAttrDescr {
 public:
  using tAlternatives = tSmallVector<tAltDescr, 1>;

  // Reads one attribute text such as "12<note>,1/3-5<rarely>", replacing the
  // previous content. 1 when the text has a values part (even an empty one),
  // 0 when it ends before one. Raises the unterminated comment error.
  int parse_attr(std::string_view text);
  int parse_attr(const char* text);

  // Copies the comment that starts at the '<' under cursor into out,
  // nested brackets included, and moves cursor past its closing '>'.
  // Returns 1; raises the unterminated comment error when end comes first.
  static int extract_comment(const char*& cursor, const char* end, std::string_view& out);

  // 1 when any alternative agrees with the query values; 0 when none does
  // or there are none. The alternatives are tried in written order and read
  // one at a time, up to the first that agrees.
  int compare(const double* query, int count, int exclude_unknown, int use_extremes) const;

  // The character number as written; 0 when the text does not begin with one.
  int char_number() const { return char_number_; }
  // The attribute comment without its outer brackets; empty when none.
  std::string_view comment() const;
  // Everything after the comma, exactly as written; empty when none.
  std::string_view values_text() const;
  // The text written after the character number, as stored: the comment,
  // comma and values that the accessors above read; empty when none.
  std::string_view text_after_number() const { return after_number_.view(); }
  // comment() and values_text() at once.
  void split(std::string_view& comment, std::string_view& values) const {
    split_after_number(after_number_.view(), comment, values);
  }
  // What the attribute says as one text: its values text, or its comment
  // when it has no values (as a text character is coded); the files' bytes.
  std::string_view shown_text() const {
    std::string_view comment_text, values;
    split(comment_text, values);
    return values.empty() ? comment_text : values;
  }
  // to_text() written into text, without a new allocation once text has room.
  void write_text(std::string& text) const;
  // The value alternatives in written order, with their comments.
  tAlternatives alternatives() const;
  // Reads the alternatives one at a time, in written order, into scratch
  // (values, separator and extremes; its comment is left alone) and calls
  // visit(scratch, text, comment) with the alternative's text and comment,
  // until visit returns true; answers whether it did. Allocates nothing once
  // scratch has room for the values, so that a walk over millions of
  // attributes costs no memory.
  template <typename Visit>
  bool visit_alternatives(tAltDescr& scratch, Visit visit) const {
    return visit_texts(values_text(), [&](std::string_view text, std::string_view comment) {
      scratch.parse_alternative(text);
      return visit(static_cast<const tAltDescr&>(scratch), text, comment);
    });
  }

  // The attribute written anew: number, <comment> when there is one, comma, values text.
  std::string to_text() const;

 private:
  // Calls visit(alternative text, comment) for each alternative of a values
  // text, in written order, until visit returns true; answers whether it
  // did. Raises the unterminated comment error.
  template <typename Visit>
  static bool visit_texts(std::string_view values, Visit visit) {
    const char* p = values.data();
    const char* const end = p + values.size();
    while (p < end) {
      const char* const stop = find_first_of(p, end, '/', '<');
      const std::string_view text(p, stop - p);
      std::string_view comment;
      p = stop;
      if (p < end && *p == '<') extract_comment(p, end, comment);
      if (visit(text, comment)) return true;
      if (p == end) break;
      ++p;  // the '/', or whatever follows a comment
    }
    return false;
  }
  // Raises the unterminated comment error that reading the alternatives of
  // values would raise, without reading them.
  static void check_comments(std::string_view values);
  // The text after the number split into its comment and its values text;
  // answers whether there is a values part.
  static bool split_after_number(std::string_view text, std::string_view& comment,
                                 std::string_view& values);

  tCompactText<12> after_number_;  // the attribute as written, from the end of its number
  int char_number_ = 0;
};

// The text between the first '<' and the first '>' of an attribute as
// written (not the '>' that closes it): what the attribute tables of the
// parser's methods show as its comment; empty unless the '<' comes first.
std::string_view first_comment_text(std::string_view attribute);

#endif
