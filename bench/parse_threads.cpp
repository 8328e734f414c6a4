// The parse of a data set by the C++ core alone, its items file read on one
// thread or several: what reading a large items file in parts at once gains.
// Started by bench/driver.R, compiled by bench/run.sh:
//   parse_threads THREADS FOLDER
// THREADS is the number of threads (parts of a large enough items file read
// at once), or 0 (nothing parsed: the baseline of the memory figures).
// Prints, as bench/measure.R does,
//   RESULT <seconds> <peak resident size in kB> <items read>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "work/tWork.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: parse_threads THREADS FOLDER\n");
    return 2;
  }
  const int threads = std::atoi(argv[1]);
  const std::string folder = argv[2];
  double seconds = 0;
  int items = 0;
  rusage usage{};
  if (threads > 0) {
    // The lists in the data set's order.
    tWork work(threads, nullptr);
    const auto start = std::chrono::steady_clock::now();
    tDeltaCharList chars((folder + "/chars").c_str(), 1);
    const tDeltaItemList item_list((folder + "/items").c_str(), 1, work);
    const tDeltaSpecs specs((folder + "/specs").c_str(), &chars, 1);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    items = item_list.get_items_nb();
  }
  getrusage(RUSAGE_SELF, &usage);  // the peak, ru_maxrss, is in kB on Linux
  std::printf("RESULT %.6f %ld %d\n", seconds, usage.ru_maxrss, items);
  return 0;
}
