#include "binding/model_columns.h"

#include <Rcpp.h>

#include <string>
#include <string_view>

#include "binding/Pellux.h"
#include "binding/tStringCache.h"

namespace {

// The Pellux object behind a DeltaParser: Rcpp's own check refuses the
// pointer of an object restored from a saved session.
Pellux& parser_of(SEXP parser) {
  const Rcpp::Environment object(parser);
  Rcpp::XPtr<Pellux> pointer(object.get(".pointer"));
  return *pointer.checked_get();
}

// The character numbers asked for, each checked.
Rcpp::IntegerVector checked_characters(Pellux& pellux, SEXP characters) {
  Rcpp::IntegerVector numbers(characters);
  for (const int c : numbers) pellux.check_character(c);
  return numbers;
}

}  // namespace

extern "C" SEXP pellux_attribute_table(SEXP parser) {
  BEGIN_RCPP
  const tDeltaItemList& items = *parser_of(parser).data_set().items;
  R_xlen_t rows = 0;
  for (int i = 1; i <= items.get_items_nb(); ++i) rows += items.get_attributes_nb(i);
  Rcpp::IntegerVector item(rows);
  Rcpp::IntegerVector character(rows);
  Rcpp::CharacterVector attribute(rows);
  Rcpp::CharacterVector comment(rows);
  Rcpp::CharacterVector values(rows);
  tStringCache attribute_strings(true);
  tStringCache comment_strings(false);
  tStringCache values_strings(false);
  R_xlen_t row = 0;
  for (int i = 1; i <= items.get_items_nb(); ++i) {
    for (const tAttrDescr& found : items.get_item(i)->attributes) {
      const std::string_view found_comment = found.comment();
      const std::string_view found_values = found.values_text();
      // The attribute written anew, as get_attribute writes it, is the same
      // for the same number and text after it.
      SEXP const written = attribute_strings.get(
          found.char_number(), found.text_after_number(),
          [&](std::string_view, std::string& text) { text = found.to_text(); });
      item[row] = i;
      character[row] = found.char_number();
      // The columns start out as empty strings.
      SET_STRING_ELT(attribute, row, written);
      if (!found_comment.empty()) {
        SET_STRING_ELT(comment, row, comment_strings.get(found.char_number(), found_comment));
      }
      if (!found_values.empty()) {
        SET_STRING_ELT(values, row, values_strings.get(found.char_number(), found_values));
      }
      ++row;
    }
  }
  return Rcpp::List::create(Rcpp::Named("item") = item, Rcpp::Named("character") = character,
                            Rcpp::Named("attribute") = attribute, Rcpp::Named("comment") = comment,
                            Rcpp::Named("values") = values);
  END_RCPP
}

extern "C" SEXP pellux_value_matrix(SEXP parser, SEXP implicit) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const bool with_implicit = tFlag(implicit);
  const tDeltaItemList& items = *pellux.data_set().items;
  const int items_nb = items.get_items_nb();
  const int chars_nb = pellux.get_chars_nb();
  Rcpp::CharacterMatrix cells(items_nb, chars_nb);
  std::fill(cells.begin(), cells.end(), NA_STRING);
  SEXP const cells_sexp = cells;
  tStringCache strings(false);
  for (int i = 1; i <= items_nb; ++i) {
    for (const tAttrDescr& found : items.get_item(i)->attributes) {
      const int c = found.char_number();
      if (c < 1 || c > chars_nb) continue;
      const R_xlen_t at = static_cast<R_xlen_t>(c - 1) * items_nb + (i - 1);
      if (STRING_ELT(cells_sexp, at) != NA_STRING) continue;  // the first attribute counts
      // A comment alone, as a text character is coded, is what the item says.
      const std::string_view values = found.values_text();
      SET_STRING_ELT(cells_sexp, at, strings.get(c, values.empty() ? found.comment() : values));
    }
  }
  if (with_implicit) {
    const tCodedMatrix& coded = pellux.coded_matrix();
    for (int c = 1; c <= chars_nb; ++c) {
      const int value = coded.get_implicit_value(c);
      if (value == 0) continue;
      const std::string number = std::to_string(value);
      SEXP const text = PROTECT(Rf_mkChar(number.c_str()));
      const std::uint8_t* column = coded.get_column(c);
      for (int i = 0; i < items_nb; ++i) {
        if ((column[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_implicit) {
          SET_STRING_ELT(cells_sexp, static_cast<R_xlen_t>(c - 1) * items_nb + i, text);
        }
      }
      UNPROTECT(1);
    }
  }
  return cells;
  END_RCPP
}

extern "C" SEXP pellux_cell_kinds(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const Rcpp::IntegerVector numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix();
  const int items_nb = coded.get_items_nb();
  Rcpp::IntegerMatrix kinds(items_nb, static_cast<int>(numbers.size()));
  int* out = kinds.begin();
  for (const int c : numbers) {
    const std::uint8_t* column = coded.get_column(c);
    for (int i = 0; i < items_nb; ++i) *out++ = (column[i] & tCodedMatrix::kind_bits) + 1;
  }
  return kinds;
  END_RCPP
}

extern "C" SEXP pellux_state_sets(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const Rcpp::IntegerVector numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix();
  const int bytes_nb = (coded.get_items_nb() + 7) / 8;
  Rcpp::List sets(numbers.size());
  for (R_xlen_t k = 0; k < numbers.size(); ++k) {
    const int c = numbers[k];
    const int states_nb = coded.get_states_nb(c);
    Rcpp::RawMatrix bits(bytes_nb, states_nb);
    Rbyte* out = bits.begin();
    for (int s = 1; s <= states_nb; ++s) {
      const tItemBits items = coded.get_state_items(c, s);
      // Byte by byte from the words, so that the order is the same on any machine.
      for (int b = 0; b < bytes_nb; ++b) {
        *out++ = static_cast<Rbyte>(items.words()[b / 8] >> (8 * (b % 8)));
      }
    }
    sets[k] = bits;
  }
  return sets;
  END_RCPP
}
