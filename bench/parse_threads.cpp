// The parse of a data set by the C++ core alone, its items file read on one
// thread or on two: what the two-thread reading of a large items file gains.
// Started by bench/driver.R, compiled by bench/run.sh:
//   parse_threads THREADS FOLDER
// THREADS is 1, 2 (two when the items file is large enough and the machine
// has two cores) or 0 (nothing parsed: the baseline of the memory figures).
// Prints, as bench/measure.R does,
//   RESULT <seconds> <peak resident size in kB> <items read>
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: parse_threads 0|1|2 FOLDER\n");
    return 2;
  }
  const int threads = std::atoi(argv[1]);
  const std::string folder = argv[2];
  double seconds = 0;
  int items = 0;
  rusage usage{};
  if (threads > 0) {
    // The lists in the data set's order; on one thread no items file is
    // large enough to be read in two parts.
    const long two_part_min_bytes =
        threads == 1 ? LONG_MAX : tDeltaItemList::default_two_part_min_bytes;
    const auto start = std::chrono::steady_clock::now();
    tDeltaCharList chars((folder + "/chars").c_str(), 1);
    const tDeltaItemList item_list((folder + "/items").c_str(), 1, two_part_min_bytes);
    const tDeltaSpecs specs((folder + "/specs").c_str(), &chars, 1);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    items = item_list.get_items_nb();
  }
  getrusage(RUSAGE_SELF, &usage);  // the peak, ru_maxrss, is in kB on Linux
  std::printf("RESULT %.6f %ld %d\n", seconds, usage.ru_maxrss, items);
  return 0;
}
