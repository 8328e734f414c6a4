/*
 * Builds a parsed data set from two or three files, lets its files be renamed and read again, and
 * keeps the coded matrix in step with it. Both constructors run the parse through a tRWork and
 * accept the result only when the lists report themselves parsed. Each method that changes or
 * rereads a list first drops the coded matrix, and coded_matrix builds it again on the next
 * request. The check methods turn a bad 1-based number into an exception before the lists are
 * asked about it.
 */
#include "binding/Pellux.h"

#include <stdexcept>

#include "binding/binding_messages.h"

namespace {
constexpr const char* version_text = "0.20 (August 2001) - R integration";
}  // namespace

// A parse that fails with an error throws out of tDelta's constructor, and
// the lists built so far are released; a parse that merely stops short
// leaves its list unparsed, which is checked here.
Pellux::Pellux(const std::string& chars_name, const std::string& items_name) {
  tRWork r_work(binding_msg::bar_reading_the_data_set);
  delta = r_work.run([&](tWork& work) {
    return std::make_unique<tDelta>(chars_name.c_str(), items_name.c_str(), 1, work);
  });
  if (!delta->chars->is_parsed() || !delta->items->is_parsed())
    throw std::runtime_error(binding_msg::failed_to_parse);
}

Pellux::Pellux(const std::string& chars_name, const std::string& items_name,
               const std::string& specs_name) {
  tRWork r_work(binding_msg::bar_reading_the_data_set);
  delta = r_work.run([&](tWork& work) {
    return std::make_unique<tDelta>(chars_name.c_str(), items_name.c_str(), specs_name.c_str(), 1,
                                    work);
  });
  // Specifications count only when the object exists, so the null test must come before is_parsed.
  if (!delta->chars->is_parsed() || !delta->items->is_parsed() ||
      (delta->specs && !delta->specs->is_parsed()))
    throw std::runtime_error(binding_msg::failed_to_parse);
}

std::string Pellux::get_filename() const {
  return delta->chars->get_filename();
}

bool Pellux::is_parsed() const {
  return delta->chars->is_parsed() == 1;
}

void Pellux::set_filename(const tFileName& name) {
  drop_coded_matrix();
  delta->chars->set_filename(name.c_str(), 1);
}

void Pellux::set_filename_parse(const tFileName& name, tFlag parse) {
  // Dropping comes before the change, so a parse that throws halfway cannot leave a matrix of the
  // old list behind.
  drop_coded_matrix();
  delta->chars->set_filename(name.c_str(), parse ? 1 : 0);
}

bool Pellux::parse_characters() {
  drop_coded_matrix();
  return delta->chars->parse_characters() == 1;
}

std::string Pellux::get_items_filename() const {
  return delta->items->get_filename();
}

bool Pellux::is_items_parsed() const {
  return delta->items->is_parsed() == 1;
}

void Pellux::set_items_filename(const tFileName& name) {
  set_items_filename_parse(name, true);
}

void Pellux::set_items_filename_parse(const tFileName& name, tFlag parse) {
  drop_coded_matrix();
  // The name is stored with parsing off, because the parse has to go through parse_items, which
  // runs it under a tRWork with its progress bar. Passing 1 here would read the file outside that
  // bar.
  delta->items->set_filename(name.c_str(), 0);
  // The result is not passed on: a parse that stops short raises nothing here, and callers learn
  // of it from is_items_parsed.
  if (parse) parse_items();
}

bool Pellux::parse_items() {
  drop_coded_matrix();
  tRWork r_work(binding_msg::bar_reading_the_items_file);
  return r_work.run([&](tWork& work) { return delta->items->parse_items(work); }) == 1;
}

bool Pellux::has_specifications() const {
  return find_specs() != nullptr;
}

std::string Pellux::get_specs_filename() const {
  const tDeltaSpecs* specs = find_specs();
  return specs ? specs->get_filename() : std::string();
}

bool Pellux::is_specs_parsed() const {
  const tDeltaSpecs* specs = find_specs();
  return specs && specs->is_parsed() == 1;
}

void Pellux::set_specs_filename(const tFileName& name) {
  drop_coded_matrix();
  require_specs().set_filename(name.c_str(), 1);
}

void Pellux::set_specs_filename_parse(const tFileName& name, tFlag parse) {
  drop_coded_matrix();
  require_specs().set_filename(name.c_str(), parse ? 1 : 0);
}

bool Pellux::parse_specs() {
  drop_coded_matrix();
  return require_specs().parse_specs() == 1;
}

std::string Pellux::get_version() const {
  return version_text;
}

void Pellux::check_character(int char_num) const {
  if (char_num < 1 || char_num > delta->chars->get_chars_nb())
    throw std::out_of_range(binding_msg::character_out_of_range);
}

void Pellux::check_state(int char_num, int state_num) const {
  // The character must be checked first, since its number is used to look up the state count. With
  // 3 states, 1 to 3 pass and 0 or 4 throw; a character without states refuses every number.
  check_character(char_num);
  if (state_num < 1 || state_num > delta->chars->get_states_nb(char_num))
    throw std::out_of_range(binding_msg::state_out_of_range);
}

void Pellux::check_item(int item_num) const {
  if (item_num < 1 || item_num > delta->items->get_items_nb())
    throw std::out_of_range(binding_msg::item_out_of_range);
}

void Pellux::check_attribute(int item_num, int attr_num) const {
  check_item(item_num);
  if (attr_num < 1 || attr_num > delta->items->get_attributes_nb(item_num))
    throw std::out_of_range(binding_msg::attribute_out_of_range);
}

const tCodedMatrix& Pellux::coded_matrix(tWork& work) {
  if (!coded) {
    // The member is assigned only after construction succeeds, so an exception leaves it null and
    // the next call starts afresh. The reference returned below lasts until a list changes,
    // because dropping the matrix destroys it.
    coded = std::make_unique<tCodedMatrix>(*delta->chars, *delta->items, find_specs(), work);
  }
  return *coded;
}

tDeltaSpecs* Pellux::find_specs() const {
  return delta->specs.get();
}

tDeltaSpecs& Pellux::require_specs() const {
  tDeltaSpecs* specs = find_specs();
  if (!specs) throw std::runtime_error(binding_msg::no_specifications);
  return *specs;
}

bool Pellux::has_state(int char_num, int state_num) const {
  const int chars_nb = delta->chars->get_chars_nb();
  // The order of the tests matters: the state count is asked for only once the character is known
  // to be in range. Unlike check_state, a bad number gives false instead of an exception.
  return char_num >= 1 && char_num <= chars_nb && state_num >= 1 &&
         state_num <= delta->chars->get_states_nb(char_num);
}
