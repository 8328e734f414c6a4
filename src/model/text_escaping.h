#ifndef PELLUX_MODEL_TEXT_ESCAPING_H
#define PELLUX_MODEL_TEXT_ESCAPING_H

#include <string>
#include <string_view>

// The characters of plain text written into an output format so that none
// of it is read as that format's markup: the entities and escapes of each
// format, which tRichText (the writer of every text from the data) and the
// XML writers use. Texts are UTF-8.

// Whether markdown needs a backslash before c anywhere in a line: its marks
// of emphasis, code, links, images, autolinks, tags, entities, table cells,
// headings, strike-through, sub- and superscripts and maths (a ':' only
// where it makes a link, which the writer of a text sees).
bool is_markdown_mark(char c);
// Escapes the start of a markdown line at position at (after its
// indentation) where it would begin a list item, a heading or a rule
// ("- ", "+ ", "12. ", "3) ", "=", "-"): a backslash before the mark.
void guard_markdown_line(std::string& line, size_t at);

// Appends c to out as HTML text: &, <, >, " and ' as entities.
void append_html(std::string& out, char c);

// Appends text to out as a part of a URL: ASCII letters, digits, "-._~"
// and the bytes of also_kept as they are, every other byte as %XX.
void append_percent_encoded(std::string& out, std::string_view text, std::string_view also_kept);

// Appends the Unicode character code to out as RTF text: "\", "{" and "}"
// escaped, characters beyond ASCII as \uN? (two for those beyond 16 bits),
// control characters as blanks.
void append_rtf(std::string& out, unsigned code);

// The Unicode character of the UTF-8 sequence at text[at], and its length in
// bytes (at least 1); U+FFFD for a byte that begins no sequence.
unsigned utf8_code_at(std::string_view text, size_t at, size_t& length);
// The number of characters of a UTF-8 text (each byte that begins no sequence counts one).
size_t utf8_length(std::string_view text);

#endif
