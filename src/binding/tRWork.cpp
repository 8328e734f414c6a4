/*
 * Settles how many threads a call from R uses, lets R stop long C++ work and shows its progress.
 * Calls into R made while the work runs pass through run_r_code(), which keeps a jump out of R as
 * a token. poll() then answers true, and resume_r_unwinding() throws the token on once the work's
 * frames are left.
 */
#include "binding/tRWork.h"

#include <cli/progress.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "binding/binding_messages.h"
#include "work/machine.h"
#include "work/thread_count.h"

namespace {

// The threads that the option Pellux.threads asks for; 0 when it is not set.
int option_setting() {
  SEXP const value = Rf_GetOption1(Rf_install("Pellux.threads"));
  if (Rf_isNull(value)) return 0;
  if (Rf_xlength(value) == 1) {
    if (TYPEOF(value) == INTSXP || TYPEOF(value) == REALSXP) {
      const double threads = Rf_asReal(value);
      // NA fails these comparisons and so reaches the error below; the upper bound keeps the cast
      // to int in range.
      if (threads >= 1 && threads <= 1 << 20 && threads == std::floor(threads)) {
        return static_cast<int>(threads);
      }
    } else if (TYPEOF(value) == STRSXP && STRING_ELT(value, 0) != NA_STRING) {
      const int threads = read_thread_setting(CHAR(STRING_ELT(value, 0)));
      if (threads > 0) return threads;
    }
  }
  // An option that is set but unusable raises an error rather than falling back to the environment
  // variable.
  throw std::invalid_argument(binding_msg::threads_option);
}

}  // namespace

int r_thread_count() {
  int setting = option_setting();
  if (setting == 0) {
    const char* variable = std::getenv("PELLUX_THREADS");
    setting = variable ? read_thread_setting(variable) : 0;
    if (setting < 0) throw std::invalid_argument(binding_msg::threads_variable);
  }
  return thread_count(setting, machine_cores(), limits_cores(std::getenv("_R_CHECK_LIMIT_CORES_")));
}

tRWork::tRWork(const char* name) : shared(r_thread_count(), this), name(name) {}

tRWork::~tRWork() {
  if (bar != R_NilValue) {
    try {
      Rcpp::unwindProtect([&]() -> SEXP {
        cli_progress_done(bar);
        return R_NilValue;
      });
    } catch (const Rcpp::LongjumpException& jump) {
      R_ReleaseObject(jump.token);  // an error of the bar's own is not the call's
    }
    R_ReleaseObject(bar);
  }
  if (unwind_token != R_NilValue) R_ReleaseObject(unwind_token);
}

template <typename F>
bool tRWork::run_r_code(F f) {
  // A second jump would overwrite the token kept from the first, so no R code runs after one.
  if (unwind_token != R_NilValue) return false;
  try {
    Rcpp::unwindProtect([&]() -> SEXP {
      f();
      return R_NilValue;
    });
    return true;
  } catch (const Rcpp::LongjumpException& jump) {
    unwind_token = jump.token;  // preserved by Rcpp until it is resumed
    return false;
  }
}

bool tRWork::poll(long long done, long long total) {
  if (!run_r_code([] { R_CheckUserInterrupt(); })) return true;
  if (!bar_decided && std::chrono::steady_clock::now() - started >= show_after) {
    // Set before the attempt, so that a session that shows no bar is asked only once.
    bar_decided = true;
    start_bar();
  }
  if (bar != R_NilValue && total > 0) {
    const double percent =
        std::floor(100.0 * static_cast<double>(done) / static_cast<double>(total));
    // 1000 of 1000 gives 100 but is set as 99: the bar is ended by the destructor, not here.
    if (!run_r_code([&] { cli_progress_set(bar, percent < 100 ? percent : 99); })) return true;
  }
  // start_bar() answers nothing, so a jump out of it shows only in the token.
  return unwind_token != R_NilValue;
}

void tRWork::start_bar() {
  run_r_code([&] {
    SEXP const package = PROTECT(Rf_mkString("Pellux"));
    SEXP const space = PROTECT(R_FindNamespace(package));
    SEXP const asked = PROTECT(Rf_lang1(Rf_install("progress_shown")));
    const bool shown = Rf_asLogical(Rf_eval(asked, space)) == TRUE;
    UNPROTECT(3);
    if (!shown) return;
    SEXP const config = PROTECT(Rf_allocVector(VECSXP, 2));
    SEXP const names = PROTECT(Rf_allocVector(STRSXP, 2));
    SET_STRING_ELT(names, 0, Rf_mkChar("name"));
    SET_VECTOR_ELT(config, 0, Rf_mkString(name));
    SET_STRING_ELT(names, 1, Rf_mkChar("show_after"));
    SET_VECTOR_ELT(config, 1, Rf_ScalarReal(0));
    Rf_setAttrib(config, R_NamesSymbol, names);
    SEXP const made = cli_progress_bar(100, config);
    // Preserved before bar is set, since the destructor releases whatever bar holds.
    R_PreserveObject(made);
    bar = made;
    UNPROTECT(2);
  });
}

void tRWork::resume_r_unwinding() {
  if (unwind_token == R_NilValue) return;
  SEXP const token = unwind_token;
  // Cleared first, so that the destructor does not release the token that the exception now
  // carries.
  unwind_token = R_NilValue;
  throw Rcpp::LongjumpException(token);
}

extern "C" SEXP pellux_threads() {
  BEGIN_RCPP
  return Rcpp::wrap(r_thread_count());
  END_RCPP
}
