#ifndef PELLUX_DELTA_TARENA_H
#define PELLUX_DELTA_TARENA_H

#include <cstddef>
#include <vector>

// Memory for the records of one parsed list: large blocks handed out by
// moving a cursor, released all at once. A parse of tens of megabytes makes
// millions of small records; taking them from a few large blocks, mapped
// with transparent huge pages where the system offers them, saves the
// allocator's work and hundreds of thousands of page faults.
class tArena {
 public:
  tArena() = default;
  ~tArena() { release(); }
  tArena(const tArena&) = delete;
  tArena& operator=(const tArena&) = delete;

  // Tells how many bytes the coming allocations will need in all, roughly:
  // a large need is served from huge pages from the first block on.
  void expect(size_t bytes);
  // bytes of fresh memory, aligned for any record; valid until release().
  void* allocate(size_t bytes);
  // Frees every block; what was allocated must no longer be used.
  void release();
  // Takes over the blocks of other, which is left empty: what other handed
  // out lives on until this arena releases it.
  void adopt(tArena& other);

 private:
  struct tBlock {
    char* start;
    size_t size;
    bool mapped;  // from the system's page mapping, else from operator new
  };
  // A new block of at least size bytes; size becomes its real size.
  char* new_block(size_t& size);

  std::vector<tBlock> blocks;
  char* cursor = nullptr;
  char* limit = nullptr;
  size_t next_block_size = 0;
};

// While a scope lives, the compact containers (tCompactText, tSmallVector)
// on this thread take the heap memory they need from its arena, and mark it
// so that they never free it themselves. Outside any scope they use
// operator new and delete, so copies made elsewhere own their memory.
class tArenaScope {
 public:
  explicit tArenaScope(tArena& arena);
  ~tArenaScope();
  tArenaScope(const tArenaScope&) = delete;
  tArenaScope& operator=(const tArenaScope&) = delete;

 private:
  tArena* previous;
};

// Asks the system to back the huge pages lying wholly inside [start, start +
// size) with huge pages when first touched (Linux); elsewhere, or for a range
// holding none, it does nothing. For large buffers not yet written.
void advise_huge_pages(void* start, size_t size);

// Heap memory for the compact containers: from the current scope's arena
// (in_arena set) or from operator new.
void* allocate_record_memory(size_t bytes, bool& in_arena);
// Frees memory of allocate_record_memory; arena memory is left to its arena.
inline void free_record_memory(void* memory, bool in_arena) {
  if (!in_arena) ::operator delete(memory);
}

#endif
