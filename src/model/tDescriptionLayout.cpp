/*
 * Holds the settings by which descriptions are written. Flags and set numbers have one slot for
 * each character, at c - 1, while settings that few characters or items have are in maps keyed by
 * number. Lookups never fail: a number that is out of range or has no setting gives false, 0, -1
 * or an empty value. Setters ignore characters out of range, but item numbers are taken unchecked.
 * Lists searched by binary search are kept sorted by the methods that add to them.
 */
#include "model/tDescriptionLayout.h"

#include <algorithm>
#include <utility>

namespace {

// The order is the numbering of the words: word 1 is "or" and word 18 the last full stop. A
// missing entry would be a null pointer, which the constructor cannot assign to a string.
const char* const english_words[tDescriptionLayout::words_nb] = {
    "or",      "to",        "and",   "variable", "unknown", "not applicable",
    "variant", "not coded", "never", "minimum",  "maximum", "up to",
    "or more", ".",         ",",     ",",        ";",       "."};

// Returned by reference where nothing is set, so they must outlive every call.
const std::vector<int> no_characters;
const std::vector<std::string> no_images;
const std::string no_text;

}  // namespace

// A negative count is taken as 0. The other two vectors take their size from flags, which must
// therefore be declared before them in the class.
tDescriptionLayout::tDescriptionLayout(int chars_nb)
    : flags(static_cast<size_t>(std::max(chars_nb, 0)), 0),
      links(flags.size(), 0),
      commas(flags.size(), 0) {
  for (int n = 0; n < words_nb; ++n) words[n] = english_words[n];
}

bool tDescriptionLayout::has(int c, tCharacterFlag flag) const {
  return c >= 1 && c <= get_chars_nb() && (flags[c - 1] & flag) != 0;
}

void tDescriptionLayout::set(int c, tCharacterFlag flag) {
  if (c >= 1 && c <= get_chars_nb()) flags[c - 1] |= flag;
}

int tDescriptionLayout::link_set(int c) const {
  return c >= 1 && c <= get_chars_nb() ? links[c - 1] : 0;
}

int tDescriptionLayout::comma_set(int c) const {
  return c >= 1 && c <= get_chars_nb() ? commas[c - 1] : 0;
}

void tDescriptionLayout::add_set(const std::vector<int>& characters, bool comma) {
  // One counter numbers the sets of both kinds, so no two sets share a number. A character belongs
  // to one set of a kind: after 1, 2, 3 and then 3, 4, character 3 is in the second set only.
  ++sets_nb;
  std::vector<int>& sets = comma ? commas : links;
  for (const int c : characters) {
    if (c >= 1 && c <= get_chars_nb()) sets[c - 1] = sets_nb;
  }
}

const std::string& tDescriptionLayout::subheading(int c) const {
  const auto found = headings.find(c);
  return found == headings.end() ? no_text : found->second;
}

void tDescriptionLayout::set_subheading(int c, std::string text) {
  if (c >= 1 && c <= get_chars_nb()) headings[c] = std::move(text);
}

int tDescriptionLayout::decimal_places(int c) const {
  const auto found = places.find(c);
  // -1 stands for "not set", because 0 is a valid number of decimal places.
  return found == places.end() ? -1 : found->second;
}

void tDescriptionLayout::set_decimal_places(int c, int number) {
  if (c >= 1 && c <= get_chars_nb() && number >= 0) places[c] = number;
}

const std::string& tDescriptionLayout::word(tWord number) const {
  return word(static_cast<int>(number));
}

const std::string& tDescriptionLayout::word(int number) const {
  return number >= 1 && number <= words_nb ? words[number - 1] : no_text;
}

void tDescriptionLayout::set_word(int number, std::string text) {
  // An empty text is stored as well, so a word can be replaced by nothing.
  if (number >= 1 && number <= words_nb) words[number - 1] = std::move(text);
}

const std::vector<int>& tDescriptionLayout::added_characters(int item) const {
  const auto found = added.find(item);
  return found == added.end() ? no_characters : found->second;
}

const std::vector<int>& tDescriptionLayout::emphasized_characters(int item) const {
  const auto found = emphasized.find(item);
  return found == emphasized.end() ? no_characters : found->second;
}

void tDescriptionLayout::add_characters(int item, const std::vector<int>& characters,
                                        bool emphasize) {
  std::vector<int>& into = emphasize ? emphasized[item] : added[item];
  for (const int c : characters) {
    if (c >= 1 && c <= get_chars_nb()) into.push_back(c);
  }
  // Sorting and removing duplicates after each addition lets several directives add to one item:
  // 5, 2 and then 2, 7 give 2, 5, 7. is_emphasized() relies on this order for its binary search.
  std::sort(into.begin(), into.end());
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

bool tDescriptionLayout::is_emphasized(int item, int c) const {
  const std::vector<int>& chosen = emphasized_characters(item);
  return std::binary_search(chosen.begin(), chosen.end(), c);
}

const std::vector<std::string>& tDescriptionLayout::taxon_images(int item) const {
  const auto found = images.find(item);
  return found == images.end() ? no_images : found->second;
}

void tDescriptionLayout::set_taxon_images(int item, std::vector<std::string> texts) {
  // Replaces the item's earlier images; it does not add to them.
  images[item] = std::move(texts);
}

bool tDescriptionLayout::is_excluded_item(int item) const {
  return std::binary_search(excluded_items.begin(), excluded_items.end(), item);
}

void tDescriptionLayout::exclude_item(int item) {
  // Inserting at the lower bound keeps the list ascending and without duplicates, as
  // is_excluded_item() needs. Excluding an item twice changes nothing.
  const auto at = std::lower_bound(excluded_items.begin(), excluded_items.end(), item);
  if (at == excluded_items.end() || *at != item) excluded_items.insert(at, item);
}
