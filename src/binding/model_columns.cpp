/*
 * Hands R whole columns, matrices and counts taken from a parsed data set. The table and the value
 * matrix are built from the item list and return their texts through deferred_texts, while the
 * kinds and state sets are copied out of the coded matrix, which is requested through a tRWork. R
 * stores matrices column by column, so the loops take characters on the outside and items on the
 * inside. Numbers from R are 1-based and C++ positions 0-based, hence the shifts by one.
 */
#include "binding/model_columns.h"

#include <climits>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/deferred_texts.h"
#include "binding/tRWork.h"
#include "delta/tArena.h"
#include "model/tDataCounts.h"
#include "table/tAttributeTable.h"
#include "table/tTextColumn.h"
#include "table/tValueMatrix.h"

namespace {

// A count as R keeps it: an integer, or a double beyond R's integers.
SEXP count_for_r(double count) {
  // 2147483647 still goes out as an integer; 2147483648 goes out as a double, since casting it to
  // int would overflow.
  return count <= INT_MAX ? Rf_ScalarInteger(static_cast<int>(count)) : Rf_ScalarReal(count);
}

// Marks a result whose texts held bytes that Windows-1252 does not define.
void mark_undefined_bytes(SEXP result, const tTextColumn& column) {
  // The attribute is set just when such bytes were met; otherwise it is absent, not FALSE.
  if (column.met_undefined_bytes())
    Rf_setAttrib(result, Rf_install("undefined_bytes"), Rf_ScalarLogical(TRUE));
}

}  // namespace

// The rows are counted first so that the two integer columns can be allocated at full length in
// R's memory. The tAttributeTable constructor then writes them through plain pointers, which
// avoids a second copy, and makes the three text columns itself.
extern "C" SEXP pellux_attribute_table(SEXP parser, SEXP utf8) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const bool as_utf8 = tFlag(utf8);
  tRWork r_work(binding_msg::bar_making_the_attribute_table);
  const tDeltaItemList& items = *pellux.data_set().items;
  const size_t rows = tAttributeTable::count_rows(items);
  // no_init leaves the elements undefined, so the constructor below has to write all the rows
  // counted here before R sees the vector.
  Rcpp::IntegerVector item = Rcpp::no_init(static_cast<R_xlen_t>(rows));
  Rcpp::IntegerVector character = Rcpp::no_init(static_cast<R_xlen_t>(rows));
  int* const item_at = item.begin();
  int* const character_at = character.begin();
  advise_huge_pages(item_at, rows * sizeof(int));
  advise_huge_pages(character_at, rows * sizeof(int));
  const tAttributeTable made = r_work.run([&](tWork& work) {
    return tAttributeTable(items, pellux.get_chars_nb(), as_utf8, item_at, character_at, work);
  });
  // The Shields keep the new text vectors protected from R's garbage collector while the others
  // and the list itself are being allocated.
  Rcpp::List table = Rcpp::List::create(
      Rcpp::Named("item") = item, Rcpp::Named("character") = character,
      Rcpp::Named("attribute") = Rcpp::Shield<SEXP>(deferred_texts(made.attribute)),
      Rcpp::Named("comment") = Rcpp::Shield<SEXP>(deferred_texts(made.comment)),
      Rcpp::Named("values") = Rcpp::Shield<SEXP>(deferred_texts(made.values)));
  // One text column with undefined bytes is enough to mark the whole table; the attribute sits on
  // the list, not on the column.
  for (const auto* column : {made.attribute.get(), made.comment.get(), made.values.get()}) {
    mark_undefined_bytes(table, *column);
  }
  return table;
  END_RCPP
}

// The cells start with the items' own values, and up to two further steps add to them. The coded
// matrix is requested just for those steps, so a data set without variants, asked for without
// implicit values, does not need it here.
extern "C" SEXP pellux_value_matrix(SEXP parser, SEXP implicit, SEXP utf8) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const bool with_implicit = tFlag(implicit);
  const bool as_utf8 = tFlag(utf8);
  tRWork r_work(binding_msg::bar_making_the_matrix);
  const tDeltaItemList& items = *pellux.data_set().items;
  const int chars_nb = pellux.get_chars_nb();
  tValueMatrix values =
      r_work.run([&](tWork& work) { return tValueMatrix(items, chars_nb, as_utf8, work); });
  // Inherited values go in before implicit ones, so the implicit step works on cells that already
  // hold what variants take over.
  if (items.has_variants()) values.add_inherited_values(pellux.coded_matrix(r_work), items);
  if (with_implicit) values.add_implicit_values(pellux.coded_matrix(r_work));
  Rcpp::Shield<SEXP> matrix(deferred_texts(values.cells));
  // The cells are one flat vector until this gives them their shape. R refuses dimensions whose
  // product differs from the length, so there must be exactly items times characters cells.
  Rf_setAttrib(matrix, R_DimSymbol, Rcpp::IntegerVector::create(items.get_items_nb(), chars_nb));
  mark_undefined_bytes(matrix, *values.cells);
  return matrix;
  END_RCPP
}

extern "C" SEXP pellux_cell_kinds(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_coding_the_matrix);
  // Checked before the coded matrix is requested, so a wrong character number raises its error
  // without waiting for the coding.
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix(r_work);
  const int items_nb = coded.get_items_nb();
  Rcpp::IntegerMatrix kinds(items_nb, static_cast<int>(numbers.size()));
  int* out = kinds.begin();
  for (const int c : numbers) {
    // column[i] belongs to item i + 1. The mask drops the other bits of the cell, and adding 1
    // turns kinds 0 to 6 into the 1 to 7 that R gets. The pointer out is not reset between
    // characters, which starts the next matrix column.
    const std::uint8_t* column = coded.get_column(c);
    for (int i = 0; i < items_nb; ++i) *out++ = (column[i] & tCodedMatrix::kind_bits) + 1;
  }
  return kinds;
  END_RCPP
}

extern "C" SEXP pellux_state_sets(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_coding_the_matrix);
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix(r_work);
  // Rounded up to whole bytes: 8 items need 1 byte, 9 items need 2.
  const int bytes_nb = (coded.get_items_nb() + 7) / 8;
  Rcpp::List sets(static_cast<R_xlen_t>(numbers.size()));
  for (size_t k = 0; k < numbers.size(); ++k) {
    const int c = numbers[k];
    const int states_nb = coded.get_states_nb(c);
    Rcpp::RawMatrix bits(bytes_nb, states_nb);
    Rbyte* out = bits.begin();
    for (int s = 1; s <= states_nb; ++s) {
      // Byte b comes from word b / 8, shifted down by 8 bits for each byte before it in that word.
      // Byte 10 is thus word 1 shifted by 16, and its lowest bit stands for item 81.
      const tItemBits items = coded.get_state_items(c, s);
      // Byte by byte from the words, so that the order is the same on any machine.
      for (int b = 0; b < bytes_nb; ++b) {
        *out++ = static_cast<Rbyte>(items.words()[b / 8] >> (8 * (b % 8)));
      }
    }
    sets[static_cast<R_xlen_t>(k)] = bits;
  }
  return sets;
  END_RCPP
}

// The attribute and cell counts can outgrow R's integers and so pass through count_for_r; the
// other three are handed over as they are.
extern "C" SEXP pellux_summary_counts(SEXP parser) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_counting);
  const tDataCounts counts(pellux.data_set(), pellux.coded_matrix(r_work));
  return Rcpp::List::create(Rcpp::Named("attributes") = count_for_r(counts.attributes),
                            Rcpp::Named("coded_cells") = count_for_r(counts.coded_cells),
                            Rcpp::Named("implicit_values") = counts.implicit_values,
                            Rcpp::Named("dependency_rules") = counts.dependency_rules,
                            Rcpp::Named("directives") = counts.directives);
  END_RCPP
}

extern "C" SEXP pellux_item_variants(SEXP parser) {
  BEGIN_RCPP
  const tDeltaItemList& items = *parser_of(parser).data_set().items;
  const int items_nb = items.get_items_nb();
  Rcpp::IntegerVector variant_of(items_nb);
  Rcpp::CharacterVector plain_name(items_nb);
  for (int i = 1; i <= items_nb; ++i) {
    const int main_item = items.get_main_item(i);
    // Main item 0 means that the item is not a variant.
    variant_of[i - 1] = main_item == 0 ? NA_INTEGER : main_item;
    const std::string name = items.get_plain_name(i);
    // The bytes are copied into an R string with no encoding mark, as the name itself lives for
    // just one turn of the loop.
    SET_STRING_ELT(plain_name, i - 1, Rf_mkCharLen(name.data(), static_cast<int>(name.size())));
  }
  return Rcpp::List::create(Rcpp::Named("variant_of") = variant_of,
                            Rcpp::Named("plain_name") = plain_name);
  END_RCPP
}
