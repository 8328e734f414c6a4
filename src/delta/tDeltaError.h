#ifndef PELLUX_DELTA_TDELTAERROR_H
#define PELLUX_DELTA_TDELTAERROR_H

#include <stdexcept>
#include <string>

// The error raised by the DELTA parsers; what() is the finished message.
class tDeltaError : public std::runtime_error {
 public:
  explicit tDeltaError(const std::string& message) : std::runtime_error(message) {}
};

// Throws a tDeltaError whose message is format filled in printf-style.
// format is always one of the texts below, never outside data.
[[noreturn]] void raise_error(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Every parse message, in one place.
namespace msg {
constexpr const char* unable_to_open = "Unable to open %s";
constexpr const char* error_reading = "Error reading %s";
constexpr const char* character_sequence_break = "Parse error line %d : character sequence break";
constexpr const char* state_sequence_break = "Parse error line %d : state sequence break";
constexpr const char* comment_end_missing = "Parse error : end of comment character '>' missing";
constexpr const char* error_parsing = "Error parsing %s";
constexpr const char* item_name_without_attributes =
    "Error parsing %s : item name without attributes";
constexpr const char* erroneous_character_type = "Error parsing %s : erroneous character type";
constexpr const char* incompatible_character_type =
    "Error parsing %s : incompatible character type between chars and specs file for character %d";
constexpr const char* error_parsing_rule = "Error parsing %s : %s";
constexpr const char* character_out_of_range =
    "Error parsing %s : character number %d out of range";
constexpr const char* too_high_state_number = "Too high state number, not considered";
constexpr const char* key_states_entry =
    "Key states: \"%s\" is not an entry such as 2,~199/200-499/500~ or 8,1-3/4-6/7";
constexpr const char* key_states_character_out_of_range =
    "Key states: character number %d out of range (the data set has %d characters)";
constexpr const char* key_states_not_keyable =
    "Key states: character %d is neither multistate nor numeric";
constexpr const char* key_states_spec = "Key states of character %d: \"%s\" is not a key state";
constexpr const char* key_states_no_state =
    "Key states of character %d: the character has no state %d";
constexpr const char* diagnoses_too_large =
    "The diagnoses of %d items would name more than %.0f unresolved items in all: diagnose fewer "
    "items at a time, or among fewer";
constexpr const char* work_stopped = "The computation was stopped before its end";
constexpr const char* too_many_texts = "Too many distinct texts for one column";
constexpr const char* too_many_states = "Character %d has more than %d states";
constexpr const char* distances_too_large =
    "The distances between %.0f items would take %.1f GB of memory (%.0f pairs of 8 bytes), more "
    "than the %.1f GB this machine has";
}  // namespace msg

#endif
