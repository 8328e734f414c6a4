#include "model/tCodedMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>

#include "delta/number_reading.h"
#include "work/task_runner.h"

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Bit j set where byte j of the 64 bytes of a block holds a cell of kind
// kind: eight bytes at a time, each byte's match gathered into one bit.
std::uint64_t kind_bits_of(const std::uint8_t* block, int kind) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t found = 0;
  for (int k = 0; k < 8; ++k) {
    std::uint64_t word;
    std::memcpy(&word, block + 8 * k, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);  // byte j of the block in bits 8j to 8j + 7
#endif
    const std::uint64_t x = (word & ones * 7) ^ (ones * static_cast<std::uint64_t>(kind));
    // The high bit of each byte that is 0; shifted down, one bit per byte,
    // which the multiplication gathers into the top byte.
    const std::uint64_t zero = ~(((x & low_bits) + low_bits) | x | low_bits);
    found |= ((zero >> 7) * 0x0102040810204080ull >> 56) << (8 * k);
  }
  return found;
}

void set_bit(std::uint64_t* set, int index) {
  set[index / 64] |= std::uint64_t{1} << (index % 64);
}
void clear_bit(std::uint64_t* set, int index) {
  set[index / 64] &= ~(std::uint64_t{1} << (index % 64));
}

}  // namespace

// Reads the alternatives of one attribute into the cell they make: its kind
// and flags, the states it shows and its range. The states go into the
// words of the block of 64 items under way, one word per state.
class tCodedMatrix::tCellReader {
 public:
  explicit tCellReader(tCodedMatrix& matrix) : matrix(matrix) {}

  // The cell byte of item index i for the character at char_index; states
  // are set as bit (i % 64) of the character's words in block_states, and
  // the range of a numeric character goes to its entry in block_ranges.
  std::uint8_t read(const tAttrDescr& attribute, int char_index, int i, std::uint64_t* block_states,
                    tRange* block_ranges) {
    const tColumn& column = matrix.columns[char_index];
    states = block_states + column.block_states_at;
    bit = std::uint64_t{1} << (i % 64);
    has_value = has_unknown = has_variable = has_inapplicable = unreadable = false;
    flags = 0;
    low = infinity;
    high = -infinity;
    extreme_low = infinity;
    extreme_high = -infinity;
    attribute.visit_alternatives(
        scratch, [&](const tAltDescr& alternative, std::string_view text, std::string_view) {
          read_alternative(column, alternative, text);
          return false;
        });

    // A value that cannot be read says nothing sure about the item.
    if (unreadable) return cell_unknown | flags;
    if (has_variable) {
      for (int s = 1; s <= column.states_nb; ++s) states[s - 1] |= bit;
      return cell_variable | flags;
    }
    if (has_value) {
      if (column.char_class == class_numeric) {
        tRange& range = block_ranges[column.numeric_index * 64 + i % 64];
        range.min = low <= high ? low : not_a_number;
        range.max = low <= high ? high : not_a_number;
        range.extreme_min = extreme_low < infinity ? extreme_low : not_a_number;
        range.extreme_max = extreme_high > -infinity ? extreme_high : not_a_number;
      }
      return cell_coded | flags;
    }
    if (has_unknown) return cell_unknown | flags;
    if (has_inapplicable) return cell_inapplicable | flags;
    // A text character says what it says in comments.
    return (column.char_class == class_text ? cell_coded : cell_unknown) | flags;
  }

 private:
  void read_alternative(const tColumn& column, const tAltDescr& alternative,
                        std::string_view text) {
    if (text.empty()) return;  // a comment alone
    if (column.char_class == class_numeric && !is_readable_numeric_value(text)) {
      flags |= flag_not_a_number;
      unreadable = true;
      return;
    }
    if (column.char_class == class_multistate && text.size() > 1 && text[0] == '-') {
      // "-2" is no state: states have no sign, and "-" alone is inapplicable.
      flags |= flag_state_outside;
      has_value = true;
      return;
    }
    const tAltDescr::tValues& values = alternative.values();
    if (alternative.separator() == 0) {
      const double value = values[0];
      if (value == tAltDescr::pseudo_variable) {
        has_variable = true;
        return;
      }
      if (value == tAltDescr::pseudo_unknown) {
        has_unknown = true;
        return;
      }
      if (value == tAltDescr::pseudo_inapplicable) {
        has_inapplicable = true;
        return;
      }
    }
    has_value = true;
    if (column.char_class == class_multistate) {
      read_states(column, alternative);
    } else if (column.char_class == class_numeric) {
      read_numbers(alternative);
    }
  }

  void read_states(const tColumn& column, const tAltDescr& alternative) {
    const tAltDescr::tValues& values = alternative.values();
    if (alternative.separator() == '-' && column.ordered) {
      // Every state between the ends, whatever the order they are written in.
      double first = infinity;
      double last = -infinity;
      for (const double value : values) {
        if (std::isnan(value)) {
          flags |= flag_state_fractional;
          continue;
        }
        first = std::min(first, value);
        last = std::max(last, value);
      }
      if (first > last) return;
      if (first != std::floor(first) || last != std::floor(last)) flags |= flag_state_fractional;
      if (first < 1 || last > column.states_nb) flags |= flag_state_outside;
      const double from = std::max(1.0, std::ceil(first));
      const double to = std::min(static_cast<double>(column.states_nb), std::floor(last));
      if (from > to) return;  // no state between, nor a number an int holds
      for (int s = static_cast<int>(from); s <= static_cast<int>(to); ++s) states[s - 1] |= bit;
      return;
    }
    // A single value, a combination, or the ends of an unordered range.
    for (const double value : values) add_state(column, value);
  }

  void add_state(const tColumn& column, double value) {
    if (value != std::floor(value)) {  // NaN included
      flags |= flag_state_fractional;
    } else if (value < 1 || value > column.states_nb) {
      flags |= flag_state_outside;
    } else {
      states[static_cast<int>(value) - 1] |= bit;
    }
  }

  void read_numbers(const tAltDescr& alternative) {
    const tAltDescr::tValues& values = alternative.values();
    size_t first = 0;
    size_t last = values.size();
    if (alternative.separator() == '-') {
      if (alternative.extremes() & tAltDescr::extreme_low) {
        extreme_low = std::min(extreme_low, values[0]);
        ++first;
      }
      if ((alternative.extremes() & tAltDescr::extreme_high) && last > first) {
        extreme_high = std::max(extreme_high, values[last - 1]);
        --last;
      }
    }
    for (size_t k = first; k < last; ++k) {
      if (values[k] < low) low = values[k];
      if (values[k] > high) high = values[k];
    }
  }

  tCodedMatrix& matrix;
  tAltDescr scratch;
  std::uint64_t* states = nullptr;
  std::uint64_t bit = 0;
  bool has_value = false;
  bool has_unknown = false;
  bool has_variable = false;
  bool has_inapplicable = false;
  bool unreadable = false;  // a value of a numeric character is no number
  std::uint8_t flags = 0;
  double low = 0;
  double high = 0;
  double extreme_low = 0;
  double extreme_high = 0;
};

tCodedMatrix::tCodedMatrix(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tDeltaSpecs* specs) {
  tWork work;
  build(chars, items, specs, work);
}

tCodedMatrix::tCodedMatrix(const tDeltaCharList& chars, const tDeltaItemList& items,
                           const tDeltaSpecs* specs, tWork& work) {
  build(chars, items, specs, work);
}

void tCodedMatrix::build(const tDeltaCharList& chars, const tDeltaItemList& items,
                         const tDeltaSpecs* specs, tWork& work) {
  items_nb = items.get_items_nb();
  words_nb = (static_cast<size_t>(items_nb) + 63) / 64;
  if (specs && !specs->is_parsed()) specs = nullptr;
  lay_out(chars, specs);
  if (items.has_variants()) {
    inherited.assign(static_cast<size_t>(get_chars_nb()) * words_nb, 0);
    main_items.resize(items_nb);
    for (int i = 1; i <= items_nb; ++i) main_items[i - 1] = items.get_main_item(i);
  }
  work.add_total(items_nb);

  // Parts of a fixed number of items, whatever the threads: each writes its
  // own words of the sets and its own ranges, room for one per attribute an
  // item reads (its own, and a variant's main item's) taken from one block in
  // part order.
  const auto attributes_read = [&](int item) {
    const int main_item = items.get_main_item(item);
    return static_cast<size_t>(items.get_attributes_nb(item)) +
           (main_item != 0 ? static_cast<size_t>(items.get_attributes_nb(main_item)) : 0);
  };
  const int part_items = task_size::coded_items;
  std::vector<tPart> parts;
  size_t attributes_nb = 0;
  for (int begin = 0; begin < items_nb; begin += part_items) {
    const int end = std::min(items_nb, begin + part_items);
    parts.push_back({begin, end, nullptr, nullptr});
    for (int item = begin + 1; item <= end; ++item) attributes_nb += attributes_read(item);
  }
  if (!normal_blocks.empty()) {
    double* normal = static_cast<double*>(memory.allocate(2 * attributes_nb * sizeof(double)));
    double* extreme = static_cast<double*>(memory.allocate(2 * attributes_nb * sizeof(double)));
    for (tPart& part : parts) {
      part.normal = normal;
      part.extreme = extreme;
      for (int item = part.begin + 1; item <= part.end; ++item) {
        const size_t room = 2 * attributes_read(item);
        normal += room;
        extreme += room;
      }
    }
  }
  run_tasks(work, parts.size(), [&](size_t k) { code_items(items, parts[k], work); });
  if (specs) apply_rules(*specs, work);
}

void tCodedMatrix::lay_out(const tDeltaCharList& chars, const tDeltaSpecs* specs) {
  const int chars_nb = chars.get_chars_nb();
  columns.resize(chars_nb);
  size_t words = 0;
  size_t states_nb = 0;
  for (int c = 1; c <= chars_nb; ++c) {
    tColumn& column = columns[c - 1];
    const int type = chars.get_char_type(c);
    int sets_nb = set_first_state;
    // The type codes are bit tests: multistate first, as the character list reports states.
    if (type & 2) {
      column.char_class = class_multistate;
      column.ordered = type == char_ordered_multistate;
      column.states_nb = chars.get_states_nb(c);
      column.implicit_value = specs ? specs->get_implicit_value(c, 1) : 0;
      column.block_states_at = states_nb;
      states_nb += static_cast<size_t>(column.states_nb);
      sets_nb += column.states_nb;
    } else if (type & 4) {
      column.char_class = class_numeric;
      column.numeric_index = numeric_nb++;
      sets_nb = set_extreme + 1;
    }
    column.bits_at = words;
    words += static_cast<size_t>(sets_nb) * words_nb;
  }
  block_states_nb = states_nb;
  normal_blocks.resize(static_cast<size_t>(numeric_nb) * words_nb);
  extreme_blocks.resize(static_cast<size_t>(numeric_nb) * words_nb);
  // Every cell and every word of the sets is written when its block of items is stored.
  cells = static_cast<std::uint8_t*>(
      memory.allocate(static_cast<size_t>(chars_nb) * static_cast<size_t>(items_nb)));
  bits = static_cast<std::uint64_t*>(memory.allocate(words * sizeof(std::uint64_t)));
}

void tCodedMatrix::code_items(const tDeltaItemList& items, tPart part, tWork& work) {
  // The items go by blocks of 64, the items of one word of the sets: a
  // block's cells, states and ranges are gathered in small buffers that stay
  // in the cache, then stored in their columns and sets at once.
  const int chars_nb = get_chars_nb();
  std::vector<std::uint8_t> block_cells(static_cast<size_t>(chars_nb) * 64);
  std::vector<std::uint64_t> block_states(block_states_nb);
  std::vector<tRange> block_ranges(static_cast<size_t>(numeric_nb) * 64);
  std::vector<std::uint64_t> block_inherited(inherited.empty() ? 0 : chars_nb);
  tCellReader reader(*this);
  for (int first = part.begin; first < part.end; first += 64) {
    const int last = std::min(first + 64, part.end);
    std::fill(block_cells.begin(), block_cells.end(), cell_not_coded);
    std::fill(block_states.begin(), block_states.end(), 0);
    std::fill(block_inherited.begin(), block_inherited.end(), 0);
    for (int i = first; i < last; ++i) {
      for (const tAttrDescr& attribute : items.get_item(i + 1)->attributes) {
        const int c = attribute.char_number();
        if (c < 1 || c > chars_nb) continue;
        std::uint8_t& cell = block_cells[static_cast<size_t>(c - 1) * 64 + (i - first)];
        // The first attribute for a character counts; a cell is only ever
        // nonzero once an attribute has been read into it.
        if (cell != cell_not_coded) {
          cell |= flag_coded_again;
          continue;
        }
        cell = reader.read(attribute, c - 1, i, block_states.data(), block_ranges.data());
      }
      const int main_item = items.get_main_item(i + 1);
      if (main_item == 0) continue;
      // A variant takes the main item's first attribute for each character
      // it does not code itself; the main item's repeats were its own to report.
      for (const tAttrDescr& attribute : items.get_item(main_item)->attributes) {
        const int c = attribute.char_number();
        if (c < 1 || c > chars_nb) continue;
        std::uint8_t& cell = block_cells[static_cast<size_t>(c - 1) * 64 + (i - first)];
        if (cell != cell_not_coded) continue;
        cell = reader.read(attribute, c - 1, i, block_states.data(), block_ranges.data());
        block_inherited[c - 1] |= std::uint64_t{1} << (i - first);
      }
    }
    store_block(first, last, block_cells.data(), block_states.data(), block_ranges.data(),
                block_inherited.data(), part);
    work.advance(last - first);
    work.check();
  }
}

void tCodedMatrix::store_block(int first, int last, std::uint8_t* block_cells,
                               std::uint64_t* block_states, const tRange* block_ranges,
                               const std::uint64_t* block_inherited, tPart& part) {
  const size_t word = static_cast<size_t>(first) / 64;
  const int block_size = last - first;
  for (int c = 0; c < get_chars_nb(); ++c) {
    const tColumn& column = columns[c];
    std::uint8_t* block = block_cells + static_cast<size_t>(c) * 64;
    std::uint64_t* states = block_states + column.block_states_at;
    if (column.implicit_value != 0) {
      const bool is_state = column.implicit_value >= 1 && column.implicit_value <= column.states_nb;
      const std::uint8_t implicit = cell_implicit | (is_state ? 0 : flag_state_outside);
      for (int j = 0; j < block_size; ++j) {
        if (block[j] != cell_not_coded) continue;
        block[j] = implicit;
        if (is_state) states[column.implicit_value - 1] |= std::uint64_t{1} << j;
      }
    }
    // The bytes past the block's last item are not coded and read as unknown.
    const std::uint64_t in_block =
        block_size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << block_size) - 1;
    const std::uint64_t unknown =
        (kind_bits_of(block, cell_not_coded) | kind_bits_of(block, cell_unknown)) & in_block;
    const std::uint64_t inapplicable = kind_bits_of(block, cell_inapplicable);
    const std::uint64_t variable = kind_bits_of(block, cell_variable);
    const std::uint64_t coded = kind_bits_of(block, cell_coded);
    item_set(c, set_unknown)[word] = unknown;
    item_set(c, set_inapplicable)[word] = inapplicable;
    item_set(c, set_variable)[word] = variable;
    for (int s = 1; s <= column.states_nb; ++s) state_set(c, s)[word] = states[s - 1];
    if (column.char_class == class_numeric) {
      const size_t at = static_cast<size_t>(column.numeric_index) * words_nb + word;
      const tRange* ranges = block_ranges + column.numeric_index * 64;
      normal_blocks[at] = part.normal;
      extreme_blocks[at] = part.extreme;
      std::uint64_t extreme = 0;
      for (std::uint64_t rest = coded; rest != 0; rest &= rest - 1) {
        const int j = __builtin_ctzll(rest);
        *part.normal++ = ranges[j].min;
        *part.normal++ = ranges[j].max;
        if (std::isnan(ranges[j].extreme_min) && std::isnan(ranges[j].extreme_max)) continue;
        extreme |= std::uint64_t{1} << j;
        *part.extreme++ = ranges[j].extreme_min;
        *part.extreme++ = ranges[j].extreme_max;
      }
      item_set(c, set_ranged)[word] = coded;
      item_set(c, set_extreme)[word] = extreme;
    }
    std::memcpy(cells + static_cast<size_t>(c) * items_nb + first, block, block_size);
    if (!inherited.empty())
      inherited[static_cast<size_t>(c) * words_nb + word] = block_inherited[c];
  }
}

void tCodedMatrix::apply_rules(const tDeltaSpecs& specs, tWork& work) {
  const int chars_nb = get_chars_nb();
  // (dependent, controlling, states): a dependent character is inapplicable
  // where every state the controlling one may show is among the states.
  std::vector<std::tuple<int, int, std::uint32_t>> links;
  for (const tDeltaSpecs::tCharDep& rule : specs.get_char_deps()) {
    const int c = rule.char_number;
    if (c < 1 || c > chars_nb) continue;
    for (const tDeltaSpecs::tCharDep::tRange& range : rule.dep_ranges) {
      const int last = std::min({range.last, chars_nb, rule.list_chars_nb});
      for (int d = std::max(range.first, 1); d <= last; ++d) {
        if (d != c) links.emplace_back(d - 1, c - 1, rule.state_mask);
      }
    }
  }
  if (links.empty()) return;
  std::sort(links.begin(), links.end());
  // One link per pair, with the states of all its rules.
  size_t kept = 0;
  for (size_t k = 0; k < links.size(); ++k) {
    if (kept > 0 && std::get<0>(links[kept - 1]) == std::get<0>(links[k]) &&
        std::get<1>(links[kept - 1]) == std::get<1>(links[k])) {
      std::get<2>(links[kept - 1]) |= std::get<2>(links[k]);
    } else {
      links[kept++] = links[k];
    }
  }
  links.resize(kept);

  // The dependents in an order where a controlling character comes before
  // the characters it controls; those in a cycle come last, in number order.
  std::vector<size_t> first_link(chars_nb + 1, links.size());
  std::vector<int> controlling_nb(chars_nb, 0);
  std::vector<std::vector<int>> controlled(chars_nb);
  for (size_t k = links.size(); k-- > 0;) {
    const auto [d, c, states] = links[k];
    first_link[d] = k;
    ++controlling_nb[d];
    controlled[c].push_back(d);
  }
  std::vector<int> order;
  for (int d = 0; d < chars_nb; ++d) {
    if (controlling_nb[d] == 0) order.push_back(d);
  }
  for (size_t k = 0; k < order.size(); ++k) {
    for (const int d : controlled[order[k]]) {
      if (--controlling_nb[d] == 0) order.push_back(d);
    }
  }
  const bool has_cycle = static_cast<int>(order.size()) < chars_nb;
  for (int d = 0; d < chars_nb; ++d) {
    if (controlling_nb[d] > 0) order.push_back(d);
  }

  auto bit_of = [](const std::uint64_t* set, int i) { return set[i / 64] >> (i % 64) & 1u; };
  // Whether the rule of controlling character c for the states holds for item index i.
  auto holds = [&](int c, std::uint32_t states, int i) {
    if (bit_of(item_set(c, set_inapplicable), i)) return true;
    bool shown_in_rule = false;
    for (int s = 1; s <= columns[c].states_nb; ++s) {
      if (!bit_of(state_set(c, s), i)) continue;
      if (s > 32 || !(states >> (s - 1) & 1u)) return false;
      shown_in_rule = true;
    }
    return shown_in_rule;
  };
  // Whether items i and j have the same cell for character c: kind and states.
  auto same_cell = [&](int c, int i, int j) {
    const std::uint8_t* column_cells = cells + static_cast<size_t>(c) * items_nb;
    if ((column_cells[i] & kind_bits) != (column_cells[j] & kind_bits)) return false;
    for (int s = 1; s <= columns[c].states_nb; ++s) {
      if (bit_of(state_set(c, s), i) != bit_of(state_set(c, s), j)) return false;
    }
    return true;
  };
  // Whether a rule makes dependent d inapplicable for variant item index i
  // through a controlling value the variant does not share with its main
  // item: a value it inherits then gives way. A rule its main item has as
  // well leaves the inherited value as the main item keeps it.
  auto rules_by_its_own_values = [&](int d, int i) {
    const int main_index = main_items[i] - 1;
    for (size_t k = first_link[d]; k < links.size() && std::get<0>(links[k]) == d; ++k) {
      const int c = std::get<1>(links[k]);
      if (holds(c, std::get<2>(links[k]), i) && !same_cell(c, i, main_index)) return true;
    }
    return false;
  };

  std::vector<std::uint64_t> ruled(words_nb);
  std::vector<std::uint64_t> shown(words_nb);
  std::vector<std::uint64_t> not_shown(words_nb);
  // Without a cycle one pass in order settles everything; a cycle takes
  // passes until nothing changes, each making at least one more cell
  // inapplicable, so that they end.
  for (bool changed = true; changed;) {
    changed = false;
    for (const int d : order) {
      if (first_link[d] == links.size()) continue;
      work.check();
      std::fill(ruled.begin(), ruled.end(), 0);
      for (size_t k = first_link[d]; k < links.size() && std::get<0>(links[k]) == d; ++k) {
        const int c = std::get<1>(links[k]);
        const std::uint32_t states = std::get<2>(links[k]);
        std::fill(shown.begin(), shown.end(), 0);
        std::fill(not_shown.begin(), not_shown.end(), 0);
        for (int s = 1; s <= columns[c].states_nb; ++s) {
          const std::uint64_t* set = state_set(c, s);
          std::vector<std::uint64_t>& target =
              s <= 32 && (states >> (s - 1) & 1u) ? shown : not_shown;
          for (size_t w = 0; w < words_nb; ++w) target[w] |= set[w];
        }
        // An inapplicable controlling character makes its dependents inapplicable.
        const std::uint64_t* inapplicable = item_set(c, set_inapplicable);
        for (size_t w = 0; w < words_nb; ++w) {
          ruled[w] |= (shown[w] & ~not_shown[w]) | inapplicable[w];
        }
      }
      std::uint8_t* column_cells = cells + static_cast<size_t>(d) * items_nb;
      const tColumn& column = columns[d];
      for (size_t w = 0; w < words_nb; ++w) {
        for (std::uint64_t word = ruled[w]; word != 0; word &= word - 1) {
          const int i = static_cast<int>(w * 64) + __builtin_ctzll(word);
          std::uint8_t& cell = column_cells[i];
          const int kind = cell & kind_bits;
          if (kind == cell_inapplicable || kind == cell_inapplicable_by_rule) continue;
          const bool is_inherited_cell =
              !inherited.empty() && is_inherited(i + 1, d + 1) && rules_by_its_own_values(d, i);
          if (kind != cell_not_coded && kind != cell_implicit && !is_inherited_cell) {
            cell |= flag_coded_though_inapplicable;  // a coded value wins
            continue;
          }
          if (is_inherited_cell) {
            clear_bit(inherited.data() + static_cast<size_t>(d) * words_nb, i);
            for (int s = 1; s <= column.states_nb; ++s) clear_bit(state_set(d, s), i);
            clear_bit(item_set(d, set_variable), i);
          }
          if (kind == cell_implicit && (cell & flag_state_outside) == 0) {
            clear_bit(state_set(d, column.implicit_value), i);
          }
          if (kind == cell_not_coded || kind == cell_unknown) {
            clear_bit(item_set(d, set_unknown), i);
          }
          set_bit(item_set(d, set_inapplicable), i);
          cell = cell_inapplicable_by_rule;
          changed = true;
        }
      }
    }
    changed = changed && has_cycle;
  }
}

tItemBits tCodedMatrix::get_ranged_items(int char_num) const {
  const tColumn* column = find_column(char_num);
  if (!column || column->char_class != class_numeric) return tItemBits();
  return view(*column, set_ranged);
}

tItemBits tCodedMatrix::get_extreme_items(int char_num) const {
  const tColumn* column = find_column(char_num);
  if (!column || column->char_class != class_numeric) return tItemBits();
  return view(*column, set_extreme);
}

const double* tCodedMatrix::get_word_ranges(int char_num, size_t word) const {
  const tColumn* column = find_column(char_num);
  if (!column || column->char_class != class_numeric || word >= words_nb) return nullptr;
  return normal_blocks[static_cast<size_t>(column->numeric_index) * words_nb + word];
}

const double* tCodedMatrix::get_word_extremes(int char_num, size_t word) const {
  const tColumn* column = find_column(char_num);
  if (!column || column->char_class != class_numeric || word >= words_nb) return nullptr;
  return extreme_blocks[static_cast<size_t>(column->numeric_index) * words_nb + word];
}

const tCodedMatrix::tColumn* tCodedMatrix::find_column(int char_num) const {
  if (char_num < 1 || char_num > get_chars_nb()) return nullptr;
  return &columns[char_num - 1];
}

std::uint8_t tCodedMatrix::get_cell(int item, int char_num) const {
  if (item < 1 || item > items_nb || !find_column(char_num)) return cell_not_coded;
  return cells[static_cast<size_t>(char_num - 1) * items_nb + item - 1];
}

tCodedMatrix::tCellKind tCodedMatrix::get_kind(int item, int char_num) const {
  return static_cast<tCellKind>(get_cell(item, char_num) & kind_bits);
}

const std::uint8_t* tCodedMatrix::get_column(int char_num) const {
  if (!find_column(char_num)) return nullptr;
  return cells + static_cast<size_t>(char_num - 1) * items_nb;
}

int tCodedMatrix::get_states_nb(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column ? column->states_nb : 0;
}

bool tCodedMatrix::is_ordered(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column && column->ordered;
}

bool tCodedMatrix::is_numeric(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column && column->char_class == class_numeric;
}

int tCodedMatrix::get_implicit_value(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column ? column->implicit_value : 0;
}

tItemBits tCodedMatrix::get_state_items(int char_num, int state_num) const {
  const tColumn* column = find_column(char_num);
  if (!column || state_num < 1 || state_num > column->states_nb) return tItemBits();
  return view(*column, set_first_state + state_num - 1);
}

bool tCodedMatrix::may_show(int item, int char_num, int state_num) const {
  return get_state_items(char_num, state_num).contains(item);
}

tItemBits tCodedMatrix::get_unknown_items(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column ? view(*column, set_unknown) : tItemBits();
}

tItemBits tCodedMatrix::get_inapplicable_items(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column ? view(*column, set_inapplicable) : tItemBits();
}

tItemBits tCodedMatrix::get_variable_items(int char_num) const {
  const tColumn* column = find_column(char_num);
  return column ? view(*column, set_variable) : tItemBits();
}

tItemBits tCodedMatrix::get_inherited_items(int char_num) const {
  if (!find_column(char_num) || inherited.empty()) return tItemBits();
  return tItemBits(inherited.data() + static_cast<size_t>(char_num - 1) * words_nb, words_nb);
}

bool tCodedMatrix::is_inherited(int item, int char_num) const {
  return get_inherited_items(char_num).contains(item);
}

tCodedMatrix::tRange tCodedMatrix::get_range(int item, int char_num) const {
  tRange range{not_a_number, not_a_number, not_a_number, not_a_number};
  const tColumn* column = find_column(char_num);
  if (!column || column->char_class != class_numeric || item < 1 || item > items_nb) return range;
  // A value inherited and overruled keeps its place among the ranges, but
  // the cell is no longer coded.
  if (get_kind(item, char_num) != cell_coded) return range;
  // The ranges of a block follow one another: the item's comes after those
  // of the items before it in its word.
  const size_t word = static_cast<size_t>(item - 1) / 64;
  const std::uint64_t before = (std::uint64_t{1} << ((item - 1) % 64)) - 1;
  const std::uint64_t bit = std::uint64_t{1} << ((item - 1) % 64);
  const size_t at = static_cast<size_t>(column->numeric_index) * words_nb + word;
  const std::uint64_t ranged = view(*column, set_ranged).words()[word];
  if (!(ranged & bit)) return range;
  const double* normal = normal_blocks[at] + 2 * __builtin_popcountll(ranged & before);
  range.min = normal[0];
  range.max = normal[1];
  const std::uint64_t extreme = view(*column, set_extreme).words()[word];
  if (extreme & bit) {
    const double* values = extreme_blocks[at] + 2 * __builtin_popcountll(extreme & before);
    range.extreme_min = values[0];
    range.extreme_max = values[1];
  }
  return range;
}
