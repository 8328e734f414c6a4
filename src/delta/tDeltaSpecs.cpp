/*
 * Turns the text of a DELTA specifications file into directives and answers questions about
 * characters from them. parse_specs gathers each directive, from a line beginning with '*' to the
 * next such line, into one string, and parse_specs_detail hands each string to a reader chosen by
 * the name it begins with. Character types go into the character list, which the object works on
 * together with its caller, while implicit values, dependency rules, declared counts and key
 * states are kept here. Key states come last, because they are read by the types the other
 * directives may change. The queries at the end work on these records, so a parse has to come
 * first.
 */
#include "delta/tDeltaSpecs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "delta/line_parsing.h"
#include "delta/number_reading.h"
#include "delta/tDeltaError.h"

namespace {

constexpr std::string_view character_types = "CHARACTER TYPES";
constexpr std::string_view implicit_values = "IMPLICIT VALUES";
constexpr std::string_view dependent_characters = "DEPENDENT CHARACTERS";
constexpr std::string_view key_states_name = "KEY STATES";
// The directives that declare counts, each with its kind.
constexpr struct {
  std::string_view name;
  tDeltaSpecs::tDeclaredCount::tKind kind;
} declared_count_names[] = {
    {"NUMBER OF CHARACTERS", tDeltaSpecs::tDeclaredCount::number_of_characters},
    {"MAXIMUM NUMBER OF STATES", tDeltaSpecs::tDeclaredCount::maximum_number_of_states},
    {"MAXIMUM NUMBER OF ITEMS", tDeltaSpecs::tDeclaredCount::maximum_number_of_items},
    {"NUMBERS OF STATES", tDeltaSpecs::tDeclaredCount::numbers_of_states},
};
// State s of a rule is bit s - 1 of its state_mask, so 32 is the highest state that a shift of 1u
// can hold.
constexpr int max_rule_state = 32;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

const char* skip_blanks(const char* p, const char* end) {
  while (p < end && is_blank(*p)) ++p;
  return p;
}

// A number of a directive: its value as atoi reads it, while the position
// moves over the digits standing there and nothing else.
int read_number(const char*& p, const char* end) {
  // Where no digit stands at p the position stays put, so a caller finds the misfit when it tests
  // for the separator that should follow.
  const int value = read_int(p, end);
  p = skip_digits(p, end);
  return value;
}

// The numbers of "from[-to]"; to is from when no '-' follows.
std::pair<int, int> read_range(const char*& p, const char* end) {
  // "3-7" gives {3, 7} and "5" gives {5, 5}. The order of the two ends is left to the callers.
  const int from = read_number(p, end);
  if (p == end || *p != '-') return {from, from};
  return {from, read_number(++p, end)};
}

// Three characters hold the two letters and the terminating zero, so that code_of_type can hand an
// entry out as a C string.
const struct {
  char letters[3];
  int type;
} type_codes[] = {{"UM", char_unordered_multistate},
                  {"OM", char_ordered_multistate},
                  {"IN", char_integer_numeric},
                  {"RN", char_real_numeric},
                  {"TE", char_text}};

// Reads two characters without a bound, so the caller must know that both exist. The answer 0
// means that no code matched.
int type_of_code(const char* code) {
  for (const auto& entry : type_codes) {
    if (code[0] == entry.letters[0] && code[1] == entry.letters[1]) return entry.type;
  }
  return 0;
}

// The code of a type, "UM"; "an unknown type" for any other number.
const char* code_of_type(int type) {
  for (const auto& entry : type_codes) {
    if (entry.type == type) return entry.letters;
  }
  return "an unknown type";
}

// Whether a character of type current may take type wanted: a multistate
// character stays multistate, a numeric one numeric, and a text character
// may become numeric; an unknown type takes any.
bool is_compatible(int current, int wanted) {
  // The kind of a type is a bit: 2 for multistate, 4 for numeric, 8 for text. The text rule
  // applies only without the numeric bit, and it refuses a multistate type.
  if ((current & 2) && !(wanted & 2)) return false;
  if ((current & 4) && !(wanted & 4)) return false;
  if ((current & 8) && !(current & 4) && !(wanted & (4 | 8))) return false;
  return true;
}

// Why a character of type current cannot take type wanted.
const char* conflict_reason(int current) {
  // Tests the bits in the order of is_compatible, so the reason given belongs to the test that
  // refused the type.
  if (current & 2) return msg::type_conflict_multistate;
  if (current & 4) return msg::type_conflict_numeric;
  return msg::type_conflict_text;
}

bool starts_with(const std::string& text, std::string_view name) {
  // The name must stand right at the start of the text, which is what followed the '*'. A text
  // shorter than the name does not match.
  return text.compare(0, name.size(), name) == 0;
}

// Where a directive's data starts: after its name, or at the end of a text
// shorter than the name.
const char* data_start(const std::string& text, std::string_view name) {
  return text.data() + (text.size() < name.size() ? text.size() : name.size());
}

}  // namespace

tDeltaSpecs::tDeltaSpecs() = default;

tDeltaSpecs::tDeltaSpecs(const char* name, tDeltaCharList* char_list, int parse_now)
    : file(std::make_unique<tDeltaFile>(name)), char_list(char_list) {
  impl_values.assign(chars_nb(), tImplVal());
  if (parse_now) parse_specs();
}

tDeltaSpecs::~tDeltaSpecs() = default;

// Only the file and the flag change here. The records of an earlier parse stay until parse_specs
// clears them.
void tDeltaSpecs::set_filename(const char* name, int parse_now) {
  file = std::make_unique<tDeltaFile>(name);
  parsed = 0;
  if (parse_now) parse_specs();
}

std::string tDeltaSpecs::get_filename() const {
  return file ? file->get_name() : "";
}

// Asked anew of the list at each call, so the count can differ from the one at the time of the
// parse. The queries therefore also check against the sizes kept with the records.
int tDeltaSpecs::chars_nb() const {
  return char_list ? char_list->get_chars_nb() : 0;
}

void tDeltaSpecs::raise_parsing_error() const {
  raise_error(msg::error_parsing, get_filename().c_str());
}

// Without a character list the count is 0 and every number raises. parse_char_types depends on
// this, as it uses the list right after the check.
void tDeltaSpecs::check_character(int char_number) const {
  if (char_number < 1 || char_number > chars_nb()) {
    raise_error(msg::character_out_of_range, get_filename().c_str(), char_number);
  }
}

// For "3-5,UM" the answer is {3, 5} and p is left on the 'U'. Neither the character numbers nor
// their order are checked here.
std::pair<int, int> tDeltaSpecs::read_entry_range(const char*& p, const char* end) const {
  const std::pair<int, int> range = read_range(p, end);
  if (p == end || *p != ',') raise_parsing_error();
  ++p;
  return range;
}

// Clears the records of the last parse, but types already set in the character list stay as they
// are, since they live there. Answers 0 without a file.
int tDeltaSpecs::parse_specs() {
  if (!file) return 0;
  directives.clear();
  char_deps.clear();
  key_states = tKeyStates();
  key_states_errors.clear();
  declared_counts.clear();
  numbers_of_states_declared = false;
  type_conflicts.clear();
  impl_values.assign(chars_nb(), tImplVal());
  open_for_parse(*file);
  tParseCloser closer(*file);

  char line[tDeltaFile::line_capacity];
  std::string pending;
  while (file->next_line(line, tDeltaFile::line_capacity)) {
    if (line[0] == '*') {
      // A directive is complete only when the next one begins. The move leaves pending in an
      // unspecified state, which the assign below replaces.
      if (!pending.empty()) directives.push_back(std::move(pending));
      pending.assign(line + 1);
    } else if (!pending.empty()) {  // lines before the first directive are ignored
      // The blank keeps entries of neighbouring lines apart: "1,5" followed by "2,3" would
      // otherwise read as "1,52,3".
      pending += ' ';
      pending += line;
    }
  }
  // The loop ends both at the end of the file and on a failed read, and eof() tells the two apart.
  if (!file->eof()) raise_error(msg::error_reading, file->get_name());
  // No further '*' line follows the last directive to store it.
  if (!pending.empty()) directives.push_back(std::move(pending));
  // Set before the contents are interpreted: when a directive raises, the flag stays 1, and the
  // directive texts and whatever was read before the error remain.
  parsed = 1;
  parse_specs_detail();
  return 1;
}

int tDeltaSpecs::parse_specs_detail() {
  for (const std::string& text : directives) {
    if (starts_with(text, character_types)) {
      parse_char_types(text);
    } else if (starts_with(text, implicit_values)) {
      parse_implicit_values(text);
    } else if (starts_with(text, dependent_characters)) {
      parse_char_dependencies(text);
    } else if (!starts_with(text, key_states_name)) {
      // Also receives directives of unknown name, which it passes over.
      parse_declared_count(text);
    }
  }
  // Key states read by the character types that every CHARACTER TYPES directive gave.
  read_key_states();
  return 1;
}

// Starts from empty key states and reads the kept directive texts, so it can be run again without
// a new reading of the file.
void tDeltaSpecs::read_key_states() {
  key_states = tKeyStates();
  key_states_errors.clear();
  for (const std::string& text : directives) {
    if (starts_with(text, key_states_name)) parse_key_states(text);
  }
}

void tDeltaSpecs::parse_key_states(const std::string& text) {
  if (!char_list) return;
  const char* p = data_start(text, key_states_name);
  const char* const end = text.data() + text.size();
  // Entry by entry, so that one that does not read leaves the others.
  while ((p = skip_blanks(p, end)) < end) {
    const char* const entry = p;
    while (p < end && !is_blank(*p)) ++p;
    const std::string_view written(entry, static_cast<size_t>(p - entry));
    try {
      // Only a tDeltaError is kept with its entry; any other exception ends the parse.
      key_states.add_entries(written, *char_list);
    } catch (const tDeltaError& error) {
      key_states_errors.push_back({std::string(written), error.what()});
    }
  }
}

void tDeltaSpecs::parse_declared_count(const std::string& text) {
  // A directive that matches none of the names falls through the loop and records nothing.
  for (const auto& known : declared_count_names) {
    if (!starts_with(text, known.name)) continue;
    const char* p = data_start(text, known.name);
    const char* const end = text.data() + text.size();
    if (known.kind != tDeclaredCount::numbers_of_states) {
      tDeclaredCount count{known.kind};
      p = skip_blanks(p, end);
      // Without a digit here, value keeps its initial setting, so a missing number is not recorded
      // as one that was read.
      if (p < end && *p >= '0' && *p <= '9') count.value = read_number(p, end);
      declared_counts.push_back(std::move(count));
      return;
    }
    // Entries "from[-to],n", separated by blanks.
    numbers_of_states_declared = true;
    while ((p = skip_blanks(p, end)) < end) {
      const char* const entry = p;
      while (p < end && !is_blank(*p)) ++p;
      tDeclaredCount count{known.kind};
      const char* q = entry;
      // Tested before each number because read_number answers a value even where no digit stands.
      // The bound is the end of the entry, not of the directive.
      const auto is_digit = [&] { return q < p && *q >= '0' && *q <= '9'; };
      bool read = is_digit();
      // Setting both ends makes "7,2" a range of one character, 7 to 7, unless a '-' follows.
      if (read) count.from = count.to = read_number(q, p);
      if (read && q < p && *q == '-') {
        ++q;
        read = is_digit();
        if (read) count.to = read_number(q, p);
      }
      read = read && q < p && *q == ',';
      if (read) {
        ++q;
        read = is_digit();
        if (read) count.value = read_number(q, p);
      }
      // The entry counts as read only when it was used up to its end and its range ascends.
      // "3-5,4" gives from 3, to 5, value 4; "5-3,4" reads to its end but is refused. A refused
      // entry starts over as a fresh record holding only its text, so no half-read numbers remain.
      if (!read || q != p || count.to < count.from) {
        count = tDeclaredCount{known.kind};
        count.entry.assign(entry, p);
      }
      declared_counts.push_back(std::move(count));
    }
    return;
  }
}

// An erroneous key state does not stop the parse; it raises here, when the key states are needed,
// and only the first error is reported.
const tKeyStates& tDeltaSpecs::require_key_states() const {
  if (!key_states_errors.empty()) {
    raise_error(msg::error_parsing_rule, get_filename().c_str(),
                key_states_errors.front().message.c_str());
  }
  return key_states;
}

void tDeltaSpecs::parse_char_types(const std::string& text) {
  const char* p = data_start(text, character_types);
  const char* const end = text.data() + text.size();
  // Entries "from[-to],XY", separated by blanks or following each other at once.
  while ((p = skip_blanks(p, end)) < end) {
    const auto [from, to] = read_entry_range(p, end);
    // Fewer than two characters left give 0 as well, and so the same error as an unknown code.
    const int type = end - p >= 2 ? type_of_code(p) : 0;
    if (type == 0) raise_error(msg::erroneous_character_type, get_filename().c_str());
    // Stepping over just the two letters is what allows "1,UM2,OM" without a blank.
    p += 2;
    // The wide counter cannot overflow when the range ends at the largest int. The check inside
    // stops at the first number past the last character: with 30 characters, "29-40,OM" handles 29
    // and 30 and raises at 31.
    for (long long c = from; c <= to; ++c) {
      check_character(static_cast<int>(c));
      const int current = char_list->get_char_type(static_cast<int>(c));
      if (!is_compatible(current, type)) {
        // Published data sets declare types their characters files contradict,
        // and the DELTA programs read them: the characters file's type stays.
        type_conflicts.push_back({static_cast<int>(c), current, type});
        continue;
      }
      // Later entries are judged against the type set here: a text character made numeric cannot
      // be turned back into text.
      char_list->set_char_type(static_cast<int>(c), type);
    }
  }
}

void tDeltaSpecs::parse_implicit_values(const std::string& text) {
  // Each directive starts afresh: only the last one in the file counts.
  impl_values.assign(chars_nb(), tImplVal());
  const char* p = data_start(text, implicit_values);
  const char* const end = text.data() + text.size();
  // Entries "from[-to],v" or "from[-to],v:w".
  while ((p = skip_blanks(p, end)) < end) {
    const auto [from, to] = read_entry_range(p, end);
    const tImplVal value = [&] {
      tImplVal read;
      // "5,2:3" gives character 5 the primary value 2 and the secondary value 3. Without the ':'
      // the secondary value keeps its default.
      read.primary_value = read_number(p, end);
      if (p < end && *p == ':') read.secondary_value = read_number(++p, end);
      return read;
    }();
    for (long long c = from; c <= to; ++c) {
      check_character(static_cast<int>(c));
      // The check above keeps c within 1 to the count that impl_values was sized for. A later
      // entry for the same character replaces an earlier one.
      impl_values[c - 1] = value;
    }
  }
}

void tDeltaSpecs::parse_char_dependencies(const std::string& text) {
  const char* p = data_start(text, dependent_characters);
  const char* const end = text.data() + text.size();
  const int n = chars_nb();
  // Rules "c,s1/s2:d1:d2-e2", separated by blanks or following each other at
  // once; blanks at the end of the directive end it, even after a ':'.
  while ((p = skip_blanks(p, end)) < end) {
    tCharDep rule;
    rule.char_number = read_number(p, end);
    if (p == end || *p != ',' || rule.char_number < 1) {
      // The message shows the rest of the directive from the place where reading stopped.
      raise_error(msg::error_parsing_rule, get_filename().c_str(), std::string(p, end).c_str());
    }
    if (++p == end) raise_parsing_error();
    for (;;) {
      const int state = read_number(p, end);
      if (state < 1) raise_parsing_error();
      if (state > max_rule_state) raise_error("%s", msg::too_high_state_number);
      // States 1 and 3 set bits 0 and 2, a mask of 5. The checks above keep the shift within 0 to
      // 31.
      rule.state_mask |= 1u << (state - 1);
      if (p < end && *p == '/') {
        if (++p == end) raise_parsing_error();
        continue;
      }
      if (p == end || *p != ':') raise_parsing_error();
      ++p;
      break;
    }
    // Kept with the rule, so that its lookups stay within the characters known at the parse even
    // if the list changes.
    rule.list_chars_nb = n;
    std::vector<std::pair<int, int>> entries;
    // Only blanks after a ':' end the directive's last rule: nothing follows.
    while (skip_blanks(p, end) < end) {
      const auto [first, last] = read_range(p, end);
      if (first < 1 || last < first) raise_parsing_error();
      if (last > n) {
        raise_error(msg::character_out_of_range, get_filename().c_str(), first > n ? first : last);
      }
      entries.emplace_back(first, last);
      // Counts the dependents as written, so a character named twice counts twice and dep_count
      // can exceed what dep_ranges holds. The sum is made in long long and capped at INT_MAX.
      const long long count = static_cast<long long>(rule.dep_count) + (last - first + 1);
      rule.dep_count = count > INT_MAX ? INT_MAX : static_cast<int>(count);
      if (p == end || *p != ':') break;
      ++p;
    }
    // Sorting by first character lets one pass join ranges that overlap or touch. The result
    // ascends without overlaps, as the binary searches of tCharDep require.
    std::sort(entries.begin(), entries.end());
    for (const auto& [first, last] : entries) {
      // "7:3-5:6" sorts to 3-5, 6, 7 and becomes the single range 3-7. The larger end is kept
      // because a range may lie inside the one before it.
      if (!rule.dep_ranges.empty() && first <= rule.dep_ranges.back().last + 1) {
        rule.dep_ranges.back().last = std::max(rule.dep_ranges.back().last, last);
      } else {
        // The number of distinct dependents in all earlier ranges. It can be fixed now, since in
        // sorted order the previous range no longer grows: after 3-7, a range starting at 10 has 5
        // before it.
        const int before = rule.dep_ranges.empty()
                               ? 0
                               : rule.dep_ranges.back().dependents_before +
                                     rule.dep_ranges.back().last - rule.dep_ranges.back().first + 1;
        rule.dep_ranges.push_back({first, last, before});
      }
    }
    char_deps.push_back(std::move(rule));
  }
}

std::string tDeltaSpecs::describe(const tTypeConflict& conflict) {
  return formatted(msg::type_conflict, conflict.char_number, code_of_type(conflict.written_type),
                   code_of_type(conflict.kept_type), conflict_reason(conflict.kept_type),
                   code_of_type(conflict.kept_type));
}

// The first rule in file order that covers the state decides. The pointer leads into char_deps and
// holds only until the next parse.
const tDeltaSpecs::tCharDep* tDeltaSpecs::find_rule(int char_number, int state) const {
  if (char_number < 1 || char_number > chars_nb()) return nullptr;
  for (const tCharDep& rule : char_deps) {
    if (rule.applies_to(char_number, state)) return &rule;
  }
  return nullptr;
}

int tDeltaSpecs::get_implicit_value(int char_number, int which) const {
  // The size is tested besides the count because the character list may have grown since the
  // values were read.
  if (!parsed || char_number < 1 || char_number > chars_nb() ||
      char_number > static_cast<int>(impl_values.size())) {
    return 0;
  }
  const tImplVal& value = impl_values[char_number - 1];
  return which == 1 ? value.primary_value : which == 2 ? value.secondary_value : 0;
}

// Takes the count of the first rule alone, repeated characters included, so an index up to it may
// still find no dependent.
int tDeltaSpecs::get_depchar_nb(int char_number, int state) const {
  const tCharDep* rule = find_rule(char_number, state);
  return rule ? rule->dep_count : 0;
}

std::vector<const tDeltaSpecs::tCharDep*> tDeltaSpecs::find_rules(int char_number,
                                                                  int state) const {
  std::vector<const tCharDep*> rules;
  if (char_number < 1 || char_number > chars_nb()) return rules;
  for (const tCharDep& rule : char_deps) {
    if (rule.applies_to(char_number, state)) rules.push_back(&rule);
  }
  return rules;
}

int tDeltaSpecs::depchar_among(const std::vector<const tCharDep*>& rules, int dep_index) const {
  // A rule that names a character twice counts more dependents than it
  // holds: the walk then goes on to the next rule for the same state.
  for (const tCharDep* rule : rules) {
    // An index past the count of the rule at hand ends the walk. With the rules "2,1:5:5" and
    // "2,1:8:9", index 2 finds nothing in the first, which counts 2 but holds only 5, and gets 9
    // from the second; index 3 answers 0 at once.
    if (dep_index < 1 || dep_index > rule->dep_count) return 0;
    if (const int found = rule->get_dependent(dep_index, chars_nb())) return found;
  }
  return 0;
}

int tDeltaSpecs::get_depchar(int char_number, int state, int dep_index) const {
  return depchar_among(find_rules(char_number, state), dep_index);
}

std::vector<int> tDeltaSpecs::get_all_depchar(int char_number, int state) const {
  std::vector<int> dependents;
  // The rules are looked up once for all the indexes, where get_depchar would search them again
  // for each.
  const std::vector<const tCharDep*> rules = find_rules(char_number, state);
  if (rules.empty()) return dependents;
  // No rule holds more than N dependents: the indexes past N all answer 0.
  const int last_index = std::min(rules.front()->dep_count, chars_nb());
  for (int dep_index = 1; dep_index <= last_index; ++dep_index) {
    if (const int found = depchar_among(rules, dep_index)) dependents.push_back(found);
  }
  return dependents;
}

// Looks at the first matching rule only, whereas get_all_depchar may also draw dependents from
// later ones.
int tDeltaSpecs::is_dependent(int dep_char_num, int char_number, int state) const {
  const tCharDep* rule = find_rule(char_number, state);
  if (!rule || dep_char_num < 1 || dep_char_num > chars_nb()) return 0;
  return rule->is_dependent(dep_char_num) ? 1 : 0;
}

bool tDeltaSpecs::tCharDep::applies_to(int char_number, int state) const {
  // The range of state is tested before the shift, which would be undefined for a negative or too
  // large distance.
  return this->char_number == char_number && state >= 1 && state <= max_rule_state &&
         (state_mask >> (state - 1) & 1u);
}

bool tDeltaSpecs::tCharDep::is_dependent(int c) const {
  if (c < 1 || c > list_chars_nb) return false;
  const auto after =
      std::upper_bound(dep_ranges.begin(), dep_ranges.end(), c,
                       [](int value, const tRange& range) { return value < range.first; });
  // Only the last range starting at or before c can hold it, since the ranges do not overlap. With
  // 3-5 and 9-9, character 6 leads to 3-5 and lies past its end.
  return after != dep_ranges.begin() && c <= std::prev(after)->last;
}

int tDeltaSpecs::tCharDep::get_dependent(int dep_index, int limit) const {
  if (limit > list_chars_nb) limit = list_chars_nb;
  if (dep_index < 1 || dep_ranges.empty()) return 0;
  // The range holding the dep_index-th dependent: the last one with fewer before it.
  const auto after = std::upper_bound(
      dep_ranges.begin(), dep_ranges.end(), dep_index,
      [](int index, const tRange& range) { return index <= range.dependents_before; });
  if (after == dep_ranges.begin()) return 0;
  const tRange& range = *std::prev(after);
  // For the ranges 7-7 and 9-11, with 0 and 1 dependents before them, index 3 falls in the second
  // and gives 9 + (3 - 1) - 1 = 10. Index 5 gives 12, past the range's end, and so 0. The wide
  // type holds the sum even for an index near INT_MAX.
  const long long found =
      static_cast<long long>(range.first) + (dep_index - range.dependents_before) - 1;
  return found <= range.last && found <= limit ? static_cast<int>(found) : 0;
}
