/*
 * Turns the tests of a key's lead into readable phrases. words walks the tests, joins what
 * test_words gives for each and capitalizes the result. A test takes one of three routes: a
 * numeric split point, plain states, or key states, which are looked up in key_states and become
 * ranges or states. The routes share the small helpers for states, values and lists, so a change
 * in one of those shows in several forms of lead.
 */
#include "key/tKeyWording.h"

#include <algorithm>
#include <cmath>

#include "model/tAttributeWords.h"
#include "model/tDescription.h"

namespace {

// The empty group ends the RTF control word; without it a digit that follows would be read as the
// word's parameter.
constexpr const char* en_dash = "\\endash{}";

// Pieces joined as a list: "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& pieces) {
  std::string text;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) text += k + 1 == pieces.size() ? " or " : ", ";
    text += pieces[k];
  }
  return text;
}

// The text with its angle brackets dropped: the words of its comments too.
std::string without_brackets(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '<' && c != '>') out += c;
  }
  return out;
}

}  // namespace

// The three objects are kept by reference and must outlive this one.
tKeyWording::tKeyWording(const tDeltaCharList& chars, const tCodedMatrix& matrix,
                         const tKeyStates& key_states)
    : chars(chars), matrix(matrix), key_states(key_states) {}

std::string tKeyWording::state_words(int c, int s) const {
  const std::string_view text = chars.get_state(c, s);
  std::string said = tAttributeWords::words_of(text);
  // A state such as "<rare>" has no words once its comments are removed, so only the brackets are
  // dropped and "rare" remains.
  if (said.empty()) said = tAttributeWords::words_of(without_brackets(text));
  if (said.empty()) said = "state " + std::to_string(s);
  return said;
}

std::string tKeyWording::states_words(int c, const std::vector<int>& states) const {
  std::vector<std::string> said;
  // The span test needs the states in ascending order without duplicates: 2, 3, 4 gives 4 - 2 + 1
  // = 3, which is their count, so they read as a range; 2, 3, 5 gives 4 and is listed.
  const bool neighbours = states.size() >= 3 && matrix.is_ordered(c) &&
                          states.back() - states.front() + 1 == static_cast<int>(states.size());
  if (neighbours) {
    said.push_back(state_words(c, states.front()) + " to " + state_words(c, states.back()));
  } else {
    for (const int s : states) said.push_back(state_words(c, s));
  }
  return listed(said);
}

std::string tKeyWording::value_words(int c, double value) const {
  const std::string unit = tAttributeWords::words_of(chars.get_char_unit(c));
  const std::string number = tAttributeWords::number_text(value);
  return unit.empty() ? number : number + ' ' + unit;
}

std::string tKeyWording::test_words(const tKey::tTest& test) const {
  const int c = test.char_number;
  if (c < 1 || c > chars.get_chars_nb()) return "";
  std::string said;
  if (test.states.empty()) {
    const bool integer = chars.get_char_type(c) == char_integer_numeric;
    // No lower bound means the side below the split. The high bound belongs to the other side, so
    // for whole numbers a split at 5 reads "up to 4" here.
    if (std::isinf(test.low) && test.low < 0) {
      said = integer ? "up to " + value_words(c, test.high - 1)
                     : "less than " + value_words(c, test.high);
    } else {
      said = value_words(c, test.low) + " or more";
    }
  } else if (!test.keyed) {
    said = states_words(c, test.states);
  } else {
    const std::vector<tKeyStates::tKeyState>& keys = key_states.of(c);
    if (matrix.is_numeric(c)) {
      // Neighbouring key states read as one range: "2 or more", not "2 or 3 or more".
      const bool integer = chars.get_char_type(c) == char_integer_numeric;
      std::vector<tKeyStates::tKeyState> joined;
      for (const int k : test.states) {
        if (k < 1 || k > static_cast<int>(keys.size())) continue;
        const tKeyStates::tKeyState& key = keys[k - 1];
        // Only the last range is compared, so the key states must come in ascending order. For
        // whole numbers 2-3 and 4-6 join as 2-6, as nothing lies between 3 and 4; for other
        // numbers they stay apart.
        if (!joined.empty() &&
            (joined.back().high >= key.low || (integer && joined.back().high + 1 == key.low))) {
          joined.back().high = std::max(joined.back().high, key.high);
        } else {
          joined.push_back(key);
        }
      }
      std::vector<std::string> ranges;
      for (const tKeyStates::tKeyState& key : joined) {
        // Tested first, as the branches below would print the other infinite bound as a number.
        if (std::isinf(key.low) && std::isinf(key.high)) {
          ranges.push_back("any");
        } else if (std::isinf(key.low)) {
          ranges.push_back("up to " + value_words(c, key.high));
        } else if (std::isinf(key.high)) {
          ranges.push_back(value_words(c, key.low) + " or more");
        } else if (key.low == key.high) {
          ranges.push_back(value_words(c, key.low));
        } else {
          ranges.push_back(tAttributeWords::number_text(key.low) + en_dash +
                           value_words(c, key.high));
        }
      }
      said = listed(ranges);
    } else {
      std::vector<int> held;
      for (const int k : test.states) {
        if (k < 1 || k > static_cast<int>(keys.size())) continue;
        held.insert(held.end(), keys[k - 1].states.begin(), keys[k - 1].states.end());
      }
      // states_words relies on sorted, distinct numbers: key states {1, 2} and {2, 3} are merged
      // into 1, 2, 3.
      std::sort(held.begin(), held.end());
      held.erase(std::unique(held.begin(), held.end()), held.end());
      said = states_words(c, held);
    }
  }
  const std::string feature = tAttributeWords::words_of(chars.get_char_feature(c));
  return feature.empty() ? said : feature + ' ' + said;
}

std::string tKeyWording::words(const tKey::tLead& lead) const {
  std::string text;
  for (const tKey::tTest& test : lead.tests) {
    const std::string said = test_words(test);
    if (said.empty()) continue;
    if (!text.empty()) text += "; ";
    text += said;
  }
  return tDescription::capitalized(text);
}
