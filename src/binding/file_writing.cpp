#include "binding/file_writing.h"

#include <string_view>

#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/tRWork.h"
#include "file/tAtomicFile.h"

extern "C" SEXP pellux_write_file(SEXP file, SEXP parts) {
  BEGIN_RCPP
  const tFileName name(file);
  if (TYPEOF(parts) != VECSXP) throw std::invalid_argument(binding_msg::parts_to_write);
  tRWork r_work("Writing the file");
  r_work.run([&](tWork& work) {
    tAtomicFile out(name);
    for (R_xlen_t k = 0; k < Rf_xlength(parts); ++k) {
      SEXP const part = VECTOR_ELT(parts, k);
      if (TYPEOF(part) == RAWSXP) {
        // In pieces of a few MiB, each a moment to hear an interrupt.
        const auto* bytes = reinterpret_cast<const char*>(RAW(part));
        const size_t size = static_cast<size_t>(Rf_xlength(part));
        constexpr size_t piece = size_t{4} << 20;
        for (size_t at = 0; at < size; at += piece) {
          out.write(std::string_view(bytes + at, size - at < piece ? size - at : piece));
          work.check();
        }
      } else if (TYPEOF(part) == STRSXP) {
        for (R_xlen_t line = 0; line < Rf_xlength(part); ++line) {
          SEXP const text = STRING_ELT(part, line);
          if (text == NA_STRING) throw std::invalid_argument(binding_msg::parts_to_write);
          out.write(std::string_view(CHAR(text), static_cast<size_t>(LENGTH(text))));
          out.write("\n");
          if (line % 4096 == 0) work.check();
        }
      } else {
        throw std::invalid_argument(binding_msg::parts_to_write);
      }
    }
    work.check();
    out.commit();
  });
  return file;
  END_RCPP
}
