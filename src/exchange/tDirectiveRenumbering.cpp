/*
 * Rewrites the directives of a DELTA file so that the character and item numbers in them become
 * new ones, editing the source text in place instead of composing it afresh. A file is read twice,
 * parsed into directives and as raw lines; changed directives are put in, and the other lines are
 * copied as they stand. For each directive, a map from its joined arguments text to its source
 * turns spans of the text into source offsets, and the edits gathered at those offsets are applied
 * together at the end. The number tables are indexed by old number less one and hold 0 for what is
 * left out. A directive that cannot be carried over is dropped, and notes gathers the reasons.
 */
#include "exchange/tDirectiveRenumbering.h"

#include <algorithm>
#include <utility>

#include "delta/line_parsing.h"
#include "delta/tDeltaError.h"
#include "directives/directive_text.h"
#include "exchange/directive_entries.h"
#include "file/tAtomicFile.h"

namespace {

using tType = tArgumentType;
using tEntry = tDirectiveArguments::tEntry;

// The longest line the DELTA readers take.
constexpr size_t max_line = 255;

// A stretch of a text: from begin to before end.
struct tSpan {
  size_t begin;
  size_t end;
};

// The offsets count from the start of text, not from the start of the stretch: "1,2 3" gives 0 to
// 3 and 4 to 5. from must not lie beyond to, because the loop ends when p meets to exactly.
std::vector<tSpan> words_in(std::string_view text, size_t from = 0, size_t to = std::string::npos) {
  std::vector<tSpan> words;
  to = std::min(to, text.size());
  size_t p = from;
  for (;;) {
    while (p < to && is_space(text[p])) ++p;
    if (p == to) return words;
    const size_t start = p;
    while (p < to && !is_space(text[p])) ++p;
    words.push_back({start, p});
  }
}

// Ascending numbers as their runs, "a-b" or "a".
std::vector<std::string> runs_of(const std::vector<int>& numbers) {
  // A run grows while the next number is exactly one more, so 1, 2, 3, 7 give "1-3" and "7". The
  // numbers must come sorted, or neighbours are not joined.
  std::vector<std::string> runs;
  for (size_t k = 0; k < numbers.size();) {
    size_t last = k;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    std::string run = number_text(numbers[k]);
    if (last > k) run += '-' + number_text(numbers[last]);
    runs.push_back(std::move(run));
    k = last + 1;
  }
  return runs;
}

// Each run of the numbers followed by tail ("5-7,8" from 5-7 and ",8"), joined by blanks.
std::string runs_with(const std::vector<int>& numbers, std::string_view tail) {
  // The tail is repeated because the new numbers of one old range need not be adjacent: if 5-7
  // become 2, 3 and 9, "5-7,8" turns into "2-3,8 9,8".
  std::string out;
  for (const std::string& run : runs_of(numbers)) {
    if (!out.empty()) out += ' ';
    out += run;
    out += tail;
  }
  return out;
}

// Whether a word begins with "n," or "n-m,", as the entries of value lists and key states do.
bool numbered_word(std::string_view word, size_t& comma) {
  // comma is set even when the answer is false, and may then be npos. The part before it must be
  // non-empty, made of digits and hyphens, with no hyphen at either end, so "-3,1" and ",2" are
  // refused; the caller converts that part with std::stoi and relies on this.
  comma = word.find(',');
  if (comma == std::string_view::npos || comma == 0) return false;
  const std::string_view numbers = word.substr(0, comma);
  return numbers.find_first_not_of("0123456789-") == std::string_view::npos &&
         numbers.front() != '-' && numbers.back() != '-';
}

// A directive's arguments text mapped back to its source: where each
// character of the text stands there.
class tSourceMap {
 public:
  // False when the text is not the source's arguments as the reader joins them.
  bool build(const tDirective& directive) {
    // Repeats the reader's joining: each line is trimmed, empty ones are skipped and the others
    // are joined by a line break. A place is recorded in at for each character added to joined, so
    // both stay equally long. For the source "*D 1 2", then "  5" on a second line, with a name of
    // length 1, the text is "1 2", a break and "5", and at holds 3, 4, 5, 7, 9.
    const std::string& source = directive.source;
    // Leaves out the star and stops before the first line break. Without a line break the count is
    // huge and substr cuts it to what there is.
    const std::string_view after_star = std::string_view(source).substr(1, source.find('\n') - 1);
    const tDirectiveTable::tMatch match = tDirectiveTable::match(after_star);
    std::string joined;
    size_t line_begin = 0;
    bool first_line = true;
    while (line_begin <= source.size()) {
      const size_t line_end = std::min(source.find('\n', line_begin), source.size());
      // On the first line the arguments start behind the star and the directive's name; later
      // lines are arguments from their first character.
      size_t from = first_line ? 1 + match.length : line_begin;
      const std::string_view line = std::string_view(source).substr(from, line_end - from);
      const std::string_view words = trimmed(line);
      if (!words.empty()) {
        if (!joined.empty()) {
          joined += '\n';
          // The joining line break has no single counterpart in the source, as blanks may surround
          // it there, so it is given the start of the line that follows.
          at.push_back(from);
        }
        // words is a view into line, so the distance between their data pointers is the number of
        // blanks trimmed from the front.
        const size_t offset = from + static_cast<size_t>(words.data() - line.data());
        for (size_t k = 0; k < words.size(); ++k) at.push_back(offset + k);
        joined += words;
      }
      first_line = false;
      line_begin = line_end + 1;
    }
    // Spans taken from the parsed text are only meaningful here if both texts agree to the last
    // character; otherwise edits would land in the wrong places, and the caller gives the
    // directive up.
    return joined == directive.text;
  }
  // Where the text's character at t stands; the source's end for the text's end.
  size_t begin_at(size_t t, size_t source_size) const {
    return t < at.size() ? at[t] : source_size;
  }
  // Just after where the text's character before t stands.
  size_t end_after(size_t t) const { return t == 0 ? 0 : at[t - 1] + 1; }

 private:
  // Never descending, but not strictly ascending: a joining line break and the first character of
  // a line without indentation share one offset.
  std::vector<size_t> at;
};

// Replacements in a directive's source, made at once.
class tEdits {
 public:
  // The map is held by reference and must outlive the edits.
  tEdits(const tSourceMap& map, size_t source_size) : map(map), source_size(source_size) {}

  // Replaces the text's span with replacement.
  void replace(tSpan span, std::string replacement) {
    // The span is turned into source offsets here, before a change is made, so all edits speak of
    // the same untouched source.
    edits.push_back(
        {map.begin_at(span.begin, source_size), map.end_after(span.end), std::move(replacement)});
  }
  // Rewrites the pieces of a list (words, entries): each piece with
  // replacement kept (changed when it differs from what is written), a run
  // of pieces without one removed with the blanks that part it from the
  // next piece, or the last from the one before. pieces' ends are where
  // their content ends. Answers whether any piece is left.
  bool rewrite(std::string_view text, const std::vector<tSpan>& pieces,
               const std::vector<std::optional<std::string>>& replacements) {
    // replacements must hold one element for each piece, as both are read with the same index.
    bool any = false;
    for (size_t k = 0; k < pieces.size();) {
      if (replacements[k]) {
        any = true;
        const tSpan piece = pieces[k];
        // A piece that stays the same makes no edit, so a directive whose numbers do not change
        // comes out equal to its source.
        if (text.substr(piece.begin, piece.end - piece.begin) != *replacements[k]) {
          replace(piece, *replacements[k]);
        }
        ++k;
        continue;
      }
      size_t last = k;
      while (last + 1 < pieces.size() && !replacements[last + 1]) ++last;
      if (last + 1 < pieces.size()) {
        // Removing up to the start of the next piece also takes a line break between them. With "1
        // 2" on one line and "5" on the next, dropping "2" leaves "1 5" on one line.
        remove(map.begin_at(pieces[k].begin, source_size),
               map.begin_at(pieces[last + 1].begin, source_size));
      } else if (k > 0) {
        // Pieces dropped at the end take the blanks before them, so that none trail. When k is 0
        // here, every piece is dropped: no edit is made, and the false answer tells the caller to
        // leave out the whole directive.
        remove(map.end_after(pieces[k - 1].end), map.end_after(pieces[last].end));
      }
      k = last + 1;
    }
    return any;
  }
  // The source with the replacements made.
  std::string applied(std::string source) {
    // Working from the back keeps the offsets still to come valid: with edits at 3 and 9, a longer
    // text put in at 9 does not move what stands at 3.
    std::sort(edits.begin(), edits.end(),
              [](const tEdit& a, const tEdit& b) { return a.begin > b.begin; });
    for (const tEdit& edit : edits) {
      source.replace(edit.begin, edit.end - edit.begin, edit.text);
    }
    return source;
  }

 private:
  struct tEdit {
    size_t begin;
    size_t end;
    std::string text;
  };
  void remove(size_t begin, size_t end) { edits.push_back({begin, end, std::string()}); }

  const tSourceMap& map;
  size_t source_size;
  std::vector<tEdit> edits;
};

// Where an entry's content ends: before the blanks that part it from the next.
size_t content_end(std::string_view text, const tEntry& entry) {
  // Stops at the entry's start, so an entry of nothing but blanks gives an empty span and not a
  // reversed one.
  size_t end = entry.end;
  while (end > entry.start && is_space(text[end - 1])) --end;
  return end;
}

bool has_long_line(std::string_view text) {
  for (size_t begin = 0; begin <= text.size();) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    // The line break is not counted, and a line of exactly 255 characters passes.
    if (end - begin > max_line) return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

tDirectiveRenumbering::tDirectiveRenumbering(std::vector<int> new_characters,
                                             std::vector<int> new_items)
    : new_characters(std::move(new_characters)), new_items(std::move(new_items)) {
  // The parameters have the members' names and have been moved from by now, so the body must reach
  // the members through this.
  for (const int number : this->new_characters) written_characters += number > 0;
  for (size_t k = 0; k < this->new_items.size(); ++k) {
    written_items += this->new_items[k] > 0;
    // Holds only while each item keeps its own number; leaving one out or swapping two ends it.
    // STOP AFTER ITEM depends on it.
    items_in_order = items_in_order && this->new_items[k] == static_cast<int>(k + 1);
  }
}

std::vector<int> tDirectiveRenumbering::new_numbers(const std::vector<int>& numbers, int first,
                                                    int last) const {
  // Takes old numbers from first to last and answers the new ones in ascending order. The range is
  // clipped to the table, and numbers left out are passed over: with the table 0, 3, 1, the range
  // 1-9 gives 1 and 3. An empty result means that nothing in the range is written.
  std::vector<int> chosen;
  for (int n = std::max(first, 1); n <= last && n <= static_cast<int>(numbers.size()); ++n) {
    if (numbers[n - 1] > 0) chosen.push_back(numbers[n - 1]);
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

std::vector<int> tDirectiveRenumbering::section_starts(const tDirective& directive) const {
  const bool sections = directive.name == "ITEM SUBHEADINGS" ||
                        directive.name == "CHARACTER HEADINGS" ||
                        directive.name == "NEW PARAGRAPHS AT CHARACTERS";
  // Other directives name characters for their own sake, so a character left out simply disappears
  // from them.
  if (!sections) return new_characters;
  std::vector<int> starts;
  for (const tNumberRange& range : directive.arguments.ranges) {
    // In a plain list each number begins a section, while in an entry only the first number of
    // each range does.
    for (int c = range.first; c <= range.last; ++c) starts.push_back(c);
  }
  for (const tEntry& entry : directive.arguments.entries) {
    for (const tNumberRange& range : entry.numbers) starts.push_back(range.first);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  // A section whose first character is left out begins at its first character written.
  std::vector<int> numbers = new_characters;
  const int count = static_cast<int>(numbers.size());
  for (size_t k = 0; k < starts.size(); ++k) {
    const int start = starts[k];
    if (start < 1 || start > count || numbers[start - 1] > 0) continue;
    // A section runs to just before the next start, or to the last character. The next start is
    // capped because the directive may name numbers beyond the table.
    const int next = k + 1 < starts.size() ? std::min(starts[k + 1], count + 1) : count + 1;
    for (int c = start + 1; c < next; ++c) {
      const int written = new_characters[c - 1];
      // Takes the smallest new number in the section, not that of the first old character, since
      // the order may have changed. With starts at 4 and 8 and character 4 left out, 5 becoming 7
      // and 6 becoming 3, the heading at 4 moves to 3. A section with nothing written stays at 0
      // and loses its entry.
      if (written > 0 && (numbers[start - 1] == 0 || written < numbers[start - 1])) {
        numbers[start - 1] = written;
      }
    }
  }
  return numbers;
}

std::vector<int> tDirectiveRenumbering::new_numbers(const std::vector<int>& numbers,
                                                    const std::vector<tNumberRange>& ranges) const {
  std::vector<int> chosen;
  for (const tNumberRange& range : ranges) {
    for (const int n : new_numbers(numbers, range.first, range.last)) chosen.push_back(n);
  }
  // Each range comes sorted only within itself: 2, 5 from one and 1 from another must become 1, 2,
  // 5 before runs can be formed.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

int tDirectiveRenumbering::new_number(const std::vector<int>& numbers, int old) const {
  // 0 stands both for a number left out and for one outside the table.
  const std::vector<int> chosen = new_numbers(numbers, old, old);
  return chosen.empty() ? 0 : chosen.front();
}

void tDirectiveRenumbering::note(const tDirective& directive, const char* reason) {
  notes.push_back(formatted(msg::renumber_left_out, directive.file.c_str(), directive.line,
                            directive.name.c_str(), reason));
}

// Answers the directive's source with new numbers, the source itself when there is nothing to
// renumber, or nothing when the directive is to be left out. The parsed arguments tell which
// numbers are meant, and the words of the text tell where they stand, so most cases first check
// that the two agree in count.
std::optional<std::string> tDirectiveRenumbering::renumbered(const tDirective& directive) {
  const tDirectiveArguments& arguments = directive.arguments;
  const std::string& text = directive.text;
  const tType type = directive.type;
  const bool about_characters = type == tType::character || type == tType::characters ||
                                type == tType::character_values || type == tType::character_types ||
                                type == tType::implicit_values ||
                                type == tType::preset_characters || type == tType::dependencies ||
                                type == tType::character_sets || type == tType::character_texts ||
                                type == tType::character_images || type == tType::key_states ||
                                type == tType::keyword_characters;
  const bool about_items = type == tType::items || type == tType::item_values ||
                           type == tType::keyword_items || type == tType::item_texts ||
                           type == tType::item_characters || type == tType::item_images;
  if (type == tType::number) {
    // Counts of characters and items, and the one number that is an item's place.
    if (directive.name == "NUMBER OF CHARACTERS" || directive.name == "MAXIMUM NUMBER OF ITEMS") {
      // Here the number is a total, not a reference, so it is replaced by the count of what is
      // written and not looked up in a table.
      tSourceMap map;
      if (!map.build(directive)) {
        note(directive, msg::renumber_unread);
        return std::nullopt;
      }
      tEdits edits(map, directive.source.size());
      const std::vector<tSpan> words = words_in(text);
      edits.replace(words.front(),
                    number_text(directive.name == "NUMBER OF CHARACTERS" ? written_characters
                                                                         : written_items));
      return edits.applied(directive.source);
    }
    // The directive marks a place in the item order, which has no equivalent once items are left
    // out or moved.
    if (directive.name == "STOP AFTER ITEM" && !items_in_order) {
      note(directive, msg::renumber_item_order);
      return std::nullopt;
    }
    return directive.source;
  }
  if ((!about_characters && !about_items) || !directive.arguments_read) return directive.source;

  tSourceMap map;
  if (!map.build(directive)) {
    note(directive, msg::renumber_unread);
    return std::nullopt;
  }
  tEdits edits(map, directive.source.size());
  const std::vector<int> characters = section_starts(directive);
  // The key numbers of an item directive go through the item table. The characters that an
  // item_characters entry lists after its key still need the character table, so both are kept at
  // hand.
  const std::vector<int>& numbers = about_items ? new_items : characters;
  bool any_left = true;

  // A list of ranges written as words, the last ranges.size() words of the span.
  const auto rewrite_ranges = [&](const std::vector<tNumberRange>& ranges, size_t from, size_t to,
                                  const std::vector<int>& renumbering, bool& consistent) {
    std::vector<tSpan> words = words_in(text, from, to);
    if (words.size() < ranges.size()) {
      consistent = false;
      return false;
    }
    // Words before the ranges are passed over by counting from the back, so that each remaining
    // word lines up with one range.
    words.erase(words.begin(), words.end() - static_cast<long>(ranges.size()));
    std::vector<std::optional<std::string>> replacements;
    for (const tNumberRange& range : ranges) {
      const std::vector<int> chosen = new_numbers(renumbering, range.first, range.last);
      if (chosen.empty()) {
        replacements.emplace_back();
      } else {
        replacements.emplace_back(number_runs(chosen, ' '));
      }
    }
    return edits.rewrite(text, words, replacements);
  };

  // Two ways to fail are kept apart: consistent turns false when the words do not match the parsed
  // arguments, which is noted, while any_left turns false when no number survives, which is
  // dropped without a note.
  bool consistent = true;
  switch (type) {
    case tType::character: {
      const int number = arguments.ranges.front().first;
      // new_numbers serves as the range check here, so that characters is not indexed with a
      // number outside the table.
      const int renumbered =
          new_numbers(characters, number, number).empty() ? 0 : characters[number - 1];
      if (renumbered == 0) {
        notes.push_back(formatted(msg::renumber_character_left_out, directive.file.c_str(),
                                  directive.line, directive.name.c_str(), number));
        return std::nullopt;
      }
      edits.replace(words_in(text).front(), number_text(renumbered));
      break;
    }
    case tType::characters:
    case tType::items:
    case tType::keyword_characters:
    case tType::keyword_items:
      any_left = rewrite_ranges(arguments.ranges, 0, text.size(), numbers, consistent);
      break;
    case tType::character_values:
    case tType::character_types:
    case tType::implicit_values:
    case tType::preset_characters:
    case tType::item_values:
    case tType::key_states: {
      const std::vector<tSpan> words = words_in(text);
      // For key states the number of words is not compared with the parsed values; there the form
      // of each word is the check.
      consistent = type == tType::key_states || words.size() == arguments.values.size();
      std::vector<std::optional<std::string>> replacements;
      for (const tSpan word : words) {
        const std::string_view written =
            std::string_view(text).substr(word.begin, word.end - word.begin);
        size_t comma = 0;
        if (!numbered_word(written, comma)) {
          consistent = false;
          break;
        }
        const std::string_view range = written.substr(0, comma);
        const size_t dash = range.find('-');
        // With no hyphen, dash is npos and substr takes the whole range, so "5" gives 5 for both
        // ends, and "5-7" gives 5 and 7.
        const int first = std::stoi(std::string(range.substr(0, dash)));
        const int last =
            dash == std::string_view::npos ? first : std::stoi(std::string(range.substr(dash + 1)));
        const std::vector<int> chosen = new_numbers(numbers, first, last);
        if (chosen.empty()) {
          replacements.emplace_back();
        } else {
          replacements.emplace_back(runs_with(chosen, written.substr(comma)));
        }
      }
      // After a break above, replacements is shorter than words, and rewrite would read past its
      // end.
      if (consistent) any_left = edits.rewrite(text, words, replacements);
      break;
    }
    case tType::dependencies: {
      const std::vector<tSpan> words = words_in(text);
      consistent = words.size() == arguments.dependencies.size();
      std::vector<std::optional<std::string>> replacements;
      for (size_t k = 0; consistent && k < words.size(); ++k) {
        const tDirectiveArguments::tDependency& rule = arguments.dependencies[k];
        const std::string_view written =
            std::string_view(text).substr(words[k].begin, words[k].end - words[k].begin);
        const size_t comma = written.find(',');
        const size_t colon = written.find(':', comma);
        const std::vector<int> dependents = new_numbers(characters, rule.dependents);
        const int controlling = new_number(characters, rule.character);
        // A rule needs its controlling character and at least one dependent still written. A rule
        // that had no dependents to begin with is kept.
        if (controlling == 0 || (dependents.empty() && !rule.dependents.empty())) {
          replacements.emplace_back();
          continue;
        }
        // The states between comma and colon are copied with both marks. If 4 becomes 2,
        // "4,1/2:5-7" turns into "2,1/2:" followed by the new numbers of 5 to 7.
        replacements.emplace_back(number_text(controlling) +
                                  std::string(written.substr(comma, colon - comma + 1)) +
                                  number_runs(dependents, ':'));
      }
      if (consistent) any_left = edits.rewrite(text, words, replacements);
      break;
    }
    case tType::character_sets: {
      const std::vector<tSpan> words = words_in(text);
      consistent = words.size() == arguments.sets.size();
      std::vector<std::optional<std::string>> replacements;
      for (size_t k = 0; consistent && k < words.size(); ++k) {
        // A set is one word; it shrinks to the members still written and goes only when none is.
        const std::vector<int> members = new_numbers(characters, arguments.sets[k]);
        if (members.empty()) {
          replacements.emplace_back();
        } else {
          replacements.emplace_back(number_runs(members, ':'));
        }
      }
      if (consistent) any_left = edits.rewrite(text, words, replacements);
      break;
    }
    case tType::character_texts:
    case tType::character_images:
    case tType::item_texts:
    case tType::item_characters:
    case tType::item_images: {
      std::vector<tSpan> pieces;
      std::vector<std::optional<std::string>> replacements;
      for (const tEntry& entry : arguments.entries) {
        // The piece ends before the blanks that follow the entry, so that rewrite decides what
        // becomes of them.
        pieces.push_back({entry.start, content_end(text, entry)});
        std::vector<int> chosen;
        if (about_items) {
          if (entry.item > 0) chosen = new_numbers(new_items, entry.item, entry.item);
        } else {
          chosen = new_numbers(characters, entry.numbers);
        }
        // An entry naming an item the data set lacks names no number: kept as it is.
        const bool unnamed_item = about_items && entry.item == 0;
        if (chosen.empty() && !unnamed_item) {
          replacements.emplace_back();
          continue;
        }
        const tSpan piece = pieces.back();
        // The entry's own text is given as its replacement, so rewrite only keeps or removes it.
        // Changes inside the entry are separate edits, which leaves the line breaks of the
        // remaining text alone.
        replacements.emplace_back(text.substr(piece.begin, piece.end - piece.begin));
        // An entry with a name keeps its key as written, since that key does not depend on the
        // numbering.
        if (!unnamed_item && entry.name.empty()) {
          const std::string key = "#" + number_runs(chosen, ':') + ".";
          // The key reaches from the entry's start to its rest, as in "#4.", which becomes "#2."
          // when 4 becomes 2.
          if (text.compare(entry.start, entry.rest - entry.start, key) != 0) {
            edits.replace({entry.start, entry.rest}, key);
          }
        }
        if (type == tType::item_characters) {
          const std::vector<int> written = new_numbers(characters, entry.characters);
          const std::vector<tSpan> words = words_in(text, entry.rest, piece.end);
          if (written.empty() || words.empty()) {
            replacements.back().reset();
            continue;
          }
          // The list is replaced as a whole, from its first word to its last, so one that ran over
          // several lines comes back on one line.
          edits.replace({words.front().begin, words.back().end}, number_runs(written, ' '));
        }
      }
      any_left = edits.rewrite(text, pieces, replacements);
      break;
    }
    default:
      // The types let through above each have a case; a type added to those lists without one
      // would come out with its old numbers.
      return directive.source;
  }
  if (!consistent) {
    note(directive, msg::renumber_unread);
    return std::nullopt;
  }
  // Nothing left to say of the written characters and items: nothing is lost.
  if (!any_left) return std::nullopt;
  std::string renumbered = edits.applied(directive.source);
  // New numbers can be longer than the old ones, and a range may break up into several, each with
  // its tail, so a line that fitted before may not fit now.
  if (has_long_line(renumbered)) {
    note(directive, msg::renumber_line_too_long);
    return std::nullopt;
  }
  return renumbered;
}

std::optional<std::string> tDirectiveRenumbering::renumbered_file(const std::string& path,
                                                                  const tDelta& data_set) {
  const tDirectiveFile file(path, &data_set);
  // The raw lines are kept beside the parsed directives, so that what stands between directives,
  // and directives that do not change, can be copied exactly.
  std::vector<std::string> lines;
  {
    tDeltaFile input(path.c_str());
    open_for_parse(input);
    tParseCloser closer(input);
    char line[tDeltaFile::line_capacity];
    while (input.read_line(line, tDeltaFile::line_capacity)) lines.emplace_back(line);
    // The loop also ends when a read fails, so the end of the file has to be confirmed before the
    // lines count as complete.
    if (!input.eof()) raise_error(msg::error_reading, path.c_str());
  }
  std::vector<const tDirective*> own;
  for (const tDirective& directive : file.get_directives()) {
    // Parsing can yield directives that belong to other files; their line numbers say nothing
    // about the lines gathered here.
    if (directive.file != path) continue;
    // One such directive gives up the whole file, not just itself.
    if (directive.type == tType::data) {
      notes.push_back(formatted(msg::renumber_data_file, path.c_str()));
      return std::nullopt;
    }
    own.push_back(&directive);
  }
  std::string out;
  const auto add_line = [&out](std::string_view line) {
    out += line;
    out += '\n';
  };
  size_t next_line = 0;  // the first line, from 0, not yet written
  // Each round handles one group of directives: the lines before it are copied, the group is
  // written and next_line moves behind it, so no line is written twice.
  for (size_t k = 0; k < own.size();) {
    // Directives that share lines go together.
    const size_t first_line = static_cast<size_t>(own[k]->line - 1);
    size_t last_line = first_line;
    size_t end = k;
    for (; end < own.size() && static_cast<size_t>(own[end]->line - 1) <= last_line; ++end) {
      const size_t span =
          static_cast<size_t>(std::count(own[end]->source.begin(), own[end]->source.end(), '\n'));
      last_line = std::max(last_line, own[end]->line - 1 + span);
    }
    last_line = std::min(last_line, lines.size() - 1);
    for (; next_line < first_line; ++next_line) add_line(lines[next_line]);
    std::vector<std::optional<std::string>> written;
    bool changed = false;
    for (size_t d = k; d < end; ++d) {
      written.push_back(renumbered(*own[d]));
      // A directive left out has no value and so also counts as changed. One change in the group
      // means that all of its directives are written from their sources, as the shared lines can
      // no longer be copied.
      changed = changed || written.back() != own[d]->source;
    }
    if (!changed) {
      for (size_t n = first_line; n <= last_line; ++n) add_line(lines[n]);
    } else {
      // A directive begins at a line's start, after the blanks its first line had.
      const std::string& first = lines[first_line];
      // The source starts at the star, so the blanks before it are taken from the raw line.
      // Directives that shared a line each get a line of their own, with the same indentation.
      const std::string indent = first.substr(0, first.find_first_not_of(" \t"));
      bool any = false;
      for (const std::optional<std::string>& directive : written) {
        if (directive) add_line(indent + *directive);
        any = any || directive.has_value();
      }
      // The blank lines after a directive left out go with it.
      if (!any) {
        while (last_line + 1 < lines.size() && trimmed(lines[last_line + 1]).empty()) ++last_line;
      }
    }
    // May lie beyond the group's own lines when blank lines were dropped, but not beyond the next
    // directive, whose first line is not blank.
    next_line = last_line + 1;
    k = end;
  }
  for (; next_line < lines.size(); ++next_line) add_line(lines[next_line]);
  return out;
}

bool tDirectiveRenumbering::write(const std::string& path, const tDelta& data_set,
                                  const std::string& target) {
  // The whole text is made before the target is opened, so a file that is given up returns false
  // with the target untouched.
  const std::optional<std::string> text = renumbered_file(path, data_set);
  if (!text) return false;
  tAtomicFile file(target);
  file.write(*text);
  file.commit();
  return true;
}
