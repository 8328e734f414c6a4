#include "binding/delta_writing.h"

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/parser_object.h"
#include "exchange/tDeltaWriter.h"

namespace {

// The file names: three strings in the encoding of the session's file names.
std::vector<std::string> paths_of(SEXP paths) {
  if (TYPEOF(paths) != STRSXP || Rf_xlength(paths) != 3) {
    throw std::invalid_argument("paths must be three file names");
  }
  std::vector<std::string> names;
  for (R_xlen_t k = 0; k < 3; ++k) names.emplace_back(Rf_translateChar(STRING_ELT(paths, k)));
  return names;
}

tSourceEncoding encoding_named(const std::string& name) {
  if (name == "auto") return source_auto;
  if (name == "windows-1252") return source_windows_1252;
  if (name == "latin1") return source_latin1;
  if (name == "utf-8") return source_utf8;
  throw std::invalid_argument("Unknown source encoding " + name);
}

}  // namespace

extern "C" SEXP pellux_write_delta(SEXP parser, SEXP paths, SEXP characters, SEXP items,
                                   SEXP implicit, SEXP from) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const std::vector<std::string> names = paths_of(paths);
  tDeltaWriter::tChoice choice;
  for (const int c : Rcpp::IntegerVector(characters)) {
    pellux.check_character(c);
    choice.characters.push_back(c);
  }
  const int items_nb = pellux.data_set().items->get_items_nb();
  for (const int i : Rcpp::IntegerVector(items)) {
    if (i < 1 || i > items_nb) throw std::out_of_range(binding_msg::item_out_of_range);
    choice.items.push_back(i);
  }
  choice.implicit = tFlag(implicit);
  if (!Rf_isNull(from)) {
    choice.to_utf8 = true;
    choice.from = encoding_named(Rcpp::as<std::string>(from));
  }
  tDeltaWriter writer(pellux.data_set(), pellux.coded_matrix(), std::move(choice));
  writer.write(names[0], names[1], names[2]);
  return Rcpp::wrap(writer.get_notes());
  END_RCPP
}
