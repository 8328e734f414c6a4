/*
 * Hands two results of the core to R as lists of equally long columns, ready to be used as tables.
 * Each entry point finds the Pellux object behind the parser handle, gets the findings or
 * conflicts from the model, allocates the columns at their final length and fills them row by row.
 * A C++ exception on the way becomes an R error through the Rcpp macros around each body.
 */
#include "binding/data_check.h"

#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/file_text_string.h"
#include "binding/tRWork.h"
#include "model/tDataCheck.h"

extern "C" SEXP pellux_data_check(SEXP parser, SEXP inseparable) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_checking_the_data_set);
  const tDelta& data = pellux.data_set();
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  // The work handle reaches the check only when inseparable is TRUE; a null pointer is how the
  // check is told to leave out the pairs of items that no character separates.
  const tDataCheck check = r_work.run([&](tWork& work) {
    return tDataCheck(*data.chars, *data.items, data.specs.get(), matrix,
                      tFlag(inseparable) ? &work : nullptr);
  });
  const std::vector<tDataCheck::tFinding>& findings = check.get_findings();
  const R_xlen_t rows = static_cast<R_xlen_t>(findings.size());
  Rcpp::CharacterVector severity(rows);
  Rcpp::IntegerVector item(rows);
  Rcpp::IntegerVector character(rows);
  Rcpp::CharacterVector attribute(rows);
  Rcpp::CharacterVector problem(rows);
  Rcpp::CharacterVector kind(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tDataCheck::tFinding& finding = findings[row];
    SET_STRING_ELT(severity, row, Rf_mkChar(tDataCheck::severity_name(finding.severity)));
    // Item and character numbers start at 1 and 0 stands for none, so a finding with item 0 and
    // character 7 gives the row NA, 7.
    item[row] = finding.item == 0 ? NA_INTEGER : finding.item;
    character[row] = finding.char_num == 0 ? NA_INTEGER : finding.char_num;
    SET_STRING_ELT(attribute, row,
                   finding.attribute == 0 ? NA_STRING : file_text_string(finding.text));
    SET_STRING_ELT(problem, row, file_text_string(finding.sentence));
    SET_STRING_ELT(kind, row, Rf_mkChar(tDataCheck::problem_name(finding.problem)));
  }
  return Rcpp::List::create(Rcpp::Named("severity") = severity, Rcpp::Named("item") = item,
                            Rcpp::Named("character") = character,
                            Rcpp::Named("attribute") = attribute, Rcpp::Named("problem") = problem,
                            Rcpp::Named("kind") = kind);
  END_RCPP
}

extern "C" SEXP pellux_type_conflicts(SEXP parser) {
  BEGIN_RCPP
  const tDelta& data = parser_of(parser).data_set();
  std::vector<tDeltaSpecs::tTypeConflict> conflicts;
  // The specifications are optional, so the pointer is tested before it is used; without parsed
  // ones both columns have length zero.
  if (data.specs && data.specs->is_parsed()) conflicts = data.specs->get_type_conflicts();
  Rcpp::IntegerVector character(conflicts.size());
  Rcpp::CharacterVector sentence(conflicts.size());
  for (size_t k = 0; k < conflicts.size(); ++k) {
    character[k] = conflicts[k].char_number;
    SET_STRING_ELT(sentence, k, Rf_mkChar(tDeltaSpecs::describe(conflicts[k]).c_str()));
  }
  return Rcpp::List::create(Rcpp::Named("character") = character,
                            Rcpp::Named("sentence") = sentence);
  END_RCPP
}
