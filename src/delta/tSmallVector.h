#ifndef PELLUX_DELTA_TSMALLVECTOR_H
#define PELLUX_DELTA_TSMALLVECTOR_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "delta/tArena.h"

// A growable sequence that keeps up to N elements inside the object and
// moves to one heap block beyond that (from the current arena, tArena.h,
// when there is one). Most sequences of a parsed data set hold one or two
// elements: they then cost no allocation at all.
template <typename T, unsigned N>
class tSmallVector {
 public:
  tSmallVector() noexcept {}
  tSmallVector(const tSmallVector& other) {
    reserve(other.count);
    for (const T& element : other) new (end()) T(element), ++count;
  }
  tSmallVector(tSmallVector&& other) noexcept { take(other); }
  tSmallVector& operator=(const tSmallVector& other) {
    if (this != &other) {
      tSmallVector copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  tSmallVector& operator=(tSmallVector&& other) noexcept {
    if (this != &other) {
      destroy();
      take(other);
    }
    return *this;
  }
  ~tSmallVector() { destroy(); }

  T* begin() { return data(); }
  T* end() { return data() + count; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + count; }
  T* data() { return on_heap() ? heap : local_data(); }
  const T* data() const { return on_heap() ? heap : const_cast<tSmallVector*>(this)->local_data(); }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[count - 1]; }
  const T& back() const { return data()[count - 1]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (count == capacity()) return grow_and_emplace(std::forward<Args>(args)...);
    T* element = new (data() + count) T(std::forward<Args>(args)...);
    ++count;
    return *element;
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }

  // Removes every element; the storage is kept for reuse.
  void clear() {
    for (T& element : *this) element.~T();
    count = 0;
  }

  // Room for wanted elements without a further allocation.
  void reserve(size_t wanted) {
    if (wanted <= capacity()) return;
    bool in_arena;
    T* block = static_cast<T*>(allocate_record_memory(wanted * sizeof(T), in_arena));
    adopt(block, wanted, in_arena);
  }

 private:
  static constexpr uint32_t arena_bit = 0x80000000u;

  size_t capacity() const { return capacity_and_arena & ~arena_bit; }
  bool on_heap() const { return capacity() > N; }
  // Without inline room, an empty sequence has no storage at all.
  T* local_data() {
    if constexpr (N == 0) return nullptr;
    return reinterpret_cast<T*>(local);
  }
  void free_heap() {
    if (on_heap()) free_record_memory(heap, capacity_and_arena & arena_bit);
  }

  // The new element is built before the old ones move: the arguments may
  // refer to one of them, as in v.push_back(v[0]).
  template <typename... Args>
  T& grow_and_emplace(Args&&... args) {
    const size_t wanted = count < 2 ? 2 : 2 * size_t(count);
    bool in_arena;
    T* block = static_cast<T*>(allocate_record_memory(wanted * sizeof(T), in_arena));
    T* element;
    try {
      element = new (block + count) T(std::forward<Args>(args)...);
    } catch (...) {
      free_record_memory(block, in_arena);
      throw;
    }
    adopt(block, wanted, in_arena);
    ++count;
    return *element;
  }

  // Moves the elements into block, of wanted elements, and keeps it.
  void adopt(T* block, size_t wanted, bool in_arena) {
    T* old = data();
    for (uint32_t i = 0; i < count; ++i) {
      new (block + i) T(std::move(old[i]));
      old[i].~T();
    }
    free_heap();
    heap = block;
    capacity_and_arena = static_cast<uint32_t>(wanted) | (in_arena ? arena_bit : 0);
  }

  void take(tSmallVector& other) noexcept {
    if (other.on_heap()) {
      heap = other.heap;
      capacity_and_arena = other.capacity_and_arena;
      count = other.count;
      other.capacity_and_arena = N;
      other.count = 0;
      return;
    }
    T* from = other.data();
    for (uint32_t i = 0; i < other.count; ++i) {
      new (local_data() + i) T(std::move(from[i]));
      from[i].~T();
    }
    capacity_and_arena = N;
    count = other.count;
    other.count = 0;
  }

  void destroy() {
    clear();
    free_heap();
    capacity_and_arena = N;
  }

  uint32_t count = 0;
  uint32_t capacity_and_arena = N;
  union {
    alignas(T) unsigned char local[N > 0 ? N * sizeof(T) : 1];
    T* heap;
  };
};

#endif
