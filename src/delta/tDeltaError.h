/*
 * Gives the DELTA parsers one exception type, two functions that fill printf-style formats, and
 * the formats themselves. A caller picks a msg constant and passes arguments that match its
 * placeholders in number, order and type; raise_error throws the filled text, formatted returns
 * it. Some constants are whole messages, others are details meant for the last %s of a frame such
 * as directive_error, so a detail is filled first and then passed on as text. Where the format
 * attribute is available, the compiler can check the arguments against the constant.
 */
#ifndef PELLUX_DELTA_TDELTAERROR_H
#define PELLUX_DELTA_TDELTAERROR_H

#include <stdexcept>
#include <string>

// The error raised by the DELTA parsers; what() is the finished message.
class tDeltaError : public std::runtime_error {
 public:
  // The base class keeps its own copy of the message, so the string passed in need not outlive the
  // call.
  explicit tDeltaError(const std::string& message) : std::runtime_error(message) {}
};

// Throws a tDeltaError whose message is format filled in printf-style.
// format is always one of the texts below, never outside data.
[[noreturn]] void raise_error(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The text of format filled in printf-style, as raise_error makes it,
// without raising it.
std::string formatted(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Every parse message, in one place.
namespace msg {
constexpr const char* unable_to_open = "Unable to open %s";
constexpr const char* error_reading = "Error reading %s";
// Raised for a header whose number is not the one before plus 1, such as "#5." after "#3."; %d is
// the line number the file has reached.
constexpr const char* character_sequence_break = "Parse error line %d : character sequence break";
// The same for states, which count from 1 again under each character: state 3 straight after state
// 1 raises it.
constexpr const char* state_sequence_break = "Parse error line %d : state sequence break";
constexpr const char* comment_end_missing = "Parse error : end of comment character '>' missing";
constexpr const char* error_parsing = "Error parsing %s";
// For a file that ends before the slash that closes an item name.
constexpr const char* item_name_without_attributes =
    "Error parsing %s : item name without attributes";
constexpr const char* erroneous_character_type = "Error parsing %s : erroneous character type";
// Takes five arguments in this order: the character number, the type asked for, the type it has,
// the reason, and the type it keeps. The reason is one of the three texts that follow.
constexpr const char* type_conflict =
    "*CHARACTER TYPES gives character %d type %s, which its type %s cannot become (%s): it stays "
    "%s";
constexpr const char* type_conflict_multistate = "a multistate character stays multistate";
constexpr const char* type_conflict_numeric = "a numeric character stays numeric";
constexpr const char* type_conflict_text = "a text character becomes numeric or stays text";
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
// The first value is an int, the second a double, printed without decimals: 2000000.0 appears as
// 2000000.
constexpr const char* diagnoses_too_large =
    "The diagnoses of %d items would name more than %.0f unresolved items in all: diagnose fewer "
    "items at a time, or among fewer";
constexpr const char* work_stopped = "The computation was stopped before its end";
constexpr const char* too_many_texts = "Too many distinct texts for one column";
// The character number comes first, the limit second; both are ints, so the compiler cannot notice
// a swap.
constexpr const char* too_many_states = "Character %d has more than %d states";
// Takes four doubles: items, gigabytes needed, pairs, gigabytes present. Integer counts must be
// converted before the call, as a variadic function does not convert them. A count such as
// 5000000000 pairs, too large for a 32-bit int, prints exactly this way.
constexpr const char* distances_too_large =
    "The distances between %.0f items would take %.1f GB of memory (%.0f pairs of 8 bytes), more "
    "than the %.1f GB this machine has";
constexpr const char* sdd_unreadable = "Cannot read %s as SDD: %s";
constexpr const char* sdd_no_dataset =
    "Cannot read %s as SDD: it holds no Datasets element with a Dataset";

// Directive files: the error of a directive names its file, line and name,
// then one of the details after it says what is malformed.
constexpr const char* directive_error = "Error parsing %s, line %d, *%s: %s";
constexpr const char* directive_no_arguments = "it takes no arguments, but \"%s\" follows";
constexpr const char* directive_file_name_missing = "a file name is missing";
constexpr const char* directive_file_name_line =
    "the file name \"%s\" takes its line, but \"%s\" follows on the next";
constexpr const char* directive_number = "\"%s\" is not a number";
constexpr const char* directive_number_missing = "a number is missing";
constexpr const char* directive_one_character = "one character number is expected, not \"%s\"";
constexpr const char* directive_character_range =
    "\"%s\" is not a character number or range such as 12 or 3-5";
constexpr const char* directive_item_range =
    "\"%s\" is not an item number or range such as 12 or 3-5";
constexpr const char* directive_number_range = "\"%s\" is not a number or range such as 0 or 3-5";
// The value and both limits are passed as finished texts, so whole and fractional limits can share
// this message.
constexpr const char* key_directive_value = "%s is not a number from %s to %s";
// The refused number comes first, the size of the data set second; the item message below keeps
// the same order.
constexpr const char* directive_character_out_of_range =
    "character %d is out of range (the data set has %d characters)";
constexpr const char* directive_item_out_of_range =
    "item %d is out of range (the data set has %d items)";
// The second %s is a sample entry that the caller supplies in the form its directive expects.
constexpr const char* directive_entry = "\"%s\" is not an entry such as %s";
constexpr const char* directive_type_code =
    "\"%s\" is not a character type: UM, OM, IN, RN or TE follows the comma";
constexpr const char* directive_set = "\"%s\" is not a set of characters such as 2-3:5";
constexpr const char* directive_before_entries =
    "\"%s\" comes before the first entry (an entry begins with #)";
constexpr const char* directive_entry_start = "\"%s\" does not begin an entry such as %s";
constexpr const char* directive_item_name_end = "the item name \"%s\" has no \"/\" to end it";
// The second %s is the closing delimiter that was looked for.
constexpr const char* directive_delimiter_end = "the text \"%s\" has no closing %s";
constexpr const char* directive_keyword_missing = "a keyword is missing";
constexpr const char* image_comment_end = "the annotation \"%s\" has no closing \">\"";
constexpr const char* image_before_file =
    "the annotation \"%s\" comes before the image file it belongs to";
// The format writes the @ itself, so the first argument is passed without it.
constexpr const char* image_position = "in @%s, \"%s\" is not a position or size";
constexpr const char* image_parameter =
    "in @%s, \"%s\" is not a parameter (x= y= w= h= m c n e p f= t= are)";
// This message and the three after it are complete: they name file, line and directive themselves
// and must not be put into directive_error. Their further argument is a file name here and in the
// one on irregular files, and an int limit in the other two.
constexpr const char* input_file_loop =
    "Error parsing %s, line %d, *%s: %s is being read already: the files would name each other "
    "without end";
constexpr const char* input_file_depth =
    "Error parsing %s, line %d, *%s: more than %d directive files are nested";
constexpr const char* input_file_not_regular =
    "Error parsing %s, line %d, *%s: %s is not a file that can be read as directives";
constexpr const char* input_file_count =
    "Error parsing %s, line %d, *%s: more than %d directive files are read";
// The directives of an identification page: the detail after directive_error.
constexpr const char* page_reliability = "the reliability %g is not a number from 0 to 10";
// The refused value is a double; %g writes 0.5 as 0.5 and 0.0 as 0.
constexpr const char* page_rbase = "the base %g is not a number of 1 or more";
constexpr const char* page_tolerance = "the tolerance %g is not a whole number, 0 or more";
constexpr const char* page_level = "the level %g is not a whole number, 1 or more";
constexpr const char* page_match_word =
    "\"%s\" is not a match setting: OVERLAP, SUBSET or EXACT, UNKNOWNS, INAPPLICABLES";
// The notes of a directive file: what was left unread, without an error.
constexpr const char* note_input_missing =
    "%s, line %d: *%s %s: there is no such file (%s); its directives are left out";
constexpr const char* note_item_not_found =
    "%s, line %d: *%s names the item \"%s\", which the data set does not have";
constexpr const char* note_key_states_unread =
    "%s, line %d: *KEY STATES is read against a data set's characters: its entries are kept as "
    "text";
// A directive file renumbered for chosen characters and items: what is left out.
constexpr const char* renumber_left_out = "%s, line %d: *%s is left out: %s";
// This text and the two after it are reasons for the last %s of renumber_left_out; the two that
// follow them are complete messages.
constexpr const char* renumber_unread = "its arguments cannot be renumbered as they are written";
constexpr const char* renumber_item_order =
    "it counts items in the order of the whole data set, which the written items do not keep";
constexpr const char* renumber_line_too_long =
    "renumbered, one of its lines would be longer than the 255 characters a line holds";
constexpr const char* renumber_character_left_out =
    "%s, line %d: *%s is left out: it names character %d, which is not written";
constexpr const char* renumber_data_file =
    "%s is left out: it holds a characters or items list, whose numbers are not renumbered";
}  // namespace msg

#endif
