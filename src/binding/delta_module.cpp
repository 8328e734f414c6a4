/*
 * Exposes the Pellux class to R as DeltaParser through an Rcpp module. A call of new() is matched
 * by its number of arguments: two or three file names build a Pellux, while none, one, four or
 * five reach a factory that throws, which Rcpp turns into an R error. The module then holds the
 * new object behind an external pointer and deletes it when R collects it. A method call from R
 * looks up the registered name, converts the arguments, runs the Pellux member on that same object
 * and converts the result, so what one call changes in the object is there for the next.
 */
#include <stdexcept>

#include "binding/Pellux.h"
#include "binding/binding_messages.h"

namespace {
// Without a constructor of no arguments, new(DeltaParser) would give an
// object whose C++ side does not exist and whose methods abort R; this one
// turns the call into an R error instead.
Pellux* refuse_without_files() {
  // The exception leaves before a Pellux exists, so there is no pointer to return and nothing to
  // free. The other refusals all end here, which keeps one message for every refused number of
  // arguments; a change of the text belongs in binding_msg, not in the single functions.
  throw std::invalid_argument(binding_msg::no_files);
}
// One file, or more than three: the same error, rather than Rcpp's "no valid
// constructor available for the argument list".
Pellux* refuse_one_file(SEXP) {
  // The argument is taken as a bare SEXP and is not looked at, so no conversion can fail first:
  // new(DeltaParser, "chars") and new(DeltaParser, 42) both end in the no_files message. With
  // tFileName as the parameter type, the second call would go through the file name conversion
  // before reaching this body.
  return refuse_without_files();
}
// A factory's number of arguments is part of its function type, and Rcpp compares that number with
// the call's, so each refused count needs a function of its own. Four is one more than the longest
// real constructor takes. If a constructor of four file names is ever added, this function and its
// registration have to go, or two entries would claim the same count.
Pellux* refuse_four_files(SEXP, SEXP, SEXP, SEXP) {
  return refuse_without_files();
}
// Five is the highest count refused with the package's own message. A call with six or more
// arguments fits no constructor and no factory here, and so ends in Rcpp's general error about the
// argument list.
Pellux* refuse_five_files(SEXP, SEXP, SEXP, SEXP, SEXP) {
  return refuse_without_files();
}
}  // namespace

// The class as R sees it: DeltaParser, made from two or three file names,
// with its methods in the order users meet them.
// clang-format off
RCPP_MODULE(delta_module) {
  // Rcpp tries the constructors first and the factories after them, and takes the first whose
  // argument count fits. The counts 2 and 3 and the counts 0, 1, 4 and 5 do not overlap, so the
  // order of these entries does not matter. R code calls a method by the quoted name, so changing
  // that string breaks its callers, while a member can be renamed on the C++ side alone. The
  // method type is deduced from the member pointer, which fails for an overloaded member: a second
  // form needs its own name, as matches_default has beside matches.
  Rcpp::class_<Pellux>("DeltaParser")
      .constructor<tFileName, tFileName>()
      .constructor<tFileName, tFileName, tFileName>()
      .factory(&refuse_without_files)
      .factory<SEXP>(&refuse_one_file)
      .factory<SEXP, SEXP, SEXP, SEXP>(&refuse_four_files)
      .factory<SEXP, SEXP, SEXP, SEXP, SEXP>(&refuse_five_files)

      // Characters: file and parse.
      .method("get_filename",                    &Pellux::get_filename)
      .method("is_parsed",                       &Pellux::is_parsed)
      .method("set_filename",                    &Pellux::set_filename)
      .method("set_filename_parse",              &Pellux::set_filename_parse)
      .method("parse_characters",                &Pellux::parse_characters)

      // Characters.
      .method("get_chars_nb",                    &Pellux::get_chars_nb)
      .method("get_char_type",                   &Pellux::get_char_type)
      .method("set_char_type",                   &Pellux::set_char_type)
      .method("get_char_feature",                &Pellux::get_char_feature)
      .method("get_char_unit",                   &Pellux::get_char_unit)
      .method("get_states_nb",                   &Pellux::get_states_nb)
      .method("get_state",                       &Pellux::get_state)
      .method("char_count",                      &Pellux::char_count)
      .method("char_feature",                    &Pellux::char_feature)
      .method("char_unit",                       &Pellux::char_unit)
      .method("char_type",                       &Pellux::char_type)
      .method("char_type_name",                  &Pellux::char_type_name)
      .method("state_count",                     &Pellux::state_count)
      .method("state_name",                      &Pellux::state_name)
      .method("states",                          &Pellux::states)
      .method("get_states",                      &Pellux::get_states)
      .method("set_char_type_by_name",           &Pellux::set_char_type_by_name)
      .method("get_char_type_name",              &Pellux::get_char_type_name)
      .method("get_chars_debug",                 &Pellux::get_chars_debug)

      // Items: file and parse.
      .method("get_items_filename",              &Pellux::get_items_filename)
      .method("is_items_parsed",                 &Pellux::is_items_parsed)
      .method("set_items_filename",              &Pellux::set_items_filename)
      .method("set_items_filename_parse",        &Pellux::set_items_filename_parse)
      .method("parse_items",                     &Pellux::parse_items)

      // Items.
      .method("get_items_nb",                    &Pellux::get_items_nb)
      .method("get_item_name",                   &Pellux::get_item_name)
      .method("get_item_name_comments",          &Pellux::get_item_name_comments)
      .method("get_attributes_nb",               &Pellux::get_attributes_nb)
      .method("get_attribute",                   &Pellux::get_attribute)
      .method("item_count",                      &Pellux::item_count)
      .method("item_name",                       &Pellux::item_name)
      .method("item_name_comments",              &Pellux::item_name_comments)
      .method("item_names",                      &Pellux::item_names)
      .method("item_names_comments",             &Pellux::item_names_comments)
      .method("get_item_names",                  &Pellux::get_item_names)
      .method("get_item_names_comments",         &Pellux::get_item_names_comments)
      .method("attribute_count",                 &Pellux::attribute_count)
      .method("attribute_string",                &Pellux::attribute_string)
      .method("item_attributes",                 &Pellux::item_attributes)
      .method("get_item_attributes",             &Pellux::get_item_attributes)
      .method("item_data",                       &Pellux::item_data)
      .method("item_data_comments",              &Pellux::item_data_comments)
      .method("get_item_data",                   &Pellux::get_item_data)
      .method("get_item_data_comments",          &Pellux::get_item_data_comments)
      .method("get_items_debug",                 &Pellux::get_items_debug)

      // Matching.
      .method("first_matching",                  &Pellux::first_matching)
      .method("first_matching_default",          &Pellux::first_matching_default)
      .method("next_matching",                   &Pellux::next_matching)
      .method("next_matching_default",           &Pellux::next_matching_default)
      .method("matches",                         &Pellux::matches)
      .method("matches_default",                 &Pellux::matches_default)
      .method("find_matching",                   &Pellux::find_matching)
      .method("find_matching_default",           &Pellux::find_matching_default)
      .method("find_all_matching",               &Pellux::find_all_matching)
      .method("find_all_matching_default",       &Pellux::find_all_matching_default)

      // Specifications: file and parse.
      .method("has_specifications",              &Pellux::has_specifications)
      .method("get_specs_filename",              &Pellux::get_specs_filename)
      .method("is_specs_parsed",                 &Pellux::is_specs_parsed)
      .method("set_specs_filename",              &Pellux::set_specs_filename)
      .method("set_specs_filename_parse",        &Pellux::set_specs_filename_parse)
      .method("parse_specs",                     &Pellux::parse_specs)

      // Implicit values.
      .method("get_implicit_value",              &Pellux::get_implicit_value)
      .method("get_implicit_value_default",      &Pellux::get_implicit_value_default)
      .method("get_all_implicit_values",         &Pellux::get_all_implicit_values)
      .method("get_all_implicit_values_default", &Pellux::get_all_implicit_values_default)
      .method("implicit_value",                  &Pellux::implicit_value)
      .method("implicit_value_default",          &Pellux::implicit_value_default)
      .method("implicit_values",                 &Pellux::implicit_values)
      .method("implicit_values_default",         &Pellux::implicit_values_default)

      // Dependent characters.
      .method("get_depchar_nb",                  &Pellux::get_depchar_nb)
      .method("get_depchar",                     &Pellux::get_depchar)
      .method("get_depchar_default",             &Pellux::get_depchar_default)
      .method("get_all_depchar",                 &Pellux::get_all_depchar)
      .method("is_dependent",                    &Pellux::is_dependent)
      .method("dependent_count",                 &Pellux::dependent_count)
      .method("dependent_characters",            &Pellux::dependent_characters)
      .method("get_all_dependencies",            &Pellux::get_all_dependencies)

      // Specifications file, short names.
      .method("specs_filename",                  &Pellux::specs_filename)
      .method("specs_parsed",                    &Pellux::specs_parsed)

      // Text dumps.
      .method("get_specs_debug",                 &Pellux::get_specs_debug)
      .method("retrieve_all_chars",              &Pellux::retrieve_all_chars)
      .method("retrieve_all_items",              &Pellux::retrieve_all_items)
      .method("retrieve_all_specs",              &Pellux::retrieve_all_specs)
      .method("retrieve_all",                    &Pellux::retrieve_all)

      // Version, and the dump under short headers.
      .method("get_version",                     &Pellux::get_version)
      .method("get_all_debug",                   &Pellux::get_all_debug);
}
// clang-format on
