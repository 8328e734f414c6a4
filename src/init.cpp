#include <R_ext/Rdynload.h>
#include <Rinternals.h>

// The boot routine that RCPP_MODULE(delta_module) defines in binding/delta_module.cpp.
extern "C" SEXP _rcpp_module_boot_delta_module();

namespace {
const R_CallMethodDef call_routines[] = {
    {"_rcpp_module_boot_delta_module", reinterpret_cast<DL_FUNC>(&_rcpp_module_boot_delta_module),
     0},
    {nullptr, nullptr, 0},
};
}  // namespace

// Only the module's boot routine can be reached from R.
extern "C" void R_init_Pellux(DllInfo* dll) {
  R_registerRoutines(dll, nullptr, call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
}
