#include "model/tDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "delta/char_text_comments.h"
#include "delta/tAltDescr.h"
#include "delta/tAttrDescr.h"
#include "model/tRichText.h"
#include "work/task_runner.h"

namespace {

using tLayout = tDescriptionLayout;

constexpr const char* en_dash = "\\endash{}";
// Stands for the '|' before a letter that must stay lower case at the start
// of a sentence, until the sentences are made; then it is dropped.
constexpr char keep_lower = '\x01';

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_pseudo(double value) {
  return value == tAltDescr::pseudo_variable || value == tAltDescr::pseudo_unknown ||
         value == tAltDescr::pseudo_inapplicable;
}

// The text with its blanks squeezed to one and trimmed, and every control
// character (which no data text should hold) dropped.
std::string squeezed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (is_blank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A text of the data that begins with "|" and a letter keeps that letter
// lower case: the bar becomes the mark that says so.
std::string marked_lower(std::string text) {
  if (text.size() >= 2 && text[0] == '|' && std::isalpha(static_cast<unsigned char>(text[1]))) {
    text[0] = keep_lower;
  }
  return text;
}

// Appends words to text with a blank between them.
void append_words(std::string& text, std::string_view words) {
  if (words.empty()) return;
  if (!text.empty()) text += ' ';
  text.append(words);
}

// The number of leading words of feature that are those of first, whole
// words separated by blanks.
size_t shared_words_length(std::string_view first, std::string_view feature) {
  size_t shared = 0;
  size_t k = 0;
  while (k < feature.size() && k < first.size()) {
    const size_t end_feature = std::min(feature.find(' ', k), feature.size());
    const size_t end_first = std::min(first.find(' ', k), first.size());
    if (end_feature != end_first ||
        feature.substr(k, end_feature - k) != first.substr(k, end_first - k)) {
      break;
    }
    shared = end_feature;
    k = end_feature + 1;
  }
  return shared;
}

// Whether text ends with word, the RTF marks, braces and blanks after it skipped.
bool ends_with(std::string_view text, const std::string& word) {
  if (word.empty()) return false;
  for (;;) {
    while (!text.empty() && (is_blank(text.back()) || text.back() == '{' || text.back() == '}')) {
      text.remove_suffix(1);
    }
    // A control word at the end: a backslash, letters and maybe a number.
    size_t k = text.size();
    while (k > 0 && (std::isdigit(static_cast<unsigned char>(text[k - 1])) || text[k - 1] == '-'))
      --k;
    const size_t digits = k;
    while (k > 0 && std::isalpha(static_cast<unsigned char>(text[k - 1]))) --k;
    const bool control_word =
        k > 0 && k < digits && text[k - 1] == '\\' && (k < 2 || text[k - 2] != '\\');
    if (!control_word) break;
    text.remove_suffix(text.size() - (k - 1));
  }
  return text.size() >= word.size() && text.substr(text.size() - word.size()) == word;
}

}  // namespace

tDescription::tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tCodedMatrix& matrix)
    : chars(chars),
      items(items),
      matrix(matrix),
      default_layout(chars.get_chars_nb()),
      layout(default_layout),
      decoder(bytes_decoder) {
  read_words();
}

tDescription::tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tDeltaSpecs* specs, const tCodedMatrix& matrix,
                           const tDescriptionLayout& layout, const tTextDecoder& decoder)
    : chars(chars), items(items), matrix(matrix), layout(layout), decoder(decoder) {
  read_words();
  if (specs && specs->is_parsed()) {
    for (int c = 1; c <= chars.get_chars_nb(); ++c)
      valueless[c - 1] = specs->get_implicit_value(c, 2);
  }
}

void tDescription::read_words() {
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
      said.states.push_back(marked_lower(decoded(text)));
    }
  }
  valueless.assign(words.size(), 0);
  joiners.resize(words.size());
  for (int c = 1; c <= static_cast<int>(words.size()); ++c) joiners[c - 1] = alternatives_joiner(c);
}

std::string tDescription::decoded(std::string_view text) const {
  return decoder.decoded(text);
}

std::string tDescription::words_of(std::string_view text) {
  return squeezed(remove_char_text_comments(text));
}

std::string tDescription::capitalized(std::string text) {
  capitalize(text, 0);
  return text;
}

void tDescription::capitalize(std::string& text, size_t from) {
  size_t k = from;
  while (k < text.size()) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c == '{' || c == '}' || c == ' ' || c == '<' || c == '(' || c == '[' || c == '"' ||
        c == '\'') {
      ++k;
    } else if (c == '\\' && k + 1 < text.size() &&
               std::isalpha(static_cast<unsigned char>(text[k + 1]))) {
      ++k;
      while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) ++k;
      if (k < text.size() && text[k] == '-') ++k;
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
      if (k < text.size() && text[k] == ' ') ++k;
    } else if (c == 0xE2 && k + 2 < text.size() &&
               static_cast<unsigned char>(text[k + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[k + 2]) == 0x98 ||
                static_cast<unsigned char>(text[k + 2]) == 0x9C)) {
      k += 3;  // an opening quotation mark, single or double
    } else if (c == static_cast<unsigned char>(keep_lower) || c == '|') {
      text.erase(k, 1);
      break;
    } else if (c == 0xC3 && k + 1 < text.size()) {
      // A Latin-1 letter in UTF-8: a-grave to thorn, but not the division sign.
      const auto next = static_cast<unsigned char>(text[k + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        text[k + 1] = static_cast<char>(next - 0x20);
      break;
    } else {
      if (std::islower(c)) text[k] = static_cast<char>(std::toupper(c));
      break;
    }
  }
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

int tDescription::main_item(int item) const {
  return items.get_main_item(item);
}

std::string tDescription::number_of(int c, double value) const {
  std::string text;
  const int places = layout.decimal_places(c);
  if (places >= 0 && std::isfinite(value)) {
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
    const size_t at = text.find('.');
    if (at != std::string::npos) text.replace(at, 1, point);
  }
  return text;
}

std::string tDescription::state_words(int c, double state) const {
  const std::vector<std::string>& states = words[c - 1].states;
  if (state == std::floor(state) && state >= 1 && state <= static_cast<double>(states.size())) {
    return states[static_cast<size_t>(state) - 1];
  }
  return number_text(state);
}

std::string tDescription::listed(int c, const std::vector<std::string>& pieces,
                                 tLayout::tWord word) const {
  const std::string& comma =
      layout.word(layout.has(c, tLayout::flag_alternate_comma) ? tLayout::word_alternate_comma
                                                               : tLayout::word_comma);
  const std::string& joiner = layout.word(word);
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      const bool last = k + 1 == pieces.size();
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

std::string tDescription::comment_words(std::string_view comment, bool bare) const {
  if (!layout.comments || comment.empty()) return {};
  std::string text =
      squeezed(layout.inner_comments ? std::string(comment) : remove_comments(comment));
  if (text.empty()) return {};
  text = decoded(text);
  if (layout.replace_angle_brackets) {
    for (char& c : text) c = c == '<' ? '(' : c == '>' ? ')' : c;
    return bare ? text : "(" + text + ")";
  }
  return "<" + text + ">";
}

std::string tDescription::text_words(const tAttrDescr& attribute) const {
  // The text of a text character is written as a comment; its outer
  // brackets are never printed, the comments nested in it are printed in
  // parentheses, or left out when the layout omits inner comments.
  const std::string_view text = attribute.text_after_number();
  std::string out;
  int depth = 0;
  for (const char c : text) {
    if (c == '<') {
      if (depth++ > 0 && layout.inner_comments) out += '(';
    } else if (c == '>') {
      if (depth > 0 && --depth > 0 && layout.inner_comments) out += ')';
    } else if (depth > 1 && !layout.inner_comments) {
      continue;
    } else if (c != ',' || depth > 0 || !out.empty()) {
      out += c;
    }
  }
  return marked_lower(decoded(squeezed(out)));
}

std::string tDescription::number_words(int c, const tAltDescr& alternative) const {
  const tAltDescr::tValues& values = alternative.values();
  const char* dash = layout.typesetting_marks ? en_dash : "-";
  size_t first = 0;
  size_t last = values.size();
  std::string low;
  if ((alternative.extremes() & tAltDescr::extreme_low) && last - first > 1) {
    low = "(" + number_of(c, values[first++]) + dash + ")";
  }
  std::string high;
  if ((alternative.extremes() & tAltDescr::extreme_high) && last - first > 1) {
    high = std::string("(") + dash + number_of(c, values[--last]) + ")";
  }
  // Only the upper normal and extreme values are kept for a character of maxima.
  if (layout.has(c, tLayout::flag_omit_lower)) {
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

std::string tDescription::value_words(int c, const tAltDescr& alternative) const {
  const tAltDescr::tValues& values = alternative.values();
  if (values.size() == 0) return {};
  if (values[0] == tAltDescr::pseudo_variable) return layout.word(tLayout::word_variable);
  if (is_pseudo(values[0])) return {};
  if (matrix.is_numeric(c)) return number_words(c, alternative);
  std::vector<std::string> states;
  for (const double state : values) states.push_back(state_words(c, state));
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

std::string tDescription::alternatives_joiner(int c) const {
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

std::string tDescription::attribute_words(int c, const tAttrDescr& attribute) const {
  if (chars.get_char_type(c) & char_text) return text_words(attribute);
  std::string_view comment, values;
  attribute.split(comment, values);
  // The word for an inapplicable value is written only where another
  // alternative has a value ("1/-"), never for "-" alone.
  bool has_value = false;
  tAltDescr scratch;
  if (layout.inapplicables && values.find('-') != std::string_view::npos) {
    attribute.visit_alternatives(
        scratch, [&](const tAltDescr& alternative, std::string_view, std::string_view) {
          const tAltDescr::tValues& v = alternative.values();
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
          if (!said.empty()) said += joiner;
          said += piece;
        }
        return false;
      });
  // Nothing but unknown or inapplicable values: nothing is said, whatever the comment.
  if (said.empty() && !values.empty()) return {};
  // No value: the implicit value of an attribute without one, when there is one.
  if (values.empty() && valueless[c - 1] != 0) said = state_words(c, valueless[c - 1]);
  std::string text = comment_words(comment, true);
  append_words(text, said);
  return text;
}

void tDescription::find_attributes(int item, tAttributes& found) const {
  const size_t size = words.size() + 1;
  found.own.assign(size, nullptr);
  found.inherited.clear();
  const tDeltaItemList::tItemDescr* described = items.get_item(item);
  if (!described) return;
  const auto first_of = [size](const tDeltaItemList::tItemDescr& record,
                               std::vector<const tAttrDescr*>& first) {
    for (const tAttrDescr& attribute : record.attributes) {
      const int c = attribute.char_number();
      if (c >= 1 && static_cast<size_t>(c) < size && first[c] == nullptr) first[c] = &attribute;
    }
  };
  first_of(*described, found.own);
  const int main = main_item(item);
  if (main != 0 && layout.variants != tLayout::variants_as_coded) {
    found.inherited.assign(size, nullptr);
    first_of(*items.get_item(main), found.inherited);
  }
}

const tAttrDescr* tDescription::attribute_for(int c, const tAttributes& found) const {
  const tAttrDescr* own = found.own[c];
  if (found.inherited.empty()) return own;
  const tAttrDescr* inherited = found.inherited[c];
  if (layout.variants == tLayout::variants_in_full) return own ? own : inherited;
  // Only what differs from the main item.
  if (own && inherited && own->text_after_number() == inherited->text_after_number()) {
    return nullptr;
  }
  return own;
}

bool tDescription::say(int item, int c, const tAttributes& found, std::string& out) const {
  if (layout.has(c, tLayout::flag_taxon_images)) {
    // The placeholder of the item's images: their words, whatever the item codes there.
    const size_t from = out.size();
    for (const std::string& image : layout.taxon_images(item)) {
      if (out.size() > from) out += layout.word(tLayout::word_semicolon) + ' ';
      out += decoded(image);
    }
    return out.size() > from;
  }
  const tAttrDescr* attribute = attribute_for(c, found);
  if (attribute) {
    const std::string said = attribute_words(c, *attribute);
    out += said;
    return !said.empty();
  }
  if (matrix.get_kind(item, c) != tCodedMatrix::cell_implicit ||
      (main_item(item) != 0 && layout.variants != tLayout::variants_in_full)) {
    return false;
  }
  const std::vector<int>& added = layout.added_characters(item);
  if (!layout.implicit_values && !layout.is_emphasized(item, c) &&
      !std::binary_search(added.begin(), added.end(), c)) {
    return false;
  }
  const std::string state = state_words(c, matrix.get_implicit_value(c));
  out += state;
  return !state.empty();
}

std::vector<int> tDescription::characters_for(int item, const std::vector<int>& characters) const {
  const std::vector<int>& added = layout.added_characters(item);
  const std::vector<int>& emphasized = layout.emphasized_characters(item);
  if (added.empty() && emphasized.empty()) return characters;
  std::vector<int> extra;
  std::set_union(added.begin(), added.end(), emphasized.begin(), emphasized.end(),
                 std::back_inserter(extra));
  std::vector<int> sorted = characters;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> missing;
  std::set_difference(extra.begin(), extra.end(), sorted.begin(), sorted.end(),
                      std::back_inserter(missing));
  if (missing.empty()) return characters;
  // Characters in ascending order take the added ones in their place; any
  // other order, after them.
  std::vector<int> all = characters;
  all.insert(all.end(), missing.begin(), missing.end());
  if (std::is_sorted(characters.begin(), characters.end())) std::sort(all.begin(), all.end());
  return all;
}

void tDescription::assemble(int item, const std::vector<int>& characters, std::string& out,
                            std::vector<size_t>* bounds) const {
  if (bounds) bounds->assign(characters.size() + 1, 0);
  if (item < 1 || item > matrix.get_items_nb()) return;
  tAttributes found;
  find_attributes(item, found);
  const std::string& full_stop = layout.word(tLayout::word_full_stop);
  const std::map<int, std::string>& subheadings = layout.subheadings();
  bool said_any = false;
  size_t last_start = 0;  // where the phrase said last begins in out
  int last_c = 0;
  std::string_view sentence_feature;  // the feature of the sentence's first attribute
  std::string rest;
  // Ends the phrase said last: its sentence, when it is not continued.
  const auto end_sentence = [&](bool paragraph) {
    if (!layout.has(last_c, tLayout::flag_omit_period) &&
        !ends_with(std::string_view(out).substr(last_start), full_stop)) {
      out += full_stop;
    }
    out += paragraph ? '\n' : ' ';
  };
  std::vector<bool> saying(bounds ? characters.size() : 0, false);
  for (size_t k = 0; k < characters.size(); ++k) {
    const int c = characters[k];
    if (c < 1 || c > matrix.get_chars_nb()) continue;
    rest.clear();
    if (!say(item, c, found, rest)) continue;
    std::string_view feature = words[c - 1].feature;
    // The paragraphs and subheadings passed since the last attribute said.
    const int from = c > last_c ? last_c : c - 1;
    bool paragraph = !said_any;
    for (int p = from + 1; p <= c && !paragraph; ++p) {
      paragraph = layout.has(p, tLayout::flag_new_paragraph);
    }
    const std::string* subheading = nullptr;
    if (!subheadings.empty()) {
      auto heading = subheadings.upper_bound(c);
      if (heading != subheadings.begin() && (--heading)->first > from) {
        subheading = &heading->second;
      }
    }
    const int link = layout.link_set(c);
    const bool continued = said_any && !paragraph && subheading == nullptr && link != 0 &&
                           link == layout.link_set(last_c);
    if (continued) {
      const int comma = layout.comma_set(c);
      const bool by_comma = comma != 0 && comma == layout.comma_set(last_c);
      out += layout.word(by_comma ? tLayout::word_comma : tLayout::word_semicolon);
      out += ' ';
      feature.remove_prefix(shared_words_length(sentence_feature, feature));
      if (!feature.empty() && feature[0] == ' ') feature.remove_prefix(1);
    } else {
      if (said_any) end_sentence(paragraph);
      sentence_feature = feature;
    }
    if (bounds) {
      (*bounds)[k] = out.size();
      saying[k] = true;
    }
    last_start = out.size();
    if (subheading != nullptr) {
      out += *subheading;
      out += ' ';
    }
    if (layout.character_numbers) {
      out += '(';
      out += std::to_string(c);
      out += ") ";
    }
    const size_t body = out.size();
    const bool emphasized = layout.is_emphasized(item, c);
    if (emphasized) out += "\\b{}";
    if (!feature.empty()) {
      const bool bold = layout.has(c, tLayout::flag_emphasize_feature);
      if (bold) out += "\\b{}";
      out += feature;
      if (bold) out += "\\b0{}";
      if (!rest.empty()) out += ' ';
    }
    out += rest;
    if (emphasized) out += "\\b0{}";
    if (!continued) capitalize(out, body);
    said_any = true;
    last_c = c;
  }
  if (said_any) {
    end_sentence(false);
    out.pop_back();  // the blank after the last sentence
  }
  if (!bounds) return;
  // A character that says nothing has an empty phrase where the next one begins.
  bounds->back() = out.size();
  for (size_t k = characters.size(); k-- > 0;) {
    if (!saying[k]) (*bounds)[k] = (*bounds)[k + 1];
  }
}

std::vector<std::string> tDescription::phrases(int item, const std::vector<int>& characters) const {
  std::string text;
  std::vector<size_t> bounds;
  assemble(item, characters, text, &bounds);
  std::vector<std::string> phrases(characters.size());
  for (size_t k = 0; k < characters.size(); ++k) {
    phrases[k] = text.substr(bounds[k], bounds[k + 1] - bounds[k]);
    if (phrases[k].find(keep_lower) != std::string::npos) {
      phrases[k].erase(std::remove(phrases[k].begin(), phrases[k].end(), keep_lower),
                       phrases[k].end());
    }
  }
  return phrases;
}

std::string tDescription::describe(int item, const std::vector<int>& characters) const {
  std::string text;
  assemble(item, characters_for(item, characters), text, nullptr);
  if (text.find(keep_lower) != std::string::npos) {
    text.erase(std::remove(text.begin(), text.end(), keep_lower), text.end());
  }
  return text;
}

std::vector<tDescription::tWritten> tDescription::describe_items(const std::vector<int>& described,
                                                                 const std::vector<int>& characters,
                                                                 const tFinish& finish,
                                                                 const tFinish& finish_heading,
                                                                 tWork& work) const {
  std::vector<tWritten> texts(described.size());
  work.add_total(static_cast<long long>(described.size()));
  const auto describe_run = [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      const int item = described[k];
      texts[k].text = finish(describe(item, characters));
      texts[k].heading = finish_heading(heading(item));
      texts[k].name = tRichText::plain(decoded(items.get_plain_name(item)));
      work.advance(1);
      work.check();
    }
  };
  if (!thread_safe()) {
    describe_run(0, described.size());
    return texts;
  }
  const size_t task = static_cast<size_t>(task_size::described_items);
  run_tasks(work, (described.size() + task - 1) / task,
            [&](size_t k) { describe_run(k * task, std::min(described.size(), (k + 1) * task)); });
  return texts;
}

std::string tDescription::heading(int item) const {
  const tDeltaItemList::tItemDescr* described = items.get_item(item);
  if (!described) return {};
  std::string name = described->name;
  const bool variant = items.is_variant(item);
  if (variant) name.erase(0, name.find('+') + 1);
  if (layout.replace_angle_brackets) {
    // The brackets of the name's comments are left out, their words kept.
    std::string bare;
    size_t from = 0;
    for (const tCharTextComment& comment : find_char_text_comments(name)) {
      bare.append(name, from, comment.open - from);
      bare += ' ';
      bare.append(name, comment.open + 1,
                  (comment.closed ? comment.close - 1 : comment.close) - comment.open - 1);
      bare += ' ';
      from = comment.close;
    }
    bare.append(name, from, std::string::npos);
    name = std::move(bare);
  }
  std::string text = decoded(squeezed(name));
  if (variant) text = layout.word(tLayout::word_variant) + ' ' + text;
  return text;
}

std::string tDescription::describe_states(int c, const std::vector<int>& states) const {
  std::vector<std::string> states_said;
  const bool neighbours = states.size() >= 3 && matrix.is_ordered(c) &&
                          states.back() - states.front() + 1 == static_cast<int>(states.size());
  if (neighbours) {
    states_said.push_back(state_words(c, states.front()) + " to " + state_words(c, states.back()));
  } else {
    for (const int s : states) states_said.push_back(state_words(c, s));
  }
  std::string said;
  for (size_t k = 0; k < states_said.size(); ++k) {
    if (k > 0) said += k + 1 == states_said.size() ? " or " : ", ";
    said += states_said[k];
  }
  const std::string& feature = words[c - 1].feature;
  std::string text = feature.empty() ? said : feature + ' ' + said;
  // A lead is capitalized: its mark of a letter kept lower case is the '|' again.
  std::replace(text.begin(), text.end(), keep_lower, '|');
  return text;
}

std::string tDescription::describe_key_ranges(
    int c, const std::vector<tKeyStates::tKeyState>& keys) const {
  const std::string& unit = words[c - 1].unit;
  const std::string with_unit = unit.empty() ? "" : " " + unit;
  std::vector<std::string> ranges;
  for (const tKeyStates::tKeyState& key : keys) {
    if (std::isinf(key.low) && std::isinf(key.high)) {
      ranges.push_back("any");
    } else if (std::isinf(key.low)) {
      ranges.push_back("up to " + number_text(key.high) + with_unit);
    } else if (std::isinf(key.high)) {
      ranges.push_back(number_text(key.low) + with_unit + " or more");
    } else if (key.low == key.high) {
      ranges.push_back(number_text(key.low) + with_unit);
    } else {
      ranges.push_back(number_text(key.low) + en_dash + number_text(key.high) + with_unit);
    }
  }
  std::string said;
  for (size_t k = 0; k < ranges.size(); ++k) {
    if (k > 0) said += k + 1 == ranges.size() ? " or " : ", ";
    said += ranges[k];
  }
  const std::string& feature = words[c - 1].feature;
  std::string text = feature.empty() ? said : feature + ' ' + said;
  // A lead is capitalized: its mark of a letter kept lower case is the '|' again.
  std::replace(text.begin(), text.end(), keep_lower, '|');
  return text;
}
