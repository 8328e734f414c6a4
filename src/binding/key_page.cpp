/*
 * Builds what R needs to write a key's HTML page. It turns the R arguments into C++ strings and
 * gathers the directive files into one tPageDirectives, in the order given. The tKeyPage is then
 * made from the data set, its coded matrix, the key states and those directives. Writing the page
 * also fills in the image records and the decoder's flag, so both are read after the write and go
 * to R with the two data parts, the nonce and the notes.
 */
#include "binding/key_page.h"

#include <Rcpp.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/tRWork.h"
#include "binding/text_decoding.h"
#include "delta/tDeltaError.h"
#include "delta/tKeyStates.h"
#include "directives/tDirectiveFile.h"
#include "model/tRichText.h"
#include "page/tKeyPage.h"
#include "page/tPageDirectives.h"
#include "page/tPageImages.h"

namespace {

// R NULL has length 0 and so gives an empty vector. Each text is copied into a std::string,
// because the translated one may lie in R's temporary memory.
std::vector<std::string> strings_of(SEXP x) {
  std::vector<std::string> strings;
  for (R_xlen_t k = 0; k < Rf_xlength(x); ++k) {
    strings.emplace_back(Rf_translateCharUTF8(STRING_ELT(x, k)));
  }
  return strings;
}

// The bytes in a raw vector, copied once (a new RawVector of a size would
// fill it with zeros first).
Rcpp::RawVector raw_of(const std::string& bytes) {
  Rcpp::RawVector raw(Rf_allocVector(RAWSXP, static_cast<R_xlen_t>(bytes.size())));
  if (!bytes.empty()) std::memcpy(RAW(raw), bytes.data(), bytes.size());
  return raw;
}

// 128 random bits in hexadecimal.
std::string fresh_nonce() {
  std::random_device device;
  static const char hex[] = "0123456789abcdef";
  std::string nonce;
  for (int k = 0; k < 4; ++k) {
    // Each draw supplies 32 bits as eight digits, lowest four bits first: 0x1234abcd is appended
    // as dcba4321. Four draws make 32 digits.
    const unsigned bits = device();
    for (int b = 0; b < 8; ++b) nonce += hex[(bits >> (4 * b)) & 15];
  }
  return nonce;
}

}  // namespace

extern "C" SEXP pellux_key_page(SEXP parser, SEXP title, SEXP directives, SEXP folders,
                                SEXP page_folder, SEXP encoding) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const std::string page_title = Rf_translateCharUTF8(STRING_ELT(title, 0));
  const std::vector<std::string> directive_paths = strings_of(directives);
  // Declared before the decoder because decoder_of takes it by reference; it may stay null. When
  // set, it points back to the local decoder, so neither may be used after this function returns.
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(encoding), context);
  if (context) context->decoder = &decoder;
  tRWork r_work(binding_msg::bar_writing_the_page);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data_set = pellux.data_set();
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();

  tPageDirectives asked(chars_nb, items_nb);
  std::vector<std::string> notes;
  for (size_t k = 0; k < directive_paths.size(); ++k) {
    // A file that cannot be read is the caller's to report, with its name.
    try {
      const tDirectiveFile file(directive_paths[k], &data_set);
      asked.add(file);
      notes.insert(notes.end(), file.get_notes().begin(), file.get_notes().end());
    } catch (const tDeltaError& error) {
      // The first file to fail ends the call, and later ones are not read; k = 0 is reported as
      // file 1. Exceptions of other types pass on to END_RCPP, which turns them into R errors.
      return Rcpp::List::create(Rcpp::Named("failed") = static_cast<int>(k) + 1,
                                Rcpp::Named("message") = std::string(error.what()));
    }
  }
  const tKeyStates keys = key_states_of(data_set, R_NilValue);
  tPageImages images(strings_of(folders), Rf_translateCharUTF8(STRING_ELT(page_folder, 0)));
  const tKeyPage page(*data_set.chars, *data_set.items, data_set.specs.get(), matrix, keys, asked,
                      decoder);
  const tKeyPage::tData written =
      r_work.run([&](tWork& work) { return page.write(page_title, images, work); });

  std::vector<std::string> missing, unusable;
  for (const tPageImages::tFile& file : images.get_files()) {
    if (file.missing) missing.push_back(file.name);
    if (file.unusable) unusable.push_back(file.name);
  }
  Rcpp::CharacterVector title_html(1);
  // Escaped for use as HTML, and marked as UTF-8 so that R does not read the bytes in the
  // session's native encoding.
  title_html[0] = Rcpp::String(tRichText::escaped(written.title, tRichText::format_html), CE_UTF8);
  Rcpp::List result = Rcpp::List::create(
      Rcpp::Named("title_html") = title_html, Rcpp::Named("nonce") = fresh_nonce(),
      Rcpp::Named("data") = raw_of(written.data), Rcpp::Named("lazy") = raw_of(written.lazy),
      Rcpp::Named("missing") = missing, Rcpp::Named("unusable") = unusable,
      Rcpp::Named("notes") = notes);
  result.attr("undefined_bytes") = decoder.met_undefined_bytes();
  return result;
  END_RCPP
}
