#ifndef PELLUX_DIRECTIVES_DIRECTIVE_TEXT_H
#define PELLUX_DIRECTIVES_DIRECTIVE_TEXT_H

#include <string>
#include <string_view>

// Steps on the texts of directives that their readers share: the arguments
// of a directive run over lines, so that a line end counts as a blank.

// Whether c is a blank, a tab or a line end.
bool is_space(char c);

// The text without the blanks, tabs and line ends at its ends; empty when it holds nothing else.
std::string_view trimmed(std::string_view text);

// The text with each run of blanks, tabs and line ends made one blank, its
// ends trimmed; empty when it holds nothing else.
std::string squeezed(std::string_view text);

#endif
