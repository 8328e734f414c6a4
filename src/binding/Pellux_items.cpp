#include <string_view>

#include "binding/Pellux.h"

int Pellux::get_items_nb() const {
  return delta->items->get_items_nb();
}

std::string Pellux::get_item_name(int item_num) const {
  check_item(item_num);
  return delta->items->get_item_name(item_num, 1);
}

std::string Pellux::get_item_name_comments(int item_num, tFlag with_comments) const {
  check_item(item_num);
  return delta->items->get_item_name(item_num, with_comments ? 1 : 0);
}

Rcpp::CharacterVector Pellux::get_item_names() const {
  return get_item_names_comments(true);
}

Rcpp::CharacterVector Pellux::get_item_names_comments(tFlag with_comments) const {
  const tDeltaItemList& items = *delta->items;
  const int items_nb = items.get_items_nb();
  Rcpp::CharacterVector names(items_nb);
  for (int item_num = 1; item_num <= items_nb; ++item_num)
    names[item_num - 1] = items.get_item_name(item_num, with_comments ? 1 : 0);
  return names;
}

int Pellux::get_attributes_nb(int item_num) const {
  check_item(item_num);
  return delta->items->get_attributes_nb(item_num);
}

std::string Pellux::get_attribute(int item_num, int attr_num) const {
  check_attribute(item_num, attr_num);
  return delta->items->get_attribute(item_num, attr_num);
}

namespace {

// Row names 1 to n in R's compact form, as data frames keep them.
Rcpp::IntegerVector compact_row_names(int n) {
  if (n == 0) return Rcpp::IntegerVector(0);
  return Rcpp::IntegerVector::create(NA_INTEGER, -n);
}

}  // namespace

Rcpp::DataFrame Pellux::get_item_attributes(int item_num) const {
  const int attributes_nb = get_attributes_nb(item_num);
  Rcpp::IntegerVector characters(attributes_nb);
  Rcpp::CharacterVector attributes(attributes_nb);
  Rcpp::CharacterVector comments(attributes_nb);
  const tDeltaItemList::tItemDescr& item = *delta->items->get_item(item_num);
  for (int attr_num = 1; attr_num <= attributes_nb; ++attr_num) {
    // The text is written anew from the record, so it begins with this number.
    const tAttrDescr& record = item.attributes[attr_num - 1];
    const std::string attribute = record.to_text();
    const std::string_view comment = first_comment_text(attribute);
    characters[attr_num - 1] = record.char_number();
    attributes[attr_num - 1] = attribute;
    comments[attr_num - 1] = std::string(comment);
  }
  // The frame as.data.frame makes of these three columns, built directly:
  // R's as.data.frame costs a hundred times the rest of the call, which
  // tables of every attribute of a large data set make ten thousands of.
  Rcpp::List frame =
      Rcpp::List::create(Rcpp::Named("character") = characters,
                         Rcpp::Named("attribute") = attributes, Rcpp::Named("comment") = comments);
  frame.attr("class") = "data.frame";
  frame.attr("row.names") = compact_row_names(attributes_nb);
  return Rcpp::DataFrame(frame);
}

Rcpp::List Pellux::get_item_data(int item_num) const {
  return get_item_data_comments(item_num, true);
}

Rcpp::List Pellux::get_item_data_comments(int item_num, tFlag with_comments) const {
  check_item(item_num);
  return Rcpp::List::create(
      Rcpp::Named("item_num") = item_num,
      Rcpp::Named("item_name") = delta->items->get_item_name(item_num, with_comments ? 1 : 0),
      Rcpp::Named("attributes") = get_item_attributes(item_num));
}
