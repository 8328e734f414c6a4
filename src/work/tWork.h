#ifndef PELLUX_WORK_TWORK_H
#define PELLUX_WORK_TWORK_H

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

// One long computation as the core sees it: how many threads it may use,
// how far it has come, and whether it must stop. The caller (the R binding,
// a test, a benchmark) makes one tWork per call, on its own thread, and may
// give it an observer that hears the progress and can ask for a stop.
//
// How a long loop uses it:
//
//   void tSomething::compute(tWork& work) {
//     work.add_total(items_nb);              // the units this stage will report
//     for (int i = 1; i <= items_nb; ++i) {
//       ...                                  // a few milliseconds of work at most
//       work.advance(1);
//       work.check();                        // throws tWorkStopped once a stop is asked
//     }
//   }
//
// check() is cheap (an atomic read, and on the caller's thread a clock read):
// call it every few thousand elementary steps, so that a stop is heard
// within about 100 ms. On the caller's thread it polls the observer about
// every 50 ms; on any other thread it only reads whether a stop was asked.
// Loops over many threads go through run_tasks (work/tTaskRunner.h), which
// polls on the caller's thread while the others work. A stop unwinds the
// computation as any exception does: the code between must leave no half-made
// state behind (objects are built whole or not at all, files written beside
// their target and renamed only when complete).

// What the caller's side hears of a computation: the R binding's implements
// R's interrupt check and a progress bar.
class tWorkObserver {
 public:
  virtual ~tWorkObserver() = default;
  // Called on the thread that made the tWork, about every poll interval,
  // with the units done and announced so far; answers true when the work
  // must stop. It must not throw.
  virtual bool poll(long long done, long long total) = 0;
};

// The exception that ends a stopped computation; what() says so.
class tWorkStopped : public std::exception {
 public:
  const char* what() const noexcept override;
};

class tWork {
 public:
  // The interval between two polls of the observer.
  static constexpr std::chrono::milliseconds poll_interval{50};

  // A computation on one thread, without observer.
  tWork();
  // A computation on up to threads threads (at least 1), heard by observer
  // (not owned; may be null), made on the caller's thread.
  tWork(int threads, tWorkObserver* observer);
  tWork(const tWork&) = delete;
  tWork& operator=(const tWork&) = delete;

  // The number of threads the computation may use, 1 or more.
  int threads() const { return threads_nb; }

  // Announces units of work still to come (the progress bar's total).
  void add_total(long long units) { total.fetch_add(units, std::memory_order_relaxed); }
  // Reports units done; safe on any thread.
  void advance(long long units) { done.fetch_add(units, std::memory_order_relaxed); }
  // The units done, and announced, so far.
  long long get_done() const { return done.load(std::memory_order_relaxed); }
  long long get_total() const { return total.load(std::memory_order_relaxed); }

  // Throws tWorkStopped when a stop was asked; on the caller's thread,
  // polls the observer first when the poll interval has passed.
  void check() {
    if (on_caller_thread()) poll_when_due();
    if (stop_asked.load(std::memory_order_relaxed)) throw tWorkStopped();
  }
  // Whether a stop was asked (by the observer, or by stop()).
  bool stopped() const { return stop_asked.load(std::memory_order_relaxed); }
  // Asks every thread of the computation to stop at its next check.
  void stop() { stop_asked.store(true, std::memory_order_relaxed); }
  // Whether this is the thread that made the tWork.
  bool on_caller_thread() const { return std::this_thread::get_id() == caller; }

 private:
  // Polls the observer when the poll interval has passed since the last poll.
  void poll_when_due();

  int threads_nb = 1;
  tWorkObserver* observer = nullptr;
  std::thread::id caller;
  std::chrono::steady_clock::time_point last_poll;
  std::atomic<long long> done{0};
  std::atomic<long long> total{0};
  std::atomic<bool> stop_asked{false};
};

#endif
