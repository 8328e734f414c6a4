#include "model/tDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "delta/tAltDescr.h"
#include "delta/tAttrDescr.h"

namespace {

constexpr const char* en_dash = "\\endash{}";

// A comment written without its outer brackets, in parentheses, with the
// comments nested in it in square brackets.
std::string bracketed(std::string_view comment) {
  std::string text = "(";
  for (const char c : comment) text += c == '<' ? '[' : c == '>' ? ']' : c;
  return text + ')';
}

// The text of a text character: its comments' words, nested ones in parentheses.
std::string text_words(std::string_view text) {
  std::string out;
  int depth = 0;
  for (const char c : text) {
    if (c == '<') {
      if (depth++ > 0) out += '(';
    } else if (c == '>') {
      if (depth > 0 && --depth > 0) out += ')';
    } else if (c != ',' || depth > 0 || !out.empty()) {
      out += c;
    }
  }
  return tDescription::words_of(out);
}

// Pieces joined as a list: "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& pieces, const char* joiner) {
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) text += k + 1 == pieces.size() ? std::string(" ") + joiner + " " : ", ";
    text += pieces[k];
  }
  return text;
}

bool is_pseudo(double value) {
  return value == tAltDescr::pseudo_variable || value == tAltDescr::pseudo_unknown ||
         value == tAltDescr::pseudo_inapplicable;
}

}  // namespace

tDescription::tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tCodedMatrix& matrix)
    : chars(chars), items(items), matrix(matrix), words(chars.get_chars_nb()) {
  for (int c = 1; c <= chars.get_chars_nb(); ++c) {
    tCharWords& said = words[c - 1];
    said.feature = words_of(chars.get_char_feature(c));
    said.unit = words_of(chars.get_char_unit(c));
    for (int s = 1; s <= chars.get_states_nb(c); ++s) {
      said.states.push_back(words_of(chars.get_state(c, s)));
    }
  }
}

std::string tDescription::words_of(std::string_view text) {
  std::string out;
  for (const char c : remove_comments(text)) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string tDescription::capitalized(std::string text) {
  size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '{' || c == '}' || c == ' ') {
      ++k;
    } else if (c == '\\' && k + 1 < text.size() &&
               std::isalpha(static_cast<unsigned char>(text[k + 1]))) {
      ++k;
      while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) ++k;
      if (k < text.size() && text[k] == '-') ++k;
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    } else {
      if (std::islower(static_cast<unsigned char>(c))) {
        text[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      break;
    }
  }
  return text;
}

std::string tDescription::number_text(double value) {
  // Six significant digits as %g writes them, or the digits of the shortest
  // text that reads back the same when it needs more.
  char text[64];
  int digits = 6;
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

std::string tDescription::state_words(int c, double state) const {
  const std::vector<std::string>& states = words[c - 1].states;
  if (state == std::floor(state) && state >= 1 && state <= static_cast<double>(states.size())) {
    return states[static_cast<size_t>(state) - 1];
  }
  return number_text(state);
}

std::string tDescription::value_words(int c, const tAltDescr& alternative) const {
  const tAltDescr::tValues& values = alternative.values();
  if (values.size() == 0) return {};
  if (values[0] == tAltDescr::pseudo_variable) return "variable";
  if (is_pseudo(values[0])) return {};
  if (chars.get_states_nb(c) > 0) {
    std::vector<std::string> states;
    for (const double state : values) states.push_back(state_words(c, state));
    if (alternative.separator() == '-' && states.size() == 2) {
      return states[0] + " to " + states[1];
    }
    return listed(states, "and");
  }
  // A numeric value: its normal values between the extremes written apart.
  size_t first = 0;
  size_t last = values.size();
  std::string text;
  if ((alternative.extremes() & tAltDescr::extreme_low) && last - first > 1) {
    text += "(" + number_text(values[first++]) + en_dash + ")";
  }
  std::string high;
  if ((alternative.extremes() & tAltDescr::extreme_high) && last - first > 1) {
    high = std::string("(") + en_dash + number_text(values[--last]) + ")";
  }
  const char* joiner = alternative.separator() == '&' ? " and " : en_dash;
  for (size_t k = first; k < last; ++k) {
    if (k > first) text += joiner;
    text += number_text(values[k]);
  }
  return text + high;
}

std::string tDescription::character_words(int item, int c, const tAttrDescr* attribute,
                                          bool implicit) const {
  const tCodedMatrix::tCellKind kind = matrix.get_kind(item, c);
  if (kind == tCodedMatrix::cell_not_coded || kind == tCodedMatrix::cell_inapplicable ||
      kind == tCodedMatrix::cell_inapplicable_by_rule) {
    return {};
  }
  const std::string& feature = words[c - 1].feature;
  const auto with_feature = [&](const std::string& words) {
    if (words.empty()) return std::string();
    return feature.empty() ? words : feature + ' ' + words;
  };
  if (kind == tCodedMatrix::cell_implicit) {
    return implicit ? with_feature(state_words(c, matrix.get_implicit_value(c))) : std::string();
  }
  if (attribute == nullptr) return {};

  std::string_view comment, values;
  attribute->split(comment, values);
  if (chars.get_char_type(c) & char_text) {
    return with_feature(text_words(attribute->text_after_number()));
  }
  const std::string& unit = words[c - 1].unit;
  struct tPiece {
    std::string value;
    std::string comment;
  };
  std::vector<tPiece> pieces;
  tAltDescr scratch;
  attribute->visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view, std::string_view note) {
        tPiece piece{value_words(c, alternative), note.empty() ? "" : bracketed(note)};
        if (!piece.value.empty() || !piece.comment.empty()) pieces.push_back(std::move(piece));
        return false;
      });
  // The unit follows a number before its comment, and the last number.
  size_t last_number = pieces.size();
  if (matrix.is_numeric(c)) {
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (!pieces[k].value.empty() && pieces[k].value != "variable") last_number = k;
    }
  }
  std::vector<std::string> said;
  for (size_t k = 0; k < pieces.size(); ++k) {
    std::string piece = pieces[k].value;
    const bool number = matrix.is_numeric(c) && !piece.empty() && piece != "variable";
    if (number && !unit.empty() && (k == last_number || !pieces[k].comment.empty())) {
      piece += ' ' + unit;
    }
    if (!pieces[k].comment.empty()) piece += (piece.empty() ? "" : " ") + pieces[k].comment;
    said.push_back(std::move(piece));
  }
  std::string values_said = listed(said, "or");
  if (!comment.empty()) {
    values_said = bracketed(comment) + (values_said.empty() ? "" : " " + values_said);
  }
  return with_feature(values_said);
}

std::vector<std::string> tDescription::phrases(int item, const std::vector<int>& characters,
                                               bool implicit) const {
  std::vector<std::string> said(characters.size());
  if (item < 1 || item > matrix.get_items_nb()) return said;
  // The first attribute of each character, found once for every character asked.
  std::vector<const tAttrDescr*> first(static_cast<size_t>(matrix.get_chars_nb()) + 1, nullptr);
  if (const tDeltaItemList::tItemDescr* described = items.get_item(item)) {
    for (const tAttrDescr& attribute : described->attributes) {
      const int c = attribute.char_number();
      if (c >= 1 && c < static_cast<int>(first.size()) && first[c] == nullptr) {
        first[c] = &attribute;
      }
    }
  }
  // A variant item says in its main item's words what it takes from it.
  if (const int main_item = items.get_main_item(item)) {
    for (const tAttrDescr& attribute : items.get_item(main_item)->attributes) {
      const int c = attribute.char_number();
      if (c >= 1 && c < static_cast<int>(first.size()) && first[c] == nullptr &&
          matrix.is_inherited(item, c)) {
        first[c] = &attribute;
      }
    }
  }
  size_t first_said = said.size();
  size_t last_said = said.size();
  for (size_t k = 0; k < characters.size(); ++k) {
    const int c = characters[k];
    if (c < 1 || c > matrix.get_chars_nb()) continue;
    said[k] = character_words(item, c, first[c], implicit);
    if (said[k].empty()) continue;
    if (first_said == said.size()) first_said = k;
    last_said = k;
  }
  if (first_said == said.size()) return said;
  said[first_said] = capitalized(std::move(said[first_said]));
  if (said[last_said].back() != '.') said[last_said] += '.';
  return said;
}

std::string tDescription::describe(int item, const std::vector<int>& characters,
                                   bool implicit) const {
  std::string text;
  for (const std::string& phrase : phrases(item, characters, implicit)) {
    if (phrase.empty()) continue;
    if (!text.empty()) text += "; ";
    text += phrase;
  }
  return text;
}
