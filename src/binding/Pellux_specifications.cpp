/*
 * Answers questions about implicit values and dependent characters, testing for specifications and
 * for valid numbers before the specifications are asked. Ranges come from the character list,
 * directly or through has_state. The whole-data-set queries walk the characters from 1 upwards, so
 * their own loops keep the character numbers in range.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "binding/Pellux.h"

// A failed check gives the neutral answer, never an error: these queries are
// asked of objects with and without specifications alike.

int Pellux::get_implicit_value(int char_num, int which) const {
  const tDeltaSpecs* specs = find_specs();
  if (!specs || char_num < 1 || char_num > delta->chars->get_chars_nb()) return 0;
  return specs->get_implicit_value(char_num, which);
}

Rcpp::IntegerVector Pellux::get_all_implicit_values(int which) const {
  const tDeltaSpecs* specs = find_specs();
  const int chars_nb = delta->chars->get_chars_nb();
  // Filled with NA first, so without specifications the result still has one entry per character;
  // with them every entry is overwritten.
  Rcpp::IntegerVector values(chars_nb, NA_INTEGER);
  if (specs)
    for (int char_num = 1; char_num <= chars_nb; ++char_num)
      values[char_num - 1] = specs->get_implicit_value(char_num, which);
  return values;
}

int Pellux::get_depchar_nb(int char_num, int state_num) const {
  const tDeltaSpecs* specs = find_specs();
  // The null test is first, and has_state must pass before the numbers are handed on.
  if (!specs || !has_state(char_num, state_num)) return 0;
  return specs->get_depchar_nb(char_num, state_num);
}

int Pellux::get_depchar(int char_num, int state_num, int dep_index) const {
  const tDeltaSpecs* specs = find_specs();
  if (!specs || !has_state(char_num, state_num)) return 0;
  return specs->get_depchar(char_num, state_num, dep_index);
}

// A character named twice in a rule is counted twice; the surplus positions
// answer 0 and are left out.
Rcpp::IntegerVector Pellux::get_all_depchar(int char_num, int state_num) const {
  const tDeltaSpecs* specs = find_specs();
  if (!specs || !has_state(char_num, state_num)) return Rcpp::IntegerVector(0);
  const std::vector<int> dependents = specs->get_all_depchar(char_num, state_num);
  return Rcpp::IntegerVector(dependents.begin(), dependents.end());
}

bool Pellux::is_dependent(int dep_char_num, int char_num, int state_num) const {
  const tDeltaSpecs* specs = find_specs();
  const int chars_nb = delta->chars->get_chars_nb();
  if (!specs || dep_char_num < 1 || dep_char_num > chars_nb || !has_state(char_num, state_num))
    return false;
  return specs->is_dependent(dep_char_num, char_num, state_num) == 1;
}

Rcpp::List Pellux::get_all_dependencies() const {
  const tDeltaSpecs* specs = find_specs();
  if (!specs) return Rcpp::List();
  // Gathered in vectors because the number of non-empty rules is known only after the walk.
  std::vector<Rcpp::IntegerVector> dependencies;
  std::vector<std::string> names;
  const int chars_nb = delta->chars->get_chars_nb();
  for (int char_num = 1; char_num <= chars_nb; ++char_num) {
    // A character with 0 states skips the inner loop and adds nothing.
    const int states_nb = delta->chars->get_states_nb(char_num);
    for (int state_num = 1; state_num <= states_nb; ++state_num) {
      // The count is tested first so that a state without a rule costs no R vector; the vector is
      // tested as well, so no empty entry gets in.
      if (specs->get_depchar_nb(char_num, state_num) <= 0) continue;
      Rcpp::IntegerVector dependents = get_all_depchar(char_num, state_num);
      if (dependents.size() == 0) continue;
      dependencies.push_back(dependents);
      // Pushed together with its vector, so both stay at the same index. State 2 of character 4 is
      // named "4,2".
      names.push_back(std::to_string(char_num) + "," + std::to_string(state_num));
    }
  }
  Rcpp::List result(dependencies.begin(), dependencies.end());
  // Names are set only when there are entries, so an empty result is a plain list without names.
  if (!names.empty()) result.names() = names;
  return result;
}
