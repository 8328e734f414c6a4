#ifndef PELLUX_BINDING_TEXT_DECODING_H
#define PELLUX_BINDING_TEXT_DECODING_H

#include <Rcpp.h>

#include <memory>
#include <string>

#include "file/tTextDecoder.h"

// How the texts of the files become UTF-8 for the encoding that R names
// (read_delta's encoding): the core's decoders, with R's iconv for an
// encoding of several bytes a character.

struct tConversionContext;

// The decoder of the encoding R names: "auto", UTF-8, an encoding of one
// byte a character (tabulated, byte by byte), or any other that iconv
// converts (text by text, on R's thread); context keeps what the last
// needs, and must outlive the decoder. Raises "Unknown encoding: %s" for
// one that iconv does not know.
tTextDecoder decoder_of(const std::string& encoding, std::unique_ptr<tConversionContext>& context);

extern "C" {
// The strings of texts (their bytes, as the parser answers them) as UTF-8
// strings, read in the encoding R names (read_delta's encoding), NA kept; the
// attribute "undefined_bytes" says whether one held a byte the encoding does
// not define (written "<xx>"). The one decoding of the package's texts in R.
SEXP pellux_decoded_texts(SEXP texts, SEXP encoding);
}

// What the decode function of an encoding of several bytes a character
// reads: the conversion, and the decoder that notes its undefined bytes
// (set once the decoder is made).
struct tConversionContext {
  explicit tConversionContext(const std::string& from);
  ~tConversionContext();
  tConversionContext(const tConversionContext&) = delete;
  tConversionContext& operator=(const tConversionContext&) = delete;

  std::unique_ptr<class tConversion> conversion;
  const tTextDecoder* decoder = nullptr;
};

#endif
