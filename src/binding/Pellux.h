#ifndef PELLUX_BINDING_PELLUX_H
#define PELLUX_BINDING_PELLUX_H

#include <Rcpp.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/arguments.h"
#include "binding/tRWork.h"
#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// The object behind the R class DeltaParser: one DELTA data set, parsed when
// the object is made. Numbers are 1-based at every interface. Methods that
// check their numbers throw std::out_of_range; the others answer a neutral
// result. Every exception reaches R as an error carrying its message.
class Pellux {
 public:
  // Parses the characters, then the items file; throws when either is left unparsed.
  Pellux(const std::string& chars_name, const std::string& items_name);
  // Parses the characters, items, then specifications file; throws when one is left unparsed.
  Pellux(const std::string& chars_name, const std::string& items_name,
         const std::string& specs_name);
  Pellux(const Pellux&) = delete;
  Pellux& operator=(const Pellux&) = delete;

  // File and parse life cycle (Pellux.cpp).

  // The characters file name.
  std::string get_filename() const;
  // Whether the characters are parsed.
  bool is_parsed() const;
  // A new characters file, parsed at once.
  void set_filename(const tFileName& name);
  // A new characters file, parsed at once only when parse is true.
  void set_filename_parse(const tFileName& name, tFlag parse);
  // Parses the characters file again; false when it ended inside a text.
  bool parse_characters();
  // The items file name.
  std::string get_items_filename() const;
  // Whether the items are parsed.
  bool is_items_parsed() const;
  // A new items file, parsed at once.
  void set_items_filename(const tFileName& name);
  // A new items file, parsed at once only when parse is true.
  void set_items_filename_parse(const tFileName& name, tFlag parse);
  // Parses the items file again; false when it ended right after an item name.
  bool parse_items();
  // Whether the object was made with a specifications file.
  bool has_specifications() const;
  // The specifications file name; "" without specifications.
  std::string get_specs_filename() const;
  std::string specs_filename() const { return get_specs_filename(); }
  // Whether the specifications are parsed; false without specifications.
  bool is_specs_parsed() const;
  bool specs_parsed() const { return is_specs_parsed(); }
  // A new specifications file, parsed at once; throws without specifications.
  void set_specs_filename(const tFileName& name);
  // A new specifications file, parsed at once only when parse is true; throws without them.
  void set_specs_filename_parse(const tFileName& name, tFlag parse);
  // Parses the specifications file again; throws without specifications.
  bool parse_specs();
  // The fixed version text "0.20 (August 2001) - R integration".
  std::string get_version() const;

  // Character queries (Pellux_characters.cpp); each checks its character, then its state.

  // Number of characters.
  int get_chars_nb() const;
  int char_count() const { return get_chars_nb(); }
  // The stored type code, whatever its value.
  int get_char_type(int char_num) const;
  int char_type(int char_num) const { return get_char_type(char_num); }
  // Stores any type code.
  void set_char_type(int char_num, int type_code);
  // Stores the code of a type name; any other name throws, before the character is checked.
  void set_char_type_by_name(int char_num, const std::string& type_name);
  // The R type name of the code; "unknown" for a code outside the five.
  std::string get_char_type_name(int char_num) const;
  std::string char_type_name(int char_num) const { return get_char_type_name(char_num); }
  // The feature text.
  std::string get_char_feature(int char_num) const;
  std::string char_feature(int char_num) const { return get_char_feature(char_num); }
  // The unit of a numeric character; "" for any other.
  std::string get_char_unit(int char_num) const;
  std::string char_unit(int char_num) const { return get_char_unit(char_num); }
  // Number of states of a multistate character; 0 for any other.
  int get_states_nb(int char_num) const;
  int state_count(int char_num) const { return get_states_nb(char_num); }
  // The text of one state.
  std::string get_state(int char_num, int state_num) const;
  std::string state_name(int char_num, int state_num) const {
    return get_state(char_num, state_num);
  }
  // All state texts in order; empty for a character without states.
  std::vector<std::string> get_states(int char_num) const;
  std::vector<std::string> states(int char_num) const { return get_states(char_num); }

  // Item queries (Pellux_items.cpp); each checks its item, then its attribute.

  // Number of items.
  int get_items_nb() const;
  int item_count() const { return get_items_nb(); }
  // The item name as stored, comments included.
  std::string get_item_name(int item_num) const;
  std::string item_name(int item_num) const { return get_item_name(item_num); }
  // The item name, without its comments when with_comments is false.
  std::string get_item_name_comments(int item_num, tFlag with_comments) const;
  std::string item_name_comments(int item_num, tFlag with_comments) const {
    return get_item_name_comments(item_num, with_comments);
  }
  // All item names as stored; empty without items.
  Rcpp::CharacterVector get_item_names() const;
  Rcpp::CharacterVector item_names() const { return get_item_names(); }
  // All item names, without their comments when with_comments is false; empty without items.
  Rcpp::CharacterVector get_item_names_comments(tFlag with_comments) const;
  Rcpp::CharacterVector item_names_comments(tFlag with_comments) const {
    return get_item_names_comments(with_comments);
  }
  // Number of attributes of the item.
  int get_attributes_nb(int item_num) const;
  int attribute_count(int item_num) const { return get_attributes_nb(item_num); }
  // One attribute written as text: number, <comment>, comma, values as written.
  std::string get_attribute(int item_num, int attr_num) const;
  std::string attribute_string(int item_num, int attr_num) const {
    return get_attribute(item_num, attr_num);
  }
  // Data frame of the attributes (character, attribute, comment); no rows without attributes.
  Rcpp::DataFrame get_item_attributes(int item_num) const;
  Rcpp::DataFrame item_attributes(int item_num) const { return get_item_attributes(item_num); }
  // List of item_num, item_name (as stored) and attributes.
  Rcpp::List get_item_data(int item_num) const;
  Rcpp::List item_data(int item_num) const { return get_item_data(item_num); }
  // List of item_num, item_name (without comments when with_comments is false) and attributes.
  Rcpp::List get_item_data_comments(int item_num, tFlag with_comments) const;
  Rcpp::List item_data_comments(int item_num, tFlag with_comments) const {
    return get_item_data_comments(item_num, with_comments);
  }

  // Matching queries (Pellux_matching.cpp); the searches move the item list's
  // search cursor. Only matches checks its item; a character is never checked.

  // The first agreeing item; 0 when none agrees.
  int first_matching(int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                     tFlag use_extremes);
  int first_matching_default(int char_num, Rcpp::NumericVector values) {
    return first_matching(char_num, values, true, true);
  }
  // The next agreeing item after the cursor; 0 when there is none.
  int next_matching(int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                    tFlag use_extremes);
  int next_matching_default(int char_num, Rcpp::NumericVector values) {
    return next_matching(char_num, values, true, true);
  }
  // Whether the item agrees with the values.
  bool matches(int item_num, int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
               tFlag use_extremes) const;
  bool matches_default(int item_num, int char_num, Rcpp::NumericVector values) const {
    return matches(item_num, char_num, values, true, true);
  }
  // All agreeing items in increasing order; empty when none agrees.
  Rcpp::IntegerVector find_all_matching(int char_num, Rcpp::NumericVector values,
                                        tFlag exclude_unknown, tFlag use_extremes);
  Rcpp::IntegerVector find_matching(int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                                    tFlag use_extremes) {
    return find_all_matching(char_num, values, exclude_unknown, use_extremes);
  }
  Rcpp::IntegerVector find_all_matching_default(int char_num, Rcpp::NumericVector values) {
    return find_all_matching(char_num, values, true, true);
  }
  Rcpp::IntegerVector find_matching_default(int char_num, Rcpp::NumericVector values) {
    return find_all_matching_default(char_num, values);
  }

  // Specifications queries (Pellux_specifications.cpp); none throws.

  // Implicit value which (1 or 2) of a character; 0 without specifications or out of range.
  int get_implicit_value(int char_num, int which) const;
  int implicit_value(int char_num, int which) const { return get_implicit_value(char_num, which); }
  int get_implicit_value_default(int char_num) const { return get_implicit_value(char_num, 1); }
  int implicit_value_default(int char_num) const { return get_implicit_value_default(char_num); }
  // Implicit value which of every character; all NA without specifications.
  Rcpp::IntegerVector get_all_implicit_values(int which) const;
  Rcpp::IntegerVector implicit_values(int which) const { return get_all_implicit_values(which); }
  Rcpp::IntegerVector get_all_implicit_values_default() const { return get_all_implicit_values(1); }
  Rcpp::IntegerVector implicit_values_default() const { return get_all_implicit_values_default(); }
  // Dependent characters named for a state, repeats counted; 0 without a rule.
  int get_depchar_nb(int char_num, int state_num) const;
  int dependent_count(int char_num, int state_num) const {
    return get_depchar_nb(char_num, state_num);
  }
  // The dep_index-th dependent character in increasing order; 0 when there is none.
  int get_depchar(int char_num, int state_num, int dep_index) const;
  int get_depchar_default(int char_num, int state_num) const {
    return get_depchar(char_num, state_num, 1);
  }
  // The dependent characters of a state in increasing order; empty without a rule.
  Rcpp::IntegerVector get_all_depchar(int char_num, int state_num) const;
  Rcpp::IntegerVector dependent_characters(int char_num, int state_num) const {
    return get_all_depchar(char_num, state_num);
  }
  // Whether dep_char_num depends on the state of char_num; false without a rule.
  bool is_dependent(int dep_char_num, int char_num, int state_num) const;
  // Every non-empty dependency, named "character,state"; empty without specifications.
  Rcpp::List get_all_dependencies() const;

  // The data set and its coded matrix, for the binding's functions that hand
  // R whole columns (model_columns.cpp).

  // The data set.
  const tDelta& data_set() const { return *delta; }
  // The coded matrix of the lists as they are, built on the threads of work
  // on the first call after the object was made or a list changed; a stop
  // of the work leaves none built.
  const tCodedMatrix& coded_matrix(tWork& work);
  // The same for a call from R: a stop that R asks for goes on in R.
  const tCodedMatrix& coded_matrix(tRWork& r_work) {
    return *r_work.run([&](tWork& work) { return &coded_matrix(work); });
  }
  // Throws std::out_of_range "Character number out of range" unless the character exists.
  void check_character(int char_num) const;
  // Throws std::out_of_range "Item number out of range" unless the item exists.
  void check_item(int item_num) const;

  // Text dumps (Pellux_dumps.cpp); the lists' dump routines write nothing.

  // The characters dump.
  std::string get_chars_debug() const;
  std::string retrieve_all_chars() const { return get_chars_debug(); }
  // The items dump.
  std::string get_items_debug() const;
  std::string retrieve_all_items() const { return get_items_debug(); }
  // The specifications dump; "No specifications available" without specifications.
  std::string get_specs_debug() const;
  std::string retrieve_all_specs() const { return get_specs_debug(); }
  // The dumps under short headers.
  std::string get_all_debug() const;
  // The dumps under framed headers.
  std::string retrieve_all() const;

 private:
  // The range checks shared by the query methods; each throws std::out_of_range.
  void check_state(int char_num, int state_num) const;
  void check_attribute(int item_num, int attr_num) const;
  // The specifications, or nullptr for an object made from two files.
  tDeltaSpecs* find_specs() const;
  // The specifications; throws std::runtime_error for an object made from two files.
  tDeltaSpecs& require_specs() const;
  // Whether the character is in range and has the state; the specifications queries' check.
  bool has_state(int char_num, int state_num) const;
  // Forgets the coded matrix: a list is about to change.
  void drop_coded_matrix() { coded.reset(); }

  std::unique_ptr<tDelta> delta;
  std::unique_ptr<tCodedMatrix> coded;  // null until asked for, and after a change
};

#endif
