#include "binding/key_page.h"

#include <R_ext/Riconv.h>
#include <Rcpp.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "delta/tDeltaError.h"
#include "directives/tDirectiveFile.h"
#include "model/tKeyStates.h"
#include "page/tKeyPage.h"
#include "page/tPageDirectives.h"
#include "page/tPageImages.h"

namespace {

// Whether text is valid UTF-8, as R's validUTF8() says: no overlong form,
// no surrogate, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
  for (size_t k = 0; k < text.size();) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      ++k;
      continue;
    }
    size_t more;
    unsigned code;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    for (size_t m = 1; m <= more; ++m) {
      if (k + m >= text.size()) return false;
      const auto next = static_cast<unsigned char>(text[k + m]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    k += more + 1;
  }
  return true;
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The texts of the files made UTF-8 as the package's tables make them
// (R/encoding.R): "auto" keeps a text that is valid UTF-8 and reads any
// other as Windows-1252; another encoding converts every text that is not
// ASCII. A byte the encoding does not define becomes "<xx>". On any
// thread: the conversions go one at a time.
class tRDecoder {
 public:
  explicit tRDecoder(const std::string& encoding)
      : automatic(encoding == "auto"),
        converter(Riconv_open("UTF-8", automatic ? "CP1252" : encoding.c_str())) {
    if (converter == reinterpret_cast<void*>(-1)) {
      throw std::invalid_argument("Unknown encoding: " + encoding);
    }
  }
  ~tRDecoder() { Riconv_close(converter); }
  tRDecoder(const tRDecoder&) = delete;
  tRDecoder& operator=(const tRDecoder&) = delete;

  void decode(std::string_view bytes, std::string& out) {
    if (is_ascii(bytes) || (automatic && is_valid_utf8(bytes))) {
      out.append(bytes);
      return;
    }
    const std::lock_guard<std::mutex> one_at_a_time(converting);
    const char* in = bytes.data();
    size_t in_left = bytes.size();
    char buffer[1024];
    while (in_left > 0) {
      char* at = buffer;
      size_t out_left = sizeof buffer;
      const size_t done = Riconv(converter, &in, &in_left, &at, &out_left);
      out.append(buffer, static_cast<size_t>(at - buffer));
      if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // A byte that the encoding does not define.
      static const char hex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(*in);
      out += '<';
      out += hex[byte >> 4];
      out += hex[byte & 15];
      out += '>';
      ++in;
      --in_left;
      met_undefined = true;
      Riconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  bool undefined_bytes() {
    const std::lock_guard<std::mutex> one_at_a_time(converting);
    return met_undefined;
  }

 private:
  bool automatic;
  void* converter;
  std::mutex converting;
  bool met_undefined = false;
};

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
  tRDecoder decoder(Rcpp::as<std::string>(encoding));
  tRWork r_work("Writing the page");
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
      return Rcpp::List::create(Rcpp::Named("failed") = static_cast<int>(k) + 1,
                                Rcpp::Named("message") = std::string(error.what()));
    }
  }
  const tDeltaSpecs* specs = data_set.specs.get();
  const tKeyStates keys =
      specs && specs->is_parsed()
          ? tKeyStates::from_directives(specs->get_directives(), *data_set.chars)
          : tKeyStates();
  tPageImages images(strings_of(folders), Rf_translateCharUTF8(STRING_ELT(page_folder, 0)));
  const tKeyPage::tDecoder page_decoder{
      [&](std::string_view bytes, std::string& out) { decoder.decode(bytes, out); }, true};
  const tKeyPage page(*data_set.chars, *data_set.items, matrix, keys, asked, page_decoder);
  const tKeyPage::tData written =
      r_work.run([&](tWork& work) { return page.write(page_title, images, work); });

  std::vector<std::string> missing, unusable;
  for (const tPageImages::tFile& file : images.get_files()) {
    if (file.missing) missing.push_back(file.name);
    if (file.unusable) unusable.push_back(file.name);
  }
  Rcpp::CharacterVector shown_title(1);
  shown_title[0] = Rcpp::String(written.title, CE_UTF8);
  Rcpp::List result = Rcpp::List::create(
      Rcpp::Named("title") = shown_title, Rcpp::Named("nonce") = fresh_nonce(),
      Rcpp::Named("data") = raw_of(written.data), Rcpp::Named("lazy") = raw_of(written.lazy),
      Rcpp::Named("missing") = missing, Rcpp::Named("unusable") = unusable,
      Rcpp::Named("notes") = notes);
  result.attr("undefined_bytes") = decoder.undefined_bytes();
  return result;
  END_RCPP
}
