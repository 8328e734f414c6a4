#ifndef PELLUX_DELTA_TSMALLVECTOR_H
#define PELLUX_DELTA_TSMALLVECTOR_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// A growable sequence that keeps up to N elements inside the object and
// moves to one heap block beyond that. Most parsed attributes have one
// alternative of one or two values: they then cost no allocation at all.
template <typename T, unsigned N>
class tSmallVector {
  static_assert(N > 0, "at least one element inline");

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
  T* data() { return on_heap() ? heap : reinterpret_cast<T*>(local); }
  const T* data() const { return on_heap() ? heap : reinterpret_cast<const T*>(local); }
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
    if (count == capacity) return grow_and_emplace(std::forward<Args>(args)...);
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

  void reserve(size_t wanted) {
    if (wanted <= capacity) return;
    adopt(static_cast<T*>(::operator new(wanted * sizeof(T))), wanted);
  }

 private:
  bool on_heap() const { return capacity > N; }

  // The new element is built before the old ones move: the arguments may
  // refer to one of them, as in v.push_back(v[0]).
  template <typename... Args>
  T& grow_and_emplace(Args&&... args) {
    const size_t wanted = static_cast<size_t>(capacity) * 2;
    T* block = static_cast<T*>(::operator new(wanted * sizeof(T)));
    T* element;
    try {
      element = new (block + count) T(std::forward<Args>(args)...);
    } catch (...) {
      ::operator delete(block);
      throw;
    }
    adopt(block, wanted);
    ++count;
    return *element;
  }

  // Moves the elements into block, of wanted elements, and keeps it.
  void adopt(T* block, size_t wanted) {
    T* old = data();
    for (uint32_t i = 0; i < count; ++i) {
      new (block + i) T(std::move(old[i]));
      old[i].~T();
    }
    if (on_heap()) ::operator delete(heap);
    heap = block;
    capacity = static_cast<uint32_t>(wanted);
  }

  void take(tSmallVector& other) noexcept {
    if (other.on_heap()) {
      heap = other.heap;
      capacity = other.capacity;
      count = other.count;
      other.capacity = N;
      other.count = 0;
      return;
    }
    T* from = other.data();
    for (uint32_t i = 0; i < other.count; ++i) {
      new (reinterpret_cast<T*>(local) + i) T(std::move(from[i]));
      from[i].~T();
    }
    capacity = N;
    count = other.count;
    other.count = 0;
  }

  void destroy() {
    clear();
    if (on_heap()) ::operator delete(heap);
    capacity = N;
  }

  uint32_t count = 0;
  uint32_t capacity = N;
  union {
    alignas(T) unsigned char local[N * sizeof(T)];
    T* heap;
  };
};

#endif
