/*
 * Makes and rehashes the slots of the open-addressing tables that find_or_add probes, one table
 * per group.
 */
#include "table/tTextIndex.h"

tTextIndex::tTextIndex(int groups_nb, tTextColumn& column)
    : tables(groups_nb > 0 ? static_cast<size_t>(groups_nb) : 0), column(column) {}

tTextIndex::tSlot tTextIndex::slot_of(std::uint64_t hash, std::string_view key, tNumber number) {
  tSlot slot;
  slot.hash = hash;
  slot.number = number;
  slot.size = static_cast<std::uint32_t>(key.size());
  // same_key chooses between bytes and pointer by this same size test, so the two must change
  // together.
  if (key.size() <= inline_capacity) {
    std::memcpy(slot.key.bytes, key.data(), key.size());
  } else {
    slot.key.pointer = key.data();
  }
  return slot;
}

void tTextIndex::grow(tTable& table) {
  std::vector<tSlot> old(table.slots.size() * 2);
  old.swap(table.slots);
  // Doubling from 16 keeps the size a power of two, which the mask needs.
  const size_t mask = table.slots.size() - 1;
  for (const tSlot& slot : old) {
    if (slot.number == empty_slot) continue;
    size_t at = slot.hash & mask;
    while (table.slots[at].number != empty_slot) at = (at + 1) & mask;
    table.slots[at] = slot;
  }
}
