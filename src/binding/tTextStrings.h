#ifndef PELLUX_BINDING_TTEXTSTRINGS_H
#define PELLUX_BINDING_TTEXTSTRINGS_H

#include <Rcpp.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// R strings of the texts of a data set, made once per distinct text of a
// group (a character: its values repeat from item to item, "1", "2/3").
// Making an R string costs R a look-up in its table of every string, which
// is slow when the texts come in no order: callers go through the texts of
// one group at a time, whose table here stays in the processor's cache.
//
// With utf8, texts become UTF-8 as the tables of the package read them
// ("auto"): a text that is valid UTF-8 is kept, any other is read as
// Windows-1252, its undefined bytes shown as "<xx>". Without, the strings
// hold the files' bytes, as the methods return them. Texts are cut at a NUL,
// as R cuts strings. The keys are not copied: they must stay in place, and
// the strings given must stay referenced (stored in a vector), while this
// object is used.
class tTextStrings {
 public:
  tTextStrings(int groups_nb, bool utf8);

  // The R string of text, a text of group (0 to groups_nb - 1; any other
  // group makes its strings every time).
  SEXP get(int group, std::string_view text) {
    if (text.empty()) return R_BlankString;
    return get(group, text, [](std::string_view key, std::string& out) { out.assign(key); });
  }
  // The R string of the text that write(key, text) makes, made once per key of the group.
  template <typename Write>
  SEXP get(int group, std::string_view key, Write write) {
    if (group < 0 || group >= static_cast<int>(tables.size()) || tables[group].passed_by) {
      write(key, text);
      return make_string(text);
    }
    tTable& table = tables[group];
    ++table.looked_up;
    const std::uint64_t hash = hash_of(key);
    if (table.slots.empty()) table.slots.resize(16);
    size_t mask = table.slots.size() - 1;
    size_t at = hash & mask;
    for (; table.slots[at].string != nullptr; at = (at + 1) & mask) {
      if (table.slots[at].hash == hash && same_key(table.slots[at], key))
        return table.slots[at].string;
    }
    // A group whose texts seldom repeat (measures, notes) costs more in the
    // table than it saves: its texts go to R at once from then on.
    if (table.used >= texts_tried && 2 * table.used > table.looked_up) table.passed_by = true;
    write(key, text);
    SEXP const string = make_string(text);
    table.slots[at] = slot_of(hash, key, string);
    if (++table.used * 2 > table.slots.size()) grow(table);
    return string;
  }
  // Whether a text held bytes that Windows-1252 does not define (utf8 only).
  bool met_undefined_bytes() const { return undefined_bytes; }

 private:
  static constexpr size_t inline_capacity = 24;
  struct tSlot {
    std::uint64_t hash = 0;
    SEXP string = nullptr;  // nullptr for an empty slot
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
    bool passed_by = false;  // its texts go to R at once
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
  static tSlot slot_of(std::uint64_t hash, std::string_view key, SEXP string);
  static void grow(tTable& table);
  // The R string of the text's bytes, in UTF-8 when asked.
  SEXP make_string(std::string_view text);

  std::vector<tTable> tables;
  bool utf8;
  bool undefined_bytes = false;
  std::string text;       // the text being made
  std::string converted;  // the text in UTF-8, when it needed converting
};

#endif
