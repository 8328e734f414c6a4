#ifndef PELLUX_MODEL_TCODEDMATRIX_H
#define PELLUX_MODEL_TCODEDMATRIX_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "delta/tArena.h"
#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "model/tItemBits.h"
#include "work/tWork.h"

// What every item codes for every character, in DELTA's meaning, read once
// from the parsed lists: the kind of each cell, the states an item may show
// for each multistate character (as sets of items, one per state), and the
// ranges of the numeric characters. The first attribute of an item for a
// character counts. A variant item ("#+ name/") is described by its main
// item's attributes with its own in their place: the cells it takes from
// the main item are marked as inherited. Where an item gives no attribute,
// a dependency rule makes the character inapplicable (down a chain of
// rules), else its implicit value applies, else it is unknown; a rule also
// overrules a value a variant inherits (unless the main item codes it
// against the rule as well), so that the variant's own value of a
// controlling character decides its dependents. Numbers are 1-based.
class tCodedMatrix {
 public:
  // The kind of a cell, in the low bits of its byte.
  enum tCellKind : std::uint8_t {
    cell_not_coded = 0,             // no attribute, no rule, no implicit value: unknown
    cell_coded = 1,                 // values: states, numbers, or a text
    cell_implicit = 2,              // the character's implicit value
    cell_inapplicable = 3,          // coded '-'
    cell_inapplicable_by_rule = 4,  // not coded, and a dependency rule says inapplicable
    cell_unknown = 5,               // coded 'U', a comment without a value, or a value no number
    cell_variable = 6,              // coded 'V': every state, any value
  };
  static constexpr int kinds_nb = 7;
  static constexpr std::uint8_t kind_bits = 7;
  // What a data check reports about a cell, in the high bits of its byte.
  enum tCellFlag : std::uint8_t {
    flag_state_outside = 8,               // a value (or the implicit value) names no state
    flag_state_fractional = 16,           // a value of a multistate character is no whole number
    flag_not_a_number = 32,               // a value of a numeric character is no number: unknown
    flag_coded_again = 64,                // a later attribute of the item names the character too
    flag_coded_though_inapplicable = 128  // coded, although a dependency rule says inapplicable
  };
  // The values of a numeric cell: the normal range, and the extreme values
  // written apart ("(1-)2-4(-7)"); NaN where there is none.
  struct tRange {
    double min;
    double max;
    double extreme_min;
    double extreme_max;
  };

  // Reads the lists (specs may be null; unparsed specifications count as
  // none), on one thread.
  tCodedMatrix(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs);
  // The same on the threads of work, reporting an item's coding as a unit
  // of progress; throws tWorkStopped when the work is stopped. The matrix is
  // the same for any number of threads.
  tCodedMatrix(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs,
               tWork& work);
  tCodedMatrix(const tCodedMatrix&) = delete;
  tCodedMatrix& operator=(const tCodedMatrix&) = delete;

  // Number of items, and of characters.
  int get_items_nb() const { return items_nb; }
  int get_chars_nb() const { return static_cast<int>(columns.size()); }

  // The cell's byte, its kind and flags; 0 (not coded) when out of range.
  std::uint8_t get_cell(int item, int char_num) const;
  // The cell's kind; cell_not_coded when out of range.
  tCellKind get_kind(int item, int char_num) const;
  // The cell bytes of a character, item 1 first, get_items_nb() of them; nullptr when out of range.
  const std::uint8_t* get_column(int char_num) const;

  // Number of states of a multistate character; 0 for any other or out of range.
  int get_states_nb(int char_num) const;
  // Whether a multistate character is ordered (a range then holds the states between its ends).
  bool is_ordered(int char_num) const;
  // Whether the character reads numbers (type bit 4 without bit 2).
  bool is_numeric(int char_num) const;
  // The implicit value of a multistate character, a state or not (then
  // its cells are flagged); 0 when none, for any other character and out of range.
  int get_implicit_value(int char_num) const;
  // The items that may show the state: coded with it, coded 'V', or by the
  // implicit value; empty when out of range.
  tItemBits get_state_items(int char_num, int state_num) const;
  // Whether the item may show the state; false when any number is out of range.
  bool may_show(int item, int char_num, int state_num) const;
  // The items whose cell is unknown: coded 'U', a comment alone, or not coded at all.
  tItemBits get_unknown_items(int char_num) const;
  // The items whose cell is inapplicable: coded '-', or by a dependency rule.
  tItemBits get_inapplicable_items(int char_num) const;
  // The items coded 'V'.
  tItemBits get_variable_items(int char_num) const;
  // The variant items whose cell is their main item's; empty when out of
  // range or the data set has no variant item.
  tItemBits get_inherited_items(int char_num) const;
  // Whether the item's cell is its main item's; false when out of range.
  bool is_inherited(int item, int char_num) const;
  // The range of a coded numeric cell; all NaN for any other cell or out of range.
  tRange get_range(int item, int char_num) const;
  // The items whose cell of a numeric character is coded (its range NaN
  // where it is no number); empty for any other character or out of range.
  tItemBits get_ranged_items(int char_num) const;
  // The items of get_ranged_items whose cell also has extreme values.
  tItemBits get_extreme_items(int char_num) const;
  // The normal ranges, min and max, of the ranged items of word w (items
  // 64 w + 1 to 64 w + 64) one after another in item order, for reading a
  // column without a call per cell; nullptr out of range.
  const double* get_word_ranges(int char_num, size_t word) const;
  // The extreme values, min and max, of the items of word w with extremes,
  // as get_word_ranges; nullptr out of range.
  const double* get_word_extremes(int char_num, size_t word) const;

 private:
  enum tCharClass : std::uint8_t { class_text, class_multistate, class_numeric };
  struct tColumn {
    tCharClass char_class = class_text;
    bool ordered = false;
    int states_nb = 0;
    int implicit_value = 0;
    // The sets of the character in bits: unknown, inapplicable and variable
    // items, then one per state of a multistate character, or the items
    // with a range and those with extreme values of a numeric one.
    size_t bits_at = 0;
    int numeric_index = -1;      // among the numeric characters; -1 for any other
    size_t block_states_at = 0;  // its first state word in the state words of a block
  };
  // The sets of a character, in the order of their words: a multistate
  // character's states from set_first_state on, or a numeric character's
  // items with a range and with extreme values in the same places.
  enum tSet {
    set_unknown,
    set_inapplicable,
    set_variable,
    set_first_state,
    set_ranged = 3,
    set_extreme = 4
  };
  // A part of the items, coded by one task: its items, and where its ranges go.
  struct tPart {
    int begin;
    int end;
    double* normal;   // where its normal ranges go, two numbers each
    double* extreme;  // where its extreme values go, two numbers each
  };
  class tCellReader;

  // Codes the items and applies the rules.
  void build(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs,
             tWork& work);
  // Lays out the columns and their sets.
  void lay_out(const tDeltaCharList& chars, const tDeltaSpecs* specs);
  // Codes the items of a part (begin a multiple of 64): their attributes,
  // implicit values, sets and ranges. Parts are coded on separate threads.
  void code_items(const tDeltaItemList& items, tPart part, tWork& work);
  // Stores the cells, states and ranges of items [first, last), gathered
  // in the buffers of one block, after filling in the implicit values; the
  // inherited cells of the block's items, a word per character.
  void store_block(int first, int last, std::uint8_t* block_cells, std::uint64_t* block_states,
                   const tRange* block_ranges, const std::uint64_t* block_inherited, tPart& part);
  // Marks the cells that the dependency rules make inapplicable, following chains to their end.
  void apply_rules(const tDeltaSpecs& specs, tWork& work);

  std::uint64_t* item_set(int char_index, int set) {
    return bits + columns[char_index].bits_at + static_cast<size_t>(set) * words_nb;
  }
  std::uint64_t* state_set(int char_index, int state_num) {
    return item_set(char_index, set_first_state + state_num - 1);
  }
  tItemBits view(const tColumn& column, int set) const {
    return tItemBits(bits + column.bits_at + static_cast<size_t>(set) * words_nb, words_nb);
  }
  const tColumn* find_column(int char_num) const;

  // Holds cells, bits and ranges: a few large blocks, on huge pages where the
  // system offers them. The blocks for the ranges are sized for every
  // attribute, but only the pages written take memory.
  tArena memory;
  std::vector<tColumn> columns;
  int items_nb = 0;
  size_t words_nb = 0;
  size_t block_states_nb = 0;     // states of all characters: the state words of a block
  int numeric_nb = 0;             // numeric characters
  std::uint8_t* cells = nullptr;  // character-major: cell (i, c) at (c - 1) * items_nb + i - 1
  std::uint64_t* bits = nullptr;
  // Per numeric character and block of 64 items, where the block's ranges
  // start (normal, then extreme values): the ranges of a character's items
  // in a block follow one another, in item order.
  std::vector<const double*> normal_blocks;
  std::vector<const double*> extreme_blocks;
  // The inherited cells of variant items, words_nb words per character, and
  // the main item of each item (0 for none); both empty without variant items.
  std::vector<std::uint64_t> inherited;
  std::vector<int> main_items;
};

#endif
