/*
 * Collects the controls of a key from a directive file and lays them over existing settings in two
 * steps. The constructor goes through the directives in file order, checks the values that have a
 * fixed range and keeps each control in an optional member. apply then copies just the controls
 * that were given, so the others keep what the settings already hold. Character and item choices
 * and the key states don't pass through apply; callers fetch them with the getters.
 */
#include "key/tKeyDirectives.h"

#include <algorithm>

#include "delta/tDeltaError.h"
#include "model/tAttributeWords.h"

namespace {

// Raises the error of a directive whose number is not from low to high.
void check_value(const tDirective& directive, double value, double low, double high) {
  // Asking for the value to be inside the range, not outside it, makes a NaN fail too and raise
  // the error.
  if (value >= low && value <= high) return;
  const std::string detail = formatted(
      msg::key_directive_value, tAttributeWords::number_text(value).c_str(),
      tAttributeWords::number_text(low).c_str(), tAttributeWords::number_text(high).c_str());
  raise_error(msg::directive_error, directive.file.c_str(), directive.line, directive.name.c_str(),
              detail.c_str());
}

// Raises the error of a directive with a value of its entries not from low to high.
void check_values(const tDirective& directive, double low, double high) {
  for (const tDirectiveArguments::tValue& entry : directive.arguments.values) {
    check_value(directive, entry.value, low, high);
  }
}

// Each value's number for the numbers of its entry, on top of values (5
// for those not given), most of them.
void add_values(const std::vector<tDirectiveArguments::tValue>& entries, int most,
                std::optional<std::vector<double>>& values) {
  // The vector is made once, so a later directive changes only the numbers it names. With most 4,
  // an entry 2-3 of 7 gives 5 7 7 5, and a later entry 3 of 9 gives 5 7 9 5. The max keeps a
  // negative count from becoming a huge size.
  if (!values) values = std::vector<double>(static_cast<size_t>(std::max(most, 0)), 5.0);
  for (const tDirectiveArguments::tValue& entry : entries) {
    for (int n = std::max(entry.numbers.first, 1); n <= entry.numbers.last && n <= most; ++n) {
      (*values)[n - 1] = entry.value;
    }
  }
}

}  // namespace

std::vector<int> tKeyDirectives::numbers_of(const std::vector<tNumberRange>& ranges, int most) {
  std::vector<int> numbers;
  for (const tNumberRange& range : ranges) {
    // Ranges 5-7 and 6-9 with most 8 push 5 6 7 6 7 8, which the sort and unique below make 5 6 7
    // 8. A range whose last is below its first adds nothing.
    for (int n = std::max(range.first, 1); n <= range.last && n <= most; ++n) numbers.push_back(n);
  }
  // unique drops only neighbouring equals, so the sort has to come first.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> tKeyDirectives::numbers_without(const std::vector<tNumberRange>& ranges,
                                                 int most) {
  // The binary search below relies on the ascending order that numbers_of returns.
  const std::vector<int> left_out = numbers_of(ranges, most);
  std::vector<int> numbers;
  for (int n = 1; n <= most; ++n) {
    if (!std::binary_search(left_out.begin(), left_out.end(), n)) numbers.push_back(n);
  }
  return numbers;
}

tKeyDirectives::tKeyDirectives(const tDirectiveFile& file, int chars_nb, int items_nb) {
  for (const tDirective& directive : file.get_directives()) {
    const std::string& name = directive.name;
    const tDirectiveArguments& given = directive.arguments;
    // Handled before the test of arguments_read because it takes the directive's text as written.
    if (name == "KEY STATES") {
      if (!key_states.empty()) key_states += ' ';
      key_states += directive.text;
      continue;
    }
    if (!directive.arguments_read) continue;
    if (name == "CHARACTER RELIABILITIES") {
      // The whole directive is checked before any of it is stored, including entries whose numbers
      // add_values will drop.
      check_values(directive, 0, 10);
      add_values(given.values, chars_nb, reliabilities);
    } else if (name == "ITEM ABUNDANCES") {
      check_values(directive, 0, 10);
      add_values(given.values, items_nb, abundances);
    } else if (name == "INCLUDE CHARACTERS") {
      characters = numbers_of(given.ranges, chars_nb);
    } else if (name == "EXCLUDE CHARACTERS") {
      characters = numbers_without(given.ranges, chars_nb);
    } else if (name == "INCLUDE ITEMS") {
      items = numbers_of(given.ranges, items_nb);
    } else if (name == "EXCLUDE ITEMS") {
      items = numbers_without(given.ranges, items_nb);
    } else if (name == "RBASE" || name == "ABASE" || name == "REUSE") {
      check_value(directive, given.number, 1, 5);
      (name == "RBASE" ? rbase : name == "ABASE" ? abase : reuse) = given.number;
    } else if (name == "VARYWT") {
      check_value(directive, given.number, 0, 1);
      varywt = given.number;
    } else if (name == "NUMBER OF CONFIRMATORY CHARACTERS") {
      check_value(directive, given.number, 0, 4);
      confirmatory = static_cast<int>(given.number);
    } else if (name == "PRESET CHARACTERS") {
      // A new empty list replaces that of an earlier directive, and it counts as given even if no
      // entries follow.
      presets.emplace();
      for (const tDirectiveArguments::tValue& entry : given.values) {
        // In the order of tPreset's fields: character, column, group. Only the first number of the
        // entry's range is used.
        presets->push_back({entry.numbers.first, static_cast<int>(entry.value), entry.second});
      }
    } else if (name == "TREAT CHARACTERS AS VARIABLE") {
      variable.emplace();
      for (const tDirectiveArguments::tEntry& entry : given.entries) {
        // Pairs are item first, then character, both within the data set's counts.
        if (entry.item < 1 || entry.item > items_nb) continue;
        for (const int c : numbers_of(entry.characters, chars_nb)) {
          variable->emplace_back(entry.item, c);
        }
      }
    } else if (name == "USE NORMAL VALUES") {
      normal_values = numbers_of(given.ranges, chars_nb);
    } else if (name == "TREAT UNKNOWN AS INAPPLICABLE") {
      unknown_as_inapplicable = true;
    } else if (name == "ALLOW IMPROPER SUBGROUPS") {
      allow_improper = true;
    }
  }
}

// Vectors are replaced whole, not merged with those of settings. The two flags can only be
// switched on here.
void tKeyDirectives::apply(tKeySettings& settings) const {
  if (reliabilities) settings.reliabilities = *reliabilities;
  if (abundances) settings.abundances = *abundances;
  if (rbase) settings.rbase = *rbase;
  if (abase) settings.abase = *abase;
  if (reuse) settings.reuse = *reuse;
  if (varywt) settings.varywt = *varywt;
  if (confirmatory) settings.confirmatory = *confirmatory;
  if (presets) settings.presets = *presets;
  if (variable) settings.variable = *variable;
  if (normal_values) settings.normal_values = *normal_values;
  if (unknown_as_inapplicable) settings.unknown_as_inapplicable = true;
  if (allow_improper) settings.allow_improper = true;
}
