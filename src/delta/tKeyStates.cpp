/*
 * Turns the text of key states into a list of keys per character, answers questions about single
 * keys, and writes a key back as text. Reading goes in two steps: the whole text is first parsed
 * and checked against the character list into separate entries, and only then are these merged
 * into the stored lists, so an error raised on the way leaves the stored keys as they were. The
 * small readers share one convention: they take a position and an end, and move the position past
 * what they read.
 */
#include "delta/tKeyStates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "delta/number_reading.h"
#include "delta/tDeltaError.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position after a number at p: an optional sign, digits with an
// optional fraction; p itself when no digit stands there.
const char* skip_number(const char* p, const char* end) {
  const char* q = p;
  if (q < end && (*q == '-' || *q == '+')) ++q;
  // A sign counts only at the front, so "200-499" stops before its '-' and leaves it as the range
  // separator. "5." and ".5" are numbers; a lone "-" or "." is not.
  const char* digits = q;
  q = skip_digits(q, end);
  bool any = q > digits;
  if (q < end && *q == '.') {
    const char* fraction = skip_digits(q + 1, end);
    any = any || fraction > q + 1;
    q = fraction;
  }
  return any ? q : p;
}

// Reads the number at p into value and moves p past it; false when none.
bool take_number(const char*& p, const char* end, double& value) {
  const char* after = skip_number(p, end);
  if (after == p) return false;
  value = read_double(p, after);
  p = after;
  return true;
}

// Reads a state number at p into state and moves p past it; false when
// there is none or it is no whole number.
bool take_state(const char*& p, const char* end, int& state) {
  double value;
  // The bound is tested before the cast, since a double outside the range of int must not be
  // converted. "2.0" passes as state 2, "2.5" does not.
  if (!take_number(p, end, value) || std::fabs(value) > 1e9 || value != std::floor(value)) {
    return false;
  }
  state = static_cast<int>(value);
  return true;
}

// A numeric key state: "~x", "x~", "a-b" or "a".
bool read_numeric(std::string_view text, tKeyStates::tKeyState& key) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p < end && *p == '~') {
    ++p;
    key.low = -infinity;
    return take_number(p, end, key.high) && p == end;
  }
  // A leading '-' is taken as the sign, so "-5--2" reads as -5, the separator, then -2.
  if (!take_number(p, end, key.low)) return false;
  if (p == end) {
    key.high = key.low;
    return true;
  }
  if (*p == '~') {
    key.high = infinity;
    return ++p == end;
  }
  if (*p != '-') return false;
  ++p;
  // "5-5" is accepted as a single value; a range written backwards, such as "9-5", is refused.
  return take_number(p, end, key.high) && p == end && key.low <= key.high;
}

// A multistate key state: states and ranges of states joined by '&'
// ("2", "1-3", "1&4", "1-2&5"). The first state number that the character
// does not have goes to bad_state, and missing_state is then set.
bool read_multistate(std::string_view text, int states_nb, tKeyStates::tKeyState& key,
                     bool& missing_state, int& bad_state) {
  const char* p = text.data();
  const char* const end = p + text.size();
  missing_state = false;
  for (;;) {
    int first, last;
    if (!take_state(p, end, first)) return false;
    last = first;
    if (p < end && *p == '-') {
      ++p;
      if (!take_state(p, end, last) || last < first) return false;
    }
    // Testing the two ends is enough, as first <= last. Reading goes on after a missing state, so
    // that a syntax error further along still makes the whole key unreadable.
    for (int s : {first, last}) {
      if ((s < 1 || s > states_nb) && !missing_state) {
        missing_state = true;
        bad_state = s;
      }
    }
    // A range is expanded only while its states exist, which also keeps something like
    // "1-900000000" from filling memory.
    if (!missing_state) {
      for (int s = first; s <= last; ++s) key.states.push_back(s);
    }
    if (p == end) break;
    if (*p++ != '&') return false;
  }
  // The text may list states in any order and repeatedly: "3&1-3" collects 3, 1, 2, 3 and becomes
  // 1, 2, 3. holds() searches by halves and entry_text() looks for runs, so both need this order.
  std::sort(key.states.begin(), key.states.end());
  key.states.erase(std::unique(key.states.begin(), key.states.end()), key.states.end());
  return true;
}

}  // namespace

std::vector<tKeyStates::tEntry> tKeyStates::read_entries(std::string_view text,
                                                         const tDeltaCharList& chars) {
  std::vector<tEntry> entries;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    while (p < end && is_space(*p)) ++p;
    if (p == end) break;
    const char* start = p;
    while (p < end && !is_space(*p)) ++p;
    const std::string token(start, p);

    // The character, or a range of characters that share the key states: "2,..." or "5-7,...".
    const char* q = token.data();
    const char* const token_end = q + token.size();
    const char* after = skip_digits(q, token_end);
    if (after == q) raise_error(msg::key_states_entry, token.c_str());
    const int first = read_int(q, after);
    int last = first;
    if (after < token_end && *after == '-') {
      const char* const from = after + 1;
      after = skip_digits(from, token_end);
      if (after == from) raise_error(msg::key_states_entry, token.c_str());
      last = read_int(from, after);
    }
    if (after == token_end || *after != ',' || after + 1 == token_end || last < first) {
      raise_error(msg::key_states_entry, token.c_str());
    }
    // Both ends are checked before the loop below asks the list about any character of the range.
    for (const int c : {first, last}) {
      if (c < 1 || c > chars.get_chars_nb()) {
        raise_error(msg::key_states_character_out_of_range, c, chars.get_chars_nb());
      }
    }
    for (int char_number = first; char_number <= last; ++char_number) {
      const int type = chars.get_char_type(char_number);
      // Bit 2 of the type selects the grammar of states, bit 4 that of values; a type with neither
      // cannot be keyed.
      const bool multistate = (type & 2) != 0;
      if (!multistate && !(type & 4)) raise_error(msg::key_states_not_keyable, char_number);

      tEntry entry{char_number, {}};
      // The keys are read anew for each character of the range, because "1-3" means states for one
      // type and values for another, and the number of states can differ.
      q = after + 1;
      for (;;) {
        // An empty key, as in "2,1//3" or after a final '/', reaches the readers as empty text and
        // is refused there.
        const char* slash = std::find(q, token_end, '/');
        const std::string entry_text(q, slash);
        tKeyState key;
        bool missing_state = false;
        int bad_state = 0;
        const bool read = multistate ? read_multistate(entry_text, chars.get_states_nb(char_number),
                                                       key, missing_state, bad_state)
                                     : read_numeric(entry_text, key);
        if (!read) raise_error(msg::key_states_spec, char_number, entry_text.c_str());
        if (missing_state) raise_error(msg::key_states_no_state, char_number, bad_state);
        entry.keys.push_back(std::move(key));
        if (slash == token_end) break;
        q = slash + 1;
      }
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

void tKeyStates::add_entries(std::string_view text, const tDeltaCharList& chars) {
  store(read_entries(text, chars), chars.get_chars_nb(), false);
}

void tKeyStates::replace_entries(std::string_view text, const tDeltaCharList& chars) {
  store(read_entries(text, chars), chars.get_chars_nb(), true);
}

void tKeyStates::store(std::vector<tEntry> entries, int chars_nb, bool replace) {
  // The table only grows. Every entry's character was checked against this same count, so the
  // indexing below stays in range.
  if (keyed.size() < static_cast<size_t>(chars_nb)) keyed.resize(chars_nb);
  if (replace) {
    // Clearing is a pass of its own: with "2,1 2,2" the second entry must add to the first, not
    // wipe it out.
    for (const tEntry& entry : entries) keyed[entry.char_number - 1].clear();
  }
  for (tEntry& entry : entries) {
    auto& keys = keyed[entry.char_number - 1];
    for (tKeyState& key : entry.keys) keys.push_back(std::move(key));
  }
}

bool tKeyStates::empty() const {
  // The table can have a slot per character and still hold no keys, so its size alone does not
  // tell.
  return std::all_of(keyed.begin(), keyed.end(), [](const auto& keys) { return keys.empty(); });
}

const std::vector<tKeyStates::tKeyState>& tKeyStates::of(int char_number) const {
  // One shared empty list lets the function return a reference in this case too. A reference into
  // the table may dangle once store() enlarges it.
  static const std::vector<tKeyState> none;
  if (char_number < 1 || static_cast<size_t>(char_number) > keyed.size()) return none;
  return keyed[char_number - 1];
}

bool tKeyStates::overlaps(const tKeyState& key, double low, double high) {
  // Touching ends count: 200-499 overlaps 499 to 600. A key with states is not a range of values,
  // so the answer is false.
  return key.states.empty() && low <= key.high && key.low <= high;
}

bool tKeyStates::holds(const tKeyState& key, int state) {
  return std::binary_search(key.states.begin(), key.states.end(), state);
}

namespace {

// A number as short as it reads back the same.
std::string number_text(double value) {
  char text[32];
  // 15 digits give 0.1 as "0.1"; 17 are enough to tell any two doubles apart, so the loop ends
  // with a text that reads back the same.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string tKeyStates::entry_text(const tKeyState& key) {
  std::string text;
  // States are tested first, because a multistate key leaves low and high at 0 and would otherwise
  // come out as "0".
  if (!key.states.empty()) {
    for (size_t k = 0; k < key.states.size();) {
      // Each round writes one run of consecutive states: 1, 2, 3, 5 gives "1-3", then "&5".
      size_t last = k;
      while (last + 1 < key.states.size() && key.states[last + 1] == key.states[last] + 1) ++last;
      if (!text.empty()) text += '&';
      text += std::to_string(key.states[k]);
      if (last > k) text += '-' + std::to_string(key.states[last]);
      k = last + 1;
    }
    return text;
  }
  if (std::isinf(key.low)) return '~' + number_text(key.high);
  if (std::isinf(key.high)) return number_text(key.low) + '~';
  if (key.low == key.high) return number_text(key.low);
  return number_text(key.low) + '-' + number_text(key.high);
}
