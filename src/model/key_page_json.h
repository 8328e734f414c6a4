#ifndef PELLUX_MODEL_KEY_PAGE_JSON_H
#define PELLUX_MODEL_KEY_PAGE_JSON_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// The data of an interactive identification page, written as JSON to be
// embedded in the page's HTML: everything is safe inside a <script> element
// (no '<', '>' or '&' is written as such), and the item sets go as base64
// so that the page reads them straight into typed arrays.

// Appends a UTF-8 text as a JSON string, with <, >, &, U+2028 and U+2029 escaped.
void append_json_string(std::string& out, std::string_view text);
// Appends a number in its shortest form that reads back the same; null for
// NaN, and 1e999 or -1e999 for the infinities (which JavaScript reads back).
void append_json_number(std::string& out, double value);
// Appends the bytes in base64 (RFC 4648, padded); nothing for no bytes.
void append_base64(std::string& out, const std::uint8_t* bytes, size_t size);

// Appends the coded matrix as the page reads it:
// {"items":N,"words":W,"characters":[...],"bits":"..."}. Each set of items
// is W little-endian 32-bit words in the base64 "bits" (item n is bit
// (n - 1) % 32 of word (n - 1) / 32); a character gives its kind
// ("multistate", "numeric" or "text"), whether it is ordered, its number of
// states and implicit value, and "sets": the indices among the sets of its
// unknown, inapplicable, variable and implicit items, then of the items that
// may show each state (multistate) or that are coded (numeric); -1 for an
// empty set. A numeric character adds "ranges", the normal minimum and
// maximum of its coded items in item order, and a character with key states
// "keyLabels", the label of each key state (tKeyWording::key_state_label,
// plain text), and "keys": [low, high] per key state of a numeric one, the
// original states of each key state of a multistate one.
void append_key_matrix(std::string& out, const tCodedMatrix& matrix, const tKeyStates& keys,
                       const tDeltaCharList& chars);

// The texts of an identification page, UTF-8, as the caller holds them: each
// answers the text of an item or character (0-based), or std::nullopt where
// there is none.
struct tKeyPageTexts {
  using tText = std::optional<std::string_view>;
  struct tComment {
    int item;  // 1-based
    int char_number;
    tText text;
  };
  tText title;
  std::function<tText(int item)> name;
  std::function<tText(int c)> feature;       // plain
  std::function<tText(int c)> full_feature;  // as written
  std::function<tText(int c)> unit;
  // The texts of the states, plain and as written: as many as the character has.
  std::function<std::vector<tText>(int c)> states;
  std::function<std::vector<tText>(int c)> full_states;
  // The values text of the item's first attribute for the character.
  std::function<tText(int item, int c)> value;
  std::vector<tComment> comments;  // the attribute comments shown
  // The descriptions' phrases of each character (distinct, HTML) and per
  // item the 1-based number of its phrase (0 for none, never above the phrases').
  std::function<std::vector<std::string_view>(int c)> phrases;
  std::function<std::vector<std::uint32_t>(int c)> phrase_numbers;
};

// Appends the whole data of the page, as the page's script reads it:
// {"title", "items" (the names), "characters" (feature, full, unit, states
// and full_states of each), "matrix" (append_key_matrix), "values" (a text
// column per character), "comments" (item, character, text, ...),
// "descriptions" (a text column of phrases per character)}. Checks work after
// each character; throws tWorkStopped when it is stopped.
void append_key_page(std::string& out, const tKeyPageTexts& texts, const tCodedMatrix& matrix,
                     const tKeyStates& keys, const tDeltaCharList& chars, tWork& work);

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
