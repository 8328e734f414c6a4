/*
 * Turns mistakes in parsed DELTA data into a sorted list of findings, worded for whoever maintains
 * the data. The constructor does all the work: it compares the directives with the characters and
 * items, then goes through names and attributes, then looks up the cells that the coded matrix has
 * flagged, and last, on request, searches for items that no character separates. The matrix tells
 * which cells have a problem but not which words caused it, so the cell checks go back to the
 * item's attributes and read their values again by the matrix's rules. The checks share the
 * findings vector and append to it through the two add overloads. A change in how the matrix reads
 * ranges, pseudo-values or dependency rules therefore needs the same change here, or sentences and
 * flags drift apart.
 */
#include "model/tDataCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "delta/number_reading.h"
#include "model/tInseparable.h"
#include "model/tSeparation.h"

namespace {

// A multistate character that NUMBERS OF STATES does not list has two states.
constexpr int default_states_nb = 2;
// Dependency rules name states 1 to 32.
constexpr int max_rule_state = 32;

// Blank and tab are the two characters that name_key folds; a line break would stay in the key.
bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string number(long long n) {
  return std::to_string(n);
}

// "states 1 to 3", the states a character has.
std::string states_phrase(int states_nb) {
  // Zero, one and two states get wordings of their own because "states 1 to n" would read wrongly
  // for them: with 2 the result is "states 1 and 2", with 5 it is "states 1 to 5".
  if (states_nb == 0) return "no states";
  if (states_nb == 1) return "state 1 only";
  if (states_nb == 2) return "states 1 and 2";
  return "states 1 to " + number(states_nb);
}

// "a numeric character", for a character that is not multistate.
std::string kind_phrase(int type) {
  // The type is a set of bits, tested in this order, so a type with both bit 4 and bit 8 is called
  // numeric. Callers come here after finding bit 2 unset; a multistate type without these bits
  // would be given as unknown.
  if (type & 4) return "a numeric character";
  if (type & 8) return "a text character";
  return "a character of unknown type";
}

// "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& words, const char* last_joiner) {
  std::string text;
  for (size_t k = 0; k < words.size(); ++k) {
    // The joiner goes before a word, not after it, so a single word gets none and an empty list
    // gives an empty text. With three words, k = 1 adds ", " and k = 2, the last, adds
    // last_joiner.
    if (k > 0) text += k + 1 == words.size() ? last_joiner : ", ";
    text += words[k];
  }
  return text;
}

// "character 3", "characters 3 and 7", "characters 3, 5 and 7".
std::string characters_phrase(const std::vector<int>& numbers) {
  std::vector<std::string> words;
  for (const int c : numbers) words.push_back(number(c));
  // An empty list would give "characters " with nothing after it, so callers test for that first.
  return (numbers.size() == 1 ? "character " : "characters ") + listed(words, " and ");
}

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The name as written with its runs of blanks made one and its ends trimmed:
// two items of the same name differ at most in blanks.
std::string name_key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (is_blank(c)) {
      // A blank is added only after a character that is no blank, which drops leading blanks and
      // shortens runs: "  Aus \t bus " becomes "Aus bus " here, and the line after the loop
      // removes the one blank that can be left at the end.
      if (!key.empty() && key.back() != ' ') key += ' ';
    } else {
      key += c;
    }
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// Exact comparison is right here because the pseudo-values are fixed marks and not results of
// arithmetic. A NaN equals none of them and so counts as an ordinary value.
bool is_pseudo_value(double value) {
  return value == tAltDescr::pseudo_variable || value == tAltDescr::pseudo_unknown ||
         value == tAltDescr::pseudo_inapplicable;
}

}  // namespace

// The order of the checks matters for the result: the sort is stable, so findings with the same
// item, character and attribute stay in the order in which the checks added them. Findings about
// the data set or a character carry item 0 and come before those of items; within an item, those
// with character 0 come first.
tDataCheck::tDataCheck(const tDeltaCharList& chars, const tDeltaItemList& items,
                       const tDeltaSpecs* specs, const tCodedMatrix& matrix, tWork* inseparable)
    : chars(chars),
      items(items),
      specs(specs && specs->is_parsed() ? specs : nullptr),
      matrix(matrix) {
  // Tests the member, not the parameter of the same name: the parameter may point to
  // specifications that were not parsed, for which the member is null. The five checks inside use
  // specs without testing it and must stay behind this condition.
  if (this->specs) {
    check_declared_counts();
    check_type_conflicts();
    check_key_states();
    check_implicit_values();
    check_rules();
  }
  check_names();
  check_attributes();
  check_flagged_cells();
  if (inseparable) check_inseparable(*inseparable);
  std::stable_sort(findings.begin(), findings.end(), [](const tFinding& a, const tFinding& b) {
    return std::tie(a.item, a.char_num, a.attribute) < std::tie(b.item, b.char_num, b.attribute);
  });
}

const char* tDataCheck::severity_name(tSeverity severity) {
  switch (severity) {
    case severity_error:
      return "error";
    case severity_warning:
      return "warning";
    case severity_note:
      return "note";
  }
  // Reached only for a number outside the enumeration. A new severity needs its own case above, or
  // it shows as an empty text.
  return "";
}

const char* tDataCheck::problem_name(tProblem problem) {
  switch (problem) {
    case problem_character_outside:
      return "character number out of range";
    case problem_state_outside:
      return "state the character lacks";
    case problem_state_fractional:
      return "state not a whole number";
    case problem_not_a_number:
      return "numeric value not a number";
    case problem_coded_again:
      return "character coded twice";
    case problem_coded_though_inapplicable:
      return "value of an inapplicable character";
    case problem_implicit_value:
      return "implicit value not a state";
    case problem_rule:
      return "dependency rule out of range";
    case problem_declared_count:
      return "declared count disagrees";
    case problem_key_states:
      return "key states entry that does not read";
    case problem_duplicated_name:
      return "duplicated item name";
    case problem_tab:
      return "tab in an attribute";
    case problem_name_runs_on:
      return "item name runs on";
    case problem_inseparable:
      return "items no character separates";
    case problem_type_conflict:
      return "character type not applied";
    case problem_variant_alone:
      return "variant without main item";
  }
  // As in severity_name, a problem without a case above ends here with an empty name.
  return "";
}

// Compares all items over all characters, both numbered from 1, with default identification
// options. The limit max_inseparable bounds the number of findings, since a poorly coded data set
// can have a great many such pairs. A pair is reported once, under its first item, with the second
// named in the sentence.
void tDataCheck::check_inseparable(tWork& work) {
  std::vector<int> every_item(static_cast<size_t>(matrix.get_items_nb()));
  std::vector<int> every_character(static_cast<size_t>(matrix.get_chars_nb()));
  for (size_t k = 0; k < every_item.size(); ++k) every_item[k] = static_cast<int>(k) + 1;
  for (size_t k = 0; k < every_character.size(); ++k) every_character[k] = static_cast<int>(k) + 1;
  const tSeparation separation(matrix, tIdentification::tOptions());
  const tInseparable::tFound found =
      tInseparable(separation, every_character, every_item).find_pairs(work, max_inseparable);
  // This note has item 0 and character 0, so after sorting it stands ahead of the pairs it speaks
  // of.
  if (found.more) {
    add(severity_note, problem_inseparable, 0, 0,
        "more than " + number(max_inseparable) +
            " pairs of items are separated by no character: the first " + number(max_inseparable) +
            " are noted");
  }
  for (const tInseparable::tPair& pair : found.pairs) {
    std::string sentence = "no character separates it from item " + number(pair.second) + ", " +
                           in_quotes(name_key(items.get_item(pair.second)->name));
    // The two lists name characters whose coding in one item or the other might separate the pair.
    // With 3 and 7 for the first item and 5 for the second, item 12, the sentence ends "; coding
    // characters 3 and 7 here or character 5 of item 12 might". When both are empty there is no
    // advice to give and the sentence stops at the name.
    if (!pair.score_first.empty() || !pair.score_second.empty()) {
      std::vector<std::string> cells;
      if (!pair.score_first.empty()) cells.push_back(characters_phrase(pair.score_first) + " here");
      if (!pair.score_second.empty()) {
        cells.push_back(characters_phrase(pair.score_second) + " of item " + number(pair.second));
      }
      sentence += "; coding " + listed(cells, " or ") + " might";
    }
    add(severity_note, problem_inseparable, pair.first, 0, std::move(sentence));
  }
}

// For findings that belong to no particular attribute: the attribute number is 0 and its text is
// empty, so they sort before the findings on attributes of the same item and character.
void tDataCheck::add(tSeverity severity, tProblem problem, int item, int char_num,
                     std::string sentence) {
  findings.push_back({severity, problem, item, char_num, 0, std::string(), std::move(sentence)});
}

// Takes the character number from the attribute itself, so it can be 0 or beyond the last
// character when that number is the very thing reported. The text is stored as a copy made by
// to_text.
void tDataCheck::add(tSeverity severity, tProblem problem, int item, int attribute_num,
                     const tAttrDescr& attribute, std::string sentence) {
  findings.push_back({severity, problem, item, attribute.char_number(), attribute_num,
                      attribute.to_text(), std::move(sentence)});
}

void tDataCheck::check_declared_counts() {
  using tCount = tDeltaSpecs::tDeclaredCount;
  const int chars_nb = chars.get_chars_nb();
  int most_states = 0;
  for (int c = 1; c <= chars_nb; ++c) most_states = std::max(most_states, chars.get_states_nb(c));
  // Indexed by character number, so place 0 stays unused. check_numbers_of_states marks the
  // characters that the directive covers, and the loop at the end reads the marks; it must
  // therefore run after all entries are seen.
  std::vector<bool> listed_chars(static_cast<size_t>(chars_nb) + 1, false);
  for (const tCount& count : specs->get_declared_counts()) {
    if (count.kind == tCount::numbers_of_states) {
      check_numbers_of_states(count, listed_chars);
      continue;
    }
    const std::string quoted_name =
        count.kind == tCount::number_of_characters      ? "*NUMBER OF CHARACTERS"
        : count.kind == tCount::maximum_number_of_items ? "*MAXIMUM NUMBER OF ITEMS"
                                                        : "*MAXIMUM NUMBER OF STATES";
    const int declared = count.value;
    // A negative value stands for a directive without a readable number. It is tested first
    // because it would otherwise pass as a count smaller than the real one.
    if (declared < 0) {
      add(severity_warning, problem_declared_count, 0, 0, quoted_name + " gives no number");
    } else if (count.kind == tCount::number_of_characters && declared != chars_nb) {
      add(severity_warning, problem_declared_count, 0, 0,
          quoted_name + " says " + number(declared) + ", but the characters file has " +
              number(chars_nb) + " characters");
    } else if (count.kind == tCount::maximum_number_of_items && declared < items.get_items_nb()) {
      add(severity_warning, problem_declared_count, 0, 0,
          quoted_name + " says " + number(declared) + ", but the items file has " +
              number(items.get_items_nb()) + " items");
    } else if (count.kind == tCount::maximum_number_of_states && declared < most_states) {
      // One finding per character over the limit, so that the reader sees which ones to look at.
      // With 3 declared and characters of 2, 4 and 5 states, the last two are reported. A limit
      // higher than needed does no such harm and gets a single note below.
      for (int c = 1; c <= chars_nb; ++c) {
        const int states_nb = chars.get_states_nb(c);
        if (states_nb <= declared) continue;
        add(severity_warning, problem_declared_count, 0, c,
            "character " + number(c) + " has " + number(states_nb) + " states, more than the " +
                number(declared) + " that " + quoted_name + " allows");
      }
    } else if (count.kind == tCount::maximum_number_of_states && declared > most_states) {
      add(severity_note, problem_declared_count, 0, 0,
          quoted_name + " says " + number(declared) + ", but no character has more than " +
              number(most_states) + " states");
    }
  }
  // Without the directive nothing was left out of it, and the default number of states says
  // nothing about the characters.
  if (!specs->declares_numbers_of_states()) return;
  // The characters the directive leaves out have the default number of states.
  for (int c = 1; c <= chars_nb; ++c) {
    const int states_nb = chars.get_states_nb(c);
    // Skips characters an entry covered, those that are not multistate, and those for which the
    // default happens to be right.
    if (listed_chars[c] || !(chars.get_char_type(c) & 2) || states_nb == default_states_nb)
      continue;
    add(severity_warning, problem_declared_count, 0, c,
        "*NUMBERS OF STATES does not list character " + number(c) + ", which then has " +
            number(default_states_nb) + " states, but the characters file gives it " +
            number(states_nb));
  }
}

// Checks one entry, which gives a range of characters the same number of states, and marks the
// characters it covers in listed_chars, a vector that must have a place for every number up to the
// last character.
void tDataCheck::check_numbers_of_states(const tDeltaSpecs::tDeclaredCount& entry,
                                         std::vector<bool>& listed_chars) {
  const int chars_nb = chars.get_chars_nb();
  const std::string quoted_name = "*NUMBERS OF STATES";
  if (entry.value < 0) {
    add(severity_warning, problem_declared_count, 0, 0,
        quoted_name + " holds " + in_quotes(entry.entry) +
            ", which is not an entry such as 12,3 or 4-6,2");
    return;
  }
  const int from = entry.from;
  const int to = entry.to;
  const int states_nb = entry.value;
  // Names one end that lies outside, the lower one if both do. The check then goes on with the
  // part that exists: with 10 characters, an entry for 8 to 12 is reported for 12, and 8, 9 and 10
  // are still compared. The clamped loop also keeps the index into listed_chars in range.
  if (from < 1 || to > chars_nb) {
    add(severity_warning, problem_declared_count, 0, from < 1 ? from : to,
        quoted_name + " names character " + number(from < 1 ? from : to) +
            ", but the characters file has " + number(chars_nb) + " characters");
  }
  for (int c = std::max(from, 1); c <= std::min(to, chars_nb); ++c) {
    // Marked before the comparison, so a character listed with a wrong number of states is not
    // reported a second time as left out.
    listed_chars[c] = true;
    const int type = chars.get_char_type(c);
    if (!(type & 2)) {
      add(severity_warning, problem_declared_count, 0, c,
          quoted_name + " gives character " + number(c) + " " + number(states_nb) +
              " states, but it is " + kind_phrase(type));
    } else if (chars.get_states_nb(c) != states_nb) {
      add(severity_warning, problem_declared_count, 0, c,
          quoted_name + " gives character " + number(c) + " " + number(states_nb) +
              " states, but the characters file gives it " + number(chars.get_states_nb(c)));
    }
  }
}

// The specifications parser has already gathered the entries it could not read, with its reasons;
// they are passed on as findings of the whole data set.
void tDataCheck::check_key_states() {
  for (const tDeltaSpecs::tKeyStatesError& error : specs->get_key_states_errors()) {
    add(severity_error, problem_key_states, 0, 0,
        "*KEY STATES holds " + in_quotes(error.entry) + ", which does not read: " + error.message);
  }
}

void tDataCheck::check_implicit_values() {
  for (int c = 1; c <= chars.get_chars_nb(); ++c) {
    const int type = chars.get_char_type(c);
    const int states_nb = chars.get_states_nb(c);
    // A character can have two implicit values, and 0 means that the one asked for is not given.
    // Each is checked by itself against the states, so both can be reported.
    for (const int which : {1, 2}) {
      const int value = specs->get_implicit_value(c, which);
      if (value == 0) continue;
      if (!(type & 2)) {
        add(severity_error, problem_implicit_value, 0, c,
            "character " + number(c) + " has an implicit value, but it is " + kind_phrase(type) +
                ": only a multistate character takes one");
        // Leaves the loop over the two values: the character's type is wrong for both, and one
        // finding says so.
        break;
      }
      if (value < 1 || value > states_nb) {
        add(severity_error, problem_implicit_value, 0, c,
            std::string(which == 1 ? "implicit value " : "second implicit value ") + number(value) +
                " is not a state of character " + number(c) + ", which has " +
                states_phrase(states_nb));
      }
    }
  }
}

void tDataCheck::check_type_conflicts() {
  for (const tDeltaSpecs::tTypeConflict& conflict : specs->get_type_conflicts()) {
    add(severity_warning, problem_type_conflict, 0, conflict.char_number,
        tDeltaSpecs::describe(conflict));
  }
}

// Checks the controlling side of each rule: the character must exist, be multistate and have the
// states the rule names. The order of the tests matters, since the number of states means
// something only for an existing multistate character.
void tDataCheck::check_rules() {
  const int chars_nb = chars.get_chars_nb();
  for (const tDeltaSpecs::tCharDep& rule : specs->get_char_deps()) {
    const int c = rule.char_number;
    if (c > chars_nb) {
      add(severity_error, problem_rule, 0, c,
          "a dependency rule names character " + number(c) +
              " as controlling, but the characters file has " + number(chars_nb) + " characters");
      continue;
    }
    const int type = chars.get_char_type(c);
    if (!(type & 2)) {
      add(severity_error, problem_rule, 0, c,
          "a dependency rule names character " + number(c) + " as controlling, but it is " +
              kind_phrase(type) + ", without states");
      continue;
    }
    const int states_nb = chars.get_states_nb(c);
    std::vector<std::string> missing;
    for (int s = states_nb + 1; s <= max_rule_state; ++s) {
      // Bit s - 1 of the mask stands for state s. With a mask of binary 1001 and a character of 3
      // states, the loop starts at 4, finds bit 3 set and reports state 4. For 32 states or more
      // the loop does not run, as the mask can name no higher state.
      if (rule.state_mask >> (s - 1) & 1u) missing.push_back(number(s));
    }
    if (missing.empty()) continue;
    add(severity_error, problem_rule, 0, c,
        std::string("a dependency rule names ") + (missing.size() == 1 ? "state " : "states ") +
            listed(missing, " and ") + " of character " + number(c) + ", which has " +
            states_phrase(states_nb));
  }
}

void tDataCheck::check_names() {
  std::unordered_map<std::string, int> first_of_name;
  for (int i = 1; i <= items.get_items_nb(); ++i) {
    const std::string& name = items.get_item(i)->name;
    // The items parser joins the lines of a name with a blank: a '#' line
    // read into a name shows as " #".
    if (name.find(" #") != std::string::npos) {
      add(severity_error, problem_name_runs_on, i, 0,
          "the name " + in_quotes(name) +
              " holds \" #\": the \"/\" that ends an item name is missing, and the next item "
              "was read into this one");
    }
    if (items.is_variant(i) && items.get_main_item(i) == 0) {
      add(severity_warning, problem_variant_alone, i, 0,
          "the name " + in_quotes(name) +
              " begins with \"+\", which makes the item a variant of the item before it, but no "
              "main item comes before it: it is read as an item of its own");
    }
    std::string key = name_key(name);
    // Items whose names are empty or blank are left out; they would otherwise all be reported as
    // sharing one name.
    if (key.empty()) continue;
    // emplace leaves an existing entry as it is, so a third item of the same name is also compared
    // with the first and its finding names that one. The key may have been moved from afterwards,
    // which is why the sentence takes the name from the map.
    const auto [found, inserted] = first_of_name.emplace(std::move(key), i);
    if (!inserted) {
      add(severity_warning, problem_duplicated_name, i, 0,
          "the name " + in_quotes(found->first) + " is also the name of item " +
              number(found->second));
    }
  }
}

// Looks for what the matrix cannot flag, since an attribute without a valid character has no cell,
// and for tabs. Attributes are counted from 1 within their item, and those with a bad number are
// counted too, so the numbers match their places in the record.
void tDataCheck::check_attributes() {
  const int chars_nb = chars.get_chars_nb();
  for (int i = 1; i <= items.get_items_nb(); ++i) {
    const tDeltaItemList::tItemDescr& record = *items.get_item(i);
    int attribute_num = 0;
    for (const tAttrDescr& attribute : record.attributes) {
      ++attribute_num;
      const int c = attribute.char_number();
      const std::string_view text = attribute.text_after_number();
      if (c < 1 || c > chars_nb) {
        // Number 0 means the attribute did not begin with a character number. If its text opens
        // with "<" it is a stray comment, which loses no coded value and gets a warning; anything
        // else is an error.
        if (c != 0) {
          add(severity_error, problem_character_outside, i, attribute_num, attribute,
              "character " + number(c) + " does not exist: the characters file has " +
                  number(chars_nb) + " characters");
        } else if (!text.empty() && text[0] == '<') {
          add(severity_warning, problem_character_outside, i, attribute_num, attribute,
              "a comment stands alone between attributes and belongs to no character: an "
              "attribute begins with a character number");
        } else {
          add(severity_error, problem_character_outside, i, attribute_num, attribute,
              "the attribute does not begin with a character number");
        }
      }
      // Tested apart from the character number, so one attribute can give two findings.
      if (std::memchr(text.data(), '\t', text.size()) != nullptr) {
        add(severity_warning, problem_tab, i, attribute_num, attribute,
            "the attribute holds a tab, which this reader keeps as part of it but other readers "
            "take as a blank between attributes: a blank was expected");
      }
    }
  }
}

void tDataCheck::check_flagged_cells() {
  // The flag bits of eight cells at once: 0xFF without the three kind bits is 0xF8, and the
  // multiplication repeats it in all eight bytes. As the bytes are alike, the test does not depend
  // on the machine's byte order.
  constexpr std::uint64_t flag_bytes = 0x0101010101010101ull * (0xFF & ~tCodedMatrix::kind_bits);
  const int items_nb = matrix.get_items_nb();
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    const std::uint8_t* column = matrix.get_column(c);
    int i = 0;
    // Flags are rare: eight cells at a time, then the flagged ones.
    for (; i + 8 <= items_nb; i += 8) {
      std::uint64_t word;
      // Copying the bytes avoids reading a 64-bit word through a pointer that may not be aligned
      // for it.
      std::memcpy(&word, column + i, 8);
      if ((word & flag_bytes) == 0) continue;
      for (int j = i; j < i + 8; ++j) {
        if (column[j] & ~tCodedMatrix::kind_bits) check_cell(j + 1, c, column[j]);
      }
    }
    // The cells left over when the number of items is no multiple of 8: with 20 items, the loop
    // above covers places 0 to 15 and this one 16 to 19. Reading a whole word here would run past
    // the end of the column.
    for (; i < items_nb; ++i) {
      if (column[i] & ~tCodedMatrix::kind_bits) check_cell(i + 1, c, column[i]);
    }
  }
}

// Explains the flags of one cell by going through the item's own attributes for the character. The
// first is the one that counts and the one the value flags describe; later ones are reported as
// repeated. If the item has no attribute of its own for the character, the loop adds nothing.
void tDataCheck::check_cell(int item, int char_num, int cell) {
  // An implicit value that names no state is reported once, for its character.
  if ((cell & tCodedMatrix::kind_bits) == tCodedMatrix::cell_implicit) return;
  const tDeltaItemList::tItemDescr& record = *items.get_item(item);
  int first_num = 0;
  int attribute_num = 0;
  for (const tAttrDescr& attribute : record.attributes) {
    ++attribute_num;
    if (attribute.char_number() != char_num) continue;
    if (first_num == 0) {
      first_num = attribute_num;
      if (cell & (tCodedMatrix::flag_state_outside | tCodedMatrix::flag_state_fractional |
                  tCodedMatrix::flag_not_a_number)) {
        check_values(item, attribute_num, attribute);
      }
      if (cell & tCodedMatrix::flag_coded_though_inapplicable) {
        add(severity_warning, problem_coded_though_inapplicable, item, attribute_num, attribute,
            explain_inapplicable(item, char_num));
      }
      // Without this flag no later attribute names the character, so the rest of the record need
      // not be read.
      if (!(cell & tCodedMatrix::flag_coded_again)) return;
      continue;
    }
    add(severity_error, problem_coded_again, item, attribute_num, attribute,
        "character " + number(char_num) +
            " is coded again: only the item's first attribute for it, " +
            in_quotes(record.attributes[first_num - 1].to_text()) + ", counts");
    // Called without looking at the flags, which speak of the attribute that counts. A wrong value
    // in a repeated attribute is thus reported as well.
    check_values(item, attribute_num, attribute);
  }
}

// Reads an attribute's values again and sorts the faulty ones by kind, to report each kind in one
// finding that quotes the texts as written. Text characters have no values to check and return at
// once.
void tDataCheck::check_values(int item, int attribute_num, const tAttrDescr& attribute) {
  const int c = attribute.char_number();
  const bool multistate = chars.get_char_type(c) & 2;
  if (!multistate && !matrix.is_numeric(c)) return;
  const int states_nb = matrix.get_states_nb(c);
  const bool ordered = matrix.is_ordered(c);
  std::vector<std::string> outside;
  std::vector<std::string> fractional;
  std::vector<std::string> not_numbers;
  std::vector<std::string> signed_numbers;
  tAltDescr scratch;
  attribute.visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view text, std::string_view) {
        const tAltDescr::tValues& values = alternative.values();
        if (!multistate) {
          // Applies to a numeric character. Of the texts that do not read as numbers, "-5" holds
          // nothing but the listed marks and goes to signed_numbers, while "5x" goes to
          // not_numbers; the two get different sentences.
          if (is_readable_numeric_value(text)) return false;
          // Made of the marks of numbers alone, it fails for a sign.
          const bool sign = text.find_first_not_of("0123456789.-+&()eE") == std::string_view::npos;
          (sign ? signed_numbers : not_numbers).push_back(in_quotes(text));
          return false;
        }
        // An alternative without a value, such as a comment alone, names no state and is no
        // mistake here.
        if (text.empty() || values.empty()) return false;
        if (text.size() > 1 && text[0] == '-') {  // a state with a sign, as the matrix reads it
          outside.push_back(in_quotes(text));
          return false;
        }
        // A pseudo-value counts as such when it stands alone. Joined to another value by a
        // separator it is checked like any state number. This must come before the comparisons
        // below, which know nothing of pseudo-values.
        if (alternative.separator() == 0 && is_pseudo_value(values[0])) return false;
        bool is_outside = false;
        bool is_fractional = false;
        if (alternative.separator() == '-' && ordered) {
          // The states between the ends, as the coded matrix reads an ordered range.
          double first = HUGE_VAL;
          double last = -HUGE_VAL;
          for (const double value : values) {
            if (std::isnan(value)) {
              is_fractional = true;
              continue;
            }
            first = std::min(first, value);
            last = std::max(last, value);
          }
          if (first <= last) {
            is_fractional |= first != std::floor(first) || last != std::floor(last);
            is_outside = first < 1 || last > states_nb;
          }
        } else {
          // Single states, states joined in other ways and ranges of unordered characters: each
          // written value must be a state by itself. A NaN differs from its own floor and so
          // counts as fractional. Here one value is either fractional or outside, but an
          // alternative with several values can be both.
          for (const double value : values) {
            if (value != std::floor(value)) {
              is_fractional = true;
            } else if (value < 1 || value > states_nb) {
              is_outside = true;
            }
          }
        }
        // The flags are set per alternative, so its text is quoted once in a list even if several
        // of its values fail.
        if (is_outside) outside.push_back(in_quotes(text));
        if (is_fractional) fractional.push_back(in_quotes(text));
        return false;
      });
  const std::string character = "character " + number(c);
  if (!outside.empty()) {
    add(severity_error, problem_state_outside, item, attribute_num, attribute,
        listed(outside, " and ") + (outside.size() == 1 ? " names" : " name") + " no state of " +
            character + ", which has " + states_phrase(states_nb));
  }
  if (!fractional.empty()) {
    add(severity_error, problem_state_fractional, item, attribute_num, attribute,
        listed(fractional, " and ") +
            (fractional.size() == 1 ? " is not a whole number: " : " are not whole numbers: ") +
            character + " has " + states_phrase(states_nb));
  }
  if (!not_numbers.empty()) {
    add(severity_error, problem_not_a_number, item, attribute_num, attribute,
        listed(not_numbers, " and ") +
            (not_numbers.size() == 1 ? " is not a number: " : " are not numbers: ") + character +
            " is numeric");
  }
  if (!signed_numbers.empty()) {
    add(severity_error, problem_not_a_number, item, attribute_num, attribute,
        listed(signed_numbers, " and ") +
            (signed_numbers.size() == 1 ? " is not a number: " : " are not numbers: ") + character +
            " is numeric, and DELTA numbers have no sign (a leading \"-\" is the "
            "pseudo-value inapplicable, a \"-\" between values a range)");
  }
}

// Finds the rule that explains why a coded cell was expected to be inapplicable and puts it into
// words. If no rule can be singled out, it falls back on a general sentence, so the finding does
// not go without a reason.
std::string tDataCheck::explain_inapplicable(int item, int char_num) const {
  const std::string coded = "character " + number(char_num) + " is coded, but ";
  const std::string expected = ": no value was expected";
  if (!specs) return coded + "a dependency rule makes it inapplicable here" + expected;
  // The states of every rule that makes it depend on a character, as the
  // coded matrix joins them.
  std::map<int, std::uint32_t> controlling;
  for (const tDeltaSpecs::tCharDep& rule : specs->get_char_deps()) {
    const int c = rule.char_number;
    if (c != char_num && c >= 1 && c <= chars.get_chars_nb() && rule.is_dependent(char_num)) {
      controlling[c] |= rule.state_mask;
    }
  }
  for (const auto& [c, states] : controlling) {
    // The end of a chain: a character that is itself inapplicable passes this on to those
    // depending on it, whatever states the rule names.
    if (matrix.get_inapplicable_items(c).contains(item)) {
      return coded + "it depends on character " + number(c) + ", which is inapplicable here" +
             expected;
    }
    std::vector<std::string> shown;
    bool all_ruled = true;
    for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
      if (!matrix.may_show(item, c, s)) continue;
      shown.push_back(number(s));
      // The character rules the cell out only if every state the item may show is named by a rule.
      // With states 2 and 3 ruled, an item showing 2 and 3 gives "state 2 or 3", while one showing
      // 1 and 2 is not explained by this character. The comparison with max_rule_state comes first
      // because shifting a 32-bit mask by 32 or more is undefined.
      all_ruled = all_ruled && s <= max_rule_state && (states >> (s - 1) & 1u);
    }
    // An item that shows no state, for instance one whose cell is unknown, does not fulfil a rule,
    // although all_ruled is still true then; hence the separate test for an empty list.
    if (shown.empty() || !all_ruled) continue;
    return coded + "a dependency rule makes it inapplicable where character " + number(c) +
           " has state " + listed(shown, " or ") + ", as here" + expected;
  }
  return coded + "a dependency rule makes it inapplicable here" + expected;
}
