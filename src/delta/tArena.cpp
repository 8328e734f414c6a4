#include "delta/tArena.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#define PELLUX_HUGE_PAGES 1
#endif

namespace {

constexpr size_t alignment = alignof(std::max_align_t);
constexpr size_t first_block_size = 4 * 1024;
constexpr size_t huge_page_size = 2 * 1024 * 1024;
constexpr size_t max_block_size = 4 * huge_page_size;

thread_local tArena* current_arena = nullptr;

size_t round_up(size_t value, size_t step) {
  return (value + step - 1) / step * step;
}

#ifdef PELLUX_HUGE_PAGES
// A mapping of size bytes (a multiple of the huge page size) that starts on
// a huge page boundary, so that the kernel can back it with huge pages.
char* map_huge_block(size_t size) {
  void* mapped = ::mmap(nullptr, size + huge_page_size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* raw = static_cast<char*>(mapped);
  char* start = reinterpret_cast<char*>(round_up(reinterpret_cast<size_t>(raw), huge_page_size));
  if (start > raw) ::munmap(raw, start - raw);
  char* tail = start + size;
  char* raw_end = raw + size + huge_page_size;
  if (raw_end > tail) ::munmap(tail, raw_end - tail);
  ::madvise(start, size, MADV_HUGEPAGE);
  return start;
}
#endif

}  // namespace

char* tArena::new_block(size_t& size) {
  char* start = nullptr;
  bool mapped = false;
#ifdef PELLUX_HUGE_PAGES
  if (size >= huge_page_size) {
    size = round_up(size, huge_page_size);
    start = map_huge_block(size);
    mapped = start != nullptr;
  }
#endif
  if (!start) start = static_cast<char*>(::operator new(size));
  try {
    blocks.push_back({start, size, mapped});
  } catch (...) {
#ifdef PELLUX_HUGE_PAGES
    if (mapped) ::munmap(start, size);
#endif
    if (!mapped) ::operator delete(start);
    throw;
  }
  return start;
}

void tArena::expect(size_t bytes) {
  // On some systems a fault costs as much for a small page as for a huge
  // one: a megabyte of small pages costs tens of times a huge page.
  if (blocks.empty() && bytes >= huge_page_size / 2) next_block_size = huge_page_size / 2;
}

void* tArena::allocate(size_t bytes) {
  bytes = round_up(bytes ? bytes : 1, alignment);
  if (static_cast<size_t>(limit - cursor) < bytes) {
    // A large request gets a block of its own; the current block goes on.
    if (bytes >= max_block_size / 4) return new_block(bytes);
    // Blocks grow with the data: a small data set takes little memory.
    next_block_size = next_block_size ? next_block_size * 2 : first_block_size;
    if (next_block_size > max_block_size) next_block_size = max_block_size;
    size_t size = next_block_size < bytes ? bytes : next_block_size;
    cursor = new_block(size);
    limit = cursor + size;
  }
  void* memory = cursor;
  cursor += bytes;
  return memory;
}

void tArena::release() {
  for (const tBlock& block : blocks) {
#ifdef PELLUX_HUGE_PAGES
    if (block.mapped) {
      ::munmap(block.start, block.size);
      continue;
    }
#endif
    ::operator delete(block.start);
  }
  blocks.clear();
  cursor = limit = nullptr;
  next_block_size = 0;
}

void tArena::adopt(tArena& other) {
  blocks.reserve(blocks.size() + other.blocks.size());
  blocks.insert(blocks.end(), other.blocks.begin(), other.blocks.end());
  other.blocks.clear();
  other.cursor = other.limit = nullptr;
  other.next_block_size = 0;
}

void advise_huge_pages(void* start, size_t size) {
#ifdef PELLUX_HUGE_PAGES
  const auto first = round_up(reinterpret_cast<size_t>(start), huge_page_size);
  const auto end = (reinterpret_cast<size_t>(start) + size) / huge_page_size * huge_page_size;
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  static_cast<void>(start);
  static_cast<void>(size);
#endif
}

tArenaScope::tArenaScope(tArena& arena) : previous(current_arena) {
  current_arena = &arena;
}

tArenaScope::~tArenaScope() {
  current_arena = previous;
}

void* allocate_record_memory(size_t bytes, bool& in_arena) {
  if (tArena* arena = current_arena) {
    in_arena = true;
    return arena->allocate(bytes);
  }
  in_arena = false;
  return ::operator new(bytes);
}
