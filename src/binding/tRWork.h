#ifndef PELLUX_BINDING_TRWORK_H
#define PELLUX_BINDING_TRWORK_H

#include <Rcpp.h>

#include <chrono>
#include <utility>

#include "work/tWork.h"

// The work of one call from R, as the core's long loops see it (tWork):
// the threads that the option Pellux.threads asks for, else the environment
// variable PELLUX_THREADS, else half the machine's cores (2 under R CMD
// check); R's interrupt check, which Ctrl-C and setTimeLimit's limits
// answer, made on R's thread only; and, once the call has run for
// show_after, a cli progress bar in an interactive session (never under
// knitr or testthat).
//
// How a .Call entry uses it, inside BEGIN_RCPP ... END_RCPP:
//
//   tRWork r_work("Building the key");
//   const auto leads = r_work.run([&](tWork& work) { return tKey(...).build(..., work); });
//
// A stop that R asked for (an interrupt, the time limit's error) unwinds the
// C++ frames first, as an exception; R then goes on with its own unwinding
// (the interrupt, or the error that tryCatch sees), as if the C++ code had
// never been there.
class tRWork : public tWorkObserver {
 public:
  // The calls that run longer than this show a progress bar.
  static constexpr std::chrono::seconds show_after{2};

  // A call whose progress bar says name; reads the thread setting, and
  // raises an error for one that is no whole number from 1 up.
  explicit tRWork(const char* name);
  ~tRWork() override;
  tRWork(const tRWork&) = delete;
  tRWork& operator=(const tRWork&) = delete;

  // The work for the core.
  tWork& work() { return shared; }

  // What f(work()) answers; a stop that R asked for goes on in R once the
  // C++ frames are left.
  template <typename F>
  decltype(auto) run(F&& f) {
    try {
      return std::forward<F>(f)(shared);
    } catch (const tWorkStopped&) {
      resume_r_unwinding();
      throw;
    }
  }

  // R's interrupt check, then the progress bar: true when R asked to stop.
  bool poll(long long done, long long total) override;

 private:
  // Throws Rcpp's exception that makes R resume the unwinding it asked for;
  // nothing when R asked for none.
  void resume_r_unwinding();
  // Whether f ran without R jumping out of it (an error, an interrupt); a
  // jump is kept, to be resumed once the C++ frames are left.
  template <typename F>
  bool run_r_code(F f);
  // Makes the progress bar, when the session shows one.
  void start_bar();

  tWork shared;
  const char* name;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool bar_decided = false;
  SEXP bar = R_NilValue;           // preserved while it is shown
  SEXP unwind_token = R_NilValue;  // preserved once R asked to stop
};

// The number of threads the next call from R will use.
int r_thread_count();

extern "C" {
// The number of threads the next long call will use, as one integer.
SEXP pellux_threads();
}

#endif
