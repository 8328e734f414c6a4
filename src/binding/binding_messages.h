#ifndef PELLUX_BINDING_BINDING_MESSAGES_H
#define PELLUX_BINDING_BINDING_MESSAGES_H

// Every message of the binding that R users see, in one place; the parse
// messages are the core's (msg:: in delta/tDeltaError.h).
namespace binding_msg {
constexpr const char* failed_to_parse = "Failed to parse DELTA files";
constexpr const char* no_files =
    "DeltaParser needs a characters file and an items file: new(DeltaParser, chars, items) or "
    "new(DeltaParser, chars, items, specs)";
constexpr const char* no_specifications = "No specifications object available";
constexpr const char* no_specifications_text = "No specifications available";
constexpr const char* character_out_of_range = "Character number out of range";
constexpr const char* state_out_of_range = "State number out of range";
constexpr const char* item_out_of_range = "Item number out of range";
constexpr const char* attribute_out_of_range = "Attribute number out of range";
constexpr const char* invalid_type_name = "Invalid character type name";
constexpr const char* flag_is_na = "Expecting TRUE or FALSE, not NA";
constexpr const char* file_name_is_na = "Expecting a file name, not NA";
constexpr const char* unknown_encoding = "Unknown encoding: %s";
constexpr const char* unknown_match = "match must be \"overlap\", \"subset\" or \"exact\"";
constexpr const char* not_a_level = "The level is a whole number, 1 or more";
constexpr const char* not_reliabilities =
    "Reliabilities are numbers from 0 to 10, one per character";
constexpr const char* not_max_pairs = "The number of pairs is a number, 0 or more";
constexpr const char* unknown_key_format =
    "format must be \"text\", \"markdown\", \"html\" or \"rtf\"";
constexpr const char* unknown_key_layout = "layout must be \"bracketed\" or \"indented\"";
constexpr const char* threads_option =
    "The option Pellux.threads must be one whole number, 1 or more: the threads a call uses";
constexpr const char* threads_variable =
    "The environment variable PELLUX_THREADS must be a whole number, 1 or more: the threads a "
    "call uses";
constexpr const char* directive_too_many_numbers =
    "*%s (%s, line %d) lists more than 16,777,216 numbers: read it with its data set, whose "
    "counts bound them";
}  // namespace binding_msg

#endif
