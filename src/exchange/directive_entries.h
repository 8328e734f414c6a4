#ifndef PELLUX_EXCHANGE_DIRECTIVE_ENTRIES_H
#define PELLUX_EXCHANGE_DIRECTIVE_ENTRIES_H

#include <string>
#include <vector>

// The entries of the directives that the writers write anew from numbers,
// in the forms the specifications reader takes.

// Entries "from[-to],value" for the runs of consecutive numbers that have the
// same value text, separated by blanks; values[k] is the value of number
// k + 1, empty for a number without an entry. Empty when no number has one.
std::string entry_runs(const std::vector<std::string>& values);

// Ascending distinct numbers as runs "a-b" or "a", joined by separator; empty for none.
std::string number_runs(const std::vector<int>& numbers, char separator);

// The DELTA code of a character type: "UM", "OM", "IN", "RN" or "TE"
// (unordered multistate for any other code).
const char* type_code(int type);

// The number as text: digits, with '-' when negative.
std::string number_text(long long value);

// Appends the number with up to 17 significant digits, the shortest that read
// back the same, '.' as the decimal point in any locale.
void append_number(std::string& out, double value);

#endif
