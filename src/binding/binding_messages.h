/*
 * Gathers the fixed texts that the binding raises as errors, returns as results or shows on
 * progress bars. The constants are constexpr pointers to string literals with internal linkage, so
 * several source files can include them without clashing. Some are whole sentences, some are
 * fragments joined to a value at run time, and some are printf formats; a change of wording must
 * keep the edge spaces of the fragments and the placeholders of the formats.
 */
#ifndef PELLUX_BINDING_BINDING_MESSAGES_H
#define PELLUX_BINDING_BINDING_MESSAGES_H

// Every message of the binding that R users see, in one place; the parse
// messages are the core's (msg:: in delta/tDeltaError.h).
namespace binding_msg {
// Thrown by both Pellux constructors when a list is left unparsed without an exception; a parse
// that throws keeps its own message.
constexpr const char* failed_to_parse = "Failed to parse DELTA files";
constexpr const char* no_files =
    "DeltaParser needs a characters file and an items file: new(DeltaParser, chars, items) or "
    "new(DeltaParser, chars, items, specs)";
// Thrown by Pellux::require_specs when specifications are to be renamed or parsed in an object
// that has none.
constexpr const char* no_specifications = "No specifications object available";
// A result rather than an error: the specifications dump returns it for an object made from two
// files.
constexpr const char* no_specifications_text = "No specifications available";
constexpr const char* character_out_of_range = "Character number out of range";
constexpr const char* state_out_of_range = "State number out of range";
constexpr const char* item_out_of_range = "Item number out of range";
constexpr const char* attribute_out_of_range = "Attribute number out of range";
constexpr const char* invalid_type_name = "Invalid character type name";
constexpr const char* flag_is_na = "Expecting TRUE or FALSE, not NA";
constexpr const char* file_name_is_na = "Expecting a file name, not NA";
// The text of the reading error is appended directly, so the colon and space must stay at the end.
constexpr const char* key_states_argument = "key_states: ";
// match_of compares its argument with these three names, so a name added there has to be added
// here too.
constexpr const char* unknown_match = "match must be \"overlap\", \"subset\" or \"exact\"";
constexpr const char* observations_per_character = "One list of values per observed character";
constexpr const char* not_a_range = "A numeric observation is one or two finite numbers";
// "Character 4 is neither multistate nor numeric".
constexpr const char* not_observable_start = "Character ";
// Follows the character number directly; without the leading space, character 4 would read as "4is
// neither".
constexpr const char* not_observable_end = " is neither multistate nor numeric";
constexpr const char* brackets = "brackets must be two characters";
constexpr const char* page_texts = "The page's texts must be a list";
// An unfinished sentence: what is lacking is appended after the trailing space.
constexpr const char* page_texts_lack = "The page's texts lack a valid ";
constexpr const char* page_states = "The page's texts give a character the wrong states";
constexpr const char* page_descriptions = "The page's descriptions must be lists";
constexpr const char* page_phrase_na = "A phrase of the page's descriptions is NA";
constexpr const char* page_phrase_number = "A number of the page's descriptions names no phrase";
// Names five formats, while unknown_format names four, with "rtf" but neither "plain" nor "label",
// so the two cannot stand in for each other.
constexpr const char* rich_text_format =
    "format must be \"text\", \"markdown\", \"html\", \"plain\" or \"label\"";
constexpr const char* not_a_level = "The level is a whole number, 1 or more";
constexpr const char* not_reliabilities =
    "Reliabilities are numbers from 0 to 10, one per character";
constexpr const char* not_max_pairs = "The number of pairs is a number, 0 or more";
constexpr const char* unknown_format = "format must be \"text\", \"markdown\", \"html\" or \"rtf\"";
// A printf format that needs exactly one string argument.
constexpr const char* unknown_encoding = "Unknown encoding: %s";
constexpr const char* unknown_key_layout = "layout must be \"bracketed\" or \"indented\"";
// The option and the environment variable share one rule, a whole number from 1 up; separate texts
// tell the user which setting to correct.
constexpr const char* threads_option =
    "The option Pellux.threads must be one whole number, 1 or more: the threads a call uses";
constexpr const char* threads_variable =
    "The environment variable PELLUX_THREADS must be a whole number, 1 or more: the threads a "
    "call uses";
constexpr const char* paths_three = "paths must be three file names";
constexpr const char* path_one = "a path must be one file name";
constexpr const char* image_files = "the image files must be file names";
constexpr const char* tables_lack_column = "The tables lack a valid column ";
constexpr const char* names_and_cells = "The item names and cells must be character vectors";
constexpr const char* pieces_list = "pieces must be a list";
constexpr const char* pieces_kinds = "pieces must be raw or character vectors";
constexpr const char* texts_strings = "texts must be a character vector";
constexpr const char* unknown_token_style =
    "style must be \"claddis\", \"treetools\" or \"continuous\"";
// A printf format taking two strings and then an int, in that order. The leading asterisk and the
// commas inside the number are literal text.
constexpr const char* directive_too_many_numbers =
    "*%s (%s, line %d) lists more than 16,777,216 numbers: read it with its data set, whose "
    "counts bound them";

// The names of the progress bars of long calls.
constexpr const char* bar_building_the_key = "Building the key";
constexpr const char* bar_checking_the_data_set = "Checking the data set";
constexpr const char* bar_coding_the_characters = "Coding the characters";
constexpr const char* bar_coding_the_matrix = "Coding the matrix";
constexpr const char* bar_computing_distances = "Computing distances";
constexpr const char* bar_counting = "Summarising the data set";
constexpr const char* bar_describing_items = "Describing items";
constexpr const char* bar_finding_differences = "Finding differences";
constexpr const char* bar_identifying = "Identifying";
constexpr const char* bar_making_the_attribute_table = "Making the attribute table";
constexpr const char* bar_making_the_matrix = "Making the matrix";
constexpr const char* bar_ranking_characters = "Ranking characters";
// Shown by both Pellux constructors for the whole parse, whereas parse_items shows the items file
// bar below.
constexpr const char* bar_reading_the_data_set = "Reading the data set";
constexpr const char* bar_reading_the_items_file = "Reading the items file";
constexpr const char* bar_writing_the_page = "Writing the page";
constexpr const char* bar_writing_the_delta_files = "Writing the DELTA files";
constexpr const char* bar_writing_the_sdd_file = "Writing the SDD file";
constexpr const char* bar_reading_the_sdd_file = "Reading the SDD file";
constexpr const char* bar_comparing_items = "Comparing items";
constexpr const char* bar_diagnosing = "Diagnosing";
constexpr const char* bar_finding_inseparable_items = "Finding inseparable items";
constexpr const char* bar_separating = "Separating";
constexpr const char* bar_summarizing_items = "Summarizing items";
}  // namespace binding_msg

#endif
