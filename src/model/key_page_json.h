#ifndef PELLUX_MODEL_KEY_PAGE_JSON_H
#define PELLUX_MODEL_KEY_PAGE_JSON_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The data of an interactive identification page, written as JSON to be
// embedded in the page's HTML (page/tKeyPage.h): everything is safe inside a
// <script> element (no '<', '>' or '&' is written as such), and the item sets
// go as base64 so that the page reads them straight into typed arrays.

// Appends a UTF-8 text as a JSON string, with <, >, &, U+2028 and U+2029 escaped.
void append_json_string(std::string& out, std::string_view text);
// Appends a number in its shortest form that reads back the same; null for
// NaN, and 1e999 or -1e999 for the infinities (which JavaScript reads back).
void append_json_number(std::string& out, double value);
// Appends the bytes in base64 (RFC 4648, padded); nothing for no bytes.
void append_base64(std::string& out, const std::uint8_t* bytes, size_t size);

// Appends a column of texts, one per item (std::nullopt where there is
// none), as {"texts":[...],"width":w,"index":"..."}: each distinct text once,
// in order of first appearance, and per item the 1-based index of its text
// (0 for none) as w-byte little-endian numbers in base64; w is 1, 2 or 4.
void append_text_column(std::string& out,
                        const std::vector<std::optional<std::string_view>>& column);
// The same for texts already distinct and, per item, the 1-based index of
// its text (0 for none; an index must not exceed the number of texts).
void append_text_column(std::string& out, const std::vector<std::string_view>& texts,
                        const std::vector<std::uint32_t>& index);

#endif
