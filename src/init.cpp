// The package init stays at the top of src/, where R CMD check looks for a
// package's sources; everything else of the binding is in src/binding.
#include <Rcpp.h>

#include "binding/data_check.h"
#include "binding/deferred_texts.h"
#include "binding/delta_writing.h"
#include "binding/describe.h"
#include "binding/directives.h"
#include "binding/export_columns.h"
#include "binding/file_writing.h"
#include "binding/identification.h"
#include "binding/key_page.h"
#include "binding/model_columns.h"
#include "binding/peer_objects.h"
#include "binding/separation.h"
#include "binding/tRWork.h"
#include "binding/text_decoding.h"

// The boot routine that RCPP_MODULE(delta_module) defines in binding/delta_module.cpp.
extern "C" SEXP _rcpp_module_boot_delta_module();

namespace {
// Each row gives R the name to look up, the function's address and the number of arguments it
// takes. R checks that number on a .Call, so a row must change together with the signature it
// describes: pellux_write_file stands here with 2, and a call with 3 arguments is refused before
// the function runs. The cast to DL_FUNC drops the real signature, so the compiler cannot notice a
// wrong number. A new routine needs its row ahead of the last one, whose null name ends the table,
// since R is given no length.
const R_CallMethodDef call_routines[] = {
    {"_rcpp_module_boot_delta_module", reinterpret_cast<DL_FUNC>(&_rcpp_module_boot_delta_module),
     0},
    {"pellux_attribute_table", reinterpret_cast<DL_FUNC>(&pellux_attribute_table), 2},
    {"pellux_value_matrix", reinterpret_cast<DL_FUNC>(&pellux_value_matrix), 3},
    {"pellux_cell_kinds", reinterpret_cast<DL_FUNC>(&pellux_cell_kinds), 2},
    {"pellux_state_sets", reinterpret_cast<DL_FUNC>(&pellux_state_sets), 2},
    {"pellux_data_check", reinterpret_cast<DL_FUNC>(&pellux_data_check), 2},
    {"pellux_key_page", reinterpret_cast<DL_FUNC>(&pellux_key_page), 6},
    {"pellux_identify", reinterpret_cast<DL_FUNC>(&pellux_identify), 8},
    {"pellux_best", reinterpret_cast<DL_FUNC>(&pellux_best), 6},
    {"pellux_differences", reinterpret_cast<DL_FUNC>(&pellux_differences), 2},
    {"pellux_key_states", reinterpret_cast<DL_FUNC>(&pellux_key_states), 2},
    {"pellux_discrete_rows", reinterpret_cast<DL_FUNC>(&pellux_discrete_rows), 4},
    {"pellux_discrete_patterns", reinterpret_cast<DL_FUNC>(&pellux_discrete_patterns), 4},
    {"pellux_continuous_rows", reinterpret_cast<DL_FUNC>(&pellux_continuous_rows), 2},
    {"pellux_item_distances", reinterpret_cast<DL_FUNC>(&pellux_item_distances), 3},
    {"pellux_summary_counts", reinterpret_cast<DL_FUNC>(&pellux_summary_counts), 1},
    {"pellux_describe", reinterpret_cast<DL_FUNC>(&pellux_describe), 9},
    {"pellux_key", reinterpret_cast<DL_FUNC>(&pellux_key), 4},
    {"pellux_key_layout", reinterpret_cast<DL_FUNC>(&pellux_key_layout), 8},
    {"pellux_rich_text", reinterpret_cast<DL_FUNC>(&pellux_rich_text), 2},
    {"pellux_decoded_texts", reinterpret_cast<DL_FUNC>(&pellux_decoded_texts), 2},
    {"pellux_diagnose", reinterpret_cast<DL_FUNC>(&pellux_diagnose), 10},
    {"pellux_separate", reinterpret_cast<DL_FUNC>(&pellux_separate), 9},
    {"pellux_similar", reinterpret_cast<DL_FUNC>(&pellux_similar), 9},
    {"pellux_inseparable", reinterpret_cast<DL_FUNC>(&pellux_inseparable), 8},
    {"pellux_item_summary", reinterpret_cast<DL_FUNC>(&pellux_item_summary), 3},
    {"pellux_threads", reinterpret_cast<DL_FUNC>(&pellux_threads), 0},
    {"pellux_directives", reinterpret_cast<DL_FUNC>(&pellux_directives), 2},
    {"pellux_item_variants", reinterpret_cast<DL_FUNC>(&pellux_item_variants), 1},
    {"pellux_type_conflicts", reinterpret_cast<DL_FUNC>(&pellux_type_conflicts), 1},
    {"pellux_write_file", reinterpret_cast<DL_FUNC>(&pellux_write_file), 2},
    {"pellux_write_delta", reinterpret_cast<DL_FUNC>(&pellux_write_delta), 6},
    {"pellux_write_directive_file", reinterpret_cast<DL_FUNC>(&pellux_write_directive_file), 5},
    {"pellux_write_delta_tables", reinterpret_cast<DL_FUNC>(&pellux_write_delta_tables), 6},
    {"pellux_write_sdd", reinterpret_cast<DL_FUNC>(&pellux_write_sdd), 7},
    {"pellux_read_sdd", reinterpret_cast<DL_FUNC>(&pellux_read_sdd), 3},
    {"pellux_state_tokens", reinterpret_cast<DL_FUNC>(&pellux_state_tokens), 3},
    {nullptr, nullptr, 0},
};
}  // namespace

// Only the module's boot routine and the internal functions that hand R whole
// columns (the data check, identification, exports and the identification page's
// data) can be reached from R.
extern "C" void R_init_Pellux(DllInfo* dll) {
  // The tables are passed by calling interface, in the order .C, .Call, .Fortran, .External.
  // call_routines has to stand in the second place to be read as .Call routines; a null pointer
  // means that the interface has none.
  R_registerRoutines(dll, nullptr, call_routines, nullptr, nullptr);
  // With FALSE, R does not search the library's exported symbols for a name given as text. A
  // routine without a row in the table is then not found from R, even when it is compiled in.
  R_useDynamicSymbols(dll, FALSE);
  // R finds this init routine by its name, R_init_ followed by the library's name, and runs it
  // while loading the library. What needs the DllInfo before the first call from R is therefore
  // set up here.
  register_deferred_texts(dll);
}
