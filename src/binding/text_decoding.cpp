#include "binding/text_decoding.h"

#include <R_ext/Riconv.h>
#include <Rcpp.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "binding/binding_messages.h"

// An iconv conversion of one encoding into UTF-8, closed when it goes.
class tConversion {
 public:
  explicit tConversion(const std::string& from) : handle(Riconv_open("UTF-8", from.c_str())) {
    if (handle == reinterpret_cast<void*>(-1)) {
      char message[256];
      std::snprintf(message, sizeof message, binding_msg::unknown_encoding, from.c_str());
      throw std::invalid_argument(message);
    }
  }
  ~tConversion() { Riconv_close(handle); }
  tConversion(const tConversion&) = delete;
  tConversion& operator=(const tConversion&) = delete;

  // Appends the UTF-8 of bytes to out, each byte that does not convert
  // written "<xx>" and noted in decoder; answers whether every byte converted.
  bool convert(std::string_view bytes, std::string& out, const tTextDecoder* decoder) {
    Riconv(handle, nullptr, nullptr, nullptr, nullptr);
    const char* in = bytes.data();
    size_t in_left = bytes.size();
    bool whole = true;
    char buffer[1024];
    while (in_left > 0) {
      char* to = buffer;
      size_t to_left = sizeof buffer;
      const size_t done = Riconv(handle, &in, &in_left, &to, &to_left);
      out.append(buffer, static_cast<size_t>(to - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        // A byte that starts no character: written as its code, and on.
        tTextDecoder::append_byte_code(static_cast<unsigned char>(*in), out);
        if (decoder) decoder->note_undefined_byte();
        whole = false;
        ++in;
        --in_left;
        Riconv(handle, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return whole;
  }

 private:
  void* handle;
};

namespace {

void convert_text(void* context, std::string_view bytes, std::string& out) {
  auto* converting = static_cast<tConversionContext*>(context);
  converting->conversion->convert(bytes, out, converting->decoder);
}

}  // namespace

tConversionContext::tConversionContext(const std::string& from)
    : conversion(std::make_unique<tConversion>(from)) {}

tConversionContext::~tConversionContext() = default;

tTextDecoder decoder_of(const std::string& encoding, std::unique_ptr<tConversionContext>& context) {
  if (encoding == "auto") return tTextDecoder::automatic();
  if (encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" || encoding == "utf8") {
    return tTextDecoder::utf8();
  }
  tConversion conversion(encoding);
  std::array<unsigned, 256> codes{};
  int lone = 0;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    std::string utf8;
    if (!conversion.convert(std::string_view(&byte, 1), utf8, nullptr)) {
      ++lone;
      continue;
    }
    // One character, as the encodings of one byte a character give.
    const std::vector<int> code =
        Rcpp::as<std::vector<int>>(Rcpp::Function("utf8ToInt")(Rcpp::String(utf8, CE_UTF8)));
    if (code.size() == 1) codes[b] = static_cast<unsigned>(code[0]);
  }
  // Most high bytes convert alone in an encoding of one byte a character;
  // in one of several, they start characters and convert with what follows.
  if (lone < 64) return tTextDecoder::table(codes);
  context = std::make_unique<tConversionContext>(encoding);
  return tTextDecoder::function(convert_text, context.get());
}

extern "C" SEXP pellux_decoded_texts(SEXP texts, SEXP encoding) {
  BEGIN_RCPP
  if (TYPEOF(texts) != STRSXP) throw std::invalid_argument(binding_msg::texts_strings);
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(encoding), context);
  if (context) context->decoder = &decoder;
  const R_xlen_t n = XLENGTH(texts);
  Rcpp::Shield<SEXP> out(Rf_allocVector(STRSXP, n));
  std::string utf8;
  for (R_xlen_t k = 0; k < n; ++k) {
    SEXP text = STRING_ELT(texts, k);
    if (text == NA_STRING) {
      SET_STRING_ELT(out, k, NA_STRING);
      continue;
    }
    utf8.clear();
    decoder.decode(std::string_view(CHAR(text), static_cast<size_t>(LENGTH(text))), utf8);
    SET_STRING_ELT(out, k, Rf_mkCharLenCE(utf8.data(), static_cast<int>(utf8.size()), CE_UTF8));
  }
  Rf_setAttrib(out, Rf_install("undefined_bytes"), Rf_ScalarLogical(decoder.met_undefined_bytes()));
  return out;
  END_RCPP
}
