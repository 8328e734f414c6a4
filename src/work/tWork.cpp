/*
 * Sets up the state the threads of a computation share, and turns an observer's answer into the
 * stop flag they read.
 */
#include "work/tWork.h"

#include <algorithm>

#include "delta/tDeltaError.h"

const char* tWorkStopped::what() const noexcept {
  return msg::work_stopped;
}

tWork::tWork() : tWork(1, nullptr) {}

tWork::tWork(int threads, tWorkObserver* observer)
    : threads_nb(std::max(threads, 1)),
      observer(observer),
      caller(std::this_thread::get_id()),
      last_poll(std::chrono::steady_clock::now()) {}

void tWork::poll_when_due() {
  if (!observer || stop_asked.load(std::memory_order_relaxed)) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_poll < poll_interval) return;
  // Needs no lock: check() comes here on the caller's thread only.
  last_poll = now;
  if (observer->poll(get_done(), get_total())) stop();
}
