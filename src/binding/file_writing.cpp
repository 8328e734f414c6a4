#include "binding/file_writing.h"

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "file/tAtomicFile.h"

namespace {

// The file name: one string, never NA, in the encoding of the session's file
// names (R's native one).
std::string file_name_of(SEXP file) {
  if (TYPEOF(file) != STRSXP || Rf_xlength(file) != 1 || STRING_ELT(file, 0) == NA_STRING) {
    throw std::invalid_argument("file must be one file name");
  }
  return Rf_translateChar(STRING_ELT(file, 0));
}

}  // namespace

extern "C" SEXP pellux_write_file(SEXP file, SEXP pieces) {
  BEGIN_RCPP
  if (TYPEOF(pieces) != VECSXP) throw std::invalid_argument("pieces must be a list");
  tAtomicFile out(file_name_of(file));
  std::string line;
  for (R_xlen_t k = 0; k < Rf_xlength(pieces); ++k) {
    SEXP const piece = VECTOR_ELT(pieces, k);
    if (TYPEOF(piece) == RAWSXP) {
      out.write(std::string_view(reinterpret_cast<const char*>(RAW(piece)),
                                 static_cast<size_t>(Rf_xlength(piece))));
    } else if (TYPEOF(piece) == STRSXP) {
      for (R_xlen_t s = 0; s < Rf_xlength(piece); ++s) {
        line.assign(Rf_translateCharUTF8(STRING_ELT(piece, s)));
        line += '\n';
        out.write(line);
      }
    } else {
      throw std::invalid_argument("pieces must be raw or character vectors");
    }
  }
  out.commit();
  return file;
  END_RCPP
}
