/*
 * Asks the platform for its hardware threads and physical memory, with a fallback value for each.
 */
#include "work/machine.h"

#include <algorithm>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

int machine_cores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, 1024u)) : 1;
}

double machine_memory() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // Multiplied as double, so that the product cannot overflow a long.
  if (pages > 0 && page_size > 0) return static_cast<double>(pages) * page_size;
#endif
  return 0;
}
