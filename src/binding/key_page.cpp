#include "binding/key_page.h"

#include <Rcpp.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/file_text_string.h"
#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "model/key_page_json.h"
#include "model/tDescription.h"
#include "model/tDescriptionPhrases.h"
#include "model/tKeyStates.h"

namespace {

// The element of the list texts named name; R_NilValue when there is none.
SEXP find_element(SEXP texts, const char* name) {
  SEXP const names = Rf_getAttrib(texts, R_NamesSymbol);
  if (TYPEOF(names) != STRSXP) return R_NilValue;
  for (R_xlen_t k = 0; k < Rf_xlength(texts); ++k) {
    if (std::string_view(CHAR(STRING_ELT(names, k))) == name) return VECTOR_ELT(texts, k);
  }
  return R_NilValue;
}

// The element of the list texts named name, of the type and length wanted
// (length -1: any); throws when it is missing or not so.
SEXP element(SEXP texts, const char* name, int type, R_xlen_t length) {
  SEXP const found = find_element(texts, name);
  if (TYPEOF(found) != type || (length >= 0 && Rf_xlength(found) != length)) {
    throw std::invalid_argument(std::string("The page's texts lack a valid ") + name);
  }
  return found;
}

std::optional<std::string_view> text_at(SEXP strings, R_xlen_t k) {
  SEXP const string = STRING_ELT(strings, k);
  if (string == NA_STRING) return std::nullopt;
  return std::string_view(Rf_translateCharUTF8(string));
}

void append_text(std::string& out, std::optional<std::string_view> text) {
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

void append_texts(std::string& out, SEXP strings) {
  out += '[';
  for (R_xlen_t k = 0; k < Rf_xlength(strings); ++k) {
    if (k > 0) out += ',';
    append_text(out, text_at(strings, k));
  }
  out += ']';
}

// Appends a character's phrases of the descriptions, given as phrases (the
// distinct texts) and numbers (per item, the 1-based number of its phrase,
// 0 for none), as a column of texts.
void append_phrase_column(std::string& out, SEXP column, int items_nb) {
  if (TYPEOF(column) != VECSXP)
    throw std::invalid_argument("The page's descriptions must be lists");
  SEXP const phrases = element(column, "phrases", STRSXP, -1);
  SEXP const numbers = element(column, "numbers", INTSXP, items_nb);
  std::vector<std::string_view> texts(static_cast<size_t>(Rf_xlength(phrases)));
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::optional<std::string_view> text = text_at(phrases, static_cast<R_xlen_t>(k));
    if (!text) throw std::invalid_argument("A phrase of the page's descriptions is NA");
    texts[k] = *text;
  }
  std::vector<std::uint32_t> index(static_cast<size_t>(items_nb));
  for (int i = 0; i < items_nb; ++i) {
    const int n = INTEGER(numbers)[i];
    if (n < 0 || static_cast<size_t>(n) > texts.size()) {
      throw std::invalid_argument("A number of the page's descriptions names no phrase");
    }
    index[i] = static_cast<std::uint32_t>(n);
  }
  append_text_column(out, texts, index);
}

}  // namespace

extern "C" SEXP pellux_description_phrases(SEXP parser) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Describing items");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data = pellux.data_set();
  const tDescription describer(*data.chars, *data.items, matrix);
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
      SET_STRING_ELT(texts_out, static_cast<R_xlen_t>(k), file_text_string(phrases[k]));
    }
    const std::vector<std::uint32_t>& numbers = table.get_numbers(c);
    columns[c - 1] = Rcpp::List::create(
        Rcpp::Named("phrases") = texts,
        Rcpp::Named("numbers") = Rcpp::IntegerVector(numbers.begin(), numbers.end()));
  }
  return columns;
  END_RCPP
}

extern "C" SEXP pellux_key_page_data(SEXP parser, SEXP texts) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Writing the page");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& delta = pellux.data_set();
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();
  if (TYPEOF(texts) != VECSXP) throw std::invalid_argument("The page's texts must be a list");
  SEXP const features = element(texts, "features", STRSXP, chars_nb);
  SEXP const full_features = element(texts, "full_features", STRSXP, chars_nb);
  SEXP const units = element(texts, "units", STRSXP, chars_nb);
  SEXP const states = element(texts, "states", VECSXP, chars_nb);
  SEXP const full_states = element(texts, "full_states", VECSXP, chars_nb);
  SEXP const values = element(texts, "values", STRSXP, static_cast<R_xlen_t>(items_nb) * chars_nb);
  SEXP const comment_items = element(texts, "comment_items", INTSXP, -1);
  SEXP const comments = element(texts, "comments", STRSXP, Rf_xlength(comment_items));
  SEXP const comment_characters =
      element(texts, "comment_characters", INTSXP, Rf_xlength(comment_items));
  const tDeltaSpecs* specs = delta.specs.get();
  const tKeyStates keys = specs && specs->is_parsed()
                              ? tKeyStates::from_directives(specs->get_directives(), *delta.chars)
                              : tKeyStates();

  std::string out = "{\"title\":";
  append_text(out, text_at(element(texts, "title", STRSXP, 1), 0));
  out += ",\"items\":";
  append_texts(out, element(texts, "names", STRSXP, items_nb));
  out += ",\"characters\":[";
  for (int c = 0; c < chars_nb; ++c) {
    if (c > 0) out += ',';
    out += "{\"feature\":";
    append_text(out, text_at(features, c));
    out += ",\"full\":";
    append_text(out, text_at(full_features, c));
    out += ",\"unit\":";
    append_text(out, text_at(units, c));
    for (SEXP const list : {states, full_states}) {
      SEXP const state_texts = VECTOR_ELT(list, c);
      if (TYPEOF(state_texts) != STRSXP || Rf_xlength(state_texts) != matrix.get_states_nb(c + 1)) {
        throw std::invalid_argument("The page's texts give a character the wrong states");
      }
      out += list == states ? ",\"states\":" : ",\"full_states\":";
      append_texts(out, state_texts);
    }
    out += '}';
  }
  out += "],\"matrix\":";
  append_key_matrix(out, matrix, keys);
  out += ",\"values\":[";
  std::vector<std::optional<std::string_view>> column(items_nb);
  for (int c = 0; c < chars_nb; ++c) {
    for (int i = 0; i < items_nb; ++i) {
      column[i] = text_at(values, static_cast<R_xlen_t>(c) * items_nb + i);
    }
    if (c > 0) out += ',';
    append_text_column(out, column);
  }
  out += "],\"comments\":[";
  for (R_xlen_t k = 0; k < Rf_xlength(comments); ++k) {
    if (k > 0) out += ',';
    out += std::to_string(INTEGER(comment_items)[k]);
    out += ',';
    out += std::to_string(INTEGER(comment_characters)[k]);
    out += ',';
    append_text(out, text_at(comments, k));
  }
  out += "],\"descriptions\":[";
  SEXP const descriptions = element(texts, "descriptions", VECSXP, chars_nb);
  for (int c = 0; c < chars_nb; ++c) {
    if (c > 0) out += ',';
    append_phrase_column(out, VECTOR_ELT(descriptions, c), items_nb);
  }
  out += ']';
  out += '}';
  // Raw bytes: a large data set's JSON may exceed what one R string holds.
  Rcpp::RawVector bytes(out.size());
  std::copy(out.begin(), out.end(), bytes.begin());
  return bytes;
  END_RCPP
}
