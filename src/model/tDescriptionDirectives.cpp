/*
 * Turns the directives of a file into settings for descriptions and their documents. The
 * constructor passes each directive, in file order, to apply(), which writes to the layout or to
 * the object's own fields and says whether it knew the directive. Names that apply() refuses and
 * that are not in without_effect are gathered in unapplied. What depends on several directives,
 * the place of the images and the title, is settled only after the last one is read. Character and
 * item numbers count from 1, and numbers_of cuts lists of them to the data set's size.
 */
#include "model/tDescriptionDirectives.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>

namespace {

using tLayout = tDescriptionLayout;

// The lookups below return references, so their answer for "none" must be an object that outlives
// the call.
const std::string no_text;

// The directives that are the run's own business (files, listing, the
// programs' steps) or the data set's, read with it: no description is
// written otherwise for them.
const std::set<std::string> without_effect = {
    "CHARACTER LIST", "ITEM DESCRIPTIONS", "COMMENT", "SHOW", "INPUT FILE", "INPUT DELTA FILE",
    "PREVIOUS INPUT FILE", "LISTING FILE", "PRINT FILE", "ERROR FILE", "OUTPUT DIRECTORY", "END",
    "NO DATA LISTING", "DATA LISTING", "LIST CHARACTERS", "LIST ITEMS", "LIST HEADING",
    "NEW LISTING PAGE", "NEW PRINT PAGE",
    // The specifications, which the data set reads itself.
    "NUMBER OF CHARACTERS", "MAXIMUM NUMBER OF STATES", "MAXIMUM NUMBER OF ITEMS",
    "DATA BUFFER SIZE", "CHARACTER TYPES", "NUMBERS OF STATES", "IMPLICIT VALUES",
    "DEPENDENT CHARACTERS", "INAPPLICABLE CHARACTERS", "APPLICABLE CHARACTERS",
    "MANDATORY CHARACTERS", "SPECIAL STORAGE"};

// The numbers of ranges, each from first to last, those from 1 to limit alone.
std::vector<int> numbers_of(const std::vector<tNumberRange>& ranges, int limit) {
  // Ranges 3-5 and 9-12 with a limit of 10 give 3, 4, 5, 9, 10. Order and duplicates are kept, and
  // a range that ends before it begins adds nothing. Callers index vectors of limit + 1 elements
  // with these numbers unchecked, so the cut must stay here.
  std::vector<int> numbers;
  for (const tNumberRange& range : ranges) {
    for (int n = std::max(range.first, 1); n <= std::min(range.last, limit); ++n) {
      numbers.push_back(n);
    }
  }
  return numbers;
}

// The heading with #DATE and #TIME as the day and the time of now.
std::string dated(std::string text) {
  // The clock is read once for both marks, so the date and the time cannot fall on two sides of
  // midnight.
  const std::time_t now = std::time(nullptr);
  // Both platform calls fill this local struct instead of a buffer shared by the process; they
  // take their arguments in opposite order.
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char date[32], time[16];
  std::strftime(date, sizeof date, "%d-%b-%y", &local);
  // strftime writes the month in mixed case, so 05-Mar becomes 05-MAR. The cast to unsigned char
  // is needed because toupper is undefined for negative values other than EOF.
  for (char* c = date; *c; ++c)
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  std::strftime(time, sizeof time, "%H:%M", &local);
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"#DATE", date},
                                    std::pair<std::string, std::string>{"#TIME", time}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
      // The search goes on after the inserted value, so inserted text is not itself searched for
      // the mark.
      at += value.size();
    }
  }
  return text;
}

}  // namespace

tDescriptionDirectives::tDescriptionDirectives(const tDirectiveFile& file, int chars_nb,
                                               int items_nb)
    : chars_nb(chars_nb), items_nb(items_nb), layout(chars_nb) {
  // The DELTA programs write a variant item as coded unless asked.
  layout.variants = tLayout::variants_as_coded;
  // Inserting into the set fails for a name already seen, so unapplied keeps one entry a name, in
  // order of first appearance.
  std::set<std::string> named;
  const auto name_once = [&](const std::string& name) {
    if (named.insert(name).second) unapplied.push_back(name);
  };
  bool images_given = false;
  for (const tDirective& directive : file.get_directives()) {
    // Noted apart because apply() accepts this directive even when no character has been chosen to
    // hold the images.
    if (directive.name == "TAXON IMAGES") images_given = true;
    if (apply(directive) || without_effect.count(directive.name) > 0) continue;
    // A translation into another format is named with its format.
    name_once(directive.name == "TRANSLATE INTO" ? directive.name + " " + directive.arguments.text
                                                 : directive.name);
  }
  // The images have a place only at the character for taxon images.
  bool images_placed = false;
  // Done after the loop because CHARACTER FOR TAXON IMAGES may follow TAXON IMAGES in the file.
  for (int c = 1; c <= chars_nb; ++c)
    images_placed = images_placed || layout.has(c, tLayout::flag_taxon_images);
  if (images_given && !images_placed) name_once("TAXON IMAGES");
  // HEADING and PRINT HEADING may come in either order, so the title is made once both could have
  // been read. Without a HEADING it stays empty.
  if (print_heading) title = dated(heading);
}

// The result tells whether the directive is known, not whether it changed anything: a known name
// whose numbers all fall out of range still gives true.
bool tDescriptionDirectives::apply(const tDirective& directive) {
  const std::string& name = directive.name;
  const tDirectiveArguments& arguments = directive.arguments;
  const std::vector<int> characters = numbers_of(arguments.ranges, chars_nb);
  // Flags that a list of characters sets.
  static const std::pair<const char*, tLayout::tCharacterFlag> character_flags[] = {
      {"OMIT PERIOD FOR CHARACTERS", tLayout::flag_omit_period},
      {"OMIT LOWER FOR CHARACTERS", tLayout::flag_omit_lower},
      {"OMIT OR FOR CHARACTERS", tLayout::flag_omit_or},
      {"OMIT FINAL COMMA", tLayout::flag_omit_final_comma},
      {"ALTERNATE COMMA", tLayout::flag_alternate_comma},
      {"EMPHASIZE FEATURES", tLayout::flag_emphasize_feature},
      {"NEW PARAGRAPHS AT CHARACTERS", tLayout::flag_new_paragraph},
      {"OMIT SPACE BEFORE UNITS", tLayout::flag_omit_space_before},
      {"EXCLUDE CHARACTERS", tLayout::flag_excluded},
      {"CHARACTER FOR TAXON IMAGES", tLayout::flag_taxon_images}};
  // These directives differ only in the flag they set. Flags are only added, so repeating a
  // directive with other numbers widens its list.
  for (const auto& [flag_name, flag] : character_flags) {
    if (name != flag_name) continue;
    for (const int c : characters) layout.set(c, flag);
    return true;
  }
  // Searching backwards from offset 0 tests the beginning of the text alone. "NATURAL LANGUAGE"
  // passes; another format gives false, and the constructor then names it with its format.
  if (name == "TRANSLATE INTO") {
    // Only a translation into natural language is what is asked for.
    return arguments.text.rfind("NAT", 0) == 0;
  }
  if (name == "OMIT CHARACTER NUMBERS") {
    layout.character_numbers = false;
  } else if (name == "OMIT COMMENTS") {
    layout.comments = false;
  } else if (name == "OMIT INNER COMMENTS") {
    layout.inner_comments = false;
  } else if (name == "OMIT INAPPLICABLES") {
    layout.inapplicables = false;
  } else if (name == "REPLACE ANGLE BRACKETS") {
    layout.replace_angle_brackets = true;
  } else if (name == "OMIT TYPESETTING MARKS") {
    layout.typesetting_marks = false;
  } else if (name == "INSERT IMPLICIT VALUES") {
    layout.implicit_values = true;
  } else if (name == "INSERT REDUNDANT VARIANT ATTRIBUTES") {
    // This directive and the next write the same field, so the later one in the file wins.
    layout.variants = tLayout::variants_in_full;
  } else if (name == "OMIT REDUNDANT VARIANT ATTRIBUTES") {
    layout.variants = tLayout::variants_differing;
  } else if (name == "LINK CHARACTERS" || name == "REPLACE SEMICOLON BY COMMA") {
    // Each set goes to add_set separately and gets a number of its own, so two sets of one
    // directive are not joined.
    for (const std::vector<tNumberRange>& set : arguments.sets) {
      layout.add_set(numbers_of(set, chars_nb), name == "REPLACE SEMICOLON BY COMMA");
    }
  } else if (name == "INCLUDE CHARACTERS") {
    // Inclusion is stored as exclusion of the rest. A second INCLUDE CHARACTERS therefore narrows
    // the first: 1-5 followed by 4-8 leaves 4 and 5. The extra element lets the vector be indexed
    // from 1.
    std::vector<bool> included(static_cast<size_t>(chars_nb) + 1, false);
    for (const int c : characters) included[c] = true;
    for (int c = 1; c <= chars_nb; ++c) {
      if (!included[c]) layout.set(c, tLayout::flag_excluded);
    }
  } else if (name == "EXCLUDE ITEMS" || name == "INCLUDE ITEMS") {
    // One comparison serves both directives. With four items and the list 2-3, EXCLUDE drops the
    // items that are named, leaving 1 and 4, and INCLUDE drops those that are not, leaving 2 and
    // 3.
    std::vector<bool> named(static_cast<size_t>(items_nb) + 1, false);
    for (const int item : numbers_of(arguments.ranges, items_nb)) named[item] = true;
    const bool include = name == "INCLUDE ITEMS";
    for (int item = 1; item <= items_nb; ++item) {
      if (named[item] != include) layout.exclude_item(item);
    }
  } else if (name == "ITEM SUBHEADINGS") {
    for (const tDirectiveArguments::tEntry& entry : arguments.entries) {
      for (const int c : numbers_of(entry.numbers, chars_nb)) layout.set_subheading(c, entry.text);
    }
  } else if (name == "VOCABULARY") {
    // The numbers here are those of vocabulary words, so they are limited by words_nb and not by
    // the number of characters.
    for (const tDirectiveArguments::tEntry& entry : arguments.entries) {
      for (const int n : numbers_of(entry.numbers, tLayout::words_nb))
        layout.set_word(n, entry.text);
    }
  } else if (name == "DECIMAL PLACES") {
    for (const tDirectiveArguments::tValue& value : arguments.values) {
      for (const int c : numbers_of({value.numbers}, chars_nb)) {
        layout.set_decimal_places(c, static_cast<int>(value.value));
      }
    }
  } else if (name == "ADD CHARACTERS" || name == "EMPHASIZE CHARACTERS") {
    for (const tDirectiveArguments::tEntry& entry : arguments.entries) {
      // The item must be checked here: add_characters checks the characters but would make an
      // entry for any item number.
      if (entry.item < 1 || entry.item > items_nb) continue;
      layout.add_characters(entry.item, numbers_of(entry.characters, chars_nb),
                            name == "EMPHASIZE CHARACTERS");
    }
  } else if (name == "ITEM HEADINGS" || name == "INDEX HEADINGS" || name == "ITEM OUTPUT FILES") {
    // The three directives have the same form and differ only in the map they fill. A later entry
    // for an item replaces the earlier one. An empty text is stored too, so names_pages() counts
    // it.
    std::map<int, std::string>& texts = name == "ITEM HEADINGS"    ? item_headings
                                        : name == "INDEX HEADINGS" ? index_headings
                                                                   : pages;
    for (const tDirectiveArguments::tEntry& entry : arguments.entries) {
      if (entry.item >= 1 && entry.item <= items_nb) texts[entry.item] = entry.text;
    }
  } else if (name == "TAXON IMAGES") {
    for (const tDirectiveArguments::tEntry& entry : arguments.entries) {
      if (entry.item < 1 || entry.item > items_nb) continue;
      std::vector<std::string> images;
      for (const tImage& image : entry.images) {
        // An image is shown by its subject, or by its file name when it has none.
        images.push_back(image.subject.empty() ? image.file : image.subject);
      }
      layout.set_taxon_images(entry.item, std::move(images));
    }
  } else if (name == "CHARACTER FOR OUTPUT FILES") {
    // Only the first character listed counts; an empty list leaves an earlier choice as it was.
    if (!characters.empty()) page_character = characters.front();
  } else if (name == "INDEX OUTPUT FILE") {
    index_name = arguments.text;
  } else if (name == "INDEX TEXT") {
    index_text = arguments.text;
  } else if (name == "HEADING") {
    heading = arguments.text;
  } else if (name == "PRINT HEADING") {
    print_heading = true;
  } else if (name == "PRINT WIDTH") {
    // A width beyond any line's (or no width at all) wraps nothing.
    const double width = arguments.number;
    // The range is tested before the cast, since converting a double too large for an int is
    // undefined. 72.9 gives 72, while 0.5 and 2e6 give 0.
    print_width = width >= 1 && width <= widest_line ? static_cast<int>(width) : 0;
  } else {
    return false;
  }
  return true;
}

// Worked out from the layout at each call, so changes made through get_layout() after construction
// are seen.
std::vector<int> tDescriptionDirectives::included_items() const {
  std::vector<int> included;
  for (int item = 1; item <= items_nb; ++item) {
    if (!layout.is_excluded_item(item)) included.push_back(item);
  }
  return included;
}

std::vector<int> tDescriptionDirectives::included_characters() const {
  std::vector<int> included;
  for (int c = 1; c <= chars_nb; ++c) {
    if (!layout.has(c, tLayout::flag_excluded)) included.push_back(c);
  }
  return included;
}

// Looks up with find, so asking about an item adds no entry. A reference to a stored text is good
// only as long as this object.
const std::string& tDescriptionDirectives::item_heading(int item) const {
  const auto found = item_headings.find(item);
  return found == item_headings.end() ? no_text : found->second;
}

const std::string& tDescriptionDirectives::index_heading(int item) const {
  const auto found = index_headings.find(item);
  return found == index_headings.end() ? no_text : found->second;
}

const std::string& tDescriptionDirectives::item_page(int item) const {
  const auto found = pages.find(item);
  return found == pages.end() ? no_text : found->second;
}
