/*
 * Turns the argument text of a directive into typed values. tDirectiveArguments::read picks a
 * reader by argument type, and the readers share small steps: words_of cuts at blanks, read_range
 * reads "n" or "n-m", and tNumbering adds bounds and messages. Lists of '#' entries take a longer
 * path: read_entries finds where the entries start, read_entry_key reads the number or name of
 * each, and what remains is read as characters, images or text. Malformed arguments raise an error
 * that quotes the piece at fault. Upper bounds are checked only when the context holds the
 * characters or items concerned.
 */
#include "directives/tDirectiveArguments.h"

#include <algorithm>
#include <utility>

#include "delta/number_reading.h"
#include "delta/tDeltaError.h"
#include "directives/directive_text.h"

namespace {

using tType = tArgumentType;
using tValue = tDirectiveArguments::tValue;
using tEntry = tDirectiveArguments::tEntry;

// The text's line ends as blanks, its ends trimmed.
std::string joined_lines(std::string_view text) {
  std::string out(trimmed(text));
  for (char& c : out) {
    // Each line end becomes one blank and runs of blanks stay as they are, unlike in squeezed.
    if (c == '\n') c = ' ';
  }
  return out;
}

// The words of a text, between blanks and line ends.
std::vector<std::string_view> words_of(std::string_view text) {
  // The words are views into text, so they are valid only as long as its characters are.
  std::vector<std::string_view> words;
  size_t p = 0;
  for (;;) {
    while (p < text.size() && is_space(text[p])) ++p;
    if (p == text.size()) return words;
    const size_t start = p;
    while (p < text.size() && !is_space(text[p])) ++p;
    words.push_back(text.substr(start, p - start));
  }
}

std::string text_of(std::string_view text) {
  return std::string(text);
}

// A whole number of digits only; false for anything else.
bool read_whole(std::string_view text, int& value) {
  const char* const end = text.data() + text.size();
  // The empty text needs its own test, because skipping no digits also ends at end. A sign is
  // refused here, so "-3" and "+3" are not whole numbers.
  if (text.empty() || skip_digits(text.data(), end) != end) return false;
  value = read_int(text.data(), end);
  return true;
}

// A number: an optional sign, digits with an optional fraction and
// exponent; false for anything else.
bool read_real(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* digits = p;
  p = skip_digits(p, end);
  // Digits on either side of the point are enough: "5." and ".5" are numbers, while "." and "-"
  // are not.
  bool any = p > digits;
  if (p < end && *p == '.') {
    const char* fraction = p + 1;
    p = skip_digits(fraction, end);
    any = any || p > fraction;
  }
  if (!any) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent < end && (*exponent == '-' || *exponent == '+')) ++exponent;
    p = skip_digits(exponent, end);
    // An 'e' must have digits after it, so "2e" and "2e+" are refused rather than read as 2.
    if (p == exponent) return false;
  }
  if (p != end) return false;
  // The whole text has matched by now; value is left untouched on every path that returns false.
  value = read_double(text.data(), end);
  return true;
}

// "n" or "n-m" with n <= m, both at least lowest.
bool read_range(std::string_view text, int lowest, tNumberRange& range) {
  const size_t dash = text.find('-');
  // Without a dash, substr takes the whole text. In "-3" the part before the dash is empty and
  // fails here; "2-" fails below for its empty second part, and "2-3-4" because "3-4" is not all
  // digits.
  if (!read_whole(text.substr(0, dash), range.first)) return false;
  range.last = range.first;
  if (dash != std::string_view::npos && !read_whole(text.substr(dash + 1), range.last)) {
    return false;
  }
  // The numbers are already stored when this test fails, so a caller must not use range after a
  // false result.
  return range.first >= lowest && range.first <= range.last;
}

// What numbers of a list are: their words in messages and the count they
// are checked against (none when the data set is not known).
struct tNumbering {
  const char* range_message;
  const char* out_of_range_message;
  // The highest number allowed, taken from the data set.
  int count;  // -1: unchecked
  int lowest;

  static tNumbering characters(const tDirectiveContext& context) {
    return {msg::directive_character_range, msg::directive_character_out_of_range,
            context.chars ? context.chars->get_chars_nb() : -1, 1};
  }
  static tNumbering items(const tDirectiveContext& context) {
    return {msg::directive_item_range, msg::directive_item_out_of_range,
            context.items ? context.items->get_items_nb() : -1, 1};
  }
  // The missing out-of-range message is never used, since a count of -1 skips the check that would
  // need it. Zero is allowed here, while characters and items start at 1.
  static tNumbering whole_numbers() { return {msg::directive_number_range, nullptr, -1, 0}; }

  tNumberRange read(std::string_view word) const {
    tNumberRange range{0, 0};
    if (!read_range(word, lowest, range)) raise_error(range_message, text_of(word).c_str());
    // Testing the last number is enough, because read_range has made sure that the first is not
    // greater.
    if (count >= 0 && range.last > count) raise_error(out_of_range_message, range.last, count);
    return range;
  }
};

std::vector<tNumberRange> read_ranges(std::string_view text, const tNumbering& numbering) {
  std::vector<tNumberRange> ranges;
  for (const std::string_view word : words_of(text)) ranges.push_back(numbering.read(word));
  return ranges;
}

// Ranges separated by ':' ("2-3:5"); raises "not a set" when a piece is no range.
std::vector<tNumberRange> read_set(std::string_view text, const tNumbering& numbering) {
  std::vector<tNumberRange> set;
  size_t at = 0;
  for (;;) {
    const size_t colon = text.find(':', at);
    // At the last piece colon is npos, and the huge length that results is cut to the end of the
    // text. "2-3:5" gives the ranges 2-3 and 5-5; an empty piece, as in "2:", is no range and
    // raises.
    const std::string_view piece = text.substr(at, colon - at);
    tNumberRange range{0, 0};
    if (!read_range(piece, numbering.lowest, range)) {
      raise_error(msg::directive_set, text_of(text).c_str());
    }
    // The form of the piece is already known to be good, so this call matters only for its check
    // against the count.
    numbering.read(piece);
    set.push_back(range);
    if (colon == std::string_view::npos) return set;
    at = colon + 1;
  }
}

// The entries "n[-m],value" of a list of values; after the value, a second
// number after ':' where the type has one.
std::vector<tValue> read_values(tType type, std::string_view text, const tNumbering& numbering) {
  const char* example = type == tType::item_values         ? "2-4,3"
                        : type == tType::character_types   ? "1,TE or 2-3,OM"
                        : type == tType::implicit_values   ? "1-3,2 or 5,1:2"
                        : type == tType::preset_characters ? "16,1:1"
                                                           : "2-5,7";
  std::vector<tValue> values;
  for (const std::string_view word : words_of(text)) {
    const size_t comma = word.find(',');
    if (comma == std::string_view::npos)
      raise_error(msg::directive_entry, text_of(word).c_str(), example);
    tValue value;
    tNumberRange range{0, 0};
    // A preset character must be a single one: "16,1:1" is accepted and "16-17,1:1" raises.
    if (!read_range(word.substr(0, comma), numbering.lowest, range) ||
        (type == tType::preset_characters && range.first != range.last)) {
      raise_error(msg::directive_entry, text_of(word).c_str(), example);
    }
    // Reads the same numbers again through the numbering, so that one above the count gets the
    // out-of-range message instead of the message about the entry's form.
    value.numbers = numbering.read(word.substr(0, comma));
    std::string_view after = word.substr(comma + 1);
    if (type == tType::character_types) {
      static const char* const codes[] = {"UM", "OM", "IN", "RN", "TE"};
      for (const char* code : codes) {
        if (after == code) value.code = code;
      }
      // The code stays empty unless the text after the comma equals one of the five exactly, so
      // lower case or trailing characters raise.
      if (value.code.empty()) raise_error(msg::directive_type_code, text_of(word).c_str());
      values.push_back(std::move(value));
      continue;
    }
    const bool has_second = type == tType::implicit_values || type == tType::preset_characters;
    // In the types without a second number a ':' is not looked for; it then stays in the text and
    // makes read_real fail.
    const size_t colon = has_second ? after.find(':') : std::string_view::npos;
    bool read = false;
    if (has_second) {
      int first = 0;
      read = read_whole(after.substr(0, colon), first) && first >= 1;
      // The value is stored before read is examined, which does no harm because a failed entry
      // raises below.
      value.value = first;
      if (read && colon != std::string_view::npos) {
        read = read_whole(after.substr(colon + 1), value.second) && value.second >= 1;
      }
      // The second number is optional for implicit values but required for preset characters:
      // "5,1" is good for the former and raises for the latter.
      read = read && (type != tType::preset_characters || colon != std::string_view::npos);
    } else {
      read = read_real(after, value.value);
    }
    if (!read) raise_error(msg::directive_entry, text_of(word).c_str(), example);
    values.push_back(std::move(value));
  }
  return values;
}

// The rules "c,s1/s2:d1:d2-d3" of a dependency directive.
std::vector<tDirectiveArguments::tDependency> read_dependencies(std::string_view text,
                                                                const tNumbering& characters) {
  constexpr const char* example = "10,1/3:12-13:20";
  std::vector<tDirectiveArguments::tDependency> rules;
  for (const std::string_view word : words_of(text)) {
    const size_t comma = word.find(',');
    // The search starts at the comma, since the ':' that ends the states must come after it. Later
    // ones separate the dependent characters.
    const size_t colon = word.find(':', comma == std::string_view::npos ? 0 : comma);
    tDirectiveArguments::tDependency rule;
    if (comma == std::string_view::npos || colon == std::string_view::npos ||
        !read_whole(word.substr(0, comma), rule.character) || rule.character < 1) {
      raise_error(msg::directive_entry, text_of(word).c_str(), example);
    }
    // Called only for its check that the controlling character exists in the data set.
    characters.read(word.substr(0, comma));
    // In "10,1/3:12-13:20" the comma is at 2 and the first colon at 6, so the states are the 3
    // characters "1/3" and the dependents "12-13:20".
    const std::string_view states = word.substr(comma + 1, colon - comma - 1);
    for (size_t at = 0;;) {
      const size_t slash = states.find('/', at);
      int state = 0;
      // An empty piece fails too, so "10,:12" and "10,1/:12" raise. State numbers are checked only
      // for being at least 1, not against the states of the character.
      if (!read_whole(states.substr(at, slash - at), state) || state < 1) {
        raise_error(msg::directive_entry, text_of(word).c_str(), example);
      }
      rule.states.push_back(state);
      if (slash == std::string_view::npos) break;
      at = slash + 1;
    }
    // A rule may end at its ':' when blanks end the directive after it.
    const std::string_view dependents = word.substr(colon + 1);
    if (!dependents.empty()) rule.dependents = read_set(dependents, characters);
    rules.push_back(std::move(rule));
  }
  return rules;
}

// Whether a '#' at p begins a numbered entry: "#12.", "# 1:3-5.".
bool begins_numbered_entry(std::string_view text, size_t p) {
  ++p;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  const size_t start = p;
  while (p < text.size() &&
         ((text[p] >= '0' && text[p] <= '9') || text[p] == ':' || text[p] == '-')) {
    ++p;
  }
  // At least one character must stand between the '#' and the '.'. The form of the number isn't
  // checked here: "#1:." counts as a start, and read_entry_key raises on it.
  return p > start && p < text.size() && text[p] == '.';
}

// Where the '#' entries of a list begin: a '#' at the start or after a
// blank or line end, outside a text between delimiters and, with
// brackets, outside angle brackets; with numbered_only, only a '#' that a
// number and a '.' follow, so that a note may speak of "#3".
std::vector<size_t> entry_starts(std::string_view text, char delimiter, bool brackets,
                                 bool numbered_only) {
  std::vector<size_t> starts;
  bool delimited = false;
  int depth = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    // The delimiter is tested before all else, so that a '#' or a bracket between two delimiters
    // is plain text and doesn't touch the depth.
    if (delimiter != 0 && c == delimiter) {
      delimited = !delimited;
    } else if (delimited) {
      continue;
    } else if (brackets && c == '<') {
      ++depth;
    } else if (brackets && c == '>') {
      // A '>' with nothing open is ignored; a negative depth would hide every later '#'.
      if (depth > 0) --depth;
    } else if (c == '#' && depth == 0 && (p == 0 || is_space(text[p - 1])) &&
               (!numbered_only || begins_numbered_entry(text, p))) {
      starts.push_back(p);
    }
  }
  return starts;
}

// The key of an entry: "#n." (what n is depends on the type), or for
// items "# name/" as well; the rest of the entry goes to rest.
void read_entry_key(tType type, std::string_view entry, const tDirectiveContext& context,
                    tEntry& read, std::string_view& rest) {
  const bool about_items =
      type == tType::item_texts || type == tType::item_characters || type == tType::item_images;
  // The entry starts with its '#', which is skipped here together with the blanks after it.
  size_t p = 1;
  while (p < entry.size() && (entry[p] == ' ' || entry[p] == '\t')) ++p;
  const size_t dot = entry.find('.', p);
  const std::string_view number =
      dot == std::string_view::npos ? std::string_view() : entry.substr(p, dot - p);
  // Anything else before the first '.', such as a letter or a blank, means that the entry has no
  // number: "# Abies sp. nova/" goes on to be read as a name.
  const bool numbered =
      !number.empty() && number.find_first_not_of("0123456789:-") == std::string_view::npos;
  // An item's name may begin with a number and a '.': a blank follows the '.' of its number.
  if (numbered && (!about_items || dot + 1 == entry.size() || is_space(entry[dot + 1]))) {
    rest = entry.substr(dot + 1);
    const char* example = type == tType::numbered_texts ? "#1." : about_items ? "#2." : "#4.";
    if (type == tType::character_texts || type == tType::character_images) {
      read.numbers = read_set(number, tNumbering::characters(context));
      // The images belong to one range at most: "#2-4." is accepted and "#2:4." raises.
      if (type == tType::character_images && read.numbers.size() > 1) {
        raise_error(msg::directive_entry_start, squeezed(entry.substr(0, dot + 1)).c_str(),
                    example);
      }
    } else {
      tNumberRange single{0, 0};
      // Numbered texts and items take a single number, so the ':' and '-' let through above raise
      // here, as does 0.
      if (!read_whole(number, single.first) || single.first < 1) {
        raise_error(msg::directive_entry_start, squeezed(entry.substr(0, dot + 1)).c_str(),
                    example);
      }
      single.last = single.first;
      if (about_items) {
        // Raises when the number exceeds the items of the data set; the range it returns isn't
        // needed.
        tNumbering::items(context).read(number);
        read.item = single.first;
      }
      read.numbers.push_back(single);
    }
    return;
  }
  if (!about_items) {
    // The message quotes the entry only up to its first blank, or whole when it has none.
    const size_t end = std::min(entry.find_first_of(" \t\n", p), entry.size());
    raise_error(msg::directive_entry_start, squeezed(entry.substr(0, end)).c_str(),
                type == tType::numbered_texts ? "#1." : "#4.");
  }
  // A name ends at a '/' followed by a blank or the end, as in an items file.
  size_t slash = entry.find('/', p);
  // A '/' inside a name is passed over: in "# Abies a/b c/ text" the first is followed by 'b', so
  // the name is "Abies a/b c".
  while (slash != std::string_view::npos && slash + 1 < entry.size() &&
         !is_space(entry[slash + 1])) {
    slash = entry.find('/', slash + 1);
  }
  if (slash == std::string_view::npos) {
    raise_error(msg::directive_item_name_end, squeezed(entry.substr(p)).c_str());
  }
  read.name = squeezed(entry.substr(p, slash - p));
  // An unknown name does not raise: the item is then 0, and the name is kept for the caller to
  // judge.
  read.item = context.find_item(read.name);
  rest = entry.substr(slash + 1);
}

// The text of an entry, between its delimiters when the directive has one.
std::string read_entry_text(std::string_view rest, char delimiter) {
  if (delimiter == 0) return joined_lines(rest);
  const std::string_view text = trimmed(rest);
  const std::string marks(1, delimiter);
  // The length test refuses a lone "!", whose one character would otherwise serve as both opening
  // and closing delimiter. "!!" is a good, empty text.
  if (text.size() < 2 || text.front() != delimiter || text.back() != delimiter) {
    raise_error(msg::directive_delimiter_end, squeezed(text).c_str(), marks.c_str());
  }
  // Blanks next to the delimiters are part of the text and are kept, whereas a text without
  // delimiters is trimmed.
  std::string inside(text.substr(1, text.size() - 2));
  for (char& c : inside) {
    if (c == '\n') c = ' ';
  }
  return inside;
}

// The '#' entries of a list directive.
std::vector<tEntry> read_entries(tType type, std::string_view text,
                                 const tDirectiveContext& context) {
  const bool images = type == tType::character_images || type == tType::item_images;
  const bool texts =
      type == tType::character_texts || type == tType::numbered_texts || type == tType::item_texts;
  // A text directive may name a delimiter before its first entry, so that
  // its texts can hold the marks of the format: "*ITEM HEADINGS !".
  const bool numbered_only = type == tType::character_texts || type == tType::numbered_texts ||
                             type == tType::character_images;
  // The delimiter isn't known yet, so this pass uses none and takes any '#' after a blank. Only
  // its first result is used, to split off what stands before the entries.
  const std::vector<size_t> any_starts = entry_starts(text, 0, false, false);
  const size_t first = any_starts.empty() ? text.size() : any_starts.front();
  const std::string_view before = trimmed(text.substr(0, first));
  char delimiter = 0;
  // The marks '*', '<' and '>' can't be delimiters. They fall to the branch below and raise, as
  // does a longer text, or any text at all in a directive of images or characters.
  if (texts && before.size() == 1 && before != "*" && before != "<" && before != ">") {
    delimiter = before[0];
  } else if (!before.empty()) {
    raise_error(msg::directive_before_entries, squeezed(before).c_str());
  }
  // These positions count from first, not from the start of text, which is why first is added back
  // below. Brackets are heeded only for images, so that a '#' inside a bracketed part does not
  // begin an entry.
  const std::vector<size_t> starts =
      entry_starts(text.substr(first), delimiter, images, numbered_only);
  // The first '#' must itself begin an entry. When numbers are required and it has none, a later
  // "#2." would otherwise become the first entry and the text before it would be lost without a
  // message.
  if (first < text.size() && (starts.empty() || starts.front() != 0)) {
    const std::string_view entry = text.substr(first);
    raise_error(msg::directive_entry_start,
                squeezed(entry.substr(0, entry.find_first_of(" \t\n", 1))).c_str(),
                type == tType::numbered_texts ? "#1." : "#4.");
  }
  std::vector<tEntry> entries;
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size() - first;
    const std::string_view entry = text.substr(first + starts[k], end - starts[k]);
    tEntry read;
    std::string_view rest;
    read_entry_key(type, entry, context, read, rest);
    read.start = first + starts[k];
    // Works because rest is a view into the same characters as entry. start, rest and end are all
    // offsets into the directive's text, and rest is taken before a comment is cut off below, so
    // it still covers that comment.
    read.rest = read.start + static_cast<size_t>(rest.data() - entry.data());
    read.end = first + end;
    if (type == tType::item_characters) {
      read.characters = read_ranges(rest, tNumbering::characters(context));
    } else if (images) {
      read.images = tImage::read_list(rest);
    } else {
      if (type == tType::numbered_texts) {
        // An optional comment that says what the number stands for: "#16. <alternate comma> ,".
        const std::string_view body = trimmed(rest);
        // Only a comment at the very start is split off: "#16. <alternate comma> ," gives the
        // comment "alternate comma" and the text ",". Without a closing '>' the whole body stays
        // text.
        if (!body.empty() && body.front() == '<') {
          const size_t close = body.find('>');
          if (close != std::string_view::npos) {
            read.comment = squeezed(body.substr(1, close - 1));
            // This moves only the local view, so that read_entry_text finds the delimiter or the
            // text right after the comment.
            rest = body.substr(close + 1);
          }
        }
      }
      read.text = read_entry_text(rest, delimiter);
    }
    entries.push_back(std::move(read));
  }
  return entries;
}

// The keyword at the start of text, "'leaf shape' 6-9" or "habit 1-5": the
// text between quotes, or the first word; rest is what follows it.
std::string read_keyword(std::string_view text, std::string_view& rest) {
  const std::string_view body = trimmed(text);
  if (body.empty()) raise_error("%s", msg::directive_keyword_missing);
  if (body.front() == '"' || body.front() == '\'') {
    // Only the same kind of quote closes the keyword, so a double-quoted one may hold an
    // apostrophe.
    const size_t close = body.find(body.front(), 1);
    if (close == std::string_view::npos) {
      raise_error(msg::directive_delimiter_end, squeezed(body).c_str(),
                  body.front() == '"' ? "\"" : "'");
    }
    rest = body.substr(close + 1);
    const std::string keyword = squeezed(body.substr(1, close - 1));
    // Quotes around nothing or around blanks alone count as a missing keyword.
    if (keyword.empty()) raise_error("%s", msg::directive_keyword_missing);
    return keyword;
  }
  // find_first_of gives npos when the keyword is the whole body; the minimum turns that into its
  // length, and rest becomes empty.
  const size_t end = std::min(body.size(), body.find_first_of(" \t\n"));
  rest = body.substr(end);
  return std::string(body.substr(0, end));
}

}  // namespace

int tDirectiveContext::find_item(std::string_view name) const {
  if (!items) return 0;
  // The index is built at the first search and then kept, so a later change to the items' names
  // does not show in it.
  if (items_by_name.empty()) {
    // Going down from the last item lets the lowest number win among equal names: if items 2 and 5
    // share one, 5 is stored first and 2 replaces it.
    for (int i = items->get_items_nb(); i >= 1; --i) {
      items_by_name[squeezed(items->get_item_name(i, 1))] = i;
    }
  }
  // Names are squeezed on both sides, so differences in the runs of blanks or a line break don't
  // prevent a match; letter case still counts.
  const auto found = items_by_name.find(squeezed(name));
  return found == items_by_name.end() ? 0 : found->second;
}

// Fills only the members that belong to the type and leaves the others at their defaults, so a
// caller must know the type to know which to look at.
tDirectiveArguments tDirectiveArguments::read(tArgumentType type, std::string_view text,
                                              const tDirectiveContext& context) {
  tDirectiveArguments read;
  switch (type) {
    case tType::none:
      if (!trimmed(text).empty()) raise_error(msg::directive_no_arguments, squeezed(text).c_str());
      break;
    case tType::text:
      read.text = joined_lines(text);
      break;
    case tType::lines:
    case tType::unknown:
      // Kept exactly as written, with its line ends and outer blanks, unlike the joined text
      // above.
      read.text = text_of(text);
      break;
    case tType::file: {
      // The name is the first line alone and may contain blanks. A name placed on the second line
      // raises as missing.
      read.text = std::string(trimmed(text.substr(0, text.find('\n'))));
      if (read.text.empty()) raise_error("%s", msg::directive_file_name_missing);
      // Starts at the line end itself, which trimming removes; the minimum gives an empty rest
      // when there is only one line.
      const std::string_view after = trimmed(text.substr(std::min(text.size(), text.find('\n'))));
      if (!after.empty()) {
        raise_error(msg::directive_file_name_line, read.text.c_str(), squeezed(after).c_str());
      }
      break;
    }
    case tType::number: {
      const std::vector<std::string_view> words = words_of(text);
      if (words.empty()) raise_error("%s", msg::directive_number_missing);
      if (words.size() > 1 || !read_real(words[0], read.number)) {
        raise_error(msg::directive_number, squeezed(text).c_str());
      }
      break;
    }
    case tType::character: {
      const std::vector<std::string_view> words = words_of(text);
      // With one word and no dash, ranges ends up holding exactly one range whose ends are equal.
      if (words.size() != 1 || words[0].find('-') != std::string_view::npos) {
        raise_error(msg::directive_one_character, squeezed(text).c_str());
      }
      read.ranges = read_ranges(text, tNumbering::characters(context));
      break;
    }
    case tType::characters:
      // An empty text raises nothing here and gives an empty list; the same goes for the other
      // lists of ranges.
      read.ranges = read_ranges(text, tNumbering::characters(context));
      break;
    case tType::items:
      read.ranges = read_ranges(text, tNumbering::items(context));
      break;
    case tType::numbers:
      read.ranges = read_ranges(text, tNumbering::whole_numbers());
      break;
    case tType::character_values:
    case tType::character_types:
    case tType::implicit_values:
    case tType::preset_characters:
      read.values = read_values(type, text, tNumbering::characters(context));
      break;
    case tType::item_values:
      read.values = read_values(type, text, tNumbering::items(context));
      break;
    case tType::dependencies:
      read.dependencies = read_dependencies(text, tNumbering::characters(context));
      break;
    case tType::character_sets:
      // Blanks separate the sets and ':' the parts of each: "1-3:5 7" gives two sets, the first
      // with the ranges 1-3 and 5-5, the second with 7-7.
      for (const std::string_view word : words_of(text)) {
        read.sets.push_back(read_set(word, tNumbering::characters(context)));
      }
      break;
    case tType::character_texts:
    case tType::numbered_texts:
    case tType::item_texts:
    case tType::item_characters:
    case tType::character_images:
    case tType::item_images:
      read.entries = read_entries(type, text, context);
      break;
    case tType::images:
      read.images = tImage::read_list(text);
      break;
    case tType::key_states:
      // Without the characters the text is neither read nor checked, and the key states stay as
      // they were constructed.
      if (context.chars) read.key_states.add_entries(text, *context.chars);
      break;
    case tType::keyword_characters:
    case tType::keyword_items: {
      std::string_view rest;
      read.text = read_keyword(text, rest);
      // Must follow read_keyword, which sets rest to what comes after the keyword: "habit 1-5"
      // leaves " 1-5". A keyword with no numbers after it gives no ranges and no error.
      read.ranges =
          read_ranges(rest, type == tType::keyword_items ? tNumbering::items(context)
                                                         : tNumbering::characters(context));
      break;
    }
    // The text is not looked at, and the result holds only defaults.
    case tType::data:
      break;
  }
  return read;
}
