#ifndef PELLUX_MODEL_TSEPARATION_H
#define PELLUX_MODEL_TSEPARATION_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/tCodedMatrix.h"
#include "model/tIdentification.h"

// When a character tells two items apart, by the match rules of
// identification (tIdentification::tOptions): the value of one item, taken
// as an observation, rules the other out when that item would not agree
// with it. Numbers are 1-based.
//
// A cell has one of three standings for a multistate or numeric character:
// - a value: the states the item may show (coded, implicit or 'V', which is
//   every state), or the normal range of a numeric cell, reaching its
//   extreme values with use_extremes (an extreme alone, "(1-)", is a range
//   of one value); a numeric 'V' has none;
// - unknown: not coded, coded 'U', a comment alone, a multistate cell whose
//   values name no state, and a numeric cell of which a value is no number
//   (which only data errors leave);
// - inapplicable: coded '-', or made so by a dependency rule.
// Item a's value rules item b out when a has a value and b
// - is unknown and options.unknown is false, or inapplicable and
//   options.inapplicable is false (a numeric 'V' counts as agreeing);
// - or has a value that does not agree with a's: with match_overlap they
//   share no state, or their ranges do not meet; with match_subset a state
//   of a is not one of b's, or a's range does not lie in b's; with
//   match_exact their states or ranges are not the same. A multistate 'V'
//   agrees with every value.
// A character separates a and b when either item's value rules the other
// out; with match_overlap and the defaults (unknown and inapplicable values
// agree) both directions give the same answer. Text characters separate
// nothing.
class tSeparation {
 public:
  // The rules of options on the matrix; reads the unknown cells of every
  // multistate and numeric character once.
  tSeparation(const tCodedMatrix& matrix, const tIdentification::tOptions& options);

  // The standing of a cell, as above; standing_agreeing for a numeric 'V'
  // and a text character, whose values agree with every observation.
  enum tStanding { standing_value, standing_unknown, standing_inapplicable, standing_agreeing };
  // What one item shows for one character, read once for many comparisons:
  // the state sets of the states it may show and of the others, or its
  // range. Reused, it allocates nothing after its first uses.
  struct tValue {
    int char_number = 0;
    tStanding standing = standing_agreeing;
    bool numeric = false;
    std::vector<const std::uint64_t*> shown;  // the state sets of its states
    std::vector<const std::uint64_t*> other;  // the state sets of the other states
    double low = 0;
    double high = 0;
    // The character's sets of items: 'V', inapplicable, unknown, and of a
    // numeric character those with a coded cell and with extreme values.
    const std::uint64_t* variable = nullptr;
    const std::uint64_t* inapplicable = nullptr;
    const std::uint64_t* unknown = nullptr;
    const std::uint64_t* agreeing = nullptr;  // those that agree with every value (options)
    const std::uint64_t* ranged = nullptr;
    const std::uint64_t* extreme = nullptr;
  };

  // The matrix the rules read.
  const tCodedMatrix& get_matrix() const { return matrix; }
  // The match rules.
  const tIdentification::tOptions& get_options() const { return options; }
  // Number of words of a set of items: 64 items a word.
  size_t get_words_nb() const { return words_nb; }

  // The standing of the item's cell; standing_agreeing for numbers out of range.
  tStanding get_standing(int item, int char_number) const;
  // Reads the item's cell of the character into value.
  void read_value(int item, int char_number, tValue& value) const;
  // Writes out[w - begin], the items of within[w] that value rules out
  // (none when it is no value), for the words w from begin to end (excluded).
  void find_ruled_out_within(const tValue& value, const std::uint64_t* within, size_t begin,
                             size_t end, std::uint64_t* out) const;
  // Keeps in each left[k], the items of word places[k], those that value
  // does not rule out: a loop made for a filter's speed.
  void keep_not_ruled_out(const tValue& value, const size_t* places, std::uint64_t* left,
                          size_t count) const;
  // Word w of the items that the character separates from the item of
  // value, in either direction: those value rules out, and those whose
  // values rule out the item of value.
  std::uint64_t separated_word(const tValue& value, size_t w) const;
  // Word w of the items with a value of value's character.
  std::uint64_t known_word(const tValue& value, size_t w) const;
  // Whether a's value of the character rules b out; false for a == b and
  // numbers out of range.
  bool rules_out(int a, int b, int char_number) const;
  // The item's value as an observation for identification: its states, or
  // its range as the rules read it; no states and the range 0-0 when it has
  // no value. Identifying with the observations of characters and these
  // options rules out at least the items their values rule out here.
  tIdentification::tObservation observe(int item, int char_number) const;
  // Whether the item has a value that leaves out some state or value, so
  // that a value of another item might not agree with it: any value but
  // every state of a multistate character.
  bool is_restrictive(int item, int char_number) const;

  // A character ranked by separate: how many of the items it rules out.
  struct tSeparating {
    int char_number;
    int ruled_out;
    double reliability;
  };
  // The characters (repeats and numbers out of range ignored) by which the
  // item's values rule out items of from (the item itself aside), most
  // first: by the items ruled out times the weight of the character's
  // reliability (tDiagnosis::weight_of; reliabilities holds character c's at
  // c - 1, 5 past its end), ties to more items, then to the lower character
  // number. Characters that rule out none, and those of reliability 0, are
  // left out.
  std::vector<tSeparating> rank(int item, const std::vector<int>& characters,
                                const std::vector<int>& from,
                                const std::vector<double>& reliabilities = {}) const;

  // The words of a set of items (numbers out of range ignored).
  std::vector<std::uint64_t> make_set(const std::vector<int>& items) const;

 private:
  // Word w of the items that value rules out: 0 when it is no value.
  std::uint64_t ruled_out_word(const tValue& value, size_t w) const;
  // Word w of the items whose values rule out the item of value, whatever
  // its standing.
  std::uint64_t ruling_out_word(const tValue& value, size_t w) const;
  // Word w of the items that show one of value's states, all of them, and
  // one of the other states.
  struct tStateWord {
    std::uint64_t shown_any;
    std::uint64_t shown_all;
    std::uint64_t other_any;
  };
  tStateWord fold_states(const tValue& value, size_t w) const;
  // Reads the character's sets into value; false for a text character or out of range.
  bool read_sets(int char_number, tValue& value) const;
  // Whether the range low-high of an item agrees with the observed range.
  bool range_agrees(double observed_low, double observed_high, double low, double high) const;
  // The item's range with options.use_extremes; false when it has none.
  bool find_range(int item, int char_number, double& low, double& high) const;
  // Word w of the items whose cell agrees whatever is observed: 'V',
  // unknown and inapplicable as options say.
  std::uint64_t agreeing_word(const tValue& value, size_t w) const;
  // Calls found(bit, low, high) for each item of word w with a range (options.use_extremes
  // applied), in item order.
  template <typename Found>
  void for_each_range(const tValue& value, size_t w, Found found) const;
  // The words of the unknown cells of a character.
  const std::uint64_t* unknown_words(int char_number) const {
    return unknown.data() + static_cast<size_t>(char_number - 1) * words_nb;
  }
  // Word w of the set of every item.
  std::uint64_t live_word(size_t w) const;

  const tCodedMatrix& matrix;
  tIdentification::tOptions options;
  size_t words_nb = 0;
  // Per character, the words of its unknown cells, and of the cells that
  // agree with every value (empty words for a text character).
  std::vector<std::uint64_t> unknown;
  std::vector<std::uint64_t> agreeing;
};

#endif
