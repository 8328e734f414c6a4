#include "binding/describe.h"

#include <R_ext/Riconv.h>
#include <Rcpp.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "file/tTextDecoder.h"
#include "model/tDescription.h"
#include "model/tDescriptionDocument.h"
#include "model/tDescriptionLayout.h"
#include "model/tDescriptionPhrases.h"
#include "model/tRichText.h"

namespace {

constexpr const char* unknown_format = "format must be \"text\", \"markdown\", \"html\" or \"rtf\"";
constexpr const char* unknown_encoding = "Unknown encoding: %s";

tRichText::tFormat format_of(SEXP format) {
  const std::string name = Rcpp::as<std::string>(format);
  if (name == "text") return tRichText::format_text;
  if (name == "markdown") return tRichText::format_markdown;
  if (name == "html") return tRichText::format_html;
  if (name == "rtf") return tRichText::format_rtf;
  throw std::invalid_argument(unknown_format);
}

// An iconv conversion of one encoding into UTF-8, closed when it goes.
class tConversion {
 public:
  explicit tConversion(const std::string& from) : handle(Riconv_open("UTF-8", from.c_str())) {
    if (handle == reinterpret_cast<void*>(-1)) {
      char message[256];
      std::snprintf(message, sizeof message, unknown_encoding, from.c_str());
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

// What the decode function of an encoding of several bytes a character reads.
struct tConversionContext {
  explicit tConversionContext(const std::string& from) : conversion(from) {}
  tConversion conversion;
  const tTextDecoder* decoder = nullptr;
};

void convert_text(void* context, std::string_view bytes, std::string& out) {
  auto* converting = static_cast<tConversionContext*>(context);
  converting->conversion.convert(bytes, out, converting->decoder);
}

// The decoder of the encoding R names: "auto", UTF-8, an encoding of one
// byte a character (tabulated, byte by byte), or any other that iconv
// converts (text by text, on R's thread); context keeps what the last needs.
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


// A text of the core as an R string in UTF-8.
SEXP utf8_string(const std::string& text) {
  const std::string_view cut = std::string_view(text).substr(0, text.find('\0'));
  return Rf_mkCharLenCE(cut.data(), static_cast<int>(cut.size()), CE_UTF8);
}

}  // namespace

extern "C" SEXP pellux_describe(SEXP parser, SEXP items, SEXP characters, SEXP format,
                                SEXP implicit, SEXP emphasize, SEXP encoding, SEXP output) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Describing items");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> described = items_of(matrix, items);
  const Rcpp::IntegerVector character_numbers(characters);
  for (const int c : character_numbers) pellux.check_character(c);
  const std::vector<int> chars(character_numbers.begin(), character_numbers.end());
  const tRichText::tFormat chosen = format_of(format);
  const tDelta& data = pellux.data_set();

  tDescriptionLayout layout(matrix.get_chars_nb());
  layout.implicit_values = Rcpp::as<bool>(implicit);
  if (!Rf_isNull(emphasize)) {
    const Rcpp::List emphasized(emphasize);
    for (R_xlen_t k = 0; k < emphasized.size(); ++k) {
      const Rcpp::IntegerVector numbers(emphasized[k]);
      for (const int c : numbers) pellux.check_character(c);
      layout.add_characters(described[k], std::vector<int>(numbers.begin(), numbers.end()), true);
    }
  }
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(encoding), context);
  if (context) context->decoder = &decoder;
  const tDescription describer(*data.chars, *data.items, data.specs.get(), matrix, layout, decoder);
  const tDescriptionDocument document(chosen, layout.typesetting_marks, "");

  std::vector<std::string> written = r_work.run([&](tWork& work) {
    return describer.describe_items(
        described, chars, [&](std::string&& text) { return document.formatted(text); }, work);
  });
  const std::string wanted = Rcpp::as<std::string>(output);
  const bool to_file = wanted != "none";
  std::vector<tDescriptionDocument::tEntry> entries(to_file ? described.size() : 0);
  Rcpp::CharacterVector texts(static_cast<R_xlen_t>(described.size()));
  Rcpp::CharacterVector headings(static_cast<R_xlen_t>(described.size()));
  SEXP const texts_out = texts;
  SEXP const headings_out = headings;
  for (size_t k = 0; k < described.size(); ++k) {
    const R_xlen_t at = static_cast<R_xlen_t>(k);
    const std::string heading = describer.heading(described[k]);
    SET_STRING_ELT(texts_out, at, utf8_string(written[k]));
    SET_STRING_ELT(headings_out, at, utf8_string(document.formatted_line(heading)));
    if (to_file) {
      tDescriptionDocument::tEntry& entry = entries[k];
      entry.heading = document.formatted_line(heading);
      entry.title = tRichText::convert(heading, tRichText::format_text, false);
      entry.description = std::move(written[k]);
      entry.page = tRichText::plain(decoder.decoded(data.items->get_item_name(described[k], 0)));
    }
    std::string().swap(written[k]);
  }
  Rcpp::List result =
      Rcpp::List::create(Rcpp::Named("texts") = texts, Rcpp::Named("headings") = headings,
                         Rcpp::Named("undefined_bytes") = decoder.met_undefined_bytes());
  if (wanted == "document") {
    result["document"] = Rcpp::CharacterVector::create(utf8_string(document.document(entries)));
  } else if (wanted == "pages") {
    const std::vector<tDescriptionDocument::tPage> pages = document.pages("", entries);
    Rcpp::CharacterVector page_texts(static_cast<R_xlen_t>(pages.size()));
    Rcpp::CharacterVector page_names(static_cast<R_xlen_t>(pages.size()));
    for (size_t k = 0; k < pages.size(); ++k) {
      SET_STRING_ELT(page_texts, static_cast<R_xlen_t>(k), utf8_string(pages[k].text));
      SET_STRING_ELT(page_names, static_cast<R_xlen_t>(k), utf8_string(pages[k].name));
    }
    page_texts.names() = page_names;
    result["pages"] = page_texts;
  }
  return result;
  END_RCPP
}

extern "C" SEXP pellux_description_phrases(SEXP parser, SEXP encoding) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Describing items");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data = pellux.data_set();
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(encoding), context);
  if (context) context->decoder = &decoder;
  const tDescriptionLayout layout(matrix.get_chars_nb());
  const tDescription describer(*data.chars, *data.items, data.specs.get(), matrix, layout, decoder);
  const int items_nb = matrix.get_items_nb();
  const tDescriptionPhrases table = r_work.run([&](tWork& work) {
    return tDescriptionPhrases(describer, items_nb, matrix.get_chars_nb(), work);
  });
  Rcpp::List columns(table.get_chars_nb());
  for (int c = 1; c <= table.get_chars_nb(); ++c) {
    const std::vector<std::string>& phrases = table.get_phrases(c);
    Rcpp::CharacterVector texts(static_cast<R_xlen_t>(phrases.size()));
    SEXP const texts_out = texts;
    for (size_t k = 0; k < phrases.size(); ++k) {
      std::string html = tRichText::convert(phrases[k], tRichText::format_html);
      for (size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 9)) {
        html.replace(at, 1, "</p>\n<p>");
      }
      SET_STRING_ELT(texts_out, static_cast<R_xlen_t>(k), utf8_string(html));
    }
    const std::vector<std::uint32_t>& numbers = table.get_numbers(c);
    columns[c - 1] = Rcpp::List::create(
        Rcpp::Named("phrases") = texts,
        Rcpp::Named("numbers") = Rcpp::IntegerVector(numbers.begin(), numbers.end()));
  }
  if (decoder.met_undefined_bytes()) columns.attr("undefined_bytes") = true;
  return columns;
  END_RCPP
}
