#include <stdexcept>

#include "binding/Pellux.h"
#include "binding/binding_messages.h"

namespace {
struct tTypeName {
  int code;
  const char* name;
};

// The R names of the five type codes; any other code reads as "unknown".
constexpr tTypeName type_names[] = {
    {char_unordered_multistate, "unordered_multistate"},
    {char_ordered_multistate, "ordered_multistate"},
    {char_integer_numeric, "integer_numeric"},
    {char_real_numeric, "real_numeric"},
    {char_text, "text"},
};
constexpr const char* unknown_type_name = "unknown";
}  // namespace

int Pellux::get_chars_nb() const {
  return delta->chars->get_chars_nb();
}

int Pellux::get_char_type(int char_num) const {
  check_character(char_num);
  return delta->chars->get_char_type(char_num);
}

void Pellux::set_char_type(int char_num, int type_code) {
  check_character(char_num);
  drop_coded_matrix();
  delta->chars->set_char_type(char_num, type_code);
  // Key states read a character as numeric or multistate by its type.
  if (tDeltaSpecs* specs = find_specs()) specs->read_key_states();
}

// The name is checked before the character: an unknown name is the error
// reported even when the character number is out of range too.
void Pellux::set_char_type_by_name(int char_num, const std::string& type_name) {
  for (const tTypeName& entry : type_names) {
    if (type_name == entry.name) {
      set_char_type(char_num, entry.code);
      return;
    }
  }
  throw std::invalid_argument(binding_msg::invalid_type_name);
}

std::string Pellux::get_char_type_name(int char_num) const {
  // get_char_type does the range check, so a bad number throws here and never reads as "unknown".
  const int code = get_char_type(char_num);
  for (const tTypeName& entry : type_names)
    if (code == entry.code) return entry.name;
  return unknown_type_name;
}

std::string Pellux::get_char_feature(int char_num) const {
  check_character(char_num);
  return std::string(delta->chars->get_char_feature(char_num));
}

std::string Pellux::get_char_unit(int char_num) const {
  check_character(char_num);
  return std::string(delta->chars->get_char_unit(char_num));
}

int Pellux::get_states_nb(int char_num) const {
  check_character(char_num);
  return delta->chars->get_states_nb(char_num);
}

std::string Pellux::get_state(int char_num, int state_num) const {
  check_state(char_num, state_num);
  return std::string(delta->chars->get_state(char_num, state_num));
}

std::vector<std::string> Pellux::get_states(int char_num) const {
  const int states_nb = get_states_nb(char_num);
  std::vector<std::string> texts;
  // The guard keeps a negative count from turning into a huge size_t in the cast; the loop below
  // then runs zero times as well.
  texts.reserve(states_nb > 0 ? static_cast<size_t>(states_nb) : 0);
  // States count from 1 but the vector from 0: with 3 states, state 1 lands in texts[0] and state
  // 3 in texts[2].
  for (int state_num = 1; state_num <= states_nb; ++state_num)
    texts.emplace_back(delta->chars->get_state(char_num, state_num));
  return texts;
}
