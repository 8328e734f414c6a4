#ifndef PELLUX_KEY_TKEYDIRECTIVES_H
#define PELLUX_KEY_TKEYDIRECTIVES_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "directives/tDirectiveFile.h"
#include "key/tKeySettings.h"

// The controls of a key that a DELTA directive file gives: a tokey file of
// the format conversion program (TRANSLATE INTO KEY FORMAT) or a directives
// file of the Key program, with the files its INPUT FILE directives name.
// CHARACTER RELIABILITIES and ITEM ABUNDANCES add up in the order read (an
// entry not given keeps 5), KEY STATES too; the last of INCLUDE and EXCLUDE
// CHARACTERS (ITEMS) says which characters (items) the key uses; RBASE,
// ABASE, REUSE, VARYWT, NUMBER OF CONFIRMATORY CHARACTERS, PRESET
// CHARACTERS, TREAT CHARACTERS AS VARIABLE and USE NORMAL VALUES take the
// last directive of their name; TREAT UNKNOWN AS INAPPLICABLE and ALLOW
// IMPROPER SUBGROUPS are set by being there. Numbers are 1-based.
class tKeyDirectives {
 public:
  // The controls of the file's directives, for a data set of chars_nb
  // characters and items_nb items (numbers beyond them left out).
  tKeyDirectives(const tDirectiveFile& file, int chars_nb, int items_nb);

  // Puts the controls that the file gives in place of those of settings.
  void apply(tKeySettings& settings) const;
  // The characters the file includes, ascending; empty when it names none.
  const std::vector<int>& get_characters() const { return characters; }
  // The items the file includes, ascending; empty when it names none.
  const std::vector<int>& get_items() const { return items; }
  // The entries of its KEY STATES directives, as written, joined by blanks; empty when none.
  const std::string& get_key_states() const { return key_states; }

 private:
  // The numbers of ranges, ascending and each once; those beyond most left out.
  static std::vector<int> numbers_of(const std::vector<tNumberRange>& ranges, int most);
  // The numbers from 1 to most that ranges leave out.
  static std::vector<int> numbers_without(const std::vector<tNumberRange>& ranges, int most);

  std::vector<int> characters;
  std::vector<int> items;
  std::string key_states;
  std::optional<std::vector<double>> reliabilities;
  std::optional<std::vector<double>> abundances;
  std::optional<double> rbase, abase, reuse, varywt;
  std::optional<int> confirmatory;
  std::optional<std::vector<tKeySettings::tPreset>> presets;
  std::optional<std::vector<std::pair<int, int>>> variable;
  std::optional<std::vector<int>> normal_values;
  bool unknown_as_inapplicable = false;
  bool allow_improper = false;
};

#endif
