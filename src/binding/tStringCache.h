#ifndef PELLUX_BINDING_TSTRINGCACHE_H
#define PELLUX_BINDING_TSTRINGCACHE_H

#include <Rcpp.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// R strings of the texts of a data set's columns, each made once. R makes
// a string in about a microsecond, as long as a whole parse takes for an
// attribute, and a character's values repeat from item to item ("1",
// "2/3"): a text met again takes the string made the first time. The last
// short texts of each number (a character number) are looked up first, in
// a table small enough to stay in the processor's cache; then every text
// met so far.
//
// The keys are not copied: they must stay in place (in the parsed lists),
// and the strings given must stay referenced (stored in a vector), while
// the cache is used.
class tStringCache {
 public:
  // numbered: whether the same key under two numbers may make two texts.
  explicit tStringCache(bool numbered) : numbered(numbered) {}

  // The R string of text, a text of the given number.
  SEXP get(int number, std::string_view text) {
    return get(number, text, [](std::string_view key, std::string& out) { out.assign(key); });
  }
  // The R string of the text that write(key, text) makes.
  template <typename Write>
  SEXP get(int number, std::string_view key, Write write) {
    if (key.empty() && !numbered) return R_BlankString;
    tSlot* slot = nullptr;
    tKey packed{};
    if (key.size() <= key_capacity && number >= 0 && number < numbers_max) {
      std::memcpy(packed.bytes, key.data(), key.size());
      packed.size = static_cast<std::uint8_t>(key.size());
      slot = &slot_of(number, packed);
      if (slot->string != nullptr && std::memcmp(&slot->key, &packed, sizeof packed) == 0) {
        return slot->string;
      }
    }
    SEXP string = find(number, key);
    if (string == nullptr) {
      write(key, text);
      string = make_string(text);
      add(number, key, string);
    }
    if (slot) *slot = tSlot{packed, string};
    return string;
  }

 private:
  static constexpr size_t key_capacity = 15;
  static constexpr int numbers_max = 1 << 20;
  static constexpr int slots_per_number = 64;
  struct tKey {
    char bytes[key_capacity];
    std::uint8_t size;
  };
  struct tSlot {
    tKey key;
    SEXP string;  // nullptr for an empty slot
  };
  struct tEntry {
    SEXP string;
    const char* key;
    std::uint32_t size;
    int number;
  };

  // The slot for a short key among the last ones of its number.
  tSlot& slot_of(int number, const tKey& key);
  // The string made for the key before; nullptr when there is none.
  SEXP find(int number, std::string_view key) const;
  void add(int number, std::string_view key, SEXP string);
  std::uint64_t hash_of(int number, std::string_view key) const;
  void grow();
  // The R string of the text's bytes, cut at a NUL as R cuts strings.
  static SEXP make_string(std::string_view text);

  bool numbered;
  std::vector<tSlot> slots;  // slots_per_number for each number, as far as the numbers met
  // Every key met: an entry's index plus 1 in the low half, the high half
  // of the key's hash in the high half; 0 for an empty place.
  std::vector<std::uint64_t> table = std::vector<std::uint64_t>(1024);
  std::vector<tEntry> entries;
  std::string text;  // the text being made
};

#endif
