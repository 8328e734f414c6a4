/*
 * Gathers directives into tables by character and item that a page's writer looks up by 1-based
 * number. Each added file passes its directives through one dispatch on their names, which
 * overwrites what earlier ones set, so the order of adding decides the result. Only the first file
 * also gives the layout of descriptions and the characters they follow; until then every character
 * is followed. Numbers beyond the counts given at construction are dropped on reading and answered
 * with defaults on lookup.
 */
#include "page/tPageDirectives.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "delta/tDeltaError.h"
#include "model/tBestCharacters.h"
#include "model/tRichText.h"

namespace {

// The getters return references, so the empty answers for numbers out of range must outlive the
// call.
const std::vector<tImage> no_images;
const std::string no_text;

// Raises the error of a directive: its file, line and name, then detail.
[[noreturn]] void refuse(const tDirective& directive, const std::string& detail) {
  raise_error(msg::directive_error, directive.file.c_str(), directive.line, directive.name.c_str(),
              detail.c_str());
}

// The word in upper case.
std::string upper(std::string word) {
  // The cast to unsigned char matters: toupper is undefined for the negative values that bytes
  // above 127 have where char is signed.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// Whether written is name or its first letters (one at least): "O", "OVER", "OVERLAP".
bool abbreviates(const std::string& written, const char* name) {
  const std::string full(name);
  // An empty word would match every name, so it is refused first.
  return !written.empty() && written.size() <= full.size() &&
         full.compare(0, written.size(), written) == 0;
}

}  // namespace

// Negative counts become 0. The tables are sized from the members, not the parameters of the same
// name, so they get the clamped counts; this relies on both counts being declared before the
// tables.
tPageDirectives::tPageDirectives(int chars_nb, int items_nb)
    : chars_nb(std::max(0, chars_nb)),
      items_nb(std::max(0, items_nb)),
      notes(static_cast<size_t>(this->chars_nb)),
      reliabilities(static_cast<size_t>(this->chars_nb), default_reliability),
      used(static_cast<size_t>(this->chars_nb), true),
      character_images(static_cast<size_t>(this->chars_nb)),
      item_images(static_cast<size_t>(this->items_nb)),
      default_layout(this->chars_nb) {
  for (int c = 1; c <= this->chars_nb; ++c) description_characters.push_back(c);
}

// A refused value raises out of the loop, so the directives before it stay applied and the layout
// is not yet taken from this file.
void tPageDirectives::add(const tDirectiveFile& file) {
  for (const tDirective& directive : file.get_directives()) {
    if (directive.arguments_read) read(directive);
  }
  if (!descriptions) {
    descriptions = std::make_unique<tDescriptionDirectives>(file, chars_nb, items_nb);
    description_characters = descriptions->included_characters();
  }
}

const tDescriptionLayout& tPageDirectives::get_description_layout() const {
  return descriptions ? descriptions->get_layout() : default_layout;
}

// Clips each range before walking it, so a huge upper bound costs nothing. With most 7, the ranges
// 4-9 and 3-5 give 3, 4, 5, 6, 7. Callers index their tables with number - 1 and count on this
// clipping.
std::vector<int> tPageDirectives::numbers_of(const std::vector<tNumberRange>& ranges, int most) {
  std::vector<int> numbers;
  for (const tNumberRange& range : ranges) {
    for (int n = std::max(1, range.first); n <= std::min(range.last, most); ++n) {
      numbers.push_back(n);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring duplicates, hence the sort before it.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// A keyword defined again keeps its place in the list and takes the new members; names are
// compared exactly, case included.
void tPageDirectives::set_keyword(std::vector<tGroup>& keywords, const std::string& name,
                                  std::vector<int> members) {
  for (tGroup& group : keywords) {
    if (group.name == name) {
      group.members = std::move(members);
      return;
    }
  }
  keywords.push_back({name, std::move(members)});
}

std::vector<tPageDirectives::tGroup> tPageDirectives::heading_groups(
    const tDirective& directive) const {
  // Each heading stands before its character; the characters up to the
  // next heading are its group.
  std::vector<std::pair<int, std::string>> starts;
  for (const tDirectiveArguments::tEntry& entry : directive.arguments.entries) {
    for (const tNumberRange& range : entry.numbers) {
      if (range.first >= 1 && range.first <= chars_nb) starts.emplace_back(range.first, entry.text);
    }
  }
  // Stable, so that of two headings at one character the later written stays last and gets the
  // group. With 10 characters and headings at 1, 4 and 4, the groups are 1-3, then 4-3, which is
  // empty and dropped, then 4-10.
  std::stable_sort(starts.begin(), starts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<tGroup> groups;
  for (size_t k = 0; k < starts.size(); ++k) {
    // A heading without words makes no group but still ends the one before it, as it remains in
    // starts; its own characters are then in no group.
    if (tRichText::plain(starts[k].second).empty()) continue;
    const int last = k + 1 < starts.size() ? starts[k + 1].first - 1 : chars_nb;
    tGroup group{starts[k].second, {}};
    for (int c = starts[k].first; c <= last; ++c) group.members.push_back(c);
    if (!group.members.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

void tPageDirectives::read(const tDirective& directive) {
  const tDirectiveArguments& read = directive.arguments;
  const std::string& name = directive.name;
  if (name == "HEADING") {
    heading = read.text;
  } else if (name == "CHARACTER NOTES") {
    for (const tDirectiveArguments::tEntry& entry : read.entries) {
      // Within one directive too, a later entry replaces the note of a character named twice.
      for (const int c : numbers_of(entry.numbers, chars_nb)) notes[c - 1] = entry.text;
    }
  } else if (name == "CHARACTER RELIABILITIES" || name == "SET RELIABILITIES") {
    for (const tDirectiveArguments::tValue& value : read.values) {
      // Written as a negated range so that NaN, which fails every comparison, is refused as well.
      if (!(value.value >= 0 && value.value <= 10)) {
        refuse(directive, formatted(msg::page_reliability, value.value));
      }
      for (const int c : numbers_of({value.numbers}, chars_nb)) reliabilities[c - 1] = value.value;
    }
  } else if (name == "RBASE" || name == "SET RBASE") {
    if (!(read.number >= 1 && std::isfinite(read.number))) {
      refuse(directive, formatted(msg::page_rbase, read.number));
    }
    rbase = read.number;
  } else if (name == "SET TOLERANCE" || name == "SET DIAGLEVEL") {
    const bool level = name == "SET DIAGLEVEL";
    const double lowest = level ? 1 : 0;
    // Only whole numbers pass, and the upper limit keeps the cast to int below from overflowing.
    if (!(read.number >= lowest && read.number <= 1e6 && read.number == std::floor(read.number))) {
      refuse(directive, formatted(level ? msg::page_level : msg::page_tolerance, read.number));
    }
    (level ? diagnosis_level : tolerance) = static_cast<int>(read.number);
  } else if (name == "SET MATCH") {
    // Each word names a rule; the unknown and inapplicable values agree
    // only when their word is there.
    tIdentification::tOptions set;
    // The options start afresh, so a SET MATCH replaces the former one entirely; without a rule
    // word the match keeps the default of tOptions.
    set.unknown = set.inapplicable = false;
    size_t at = 0;
    const std::string& text = read.text;
    while (at < text.size()) {
      // Without a further separator find_first_of gives npos, which min turns into the end of the
      // text; at then passes the size and the loop ends.
      const size_t end = std::min(text.size(), text.find_first_of(" ,", at));
      const std::string written = text.substr(at, end - at);
      const std::string word = upper(written);
      at = end + 1;
      // Neighbouring separators, as in "O, U", leave an empty word between them.
      if (word.empty()) continue;
      // The five names differ in their first letter, so even one letter picks a single rule and
      // the order of these tests doesn't matter.
      if (abbreviates(word, "OVERLAP")) {
        set.match = tIdentification::match_overlap;
      } else if (abbreviates(word, "SUBSET")) {
        set.match = tIdentification::match_subset;
      } else if (abbreviates(word, "EXACT")) {
        set.match = tIdentification::match_exact;
      } else if (abbreviates(word, "UNKNOWNS")) {
        set.unknown = true;
      } else if (abbreviates(word, "INAPPLICABLES")) {
        set.inapplicable = true;
      } else {
        refuse(directive, formatted(msg::page_match_word, written.c_str()));
      }
    }
    // Stored only once every word is accepted; a refused word leaves the former settings.
    match = set;
  } else if (name == "CHARACTER IMAGES") {
    for (const tDirectiveArguments::tEntry& entry : read.entries) {
      for (const int c : numbers_of(entry.numbers, chars_nb))
        character_images[c - 1] = entry.images;
    }
  } else if (name == "TAXON IMAGES") {
    for (const tDirectiveArguments::tEntry& entry : read.entries) {
      const int item = entry.item;
      if (item >= 1 && item <= items_nb) item_images[item - 1] = entry.images;
    }
  } else if (name == "DEFINE CHARACTERS") {
    set_keyword(character_keywords, read.text, numbers_of(read.ranges, chars_nb));
  } else if (name == "DEFINE TAXA") {
    set_keyword(item_keywords, read.text, numbers_of(read.ranges, items_nb));
  } else if (name == "CHARACTER HEADINGS" || (name == "ITEM SUBHEADINGS" && !character_headings)) {
    // Once CHARACTER HEADINGS is read, the condition above turns away any later ITEM SUBHEADINGS,
    // in this file or the next, while CHARACTER HEADINGS replaces the groups of either. The order
    // of the two thus doesn't change which one wins.
    character_headings = name == "CHARACTER HEADINGS";
    headings = heading_groups(directive);
  } else if (name == "EXCLUDE CHARACTERS" || name == "INCLUDE CHARACTERS") {
    const bool include = name == "INCLUDE CHARACTERS";
    // Each directive starts over instead of adding to the last: of 5 characters, EXCLUDE 2-3
    // leaves 1, 4 and 5, and a following INCLUDE 2 leaves 2 alone.
    std::fill(used.begin(), used.end(), !include);
    for (const int c : numbers_of(read.ranges, chars_nb)) used[c - 1] = include;
  }
}

const std::string& tPageDirectives::get_note(int char_number) const {
  return char_number >= 1 && char_number <= chars_nb ? notes[char_number - 1] : no_text;
}

double tPageDirectives::get_reliability(int char_number) const {
  return char_number >= 1 && char_number <= chars_nb ? reliabilities[char_number - 1]
                                                     : default_reliability;
}

// Computed on each call, so an RBASE read after the reliabilities still counts.
double tPageDirectives::get_weight(int char_number) const {
  return tBestCharacters::weight_of(get_reliability(char_number), rbase);
}

bool tPageDirectives::is_used(int char_number) const {
  return char_number >= 1 && char_number <= chars_nb && used[char_number - 1];
}

const std::vector<tImage>& tPageDirectives::get_character_images(int char_number) const {
  return char_number >= 1 && char_number <= chars_nb ? character_images[char_number - 1]
                                                     : no_images;
}

const std::vector<tImage>& tPageDirectives::get_item_images(int item) const {
  return item >= 1 && item <= items_nb ? item_images[item - 1] : no_images;
}

std::vector<tPageDirectives::tGroup> tPageDirectives::get_character_groups() const {
  std::vector<tGroup> groups = character_keywords;
  groups.insert(groups.end(), headings.begin(), headings.end());
  return groups;
}
