/*
 * Writes the descriptions of a data set's items for R, as separate texts and, on request, joined
 * into one document or a set of HTML pages. The layout, the items and the characters are settled
 * first, from the arguments, then the directives file, then defaults, because the describer works
 * from the finished layout. Describing and copying to R run as two interruptible steps. In the
 * second, the R strings of an item are made before its texts move into the entry from which the
 * document or the pages are built.
 */
#include "binding/describe.h"

#include <Rcpp.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/tRWork.h"
#include "binding/text_decoding.h"
#include "directives/tDirectiveFile.h"
#include "file/tTextDecoder.h"
#include "model/tDescription.h"
#include "model/tDescriptionDirectives.h"
#include "model/tDescriptionDocument.h"
#include "model/tDescriptionLayout.h"
#include "model/tRichText.h"

namespace {

// The comparison is exact, so "HTML" is refused. The exception becomes an R error at the end of
// the calling entry point.
tRichText::tFormat format_of(SEXP format) {
  const std::string name = Rcpp::as<std::string>(format);
  if (name == "text") return tRichText::format_text;
  if (name == "markdown") return tRichText::format_markdown;
  if (name == "html") return tRichText::format_html;
  if (name == "rtf") return tRichText::format_rtf;
  throw std::invalid_argument(binding_msg::unknown_format);
}

// The numbers 1 to count.
std::vector<int> all_numbers(int count) {
  // A negative count would turn into a huge size when converted to size_t, so it is raised to 0
  // and gives an empty vector.
  std::vector<int> numbers(static_cast<size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k) numbers[k] = k + 1;
  return numbers;
}

// The entry of an item in a document: its heading, the heading placed
// before it and its page as the directives name them (ITEM HEADINGS, INDEX
// HEADINGS, ITEM OUTPUT FILES or the text of the CHARACTER FOR OUTPUT
// FILES), else a page of its own named after it.
tDescriptionDocument::tEntry entry_of(int item, tDescription::tWritten& said,
                                      const tDescriptionDirectives* asked, const tDelta& data,
                                      const tTextDecoder& decoder,
                                      const tDescriptionDocument& document) {
  // The heading and the text are moved out of said, so the caller must have copied them before
  // this call. The name is copied, as it serves as both title and page.
  tDescriptionDocument::tEntry entry;
  entry.heading = std::move(said.heading);
  entry.title = said.name;
  entry.description = std::move(said.text);
  entry.page = said.name;
  if (!asked) return entry;
  // An empty text is returned as it is, so a heading that was not asked for stays empty and is
  // neither decoded nor formatted.
  const auto formatted = [&](const std::string& text) {
    return text.empty() ? text : document.formatted_line(decoder.decoded(text));
  };
  entry.group = formatted(asked->item_heading(item));
  entry.index_heading = formatted(asked->index_heading(item));
  if (asked->names_pages() || asked->get_page_character() != 0) {
    // The pages run on from the item that names one.
    entry.page = asked->item_page(item);
    const int c = asked->get_page_character();
    const tDeltaItemList::tItemDescr* record = data.items->get_item(item);
    // Without a record, a page character or an attribute for it, this is null and the page found
    // by item_page stands. Otherwise the attribute's text, stripped to plain, replaces it.
    const tAttrDescr* attribute = record && c != 0 ? record->find_attribute(c) : nullptr;
    if (attribute) entry.page = tRichText::plain(decoder.decoded(attribute->text_after_number()));
  }
  return entry;
}

// A text of the core as an R string in UTF-8.
SEXP utf8_string(const std::string& text) {
  // R refuses strings with an embedded NUL, so the text ends before the first one: "ab", NUL, "cd"
  // becomes "ab". Where there is none, find returns npos and substr keeps the whole text.
  const std::string_view cut = std::string_view(text).substr(0, text.find('\0'));
  return Rf_mkCharLenCE(cut.data(), static_cast<int>(cut.size()), CE_UTF8);
}

}  // namespace

extern "C" SEXP pellux_describe(SEXP parser, SEXP items, SEXP characters, SEXP format,
                                SEXP implicit, SEXP emphasize, SEXP encoding, SEXP directives,
                                SEXP output) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_describing_items);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data = pellux.data_set();
  const tRichText::tFormat chosen = format_of(format);
  // The layout of the directives file, or the default translation.
  std::unique_ptr<tDescriptionDirectives> asked;
  // Without a directives file asked stays null, and the code below tests it wherever a directive
  // could supply a value.
  if (!Rf_isNull(directives)) {
    const tDirectiveFile file(Rcpp::as<std::string>(directives), &data);
    asked = std::make_unique<tDescriptionDirectives>(file, matrix.get_chars_nb(),
                                                     matrix.get_items_nb());
  }
  tDescriptionLayout layout =
      asked ? asked->get_layout() : tDescriptionLayout(matrix.get_chars_nb());
  // The argument can switch implicit values on but not off: FALSE leaves them inserted when the
  // directives file asks for them.
  layout.implicit_values = layout.implicit_values || Rcpp::as<bool>(implicit);
  // Items given by the caller win over those the directives file includes, and without either
  // every item is described. The characters below follow the same order of choice.
  const std::vector<int> described = Rf_isNull(items) && asked ? asked->included_items()
                                     : Rf_isNull(items)        ? all_numbers(matrix.get_items_nb())
                                                               : checked_items(pellux, items);
  const std::vector<int> chars = Rf_isNull(characters) && asked ? asked->included_characters()
                                 : Rf_isNull(characters)        ? all_numbers(matrix.get_chars_nb())
                                                         : checked_characters(pellux, characters);
  if (!Rf_isNull(emphasize)) {
    const Rcpp::List emphasized(emphasize);
    // The lists are matched by position, not by item number: with items 7 and 3, the first list
    // applies to item 7 and the second to item 3. Lists beyond the last item are ignored, and
    // items beyond the last list get no added emphasis.
    for (R_xlen_t k = 0; k < emphasized.size() && static_cast<size_t>(k) < described.size(); ++k) {
      layout.add_characters(described[k], checked_characters(pellux, emphasized[k]), true);
    }
  }
  // Declared before the decoder so that it is destroyed after it. The pointer set back to the
  // decoder needs the decoder to stay at its address, which it does as a local of this function.
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(encoding), context);
  if (context) context->decoder = &decoder;
  const tDescription describer(*data.chars, *data.items, data.specs.get(), matrix, layout, decoder);
  tDescriptionDocument document(chosen, layout.typesetting_marks,
                                asked ? asked->get_title() : std::string());
  if (asked) {
    document.text_width = asked->get_print_width();
    document.index_text = document.formatted(decoder.decoded(asked->get_index_text()));
  }

  // The describer passes its texts through these two callbacks, so they come back already in the
  // chosen format: one callback for running text, the other for text that must stay a single line.
  std::vector<tDescription::tWritten> written = r_work.run([&](tWork& work) {
    return describer.describe_items(
        described, chars, [&](std::string&& text) { return document.formatted(text); },
        [&](std::string&& text) { return document.formatted_line(text); }, work);
  });
  const std::string wanted = Rcpp::as<std::string>(output);
  const bool to_file = wanted != "none";
  // Entries are needed just for a document or pages; with "none" the vector stays empty and
  // entry_of is not called.
  std::vector<tDescriptionDocument::tEntry> entries(to_file ? described.size() : 0);
  Rcpp::CharacterVector texts(static_cast<R_xlen_t>(described.size()));
  Rcpp::CharacterVector headings(static_cast<R_xlen_t>(described.size()));
  Rcpp::CharacterVector names(static_cast<R_xlen_t>(described.size()));
  r_work.run([&](tWork& work) {
    for (size_t k = 0; k < described.size(); ++k) {
      // Millions of strings take a while: R is asked now and then whether to stop.
      if (k % 4096 == 0) work.check();
      const R_xlen_t at = static_cast<R_xlen_t>(k);
      tDescription::tWritten& said = written[k];
      // These three copies must come before entry_of, which empties said.text and said.heading by
      // moving them.
      SET_STRING_ELT(texts, at, utf8_string(said.text));
      SET_STRING_ELT(headings, at, utf8_string(said.heading));
      SET_STRING_ELT(names, at, utf8_string(said.name));
      if (to_file) entries[k] = entry_of(described[k], said, asked.get(), data, decoder, document);
      // Gives up the item's strings once they are copied or moved, so that the written texts and
      // their R copies are not both held in full until the end.
      said = tDescription::tWritten();
    }
    return 0;
  });
  // The decoder is asked about undefined bytes here, after the descriptions, headings and page
  // names have been decoded; asked earlier, it could miss some.
  Rcpp::List result = Rcpp::List::create(
      Rcpp::Named("items") = Rcpp::IntegerVector(described.begin(), described.end()),
      Rcpp::Named("texts") = texts, Rcpp::Named("headings") = headings,
      Rcpp::Named("names") = names, Rcpp::Named("undefined_bytes") = decoder.met_undefined_bytes(),
      Rcpp::Named("unapplied") =
          Rcpp::wrap(asked ? asked->get_unapplied() : std::vector<std::string>()));
  if (wanted == "document") {
    result["document"] = Rcpp::CharacterVector::create(utf8_string(document.document(entries)));
  } else if (wanted == "pages") {
    const std::vector<tDescriptionDocument::tPage> pages =
        document.pages(asked ? asked->get_index_name() : std::string(), entries);
    Rcpp::CharacterVector page_texts(static_cast<R_xlen_t>(pages.size()));
    Rcpp::CharacterVector page_names(static_cast<R_xlen_t>(pages.size()));
    for (size_t k = 0; k < pages.size(); ++k) {
      SET_STRING_ELT(page_texts, static_cast<R_xlen_t>(k), utf8_string(pages[k].text));
      SET_STRING_ELT(page_names, static_cast<R_xlen_t>(k), utf8_string(pages[k].name));
    }
    // The file names travel as the names of the vector, so texts and names are filled at the same
    // index above.
    page_texts.names() = page_names;
    result["pages"] = page_texts;
  }
  return result;
  END_RCPP
}
