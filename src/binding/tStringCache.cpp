/*
 * Finds the R string already made for a key, at two levels: slot_of() gives a short key one slot,
 * which a later key may overwrite, while find() and add() keep every key in a linearly probed
 * table that points into entries. add() expects that find() has just returned nullptr, as it does
 * not look for duplicates.
 */
#include "binding/tStringCache.h"

tStringCache::tSlot& tStringCache::slot_of(int number, const tKey& key) {
  std::uint64_t first;
  std::uint64_t second;
  std::memcpy(&first, key.bytes, 8);
  std::memcpy(&second, key.bytes + 8, 8);
  const std::uint64_t hash = (first * 0x9E3779B97F4A7C15ull) ^ (second * 0xC2B2AE3D27D4EB4Full);
  // The top six bits choose one of the number's 64 slots: number 2 has slots 128 to 191.
  const size_t at = static_cast<size_t>(number) * slots_per_number + (hash >> 58);
  // Growing may move the slots, so a reference returned earlier holds only until then.
  if (at >= slots.size()) slots.resize((static_cast<size_t>(number) + 1) * slots_per_number);
  return slots[at];
}

std::uint64_t tStringCache::hash_of(int number, std::string_view key) const {
  // FNV-1a, eight bytes at a time, mixed at the end.
  std::uint64_t hash = (0xcbf29ce484222325ull ^ key.size()) * 0x100000001b3ull;
  if (numbered) hash = (hash ^ static_cast<std::uint32_t>(number)) * 0x100000001b3ull;
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, key.data() + at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  for (; at < key.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(key[at])) * 0x100000001b3ull;
  }
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  return hash ^ (hash >> 32);
}

SEXP tStringCache::find(int number, std::string_view key) const {
  const std::uint64_t hash = hash_of(number, key);
  const size_t mask = table.size() - 1;
  for (size_t at = hash & mask; table[at] != 0; at = (at + 1) & mask) {
    if ((table[at] >> 32) != (hash >> 32)) continue;
    const tEntry& entry = entries[(table[at] & 0xFFFFFFFFu) - 1];
    if ((!numbered || entry.number == number) && std::string_view(entry.key, entry.size) == key) {
      return entry.string;
    }
  }
  return nullptr;
}

void tStringCache::add(int number, std::string_view key, SEXP string) {
  entries.push_back(tEntry{string, key.data(), static_cast<std::uint32_t>(key.size()), number});
  const std::uint64_t hash = hash_of(number, key);
  const size_t mask = table.size() - 1;
  size_t at = hash & mask;
  while (table[at] != 0) at = (at + 1) & mask;
  // The entry is already pushed, so the size is its index plus 1 and never 0, the mark of an empty
  // place.
  table[at] = (hash >> 32 << 32) | entries.size();
  // At most half the places stay taken, so a probe always meets an empty one: the 513th key
  // doubles the first 1024 places.
  if (entries.size() * 2 > table.size()) grow();
}

void tStringCache::grow() {
  std::vector<std::uint64_t> old(table.size() * 2);
  old.swap(table);
  const size_t mask = table.size() - 1;
  for (const std::uint64_t place : old) {
    if (place == 0) continue;
    const tEntry& entry = entries[(place & 0xFFFFFFFFu) - 1];
    size_t at = hash_of(entry.number, std::string_view(entry.key, entry.size)) & mask;
    while (table[at] != 0) at = (at + 1) & mask;
    // The high half does not depend on the table's size, so the place moves unchanged.
    table[at] = place;
  }
}

SEXP tStringCache::make_string(std::string_view text) {
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    text = text.substr(0, static_cast<const char*>(nul) - text.data());
  }
  if (text.empty()) return R_BlankString;
  return Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()), CE_NATIVE);
}
