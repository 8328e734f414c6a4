/*
 * Streams the elements of an R list, in order, into a tAtomicFile and commits it once the last one
 * is written.
 */
#include "binding/file_writing.h"

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "binding/arguments.h"
#include "file/tAtomicFile.h"

extern "C" SEXP pellux_write_file(SEXP file, SEXP pieces) {
  BEGIN_RCPP
  if (TYPEOF(pieces) != VECSXP) throw std::invalid_argument("pieces must be a list");
  const std::string name = tFileName(file);
  tAtomicFile out(name);
  std::string line;
  for (R_xlen_t k = 0; k < Rf_xlength(pieces); ++k) {
    SEXP const piece = VECTOR_ELT(pieces, k);
    if (TYPEOF(piece) == RAWSXP) {
      // The length comes from the vector, so zero bytes inside a raw piece are written too.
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
  // A piece of a wrong type throws before this line, so the file is then not committed.
  out.commit();
  return file;
  END_RCPP
}
