/*
 * Holds the known directive names with the type of their arguments, and recognises a name however
 * far its words are shortened, down to three letters. match splits the start of a directive into
 * upper-case words and compares them with the words of each table name, keeping the longest name
 * that agrees; find looks up a full name by binary search instead. The table is constant, so the
 * pointers both return stay good while the program runs. It has to stay in byte order for find,
 * and its names may have no more words than match collects.
 */
#include "directives/tDirectiveTable.h"

#include <algorithm>

namespace {

using tType = tArgumentType;

// The names as the DELTA User's Guide spells them in full.
const std::vector<tDirectiveTable::tEntry> directive_entries = {
    {"ABASE", tType::number},
    {"ABSOLUTE ERROR", tType::character_values},
    {"ACCEPT DUPLICATE VALUES", tType::none},
    {"ADD CHARACTER NUMBERS", tType::none},
    {"ADD CHARACTERS", tType::item_characters},
    {"ALLOW IMPROPER SUBGROUPS", tType::none},
    {"ALTERNATE COMMA", tType::characters},
    {"APPLICABLE CHARACTERS", tType::dependencies},
    {"CHARACTER FOR OUTPUT FILES", tType::character},
    {"CHARACTER FOR TAXON IMAGES", tType::character},
    {"CHARACTER FOR TAXON NAMES", tType::character},
    {"CHARACTER HEADINGS", tType::character_texts},
    {"CHARACTER IMAGES", tType::character_images},
    {"CHARACTER KEYWORD IMAGES", tType::images},
    {"CHARACTER LIST", tType::data},
    {"CHARACTER NOTES", tType::character_texts},
    {"CHARACTER RELIABILITIES", tType::character_values},
    {"CHARACTER TYPES", tType::character_types},
    {"CHARACTER WEIGHTS", tType::character_values},
    {"CHARACTERS FILE", tType::file},
    {"CHARACTERS FOR SYNONYMY", tType::characters},
    {"CHINESE FORMAT", tType::none},
    {"COMMENT", tType::text},
    {"DATA BUFFER SIZE", tType::number},
    {"DATA COMPRESSION", tType::none},
    {"DATA LISTING", tType::none},
    {"DECIMAL PLACES", tType::character_values},
    {"DEFINE CHARACTERS", tType::keyword_characters},
    {"DEFINE TAXA", tType::keyword_items},
    {"DEPENDENT CHARACTERS", tType::dependencies},
    {"DISABLE DELTA OUTPUT", tType::none},
    {"DIST OUTPUT FILE", tType::file},
    {"DUMP", tType::number},
    {"EMPHASIZE CHARACTERS", tType::item_characters},
    {"EMPHASIZE FEATURES", tType::characters},
    {"END", tType::none},
    {"ERROR FILE", tType::file},
    {"EXCLUDE CHARACTERS", tType::characters},
    {"EXCLUDE ITEMS", tType::items},
    {"HEADING", tType::text},
    {"IMAGE DIRECTORY", tType::file},
    {"IMPLICIT VALUES", tType::implicit_values},
    {"INAPPLICABLE CHARACTERS", tType::dependencies},
    {"INCLUDE CHARACTERS", tType::characters},
    {"INCLUDE ITEMS", tType::items},
    {"INDEX HEADINGS", tType::item_texts},
    {"INDEX OUTPUT FILE", tType::file},
    {"INDEX TEXT", tType::text},
    {"INPUT DELTA FILE", tType::file},
    {"INPUT FILE", tType::file},
    {"INSERT CHARACTER SEQUENCE NUMBERS", tType::none},
    {"INSERT IMAGE FILE NAME", tType::none},
    {"INSERT IMPLICIT VALUES", tType::none},
    {"INSERT ITEM SEQUENCE NUMBERS", tType::none},
    {"INSERT REDUNDANT VARIANT ATTRIBUTES", tType::none},
    {"INTKEY OUTPUT FILE", tType::file},
    {"ITEM ABUNDANCES", tType::item_values},
    {"ITEM DESCRIPTIONS", tType::data},
    {"ITEM HEADINGS", tType::item_texts},
    {"ITEM OUTPUT FILES", tType::item_texts},
    {"ITEM SUBHEADINGS", tType::character_texts},
    {"ITEM WEIGHTS", tType::item_values},
    {"ITEMS FILE", tType::file},
    {"KEY CHARACTER LIST", tType::data},
    {"KEY OUTPUT FILE", tType::file},
    {"KEY STATES", tType::key_states},
    {"KEY TYPESETTING FILE", tType::file},
    {"LINK CHARACTERS", tType::character_sets},
    {"LIST CHARACTERS", tType::none},
    {"LIST HEADING", tType::none},
    {"LIST ITEMS", tType::none},
    {"LISTING FILE", tType::file},
    {"LOG", tType::none},
    {"MANDATORY CHARACTERS", tType::characters},
    {"MATCH OVERLAP", tType::none},
    {"MATRIX DUMP", tType::numbers},
    {"MAXIMUM ITEMS IN MEMORY", tType::number},
    {"MAXIMUM NUMBER OF ITEMS", tType::number},
    {"MAXIMUM NUMBER OF STATES", tType::number},
    {"MINIMUM NUMBER OF COMPARISONS", tType::number},
    {"NAMES FILE", tType::file},
    {"NEW FILES AT ITEMS", tType::items},
    {"NEW LISTING PAGE", tType::none},
    {"NEW PARAGRAPHS AT CHARACTERS", tType::characters},
    {"NEW PRINT PAGE", tType::none},
    {"NO BRACKETTED KEY", tType::none},
    {"NO DATA LISTING", tType::none},
    {"NO TABULAR KEY", tType::none},
    {"NONAUTOMATIC CONTROLLING CHARACTERS", tType::characters},
    {"NUMBER OF CHARACTERS", tType::number},
    {"NUMBER OF CONFIRMATORY CHARACTERS", tType::number},
    {"NUMBER STATES FROM ZERO", tType::none},
    {"NUMBERS OF STATES", tType::character_values},
    {"OMIT CHARACTER NUMBERS", tType::none},
    {"OMIT COMMENTS", tType::none},
    {"OMIT FINAL COMMA", tType::characters},
    {"OMIT INAPPLICABLES", tType::none},
    {"OMIT INNER COMMENTS", tType::none},
    {"OMIT LOWER FOR CHARACTERS", tType::characters},
    {"OMIT OR FOR CHARACTERS", tType::characters},
    {"OMIT PERIOD FOR CHARACTERS", tType::characters},
    {"OMIT REDUNDANT VARIANT ATTRIBUTES", tType::none},
    {"OMIT SPACE BEFORE UNITS", tType::characters},
    {"OMIT TYPESETTING MARKS", tType::none},
    {"OUTPUT DIRECTORY", tType::file},
    {"OUTPUT FILE", tType::file},
    {"OUTPUT FORMAT HTML", tType::none},
    {"OUTPUT PARAMETERS", tType::lines},
    {"OUTPUT WIDTH", tType::number},
    {"OVERLAY FONTS", tType::numbered_texts},
    {"PAGE LENGTH", tType::number},
    {"PERCENT ERROR", tType::character_values},
    {"PHYLIP FORMAT", tType::none},
    {"PRESET CHARACTERS", tType::preset_characters},
    {"PREVIOUS INPUT FILE", tType::none},
    {"PRINT ALL CHARACTERS", tType::none},
    {"PRINT CHARACTER LIST", tType::none},
    {"PRINT COMMENT", tType::text},
    {"PRINT FILE", tType::file},
    {"PRINT HEADING", tType::none},
    {"PRINT ITEM DESCRIPTIONS", tType::none},
    {"PRINT ITEM NAMES", tType::none},
    {"PRINT SUMMARY", tType::none},
    {"PRINT UNCODED CHARACTERS", tType::none},
    {"PRINT WIDTH", tType::number},
    {"RBASE", tType::number},
    {"REGISTRATION HEADING", tType::text},
    {"REGISTRATION SUBHEADING", tType::text},
    {"REGISTRATION VALIDATION", tType::text},
    {"REPLACE ANGLE BRACKETS", tType::none},
    {"REPLACE SEMICOLON BY COMMA", tType::character_sets},
    {"REPLACE STATE CODES", tType::none},
    {"REUSE", tType::number},
    {"SCALE CHARACTERS", tType::character_values},
    {"SEQUENCE INCREMENT", tType::number},
    {"SET DIAGLEVEL", tType::number},
    {"SET MATCH", tType::text},
    {"SET RBASE", tType::number},
    {"SET RELIABILITIES", tType::character_values},
    {"SET TOLERANCE", tType::number},
    {"SHOW", tType::text},
    {"SORT STATES", tType::characters},
    {"SPECIAL STORAGE", tType::none},
    {"STARTUP IMAGES", tType::images},
    {"STATE CODES", tType::text},
    {"STOP AFTER COLUMN", tType::number},
    {"STOP AFTER ITEM", tType::number},
    {"STORAGE FACTOR", tType::number},
    {"SUBJECT FOR OUTPUT FILES", tType::text},
    {"TAXON IMAGES", tType::item_images},
    {"TAXON KEYWORD IMAGES", tType::images},
    {"TAXON LINKS", tType::item_images},
    {"TRANSLATE IMPLICIT VALUES", tType::none},
    {"TRANSLATE INTO", tType::text},
    {"TRANSLATE UNCODED CHARACTERS", tType::none},
    {"TREAT CHARACTERS AS VARIABLE", tType::item_characters},
    {"TREAT INTEGER AS REAL", tType::characters},
    {"TREAT UNKNOWN AS INAPPLICABLE", tType::none},
    {"TREAT UNKNOWN AS VARIABLE", tType::none},
    {"TREAT VARIABLE AS UNKNOWN", tType::none},
    {"TRUNCATE TABULAR KEY AT", tType::number},
    {"TYPESETTING MARKS", tType::numbered_texts},
    {"USE CONTROLLING CHARACTERS FIRST", tType::characters},
    {"USE LAST VALUE CODED", tType::none},
    {"USE MEAN VALUES", tType::none},
    {"USE NORMAL VALUES", tType::characters},
    {"VARYWT", tType::number},
    {"VOCABULARY", tType::numbered_texts},
};

// The longest names, such as INSERT REDUNDANT VARIANT ATTRIBUTES, have four words. match gathers
// no more than this, so a name of five words added to the table could not be matched until this
// number is raised.
constexpr int max_name_words = 4;
// The letters of a word that tell it from another.
constexpr size_t significant_letters = 3;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Plain A to Z whatever the locale, so an accented capital ends a word.
bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}

// Whether a written word stands for a word of a full name: a word of three
// letters or more agrees in its first three, a shorter one whole.
bool stands_for(std::string_view written, std::string_view full) {
  // For RELIABILITIES three letters are needed: "REL" and "RELIAB" both stand for it, "RE" is too
  // short. Letters after the third are not compared, so "NUMBER" and "NUMBERS" stand for each
  // other.
  const size_t needed = std::min(full.size(), significant_letters);
  if (written.size() < needed) return false;
  // A full word such as OF or AT has no three letters to compare, so "OFF" must not pass for OF.
  if (full.size() < significant_letters) return written == full;
  return written.compare(0, needed, full, 0, needed) == 0;
}

// The words of a full name.
std::vector<std::string_view> words_of(std::string_view name) {
  // The words are views into name, whose characters must outlive them. A single blank is expected
  // between words: a double one would give an empty word, which no written word stands for, and
  // the name would never match.
  std::vector<std::string_view> words;
  for (size_t at = 0; at < name.size();) {
    const size_t blank = name.find(' ', at);
    const size_t end = blank == std::string_view::npos ? name.size() : blank;
    words.emplace_back(name.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

// Works in two steps: it collects up to four upper-case words with their end offsets, then looks
// through the whole table for the name with the most words that agree with them. The result
// carries the table entry, null for an unknown name, the words used, and the length of text they
// take up, after which the caller finds the arguments.
tDirectiveTable::tMatch tDirectiveTable::match(std::string_view text) {
  // The upper-case words at the start, and where each ends.
  std::vector<std::string_view> written;
  // Runs parallel to written: ends[k] is the offset in text just after word k, with leading blanks
  // counted.
  std::vector<size_t> ends;
  size_t at = 0;
  while (written.size() < max_name_words) {
    // Blanks are skipped before the first word too, so "* SHOW x" is recognised like "*SHOW x".
    size_t start = at;
    while (start < text.size() && is_blank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && is_upper(text[end])) ++end;
    // "Key" begins with a capital but is no word of a name.
    if (end == start || (end < text.size() && text[end] >= 'a' && text[end] <= 'z')) break;
    written.push_back(text.substr(start, end - start));
    ends.push_back(end);
    at = end;
    // A word ends at a blank; a name word is letters only, so "TYPES2"
    // ends the name after TYPES and "HEADING:" after HEADING.
    if (end == text.size() || !is_blank(text[end])) break;
  }
  tMatch found;
  size_t best_words = 0;
  // The words of every name, split once.
  static const std::vector<std::vector<std::string_view>> names_words = [] {
    // Built on the first call and kept, so later calls do not split the names again. The views
    // stay good because the table does not change.
    std::vector<std::vector<std::string_view>> split;
    for (const tEntry& entry : directive_entries) split.push_back(words_of(entry.name));
    return split;
  }();
  // With no written word the search is skipped and the entry stays null.
  for (size_t e = 0; e < directive_entries.size() && !written.empty(); ++e) {
    const tEntry& entry = directive_entries[e];
    // Row e belongs to entry e of the table, as the rows were added in table order.
    const std::vector<std::string_view>& full = names_words[e];
    // A name longer than what was written cannot agree, and one no longer than the best so far
    // cannot improve on it. "ADD CHAR NUM" thus gives ADD CHARACTER NUMBERS, and ADD CHARACTERS,
    // which also agrees in two words, is passed over; "ADD CHAR #1" has only two words and gives
    // ADD CHARACTERS. Were two names of the same length to agree, the first in the table would
    // stay.
    if (full.size() > written.size() || full.size() <= best_words) continue;
    bool agrees = true;
    for (size_t k = 0; k < full.size() && agrees; ++k) agrees = stands_for(written[k], full[k]);
    if (!agrees) continue;
    found.entry = &entry;
    best_words = full.size();
  }
  // Upper-case words beyond the matched name are arguments: "HEADING BIRDS" matches with one word,
  // and BIRDS is left to the text. Without a match all collected words serve as the name, so "FOO
  // BAR 3" is the unknown directive "FOO BAR".
  const size_t words_nb = found.entry ? best_words : written.size();
  for (size_t k = 0; k < words_nb; ++k) {
    // Words are joined by one blank, however many the file has between them; length below still
    // counts the blanks as they stand in text.
    if (k > 0) found.written += ' ';
    found.written.append(written[k]);
  }
  // For "HEADING BIRDS" this is 7. It is 0 when no word was found, and the whole text then counts
  // as arguments.
  found.length = words_nb > 0 ? ends[words_nb - 1] : 0;
  return found;
}

// Takes a full name only; an abbreviation gives null. The binary search relies on the byte order
// of the table, in which a blank comes before any letter: CHARACTER WEIGHTS stands ahead of
// CHARACTERS FILE. An entry put in the wrong place could make this search miss it or its
// neighbours, though match would still find them.
const tDirectiveTable::tEntry* tDirectiveTable::find(std::string_view name) {
  const auto found = std::lower_bound(directive_entries.begin(), directive_entries.end(), name,
                                      [](const tEntry& entry, std::string_view wanted) {
                                        return std::string_view(entry.name) < wanted;
                                      });
  // lower_bound stops at the first entry not less than name, which may be the end or a different
  // name, so both are checked.
  return found != directive_entries.end() && found->name == name ? &*found : nullptr;
}

// Gives the table itself, not a copy, in its alphabetical order.
const std::vector<tDirectiveTable::tEntry>& tDirectiveTable::entries() {
  return directive_entries;
}

const char* tDirectiveTable::type_name(tArgumentType type) {
  // There is no default case, so a compiler that warns of unhandled enumerators will point here
  // when a type is added. The labels are literals, so the caller has nothing to free.
  switch (type) {
    case tType::none:
      return "none";
    case tType::text:
      return "text";
    case tType::lines:
      return "lines";
    case tType::file:
      return "file";
    case tType::number:
      return "number";
    case tType::character:
      return "character";
    case tType::characters:
      // The label says "list" here, as it does for items and numbers, which sets it apart from the
      // single "character" above.
      return "character list";
    case tType::items:
      return "item list";
    case tType::numbers:
      return "number list";
    case tType::character_values:
      return "character values";
    case tType::item_values:
      return "item values";
    case tType::character_types:
      return "character types";
    case tType::implicit_values:
      return "implicit values";
    case tType::preset_characters:
      return "preset characters";
    case tType::dependencies:
      return "dependencies";
    case tType::character_sets:
      return "character sets";
    case tType::character_texts:
      return "character texts";
    case tType::numbered_texts:
      return "numbered texts";
    case tType::item_texts:
      return "item texts";
    case tType::item_characters:
      return "item characters";
    case tType::character_images:
      return "character images";
    case tType::item_images:
      return "item images";
    case tType::images:
      return "images";
    case tType::key_states:
      return "key states";
    case tType::keyword_characters:
      return "keyword characters";
    case tType::keyword_items:
      return "keyword items";
    case tType::data:
      return "data";
    case tType::unknown:
      return "unknown";
  }
  // Reached only by a value that none of the cases names; the caller then gets an empty label, not
  // a null pointer.
  return "";
}
