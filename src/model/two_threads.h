#ifndef PELLUX_MODEL_TWO_THREADS_H
#define PELLUX_MODEL_TWO_THREADS_H

#include <exception>
#include <system_error>
#include <thread>

// Runs here() on this thread and beside() on a second one, and returns once
// both have ended; with together false, or when no thread can be started,
// beside() runs here after here(). The first failure of either is raised
// after both have ended, so that neither outlives what it reads.
template <typename Here, typename Beside>
void run_on_two_threads(bool together, Here here, Beside beside) {
  std::thread worker;
  std::exception_ptr failure_beside;
  if (together) {
    try {
      worker = std::thread([&] {
        try {
          beside();
        } catch (...) {
          failure_beside = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // Started below, on this thread.
    }
  }
  std::exception_ptr failure_here;
  try {
    here();
  } catch (...) {
    failure_here = std::current_exception();
  }
  if (worker.joinable()) {
    worker.join();
  } else if (!failure_here) {
    beside();
  }
  if (failure_here) std::rethrow_exception(failure_here);
  if (failure_beside) std::rethrow_exception(failure_beside);
}

#endif
