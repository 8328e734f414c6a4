/*
 * Writes items as natural-language text with RTF marks, from their attributes and the coded
 * matrix. For an item, find_attributes gathers its attributes and its main item's, say words one
 * character, and assemble joins these phrases into sentences and paragraphs as the layout asks.
 * phrases cuts that text at the recorded bounds, one piece per character, while describe returns
 * it whole with the item's added and emphasized characters. Both remove the keep_lower marks only
 * after assembling, because capitalize needs them. describe_items does this for many items, on
 * several threads when thread_safe allows.
 */
#include "model/tDescription.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "delta/char_text_comments.h"
#include "delta/tAttrDescr.h"
#include "model/tRichText.h"
#include "work/task_runner.h"

namespace {

using tLayout = tDescriptionLayout;

// Standing before a phrase's first letter, this mark makes capitalize leave that letter as
// written. It is deleted there; marks that capitalize does not reach stay in the text until
// phrases or describe removes them.
constexpr char keep_lower = tAttributeWords::keep_lower;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The number of leading words of feature that are those of first, whole
// words separated by blanks.
size_t shared_words_length(std::string_view first, std::string_view feature) {
  // The result is a length in bytes up to the end of the last shared word, without the blank after
  // it: "leaves colour" and "leaves shape" give 6. A word shared only in part does not count.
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
  // Each round strips closing marks and then one control word: "red.\b0{}" loses "{}", then "\b0",
  // and leaves "red.", so a full stop inside bold text is still found.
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
    // A control word needs at least one letter after its backslash, and a backslash that follows
    // another one is taken as escaped text, which ends the stripping.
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
    : items(items),
      matrix(matrix),
      default_layout(chars.get_chars_nb()),
      layout(default_layout),
      words(chars, nullptr, matrix, default_layout, bytes_decoder) {}

tDescription::tDescription(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tDeltaSpecs* specs, const tCodedMatrix& matrix,
                           const tDescriptionLayout& layout, const tTextDecoder& decoder)
    : items(items),
      matrix(matrix),
      layout(layout),
      decoder(decoder),
      words(chars, specs, matrix, layout, decoder) {}

std::string tDescription::capitalized(std::string text) {
  capitalize(text, 0);
  return text;
}

// Skips what may stand before the first letter, then changes at most one character and stops. A
// digit also stops it, so "3-lobed" stays as it is, while "\b{}red" becomes "\b{}Red".
void tDescription::capitalize(std::string& text, size_t from) {
  size_t k = from;
  while (k < text.size()) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c == '{' || c == '}' || c == ' ' || c == '<' || c == '(' || c == '[' || c == '"' ||
        c == '\'') {
      ++k;
    } else if (c == '\\' && k + 1 < text.size() &&
               std::isalpha(static_cast<unsigned char>(text[k + 1]))) {
      // The control word is skipped with its number and the blank that ends it; otherwise the
      // letter of "\b" would be taken for the first letter of the text.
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
      // The mark is erased and the loop left, so the letter after it keeps its case.
      text.erase(k, 1);
      break;
    } else if (c == 0xC3 && k + 1 < text.size()) {
      // A Latin-1 letter in UTF-8: a-grave to thorn, but not the division sign.
      const auto next = static_cast<unsigned char>(text[k + 1]);
      // In this range the capital lies 0x20 lower in the second byte: e-acute, C3 A9, becomes C3
      // 89. The range stops before y-diaeresis (BF), whose capital is not in this block.
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        text[k + 1] = static_cast<char>(next - 0x20);
      break;
    } else {
      if (std::islower(c)) text[k] = static_cast<char>(std::toupper(c));
      break;
    }
  }
}

int tDescription::main_item(int item) const {
  return items.get_main_item(item);
}

// Both lists are indexed by character number, with entry 0 unused. The pointers lead into the
// records of items and hold only as long as those do. An empty inherited list tells attribute_for
// that there is nothing to combine, either because the item has no main item or because variants
// are written as coded.
void tDescription::find_attributes(int item, tAttributes& found) const {
  const size_t size = static_cast<size_t>(matrix.get_chars_nb()) + 1;
  found.own.assign(size, nullptr);
  found.inherited.clear();
  const tDeltaItemList::tItemDescr* described = items.get_item(item);
  if (!described) return;
  const auto first_of = [size](const tDeltaItemList::tItemDescr& record,
                               std::vector<const tAttrDescr*>& first) {
    for (const tAttrDescr& attribute : record.attributes) {
      const int c = attribute.char_number();
      // Numbers outside the matrix are passed over, and the first attribute wins when a character
      // is coded twice.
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
    // A variant that repeats its main item's text for a character says nothing about it; an
    // attribute that only the main item has is left out too, since own is then null.
    return nullptr;
  }
  return own;
}

// Appends the words for one character to out and returns whether there were any. Taxon images come
// first, then the attribute, then the implicit value; the first source that applies decides, even
// if its words turn out empty.
bool tDescription::say(int item, int c, const tAttributes& found, std::string& out) const {
  if (layout.has(c, tLayout::flag_taxon_images)) {
    // The placeholder of the item's images: their words, whatever the item codes there.
    const size_t from = out.size();
    for (const std::string& image : layout.taxon_images(item)) {
      // Comparing with from, rather than counting images, keeps a separator from leading when the
      // first images give no words.
      if (out.size() > from) out += layout.word(tLayout::word_semicolon) + ' ';
      out += words.decoded(image);
    }
    return out.size() > from;
  }
  const tAttrDescr* attribute = attribute_for(c, found);
  if (attribute) {
    const std::string said = words.attribute(c, *attribute);
    out += said;
    return !said.empty();
  }
  // For a variant, implicit values are left out unless variants are written in full.
  if (matrix.get_kind(item, c) != tCodedMatrix::cell_implicit ||
      (main_item(item) != 0 && layout.variants != tLayout::variants_in_full)) {
    return false;
  }
  const std::vector<int>& added = layout.added_characters(item);
  // Implicit values are normally said only when the layout asks for them, but an emphasized or
  // added character is said anyway. The binary search needs the added characters in ascending
  // order.
  if (!layout.implicit_values && !layout.is_emphasized(item, c) &&
      !std::binary_search(added.begin(), added.end(), c)) {
    return false;
  }
  const std::string state = words.state(c, matrix.get_implicit_value(c));
  out += state;
  return !state.empty();
}

// Merges the item's added and emphasized characters into the requested list without repeating
// those already there. With 5 added, 1 3 7 becomes 1 3 5 7, but 7 1 3 becomes 7 1 3 5.
std::vector<int> tDescription::characters_for(int item, const std::vector<int>& characters) const {
  const std::vector<int>& added = layout.added_characters(item);
  const std::vector<int>& emphasized = layout.emphasized_characters(item);
  if (added.empty() && emphasized.empty()) return characters;
  std::vector<int> extra;
  // The union needs both layout lists in ascending order. The requested characters may come in
  // another order, so the difference below works on a sorted copy.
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
  // Phrase k runs from bounds[k] to bounds[k + 1], hence one entry more than characters. The zeros
  // give empty phrases for an item out of range.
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
    // Only the last phrase is searched for a full stop, so one that already ends with it does not
    // get a second.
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
    std::string_view feature = words.feature(c);
    // The paragraphs and subheadings passed since the last attribute said.
    const int from = c > last_c ? last_c : c - 1;
    bool paragraph = !said_any;
    for (int p = from + 1; p <= c && !paragraph; ++p) {
      paragraph = layout.has(p, tLayout::flag_new_paragraph);
    }
    const std::string* subheading = nullptr;
    if (!subheadings.empty()) {
      auto heading = subheadings.upper_bound(c);
      // The entry before upper_bound is the last subheading at or before c. If several were passed
      // since the last phrase, only this one is written.
      if (heading != subheadings.begin() && (--heading)->first > from) {
        subheading = &heading->second;
      }
    }
    const int link = layout.link_set(c);
    // A phrase continues the sentence only within the same nonzero link set, and a new paragraph
    // or subheading always breaks it.
    const bool continued = said_any && !paragraph && subheading == nullptr && link != 0 &&
                           link == layout.link_set(last_c);
    if (continued) {
      const int comma = layout.comma_set(c);
      const bool by_comma = comma != 0 && comma == layout.comma_set(last_c);
      out += layout.word(by_comma ? tLayout::word_comma : tLayout::word_semicolon);
      out += ' ';
      // Words shared with the sentence's first feature are not repeated: after "leaves colour",
      // "leaves shape" shrinks to "shape". The comparison is with the first feature, not the
      // previous one, so sentence_feature changes only when a sentence starts.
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
    // Capitalizing starts here, past the subheading and the number, so that the capital falls on
    // the phrase itself. A mark erased from here on does not shift last_start or the recorded
    // bound, which lie no later.
    const size_t body = out.size();
    const bool emphasized = layout.is_emphasized(item, c);
    // The empty braces end the control word; without them "\b" would run into the letters that
    // follow.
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
  // Going backwards lets a run of silent characters take the start of the next phrase: with starts
  // 0 and 20 around a silent character, its bound becomes 20 and its phrase is empty.
  for (size_t k = characters.size(); k-- > 0;) {
    if (!saying[k]) (*bounds)[k] = (*bounds)[k + 1];
  }
}

std::vector<std::string> tDescription::phrases(int item, const std::vector<int>& characters) const {
  std::string text;
  std::vector<size_t> bounds;
  // Uses the characters as given, without those the layout adds, so that phrases match the
  // caller's list one to one.
  assemble(item, characters, text, &bounds);
  std::vector<std::string> phrases(characters.size());
  for (size_t k = 0; k < characters.size(); ++k) {
    phrases[k] = text.substr(bounds[k], bounds[k + 1] - bounds[k]);
    // The marks go only after the cut, since the bounds count them.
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
  // Sized beforehand so that each task writes only its own elements; the results keep the order of
  // described without locking. On several threads, finish and finish_heading can be called at the
  // same time and must allow it.
  std::vector<tWritten> texts(described.size());
  work.add_total(static_cast<long long>(described.size()));
  const auto describe_run = [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      const int item = described[k];
      texts[k].text = finish(describe(item, characters));
      texts[k].heading = finish_heading(heading(item));
      texts[k].name = tRichText::plain(words.decoded(items.get_plain_name(item)));
      work.advance(1);
      work.check();
    }
  };
  if (!thread_safe()) {
    describe_run(0, described.size());
    return texts;
  }
  const size_t task = static_cast<size_t>(task_size::described_items);
  // Rounds up so that a shorter last run is included: 10 items in tasks of 4 would make 3 tasks,
  // the last with 2 items.
  run_tasks(work, (described.size() + task - 1) / task,
            [&](size_t k) { describe_run(k * task, std::min(described.size(), (k + 1) * task)); });
  return texts;
}

std::string tDescription::heading(int item) const {
  const tDeltaItemList::tItemDescr* described = items.get_item(item);
  if (!described) return {};
  std::string name = described->name;
  const bool variant = items.is_variant(item);
  // Drops everything through the first '+'. Without one, npos + 1 wraps to 0 and nothing is
  // erased.
  if (variant) name.erase(0, name.find('+') + 1);
  if (layout.replace_angle_brackets) {
    // The brackets of the name's comments are left out, their words kept.
    std::string bare;
    size_t from = 0;
    // For a closed comment, close lies just past its bracket, so one less byte is copied; an
    // unclosed one has no bracket to drop. "Poa <L.> alba" keeps "L." with blanks around it, and
    // the name is squeezed afterwards.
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
  std::string text = words.decoded(tAttributeWords::squeezed(name));
  if (variant) text = layout.word(tLayout::word_variant) + ' ' + text;
  return text;
}
