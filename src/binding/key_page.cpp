#include "binding/key_page.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/file_text_string.h"
#include "binding/tRWork.h"
#include "delta/tKeyStates.h"
#include "model/key_page_json.h"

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
    throw std::invalid_argument(binding_msg::page_texts_lack + std::string(name));
  }
  return found;
}

std::optional<std::string_view> text_at(SEXP strings, R_xlen_t k) {
  SEXP const string = STRING_ELT(strings, k);
  if (string == NA_STRING) return std::nullopt;
  return std::string_view(Rf_translateCharUTF8(string));
}

std::vector<std::optional<std::string_view>> texts_of(SEXP strings) {
  std::vector<std::optional<std::string_view>> texts;
  for (R_xlen_t k = 0; k < Rf_xlength(strings); ++k) texts.push_back(text_at(strings, k));
  return texts;
}

// A character's phrases of the descriptions: the distinct texts, and per
// item the 1-based number of its phrase (0 for none).
struct tPhraseColumn {
  std::vector<std::string_view> phrases;
  std::vector<std::uint32_t> numbers;
};

// The phrase columns of descriptions, a list per character of phrases and
// numbers, each checked.
std::vector<tPhraseColumn> phrase_columns_of(SEXP descriptions, int items_nb) {
  std::vector<tPhraseColumn> columns;
  for (R_xlen_t c = 0; c < Rf_xlength(descriptions); ++c) {
    SEXP const column = VECTOR_ELT(descriptions, c);
    if (TYPEOF(column) != VECSXP) throw std::invalid_argument(binding_msg::page_descriptions);
    SEXP const phrases = element(column, "phrases", STRSXP, -1);
    SEXP const numbers = element(column, "numbers", INTSXP, items_nb);
    tPhraseColumn made;
    for (R_xlen_t k = 0; k < Rf_xlength(phrases); ++k) {
      const std::optional<std::string_view> text = text_at(phrases, k);
      if (!text) throw std::invalid_argument(binding_msg::page_phrase_na);
      made.phrases.push_back(*text);
    }
    for (int i = 0; i < items_nb; ++i) {
      const int n = INTEGER(numbers)[i];
      if (n < 0 || static_cast<size_t>(n) > made.phrases.size()) {
        throw std::invalid_argument(binding_msg::page_phrase_number);
      }
      made.numbers.push_back(static_cast<std::uint32_t>(n));
    }
    columns.push_back(std::move(made));
  }
  return columns;
}

}  // namespace

extern "C" SEXP pellux_key_page_data(SEXP parser, SEXP texts) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_writing_the_page);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& delta = pellux.data_set();
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();
  if (TYPEOF(texts) != VECSXP) throw std::invalid_argument(binding_msg::page_texts);
  SEXP const names = element(texts, "names", STRSXP, items_nb);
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
  SEXP const descriptions = element(texts, "descriptions", VECSXP, chars_nb);
  for (int c = 0; c < chars_nb; ++c) {
    for (SEXP const list : {states, full_states}) {
      SEXP const state_texts = VECTOR_ELT(list, c);
      if (TYPEOF(state_texts) != STRSXP || Rf_xlength(state_texts) != matrix.get_states_nb(c + 1)) {
        throw std::invalid_argument(binding_msg::page_states);
      }
    }
  }
  const std::vector<tPhraseColumn> phrase_columns = phrase_columns_of(descriptions, items_nb);

  tKeyPageTexts page;
  page.title = text_at(element(texts, "title", STRSXP, 1), 0);
  page.name = [&](int i) { return text_at(names, i); };
  page.feature = [&](int c) { return text_at(features, c); };
  page.full_feature = [&](int c) { return text_at(full_features, c); };
  page.unit = [&](int c) { return text_at(units, c); };
  page.states = [&](int c) { return texts_of(VECTOR_ELT(states, c)); };
  page.full_states = [&](int c) { return texts_of(VECTOR_ELT(full_states, c)); };
  page.value = [&](int i, int c) {
    return text_at(values, static_cast<R_xlen_t>(c) * items_nb + i);
  };
  for (R_xlen_t k = 0; k < Rf_xlength(comments); ++k) {
    page.comments.push_back(
        {INTEGER(comment_items)[k], INTEGER(comment_characters)[k], text_at(comments, k)});
  }
  page.phrases = [&](int c) { return phrase_columns[c].phrases; };
  page.phrase_numbers = [&](int c) { return phrase_columns[c].numbers; };
  const tKeyStates keys = key_states_of(delta, R_NilValue);
  std::string out;
  r_work.run([&](tWork& work) { append_key_page(out, page, matrix, keys, *delta.chars, work); });
  // Raw bytes: a large data set's JSON may exceed what one R string holds.
  Rcpp::RawVector bytes(out.size());
  std::copy(out.begin(), out.end(), bytes.begin());
  return bytes;
  END_RCPP
}
