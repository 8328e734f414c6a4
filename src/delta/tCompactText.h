#ifndef PELLUX_DELTA_TCOMPACTTEXT_H
#define PELLUX_DELTA_TCOMPACTTEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "delta/tArena.h"

// An owned text in Bytes bytes (8, 12 or 16): texts of up to Bytes - 1
// characters are stored inline, longer ones in one heap block that starts
// with their size (and whether an arena holds the block, tArena.h). Parsed
// data sets hold millions of short texts (values, comments), which
// std::string would store in 32 bytes each.
template <size_t Bytes>
class tCompactText {
  static_assert(Bytes >= sizeof(char*) && Bytes <= 128, "a pointer must fit");

 public:
  tCompactText() noexcept { set_inline_size(0); }
  explicit tCompactText(std::string_view text) {
    set_inline_size(0);
    assign(text);
  }
  tCompactText(const tCompactText& other) : tCompactText(other.view()) {}
  tCompactText(tCompactText&& other) noexcept {
    std::memcpy(storage, other.storage, Bytes);
    other.set_inline_size(0);
  }
  tCompactText& operator=(const tCompactText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  tCompactText& operator=(tCompactText&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(storage, other.storage, Bytes);
      other.set_inline_size(0);
    }
    return *this;
  }
  ~tCompactText() { release(); }

  // Replaces the text.
  void assign(std::string_view text) {
    // The text may live in this object's own block: copy it out first.
    if (text.size() <= inline_capacity) {
      char copy[inline_capacity];
      if (!text.empty()) std::memcpy(copy, text.data(), text.size());
      release();
      if (!text.empty()) std::memcpy(storage + inline_at, copy, text.size());
      set_inline_size(text.size());
      return;
    }
    bool in_arena;
    char* block =
        static_cast<char*>(allocate_record_memory(sizeof(size_t) + text.size(), in_arena));
    const size_t header = text.size() | (in_arena ? arena_bit : 0);
    std::memcpy(block, &header, sizeof header);
    std::memcpy(block + sizeof header, text.data(), text.size());
    release();
    std::memcpy(storage + pointer_at, &block, sizeof block);
  }
  void clear() {
    release();
    set_inline_size(0);
  }

  // The text; valid until the next change.
  std::string_view view() const {
    if (is_inline()) return {reinterpret_cast<const char*>(storage) + inline_at, inline_size()};
    const char* block = heap_block();
    return {block + sizeof(size_t), block_header(block) & ~arena_bit};
  }
  std::string str() const { return std::string(view()); }
  size_t size() const { return view().size(); }
  bool empty() const { return is_inline() ? inline_size() == 0 : false; }

 private:
  // The tag byte is the lowest byte of the stored pointer. A heap block is
  // at least 2-aligned, so the tag's low bit is 0 for a pointer and set to 1
  // for an inline text, whose size sits in the tag's other bits.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  static constexpr size_t pointer_at = Bytes - sizeof(char*);
  static constexpr size_t tag_at = Bytes - 1;
  static constexpr size_t inline_at = 0;
#else
  static constexpr size_t pointer_at = 0;
  static constexpr size_t tag_at = 0;
  static constexpr size_t inline_at = 1;
#endif
  static constexpr size_t inline_capacity = Bytes - 1;
  static constexpr size_t arena_bit = ~(~size_t(0) >> 1);

  bool is_inline() const {
    return storage[tag_at] & 1u;
  }
  size_t inline_size() const {
    return storage[tag_at] >> 1;
  }
  void set_inline_size(size_t size) {
    storage[tag_at] = static_cast<unsigned char>(size << 1 | 1u);
  }
  char* heap_block() const {
    char* block;
    std::memcpy(&block, storage + pointer_at, sizeof block);
    return block;
  }
  static size_t block_header(const char* block) {
    size_t header;
    std::memcpy(&header, block, sizeof header);
    return header;
  }
  void release() {
    if (!is_inline()) free_record_memory(heap_block(), block_header(heap_block()) & arena_bit);
  }

  // Aligned for the int a record keeps beside it, not for the pointer,
  // which is only ever copied in and out: a 12-byte text and an int make a
  // 16-byte record.
  alignas(4) unsigned char storage[Bytes];
};

#endif
