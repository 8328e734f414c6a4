#include "model/key_page_json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "key/tKeyWording.h"
#include "model/tRichText.h"

namespace {

// The set's words as the page's 32-bit words, little-endian: bytes_nb bytes
// from the 64-bit words of the set (fewer words than bytes_nb / 8 read as 0).
void append_set_bytes(std::vector<std::uint8_t>& blob, const std::uint64_t* words, size_t words_nb,
                      size_t bytes_nb) {
  for (size_t b = 0; b < bytes_nb; ++b) {
    const std::uint64_t word = b / 8 < words_nb ? words[b / 8] : 0;
    blob.push_back(static_cast<std::uint8_t>(word >> (8 * (b % 8))));
  }
}

// The sets of one page, gathered once each: an empty set is -1 and takes no room.
class tSetBlob {
 public:
  explicit tSetBlob(int items_nb)
      : bytes_nb(4 * ((static_cast<size_t>(items_nb) + 31) / 32)),
        words_nb((static_cast<size_t>(items_nb) + 63) / 64) {}

  // The index of the set, or -1 when it is empty.
  int add(const std::uint64_t* words) {
    bool empty = true;
    for (size_t w = 0; w < words_nb && empty; ++w) empty = words[w] == 0;
    if (empty) return -1;
    append_set_bytes(blob, words, words_nb, bytes_nb);
    return sets_nb++;
  }
  int add(const tItemBits& items) { return items.words() ? add(items.words()) : -1; }
  // The index of the set of items whose cells are of the kind.
  int add_kind(const std::uint8_t* column, int items_nb, int kind) {
    std::vector<std::uint64_t> words(words_nb);
    for (int i = 0; i < items_nb; ++i) {
      if ((column[i] & tCodedMatrix::kind_bits) == kind) {
        words[i / 64] |= std::uint64_t{1} << (i % 64);
      }
    }
    return add(words.data());
  }
  size_t words32_nb() const { return bytes_nb / 4; }
  const std::vector<std::uint8_t>& bytes() const { return blob; }

 private:
  size_t bytes_nb;
  size_t words_nb;
  int sets_nb = 0;
  std::vector<std::uint8_t> blob;
};

void append_int(std::string& out, long long value) {
  out += std::to_string(value);
}

void append_bool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

void append_sets(std::string& out, const std::vector<int>& sets) {
  out += "\"sets\":[";
  for (size_t k = 0; k < sets.size(); ++k) {
    if (k > 0) out += ',';
    append_int(out, sets[k]);
  }
  out += ']';
}

void append_ranges(std::string& out, const tCodedMatrix& matrix, int char_num) {
  out += ",\"ranges\":[";
  const std::uint8_t* column = matrix.get_column(char_num);
  bool first = true;
  for (int i = 0; i < matrix.get_items_nb(); ++i) {
    if ((column[i] & tCodedMatrix::kind_bits) != tCodedMatrix::cell_coded) continue;
    const tCodedMatrix::tRange range = matrix.get_range(i + 1, char_num);
    if (!first) out += ',';
    first = false;
    append_json_number(out, range.min);
    out += ',';
    append_json_number(out, range.max);
  }
  out += ']';
}

void append_keys(std::string& out, int c, const std::vector<tKeyStates::tKeyState>& keyed,
                 bool numeric, const tDeltaCharList& chars) {
  out += ",\"keyLabels\":[";
  for (size_t k = 0; k < keyed.size(); ++k) {
    if (k > 0) out += ',';
    append_json_string(out, tRichText::convert(tKeyWording::key_state_label(chars, c, keyed[k]),
                                               tRichText::format_text));
  }
  out += "],\"keys\":[";
  for (size_t k = 0; k < keyed.size(); ++k) {
    if (k > 0) out += ',';
    out += '[';
    if (numeric) {
      append_json_number(out, keyed[k].low);
      out += ',';
      append_json_number(out, keyed[k].high);
    } else {
      for (size_t s = 0; s < keyed[k].states.size(); ++s) {
        if (s > 0) out += ',';
        append_int(out, keyed[k].states[s]);
      }
    }
    out += ']';
  }
  out += ']';
}

void append_little_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
  for (int b = 0; b < width; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '<':
      case '>':
      case '&':
        break;  // escaped below: no "</script>" nor "<!--" can end the element
      default:
        // U+2028 and U+2029 end a line in older JavaScript.
        if (c == 0xE2 && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[k + 2]) & 0xFE) == 0xA8) {
          out += static_cast<unsigned char>(text[k + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          k += 2;
          continue;
        }
        if (c >= 0x20) {
          out += static_cast<char>(c);
          continue;
        }
    }
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  out += '"';
}

void append_json_number(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "null";
  } else if (std::isinf(value)) {
    out += value > 0 ? "1e999" : "-1e999";
  } else {
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
  }
}

void append_base64(std::string& out, const std::uint8_t* bytes, size_t size) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (size + 2) / 3 * 4);
  size_t k = 0;
  for (; k + 3 <= size; k += 3) {
    const std::uint32_t group = bytes[k] << 16 | bytes[k + 1] << 8 | bytes[k + 2];
    out += digits[group >> 18];
    out += digits[group >> 12 & 63];
    out += digits[group >> 6 & 63];
    out += digits[group & 63];
  }
  if (k < size) {
    const bool two = k + 1 < size;
    const std::uint32_t group = bytes[k] << 16 | (two ? bytes[k + 1] << 8 : 0);
    out += digits[group >> 18];
    out += digits[group >> 12 & 63];
    out += two ? digits[group >> 6 & 63] : '=';
    out += '=';
  }
}

void append_key_matrix(std::string& out, const tCodedMatrix& matrix, const tKeyStates& keys,
                       const tDeltaCharList& chars) {
  const int items_nb = matrix.get_items_nb();
  tSetBlob blob(items_nb);
  out += "{\"items\":";
  append_int(out, items_nb);
  out += ",\"words\":";
  append_int(out, static_cast<long long>(blob.words32_nb()));
  out += ",\"characters\":[";
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    const std::uint8_t* column = matrix.get_column(c);
    const int states_nb = matrix.get_states_nb(c);
    const bool numeric = matrix.is_numeric(c);
    std::vector<int> sets = {blob.add(matrix.get_unknown_items(c)),
                             blob.add(matrix.get_inapplicable_items(c)),
                             blob.add(matrix.get_variable_items(c)),
                             blob.add_kind(column, items_nb, tCodedMatrix::cell_implicit)};
    for (int s = 1; s <= states_nb; ++s) sets.push_back(blob.add(matrix.get_state_items(c, s)));
    if (numeric) sets.push_back(blob.add_kind(column, items_nb, tCodedMatrix::cell_coded));

    if (c > 1) out += ',';
    out += "{\"kind\":";
    out += states_nb > 0 ? "\"multistate\"" : numeric ? "\"numeric\"" : "\"text\"";
    out += ",\"ordered\":";
    append_bool(out, matrix.is_ordered(c));
    out += ",\"states\":";
    append_int(out, states_nb);
    out += ",\"implicit\":";
    append_int(out, matrix.get_implicit_value(c));
    out += ',';
    append_sets(out, sets);
    if (numeric) append_ranges(out, matrix, c);
    const std::vector<tKeyStates::tKeyState>& keyed = keys.of(c);
    if (!keyed.empty() && (numeric || states_nb > 0)) {
      append_keys(out, c, keyed, numeric, chars);
    }
    out += '}';
  }
  out += "],\"bits\":\"";
  append_base64(out, blob.bytes().data(), blob.bytes().size());
  out += "\"}";
}

void append_text_column(std::string& out,
                        const std::vector<std::optional<std::string_view>>& column) {
  std::unordered_map<std::string_view, std::uint32_t> seen;
  std::vector<std::string_view> texts;
  std::vector<std::uint32_t> index(column.size(), 0);
  for (size_t i = 0; i < column.size(); ++i) {
    if (!column[i]) continue;
    const auto [at, added] = seen.emplace(*column[i], static_cast<std::uint32_t>(texts.size() + 1));
    if (added) texts.push_back(*column[i]);
    index[i] = at->second;
  }
  append_text_column(out, texts, index);
}

void append_text_column(std::string& out, const std::vector<std::string_view>& texts,
                        const std::vector<std::uint32_t>& index) {
  const int width = texts.size() < 0xFF ? 1 : texts.size() < 0xFFFF ? 2 : 4;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(index.size() * static_cast<size_t>(width));
  for (const std::uint32_t k : index) append_little_endian(bytes, k, width);

  out += "{\"texts\":[";
  for (size_t k = 0; k < texts.size(); ++k) {
    if (k > 0) out += ',';
    append_json_string(out, texts[k]);
  }
  out += "],\"width\":";
  append_int(out, width);
  out += ",\"index\":\"";
  append_base64(out, bytes.data(), bytes.size());
  out += "\"}";
}

namespace {

void append_text(std::string& out, const tKeyPageTexts::tText& text) {
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

void append_texts(std::string& out, const std::vector<tKeyPageTexts::tText>& texts) {
  out += '[';
  for (size_t k = 0; k < texts.size(); ++k) {
    if (k > 0) out += ',';
    append_text(out, texts[k]);
  }
  out += ']';
}

}  // namespace

void append_key_page(std::string& out, const tKeyPageTexts& texts, const tCodedMatrix& matrix,
                     const tKeyStates& keys, const tDeltaCharList& chars, tWork& work) {
  const int items_nb = matrix.get_items_nb();
  const int chars_nb = matrix.get_chars_nb();
  work.add_total(3 * static_cast<long long>(chars_nb));
  out += "{\"title\":";
  append_text(out, texts.title);
  out += ",\"items\":[";
  for (int i = 0; i < items_nb; ++i) {
    if (i > 0) out += ',';
    append_text(out, texts.name(i));
  }
  out += "],\"characters\":[";
  for (int c = 0; c < chars_nb; ++c) {
    if (c > 0) out += ',';
    out += "{\"feature\":";
    append_text(out, texts.feature(c));
    out += ",\"full\":";
    append_text(out, texts.full_feature(c));
    out += ",\"unit\":";
    append_text(out, texts.unit(c));
    out += ",\"states\":";
    append_texts(out, texts.states(c));
    out += ",\"full_states\":";
    append_texts(out, texts.full_states(c));
    out += '}';
  }
  out += "],\"matrix\":";
  append_key_matrix(out, matrix, keys, chars);
  out += ",\"values\":[";
  std::vector<std::optional<std::string_view>> column(static_cast<size_t>(items_nb));
  for (int c = 0; c < chars_nb; ++c) {
    for (int i = 0; i < items_nb; ++i) column[static_cast<size_t>(i)] = texts.value(i, c);
    if (c > 0) out += ',';
    append_text_column(out, column);
    work.advance(2);
    work.check();
  }
  out += "],\"comments\":[";
  for (size_t k = 0; k < texts.comments.size(); ++k) {
    const tKeyPageTexts::tComment& comment = texts.comments[k];
    if (k > 0) out += ',';
    append_int(out, comment.item);
    out += ',';
    append_int(out, comment.char_number);
    out += ',';
    append_text(out, comment.text);
  }
  out += "],\"descriptions\":[";
  for (int c = 0; c < chars_nb; ++c) {
    if (c > 0) out += ',';
    append_text_column(out, texts.phrases(c), texts.phrase_numbers(c));
    work.advance(1);
    work.check();
  }
  out += "]}";
}
