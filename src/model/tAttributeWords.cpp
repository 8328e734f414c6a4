/*
 * Prepares the words of the characters once, in the constructor, and builds the words of single
 * attributes from them. attribute sends a text character to text_words; for others it visits the
 * alternatives, turns each into words through value_words and number_words, and joins them with
 * the character's prepared joiner, comments added by comment_words. Text is squeezed, then
 * decoded, then marked for lower case. That order matters, because the mark is itself a control
 * character that squeezed would drop. After construction no method writes to the members.
 */
#include "model/tAttributeWords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "delta/char_text_comments.h"
#include "delta/number_reading.h"
#include "delta/tAltDescr.h"

namespace {

using tLayout = tDescriptionLayout;

// The braces end the RTF control word, so that the number after the dash is not read as its
// parameter.
constexpr const char* en_dash = "\\endash{}";

// feature and unit return references, so for a character out of range they need an empty string
// that outlives the call.
const std::string no_text;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Pseudo-values travel as doubles among the real ones and are told apart by exact equality, so
// they must be tested before a value is used as a number or a state.
bool is_pseudo(double value) {
  return value == tAltDescr::pseudo_variable || value == tAltDescr::pseudo_unknown ||
         value == tAltDescr::pseudo_inapplicable;
}

}  // namespace

std::string tAttributeWords::squeezed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (is_blank(c)) {
      // A blank is written only after something else, which drops leading blanks and folds runs
      // into one; at most one is then left at the end to remove.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      // Bytes from 0x80 up get here too. Without the cast a signed char would make them negative,
      // and letters outside ASCII would be lost.
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace {

// A text of the data that begins with "|" and a letter keeps that letter
// lower case: the bar becomes the mark that says so.
std::string marked_lower(std::string text) {
  // The bar counts only before a letter: "|von" gets the mark, while "|5" keeps its bar.
  if (text.size() >= 2 && text[0] == '|' && std::isalpha(static_cast<unsigned char>(text[1]))) {
    text[0] = tAttributeWords::keep_lower;
  }
  return text;
}

// Appends words to text with a blank between them.
void append_words(std::string& text, std::string_view words) {
  if (words.empty()) return;
  if (!text.empty()) text += ' ';
  text.append(words);
}

}  // namespace

tAttributeWords::tAttributeWords(const tDeltaCharList& chars, const tDeltaSpecs* specs,
                                 const tCodedMatrix& matrix, const tDescriptionLayout& layout,
                                 const tTextDecoder& decoder)
    : chars(chars), matrix(matrix), layout(layout), decoder(decoder) {
  words.resize(static_cast<size_t>(chars.get_chars_nb()));
  for (int c = 1; c <= chars.get_chars_nb(); ++c) {
    tCharWords& said = words[c - 1];
    said.feature = marked_lower(decoded(words_of(chars.get_char_feature(c))));
    said.unit = decoded(words_of(chars.get_char_unit(c)));
    for (int s = 1; s <= chars.get_states_nb(c); ++s) {
      const std::string_view state = chars.get_state(c, s);
      std::string text = words_of(state);
      // A state that is only a comment is written by its comment's words.
      if (text.empty()) text = squeezed(char_text_comment_words(state, !layout.inner_comments));
      // An entry is added even for a state without words, so that state s stays at s - 1.
      said.states.push_back(marked_lower(decoded(text)));
    }
  }
  // 0 stands for no implicit value, and stays so for every character when there are no parsed
  // specs.
  valueless.assign(words.size(), 0);
  if (specs && specs->is_parsed()) {
    for (int c = 1; c <= chars.get_chars_nb(); ++c) {
      valueless[c - 1] = specs->get_implicit_value(c, 2);
    }
  }
  joiners.resize(words.size());
  for (int c = 1; c <= static_cast<int>(words.size()); ++c) joiners[c - 1] = alternatives_joiner(c);
}

const std::string& tAttributeWords::feature(int c) const {
  return c >= 1 && c <= static_cast<int>(words.size()) ? words[c - 1].feature : no_text;
}

const std::string& tAttributeWords::unit(int c) const {
  return c >= 1 && c <= static_cast<int>(words.size()) ? words[c - 1].unit : no_text;
}

std::string tAttributeWords::decoded(std::string_view text) const {
  return decoder.decoded(text);
}

std::string tAttributeWords::words_of(std::string_view text) {
  return squeezed(remove_char_text_comments(text));
}

std::string tAttributeWords::number_text(double value) {
  // Six significant digits as %g writes them, or the digits of the shortest
  // text that reads back the same when it needs more.
  char text[64];
  int digits = 6;
  // Digits are counted in the scientific form, before the exponent: 2.5 has 2, so the precision
  // stays 6 and the text is "2.5"; 1234567 has 7 and is written in full, where six digits would
  // give 1.23457e+06. Infinities and NaN skip the count.
  if (std::isfinite(value)) {
    const char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    int shortest = 0;
    for (const char* c = text; c < end && *c != 'e'; ++c) {
      if (std::isdigit(static_cast<unsigned char>(*c))) ++shortest;
    }
    digits = std::max(digits, shortest);
  }
  const char* const end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
  return std::string(text, static_cast<size_t>(end - text));
}

std::string tAttributeWords::number_of(int c, double value) const {
  std::string text;
  // With a negative number of places the value is written by number_text, with as many digits as
  // it needs.
  const int places = layout.decimal_places(c);
  if (places >= 0 && std::isfinite(value)) {
    // A double has at most 309 digits before the point; with a sign, the point and the 20 places
    // allowed below, the text needs at most 331 characters.
    char buffer[400];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, std::min(places, 20))
                                .ptr;
    text.assign(buffer, static_cast<size_t>(end - buffer));
  } else {
    text = number_text(value);
  }
  const std::string& point = layout.word(tLayout::word_decimal_point);
  if (point != ".") {
    // The point is replaced after formatting, as to_chars writes '.' whatever the locale; a whole
    // number has none to replace.
    const size_t at = text.find('.');
    if (at != std::string::npos) text.replace(at, 1, point);
  }
  return text;
}

std::string tAttributeWords::state(int c, double state) const {
  // Unlike in feature and unit, c is not checked here and must be in range.
  const std::vector<std::string>& states = words[c - 1].states;
  // The value comes as a double: 2 gives the second state, while 2.5, or 7 among five states, is
  // written as a number.
  if (state == std::floor(state) && state >= 1 && state <= static_cast<double>(states.size())) {
    return states[static_cast<size_t>(state) - 1];
  }
  return number_text(state);
}

std::string tAttributeWords::listed(int c, const std::vector<std::string>& pieces,
                                    tLayout::tWord word) const {
  const std::string& comma =
      layout.word(layout.has(c, tLayout::flag_alternate_comma) ? tLayout::word_alternate_comma
                                                               : tLayout::word_comma);
  const std::string& joiner = layout.word(word);
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      const bool last = k + 1 == pieces.size();
      // Two pieces take no comma, as in "a and b". With "," and "and", three give "a, b, and c",
      // or "a, b and c" under flag_omit_final_comma.
      if (!last || (pieces.size() > 2 && !layout.has(c, tLayout::flag_omit_final_comma))) {
        text += comma;
      }
      text += ' ';
      if (last) text += joiner + ' ';
    }
    text += pieces[k];
  }
  return text;
}

std::string tAttributeWords::comment_words(std::string_view comment, bool bare) const {
  if (!layout.comments || comment.empty()) return {};
  std::string text =
      squeezed(layout.inner_comments ? std::string(comment) : remove_comments(comment));
  // Tested again after squeezing: a comment of blanks, or of inner comments that were removed,
  // would otherwise leave an empty pair of brackets.
  if (text.empty()) return {};
  text = decoded(text);
  if (layout.replace_angle_brackets) {
    for (char& c : text) c = c == '<' ? '(' : c == '>' ? ')' : c;
    // bare matters only in this branch; kept angle brackets are written in either case.
    return bare ? text : "(" + text + ")";
  }
  return "<" + text + ">";
}

std::string tAttributeWords::text_words(const tAttrDescr& attribute) const {
  // The text of a text character is written as a comment; its outer
  // brackets are never printed, the comments nested in it are printed in
  // parentheses, or left out when the layout omits inner comments.
  const std::string_view text = attribute.text_after_number();
  std::string out;
  int depth = 0;
  for (const char c : text) {
    if (c == '<') {
      // Depth 1 is the outer bracket, which is not printed: "<red <dark> leaf>" gives "red (dark)
      // leaf", or "red leaf" when inner comments are omitted. The depth is counted in both cases,
      // as the skipping below depends on it.
      if (depth++ > 0 && layout.inner_comments) out += '(';
    } else if (c == '>') {
      // An unmatched '>' is dropped and does not take the depth below 0.
      if (depth > 0 && --depth > 0 && layout.inner_comments) out += ')';
    } else if (depth > 1 && !layout.inner_comments) {
      continue;
    } else if (c != ',' || depth > 0 || !out.empty()) {
      // Commas that come before any text and outside brackets do not get here.
      out += c;
    }
  }
  return marked_lower(decoded(squeezed(out)));
}

std::string tAttributeWords::number_words(int c, const tAltDescr& alternative) const {
  const tAltDescr::tValues& values = alternative.values();
  const char* dash = layout.typesetting_marks ? en_dash : "-";
  size_t first = 0;
  size_t last = values.size();
  std::string low;
  // An extreme is split off only while another value remains, so at least one is left as the
  // normal value. With both extremes and a plain dash, 1, 3, 5, 9 reads "(1-)3-5(-9)".
  if ((alternative.extremes() & tAltDescr::extreme_low) && last - first > 1) {
    low = "(" + number_of(c, values[first++]) + dash + ")";
  }
  std::string high;
  if ((alternative.extremes() & tAltDescr::extreme_high) && last - first > 1) {
    high = std::string("(") + dash + number_of(c, values[--last]) + ")";
  }
  // Only the upper normal and extreme values are kept for a character of maxima.
  if (layout.has(c, tLayout::flag_omit_lower)) {
    // The same values read "5(-9)" here. last - 1 needs at least one value, which value_words
    // checks before it calls this method.
    low.clear();
    first = last - 1;
  }
  std::string text = low;
  const std::string joiner = alternative.separator() == '&'
                                 ? " " + layout.word(tLayout::word_and) + " "
                                 : std::string(dash);
  for (size_t k = first; k < last; ++k) {
    if (k > first) text += joiner;
    text += number_of(c, values[k]);
  }
  text += high;
  const std::string& unit = words[c - 1].unit;
  if (!unit.empty()) {
    if (!layout.has(c, tLayout::flag_omit_space_before)) text += ' ';
    text += unit;
  }
  return text;
}

std::string tAttributeWords::value_words(int c, const tAltDescr& alternative) const {
  const tAltDescr::tValues& values = alternative.values();
  if (values.size() == 0) return {};
  // Reached only for a character without states; attribute itself writes out the states of the
  // others.
  if (values[0] == tAltDescr::pseudo_variable) return layout.word(tLayout::word_variable);
  if (is_pseudo(values[0])) return {};
  if (matrix.is_numeric(c)) return number_words(c, alternative);
  std::vector<std::string> states;
  for (const double value : values) states.push_back(state(c, value));
  if (alternative.separator() == '-') {
    std::string text;
    for (const std::string& state : states) {
      if (!text.empty()) text += ' ' + layout.word(tLayout::word_to) + ' ';
      text += state;
    }
    return text;
  }
  return listed(c, states, tLayout::word_and);
}

std::string tAttributeWords::alternatives_joiner(int c) const {
  // Characters whose linked attributes are joined by commas have their
  // alternatives joined by the word alone.
  std::string joiner;
  if (layout.comma_set(c) == 0) {
    joiner +=
        layout.word(layout.has(c, tLayout::flag_alternate_comma) ? tLayout::word_alternate_comma
                                                                 : tLayout::word_comma);
  }
  joiner += ' ';
  if (!layout.has(c, tLayout::flag_omit_or)) joiner += layout.word(tLayout::word_or) + ' ';
  return joiner;
}

std::string tAttributeWords::attribute(int c, const tAttrDescr& attribute) const {
  if (chars.get_char_type(c) & char_text) return text_words(attribute);
  std::string_view comment, values;
  attribute.split(comment, values);
  tAltDescr scratch;
  // A value of a numeric character that is no number makes the attribute
  // unknown, as in the coded matrix: nothing is said.
  if (matrix.is_numeric(c) &&
      attribute.visit_alternatives(scratch,
                                   [](const tAltDescr&, std::string_view text, std::string_view) {
                                     return !is_readable_numeric_value(text);
                                   })) {
    return {};
  }
  // The word for an inapplicable value is written only where another
  // alternative has a value ("1/-"), never for "-" alone.
  bool has_value = false;
  if (layout.inapplicables && values.find('-') != std::string_view::npos) {
    attribute.visit_alternatives(
        scratch, [&](const tAltDescr& alternative, std::string_view, std::string_view) {
          const tAltDescr::tValues& v = alternative.values();
          // Overwritten at each alternative, so the visit has to end at the first true: in "1/-"
          // the 1 sets it and the "-" must not clear it again.
          has_value = v.size() > 0 && v[0] != tAltDescr::pseudo_unknown &&
                      v[0] != tAltDescr::pseudo_inapplicable;
          return has_value;
        });
  }
  const std::string& joiner = joiners[c - 1];
  std::string said;
  attribute.visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view, std::string_view note) {
        const tAltDescr::tValues& v = alternative.values();
        const bool wordless = v.size() == 0 || v[0] == tAltDescr::pseudo_unknown ||
                              v[0] == tAltDescr::pseudo_inapplicable;
        std::string piece;
        // Must come before the call of value_words, which would give the single word for a
        // variable value instead of the states.
        if (v.size() > 0 && v[0] == tAltDescr::pseudo_variable && chars.get_states_nb(c) > 0) {
          // Variable: any of the states.
          for (const std::string& state : words[c - 1].states) {
            if (!piece.empty()) piece += joiner;
            piece += state;
          }
        } else if (v.size() > 0 && v[0] == tAltDescr::pseudo_inapplicable) {
          if (has_value && layout.inapplicables) piece = layout.word(tLayout::word_not_applicable);
        } else {
          piece = value_words(c, alternative);
        }
        // The comment of a value that gives no words is written without brackets.
        append_words(piece, comment_words(note, wordless));
        if (!piece.empty()) {
          // The joiner goes only between pieces that have words, so an alternative that says
          // nothing leaves no stray joiner.
          if (!said.empty()) said += joiner;
          said += piece;
        }
        return false;
      });
  // Nothing but unknown or inapplicable values: nothing is said, whatever the comment.
  if (said.empty() && !values.empty()) return {};
  // No value: the implicit value of an attribute without one, when there is one.
  if (values.empty() && valueless[c - 1] != 0) said = state(c, valueless[c - 1]);
  std::string text = comment_words(comment, true);
  append_words(text, said);
  return text;
}
