#ifndef PELLUX_TABLE_TTEXTINDEX_H
#define PELLUX_TABLE_TTEXTINDEX_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table/tTextColumn.h"

// The numbers of the texts of a tTextColumn, each distinct text of a group
// (a character: its values repeat from item to item, "1", "2/3") added to
// the column once. Callers go through the texts of one group at a time,
// whose table here stays in the processor's cache. The keys are not copied:
// they must stay in place while this object is used.
class tTextIndex {
 public:
  using tNumber = tTextColumn::tNumber;

  // An index of groups_nb groups that adds its texts to column.
  tTextIndex(int groups_nb, tTextColumn& column);

  // The number of text, a text of group (0 to groups_nb - 1; any other group
  // adds its texts every time).
  tNumber get(int group, std::string_view text) {
    if (text.empty()) return tTextColumn::blank;
    return find_or_add(group, text, [&] { return column.add_text(text); });
  }
  // The number of the text that write(key, text) makes, added once per key of the group.
  template <typename Write>
  tNumber get(int group, std::string_view key, Write write) {
    return find_or_add(group, key, [&] {
      write(key, text);
      return column.add_text(text);
    });
  }

 private:
  static constexpr size_t inline_capacity = 24;
  // A slot without key: no text has NA's number.
  static constexpr tNumber empty_slot = tTextColumn::na;
  struct tSlot {
    std::uint64_t hash = 0;
    tNumber number = empty_slot;
    std::uint32_t size = 0;
    // Short keys are kept here, so that a look-up reads nothing else.
    union {
      char bytes[inline_capacity];
      const char* pointer;
    } key;
  };
  struct tTable {
    std::vector<tSlot> slots;
    size_t used = 0;
    size_t looked_up = 0;
    bool passed_by = false;  // its texts are added at once
  };
  static constexpr size_t texts_tried =
      256;  // distinct texts of a group before it may be passed by

  static std::uint64_t hash_of(std::string_view key) {
    // FNV-1a, eight bytes at a time, mixed at the end.
    std::uint64_t hash = (0xcbf29ce484222325ull ^ key.size()) * 0x100000001b3ull;
    size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, key.data() + at, 8);
      hash = (hash ^ word) * 0x100000001b3ull;
    }
    if (at < key.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, key.data() + at, key.size() - at);
      hash = (hash ^ word) * 0x100000001b3ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 32);
  }
  static bool same_key(const tSlot& slot, std::string_view key) {
    if (slot.size != key.size()) return false;
    const char* kept = key.size() <= inline_capacity ? slot.key.bytes : slot.key.pointer;
    return std::memcmp(kept, key.data(), key.size()) == 0;
  }
  // The number kept for key in group, or the number add() answers, kept for key.
  template <typename Add>
  tNumber find_or_add(int group, std::string_view key, Add add) {
    if (group < 0 || group >= static_cast<int>(tables.size()) || tables[group].passed_by) {
      return add();
    }
    tTable& table = tables[group];
    ++table.looked_up;
    const std::uint64_t hash = hash_of(key);
    if (table.slots.empty()) table.slots.resize(16);
    size_t mask = table.slots.size() - 1;
    size_t at = hash & mask;
    for (; table.slots[at].number != empty_slot; at = (at + 1) & mask) {
      if (table.slots[at].hash == hash && same_key(table.slots[at], key))
        return table.slots[at].number;
    }
    // A group whose texts seldom repeat (measures, notes) costs more in the
    // table than it saves: its texts are added at once from then on.
    if (table.used >= texts_tried && 2 * table.used > table.looked_up) table.passed_by = true;
    const tNumber number = add();
    table.slots[at] = slot_of(hash, key, number);
    if (++table.used * 2 > table.slots.size()) grow(table);
    return number;
  }
  static tSlot slot_of(std::uint64_t hash, std::string_view key, tNumber number);
  static void grow(tTable& table);

  std::vector<tTable> tables;
  tTextColumn& column;
  std::string text;  // the text being written
};

#endif
