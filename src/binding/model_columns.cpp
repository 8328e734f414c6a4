#include "binding/model_columns.h"

#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "binding/Pellux.h"
#include "binding/deferred_texts.h"
#include "binding/tAttributeGroups.h"
#include "binding/tRWork.h"
#include "binding/tTextColumn.h"
#include "binding/tTextIndex.h"
#include "delta/tArena.h"
#include "model/two_threads.h"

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

// A count as R keeps it: an integer, or a double beyond R's integers.
SEXP count_for_r(double count) {
  return count <= INT_MAX ? Rf_ScalarInteger(static_cast<int>(count)) : Rf_ScalarReal(count);
}

// Marks a result whose texts held bytes that Windows-1252 does not define.
void mark_undefined_bytes(SEXP result, const tTextColumn& column) {
  if (column.met_undefined_bytes())
    Rf_setAttrib(result, Rf_install("undefined_bytes"), Rf_ScalarLogical(TRUE));
}

using tEntry = tAttributeGroups::tEntry;

// Attribute tables of fewer rows, and value matrices of fewer cells, are made
// on one thread: a second costs more than it saves.
constexpr size_t two_thread_min_rows = 65536;
constexpr size_t two_thread_min_cells = 262144;

// Calls fill(group, entry) for every attribute of items (with first_only, an
// item's first for each character of the list) whose group lies in
// [groups_begin, groups_end), character after character within each run of
// items; group is the character's (0-based), or -1 for numbers outside the
// character list (group chars_nb of the range).
template <typename Fill>
void for_each_attribute_by_character(const tDeltaItemList& items, int chars_nb, bool first_only,
                                     int groups_begin, int groups_end, Fill fill) {
  const int items_nb = items.get_items_nb();
  tAttributeGroups groups(chars_nb, first_only);
  std::ptrdiff_t row = 0;
  for (int first = 0; first < items_nb; first += tAttributeGroups::run_items) {
    const int last = std::min(items_nb, first + tAttributeGroups::run_items);
    groups.group(items, first, last, row);
    for (int g = groups_begin; g < groups_end; ++g) {
      const int group = g < chars_nb ? g : -1;
      for (const tEntry* entry = groups.begin(g); entry != groups.end(g); ++entry) {
        fill(group, *entry);
      }
    }
    for (int i = first; i < last; ++i) row += items.get_attributes_nb(i + 1);
  }
}

}  // namespace

extern "C" SEXP pellux_attribute_table(SEXP parser, SEXP utf8) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const bool as_utf8 = tFlag(utf8);
  const tDeltaItemList& items = *pellux.data_set().items;
  const int items_nb = items.get_items_nb();
  const int chars_nb = pellux.get_chars_nb();
  size_t rows = 0;
  for (int i = 1; i <= items_nb; ++i) rows += items.get_attributes_nb(i);
  Rcpp::IntegerVector item = Rcpp::no_init(static_cast<R_xlen_t>(rows));
  Rcpp::IntegerVector character = Rcpp::no_init(static_cast<R_xlen_t>(rows));
  int* const item_at = item.begin();
  int* const character_at = character.begin();
  advise_huge_pages(item_at, rows * sizeof(int));
  advise_huge_pages(character_at, rows * sizeof(int));
  auto attribute = std::make_shared<tTextColumn>(rows, as_utf8);
  auto comment = std::make_shared<tTextColumn>(rows, as_utf8);
  auto values = std::make_shared<tTextColumn>(rows, as_utf8);
  // The attribute texts are written anew, the comments and values are cut
  // from them: two halves of the work, each with columns of its own.
  run_on_two_threads(
      rows >= two_thread_min_rows && std::thread::hardware_concurrency() >= 2,
      [&] {
        tTextIndex comment_index(chars_nb, *comment);
        tTextIndex values_index(chars_nb, *values);
        for_each_attribute_by_character(
            items, chars_nb, false, 0, chars_nb + 1, [&](int group, const tEntry& entry) {
              const tAttrDescr& found = *entry.attribute;
              item_at[entry.row] = entry.item + 1;
              character_at[entry.row] = found.char_number();
              std::string_view found_comment, found_values;
              found.split(found_comment, found_values);
              const auto at = static_cast<size_t>(entry.row);
              comment->set_cell(at, comment_index.get(group, found_comment));
              values->set_cell(at, values_index.get(group, found_values));
            });
      },
      [&] {
        tTextIndex attribute_index(chars_nb, *attribute);
        for_each_attribute_by_character(
            items, chars_nb, false, 0, chars_nb + 1, [&](int group, const tEntry& entry) {
              const tAttrDescr& found = *entry.attribute;
              // The attribute as get_attribute writes it is the same for the
              // same number and text after it.
              attribute->set_cell(static_cast<size_t>(entry.row),
                                  attribute_index.get(group, found.text_after_number(),
                                                      [&](std::string_view, std::string& text) {
                                                        found.write_text(text);
                                                      }));
            });
      });
  Rcpp::List table =
      Rcpp::List::create(Rcpp::Named("item") = item, Rcpp::Named("character") = character,
                         Rcpp::Named("attribute") = Rcpp::Shield<SEXP>(deferred_texts(attribute)),
                         Rcpp::Named("comment") = Rcpp::Shield<SEXP>(deferred_texts(comment)),
                         Rcpp::Named("values") = Rcpp::Shield<SEXP>(deferred_texts(values)));
  for (const auto* column : {attribute.get(), comment.get(), values.get()}) {
    mark_undefined_bytes(table, *column);
  }
  return table;
  END_RCPP
}

extern "C" SEXP pellux_value_matrix(SEXP parser, SEXP implicit, SEXP utf8) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Making the matrix");
  const bool with_implicit = tFlag(implicit);
  const bool as_utf8 = tFlag(utf8);
  const tDeltaItemList& items = *pellux.data_set().items;
  const int items_nb = items.get_items_nb();
  const int chars_nb = pellux.get_chars_nb();
  const size_t cells_nb = static_cast<size_t>(items_nb) * chars_nb;
  const auto cells = std::make_shared<tTextColumn>(cells_nb, as_utf8);
  // The characters in two halves at once: the second half's texts are kept
  // apart, then taken over by the column and its cells numbered anew.
  const bool in_halves =
      cells_nb >= two_thread_min_cells && std::thread::hardware_concurrency() >= 2;
  const int split = in_halves ? chars_nb / 2 : chars_nb;
  tTextColumn second_texts(0, as_utf8);
  auto fill_values = [&](tTextIndex& index, int begin, int end) {
    for_each_attribute_by_character(
        items, chars_nb, true, begin, end, [&](int c, const tEntry& entry) {
          // A comment alone, as a text character is coded, is what the item says.
          std::string_view comment, values;
          entry.attribute->split(comment, values);
          cells->set_cell(static_cast<size_t>(c) * items_nb + entry.item,
                          index.get(c, values.empty() ? comment : values));
        });
  };
  tTextIndex index(chars_nb, *cells);
  run_on_two_threads(
      split < chars_nb, [&] { fill_values(index, 0, split); },
      [&] {
        if (split == chars_nb) return;
        tTextIndex second_index(chars_nb, second_texts);
        fill_values(second_index, split, chars_nb);
      });
  if (split < chars_nb) {
    const tTextColumn::tNumber shift = cells->adopt_texts(second_texts);
    for (size_t at = static_cast<size_t>(split) * items_nb; at < cells_nb; ++at) {
      const tTextColumn::tNumber number = cells->cell(at);
      if (number != tTextColumn::na && number != tTextColumn::blank) {
        cells->set_cell(at, number + shift);
      }
    }
  }
  // A variant item's cells it takes from its main item hold the main item's text.
  const tCodedMatrix* inherited_from =
      items.has_variants() ? &pellux.coded_matrix(r_work) : nullptr;
  for (int c = 1; inherited_from && c <= chars_nb; ++c) {
    const tItemBits variants = inherited_from->get_inherited_items(c);
    for (size_t w = 0; w < variants.words_nb(); ++w) {
      for (std::uint64_t word = variants.words()[w]; word != 0; word &= word - 1) {
        const int i = static_cast<int>(w * 64) + __builtin_ctzll(word);
        const size_t column = static_cast<size_t>(c - 1) * items_nb;
        cells->set_cell(column + i, cells->cell(column + items.get_main_item(i + 1) - 1));
      }
    }
  }
  if (with_implicit) {
    const tCodedMatrix& coded = pellux.coded_matrix(r_work);
    for (int c = 1; c <= chars_nb; ++c) {
      const int value = coded.get_implicit_value(c);
      if (value == 0) continue;
      const std::string implicit_text = std::to_string(value);
      const tTextIndex::tNumber number = index.get(c - 1, implicit_text);
      const std::uint8_t* column = coded.get_column(c);
      for (int i = 0; i < items_nb; ++i) {
        if ((column[i] & tCodedMatrix::kind_bits) == tCodedMatrix::cell_implicit) {
          cells->set_cell(static_cast<size_t>(c - 1) * items_nb + i, number);
        }
      }
    }
  }
  Rcpp::Shield<SEXP> matrix(deferred_texts(cells));
  Rf_setAttrib(matrix, R_DimSymbol, Rcpp::IntegerVector::create(items_nb, chars_nb));
  mark_undefined_bytes(matrix, *cells);
  return matrix;
  END_RCPP
}

extern "C" SEXP pellux_cell_kinds(SEXP parser, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Coding the matrix");
  const Rcpp::IntegerVector numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix(r_work);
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
  tRWork r_work("Coding the matrix");
  const Rcpp::IntegerVector numbers = checked_characters(pellux, characters);
  const tCodedMatrix& coded = pellux.coded_matrix(r_work);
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

extern "C" SEXP pellux_summary_counts(SEXP parser) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Counting");
  const tDelta& data = pellux.data_set();
  const tCodedMatrix& coded = pellux.coded_matrix(r_work);
  const int items_nb = coded.get_items_nb();
  const int chars_nb = coded.get_chars_nb();
  double attributes = 0;
  for (int i = 1; i <= items_nb; ++i) attributes += data.items->get_attributes_nb(i);
  // Implicit and ruled-inapplicable cells are where the item is silent; every
  // other kind but "not coded" comes from one of its attributes.
  double coded_cells = 0;
  for (int c = 1; c <= chars_nb; ++c) {
    const std::uint8_t* column = coded.get_column(c);
    for (int i = 0; i < items_nb; ++i) {
      const int kind = column[i] & tCodedMatrix::kind_bits;
      coded_cells += kind != tCodedMatrix::cell_not_coded && kind != tCodedMatrix::cell_implicit &&
                     kind != tCodedMatrix::cell_inapplicable_by_rule;
    }
  }
  int implicit_values = 0;
  int directives = 0;
  // A rule written for several states answers for each of them: each pair of
  // a character and its dependents counts once.
  std::set<std::pair<int, std::vector<int>>> rules;
  if (const tDeltaSpecs* specs = data.specs.get()) {
    for (int c = 1; c <= chars_nb; ++c) {
      implicit_values += specs->get_implicit_value(c, 1) != 0;
      for (int s = 1; s <= data.chars->get_states_nb(c); ++s) {
        std::vector<int> dependents = specs->get_all_depchar(c, s);
        if (!dependents.empty()) rules.emplace(c, std::move(dependents));
      }
    }
    directives = static_cast<int>(specs->get_directives().size());
  }
  return Rcpp::List::create(Rcpp::Named("attributes") = count_for_r(attributes),
                            Rcpp::Named("coded_cells") = count_for_r(coded_cells),
                            Rcpp::Named("implicit_values") = implicit_values,
                            Rcpp::Named("dependency_rules") = static_cast<int>(rules.size()),
                            Rcpp::Named("directives") = directives);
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
    variant_of[i - 1] = main_item == 0 ? NA_INTEGER : main_item;
    const std::string name = items.get_plain_name(i);
    SET_STRING_ELT(plain_name, i - 1, Rf_mkCharLen(name.data(), static_cast<int>(name.size())));
  }
  return Rcpp::List::create(Rcpp::Named("variant_of") = variant_of,
                            Rcpp::Named("plain_name") = plain_name);
  END_RCPP
}
