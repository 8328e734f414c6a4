// A directive file, read alone and against a small data set of four
// characters and two items; then every directive's arguments walked, their
// numbers checked against what the reader promises; then the key's controls
// and the identification page's settings that the file gives, whose numbers
// stay within the data set, and the page's data made with them; then the
// file renumbered for chosen characters and items, which must read again
// with its lines within the readers' 255 characters. A malformed file raises
// a tDeltaError and nothing else.
#include <cmath>

#include "delta/tDelta.h"
#include "delta/tDeltaError.h"
#include "directives/tDirectiveFile.h"
#include "exchange/tDirectiveRenumbering.h"
#include "fuzz_input.h"
#include "key/tKeyDirectives.h"
#include "page/tKeyPage.h"
#include "page/tPageDirectives.h"

namespace {

void check_ranges(const std::vector<tNumberRange>& ranges, int lowest, int highest) {
  for (const tNumberRange& range : ranges) {
    if (range.first < lowest || range.first > range.last || range.last > highest) __builtin_trap();
  }
}

void walk(const tDirectiveFile& read, bool with_data_set) {
  const int chars_nb = with_data_set ? 4 : 2147483647;
  const int items_nb = with_data_set ? 2 : 2147483647;
  for (const tDirective& directive : read.get_directives()) {
    if (directive.line < 1 || directive.source.empty() || directive.source[0] != '*') {
      __builtin_trap();
    }
    const tDirectiveArguments& arguments = directive.arguments;
    const bool about_items = directive.type == tArgumentType::items;
    if (directive.type == tArgumentType::numbers) {
      check_ranges(arguments.ranges, 0, 2147483647);  // numbers of no count
    } else {
      check_ranges(arguments.ranges, 1, about_items ? items_nb : chars_nb);
    }
    for (const auto& value : arguments.values) {
      check_ranges({value.numbers}, 1,
                   directive.type == tArgumentType::item_values ? items_nb : chars_nb);
    }
    for (const auto& rule : arguments.dependencies) check_ranges(rule.dependents, 1, chars_nb);
    for (const auto& set : arguments.sets) check_ranges(set, 1, chars_nb);
    for (const auto& entry : arguments.entries) {
      if (entry.item < 0 || entry.item > items_nb) __builtin_trap();
      check_ranges(entry.characters, 1, chars_nb);
    }
    for (int c = 1; c <= 4; ++c) {
      for (const auto& key : arguments.key_states.of(c)) {
        if (key.states.empty() && !(key.low <= key.high)) __builtin_trap();
      }
    }
  }
}

// Whether the key's controls of the file name characters and items of the
// data set of four characters and two items.
void key_controls_sound(const tDirectiveFile& read) {
  const tKeyDirectives controls(read, 4, 2);
  tKeySettings settings;
  controls.apply(settings);
  for (const int c : controls.get_characters()) {
    if (c < 1 || c > 4) __builtin_trap();
  }
  for (const int i : controls.get_items()) {
    if (i < 1 || i > 2) __builtin_trap();
  }
  if (settings.reliabilities.size() > 4 || settings.abundances.size() > 2) __builtin_trap();
  for (const auto& [item, c] : settings.variable) {
    if (item < 1 || item > 2 || c < 1 || c > 4) __builtin_trap();
  }
}

// Whether the page's settings of the file stay within their ranges and the
// data set of four characters and two items, and its data hold no '<' or '>'.
void page_settings_sound(const tDirectiveFile& read, const tDelta& data_set) {
  tPageDirectives asked(4, 2);
  asked.add(read);
  for (int c = 1; c <= 4; ++c) {
    const double r = asked.get_reliability(c);
    if (!(r >= 0 && r <= 10) || !(asked.get_weight(c) >= 0) ||
        !std::isfinite(asked.get_weight(c))) {
      __builtin_trap();
    }
  }
  if (asked.get_tolerance() < 0 || asked.get_diagnosis_level() < 1) __builtin_trap();
  for (const tPageDirectives::tGroup& group : asked.get_character_groups()) {
    for (const int c : group.members) {
      if (c < 1 || c > 4) __builtin_trap();
    }
  }
  for (const int i :
       asked.get_item_groups().empty() ? std::vector<int>{} : asked.get_item_groups()[0].members) {
    if (i < 1 || i > 2) __builtin_trap();
  }
  const tCodedMatrix matrix(*data_set.chars, *data_set.items, nullptr);
  const tKeyStates no_keys;
  tPageImages images({}, "/");
  const tTextDecoder decoder = tTextDecoder::automatic();
  tWork work;
  const tKeyPage::tData page =
      tKeyPage(*data_set.chars, *data_set.items, nullptr, matrix, no_keys, asked, decoder)
          .write("", images, work);
  if (page.data.find_first_of("<>") != std::string::npos) __builtin_trap();
}

// Whether the file renumbered (characters 4, 3 and 1 written as 1-3, item 2
// as 1) reads again against the data set so written.
void renumbered_sound(const std::string& name, const tDelta& data_set) {
  static tInputFile chars_file("renumbered-chars"), items_file("renumbered-items"),
      renumbered_file("renumbered");
  static const char chars_text[] =
      "*CHARACTER LIST\n#1. d/ 1. x/ 2. y/ 3. z/\n#2. c/\n#3. a/ 1. x/ 2. y/\n";
  static const char items_text[] = "*ITEM DESCRIPTIONS\n# Two/ 1,2\n";
  static const std::string chars_name = chars_file.write(chars_text, sizeof chars_text - 1);
  static const std::string items_name = items_file.write(items_text, sizeof items_text - 1);
  static tDelta written(chars_name.c_str(), items_name.c_str(), 1);
  static const bool typed = [] {
    written.chars->set_char_type(2, char_text);
    return true;
  }();
  (void)typed;
  tDirectiveRenumbering renumbering({3, 0, 2, 1}, {0, 1});
  const std::optional<std::string> text = renumbering.renumbered_file(name, data_set);
  if (!text) return;
  const std::string renumbered = renumbered_file.write(text->data(), text->size());
  try {
    const tDirectiveFile read(renumbered, &written);
    walk(read, true);
  } catch (const tDeltaError&) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tInputFile chars_file("directives-chars"), items_file("directives-items"),
      input("directives");
  static const char chars_text[] =
      "*CHARACTER LIST\n#1. a/ 1. x/ 2. y/\n#2. b/ mm/\n#3. c/\n#4. d/ 1. x/ 2. y/ 3. z/\n";
  static const char items_text[] = "*ITEM DESCRIPTIONS\n# One <L.>/ 1,1 2,3\n# Two/ 4,2\n";
  static const std::string chars_name = chars_file.write(chars_text, sizeof chars_text - 1);
  static const std::string items_name = items_file.write(items_text, sizeof items_text - 1);
  static tDelta data_set(chars_name.c_str(), items_name.c_str(), 1);
  static const bool typed = [] {
    data_set.chars->set_char_type(2, char_real_numeric);
    data_set.chars->set_char_type(3, char_text);
    return true;
  }();
  (void)typed;
  const std::string name = input.write(data, size);
  for (const bool with_data_set : {false, true}) {
    try {
      const tDirectiveFile read(name, with_data_set ? &data_set : nullptr);
      walk(read, with_data_set);
      if (with_data_set) key_controls_sound(read);
      if (with_data_set) page_settings_sound(read, data_set);
      if (with_data_set) renumbered_sound(name, data_set);
    } catch (const tDeltaError&) {
    }
  }
  return 0;
}
