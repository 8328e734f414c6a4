#include "binding/tTextColumn.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "delta/text_encoding.h"

namespace {

// Writes code at out in UTF-8; answers the end of what it wrote.
char* append_utf8(char* out, unsigned code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | code >> 6);
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | code >> 12);
    *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

tTextColumn::tTextColumn(size_t cells_nb, bool utf8) : as_utf8(utf8) {
  // Each cell is written at least once: a large column is faulted in by huge pages.
  cells.reserve(cells_nb);
  advise_huge_pages(cells.data(), cells_nb * sizeof(tNumber));
  cells.assign(cells_nb, na);
  push_text(std::string_view());
}

void tTextColumn::push_text(std::string_view text) {
  if ((count & (segment_size - 1)) == 0) {
    segments.push_back(
        static_cast<std::string_view*>(memory.allocate(segment_size * sizeof(std::string_view))));
  }
  new (&segments.back()[count & (segment_size - 1)]) std::string_view(text);
  ++count;
}

char* tTextColumn::room_for(size_t size) {
  if (size > free_size) {
    // A block holds many texts; a text longer than a block has one of its own.
    free_size = std::max(size, next_block_size);
    free_at = static_cast<char*>(memory.allocate(free_size));
    next_block_size = std::min(2 * next_block_size, max_block_size);
  }
  return free_at;
}

tTextColumn::tNumber tTextColumn::add_text(std::string_view text) {
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    text = text.substr(0, static_cast<const char*>(nul) - text.data());
  }
  if (text.empty()) return blank;
  // The last number is NA's.
  if (texts_nb() == na) throw std::length_error("Too many distinct texts for one column");
  char* out;
  if (!as_utf8 || is_valid_utf8(text)) {
    out = room_for(text.size());
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  } else {
    // A byte becomes at most four: "<xx>".
    out = room_for(4 * text.size());
    for (const char byte : text) {
      const auto c = static_cast<unsigned char>(byte);
      const unsigned code = windows_1252_code(c);
      if (code != 0) {
        out = append_utf8(out, code);
        continue;
      }
      static const char hex[] = "0123456789abcdef";
      *out++ = '<';
      *out++ = hex[c >> 4];
      *out++ = hex[c & 15];
      *out++ = '>';
      undefined_bytes = true;
    }
  }
  push_text(std::string_view(free_at, static_cast<size_t>(out - free_at)));
  free_size -= static_cast<size_t>(out - free_at);
  free_at = out;
  return texts_nb() - 1;
}

tTextColumn::tNumber tTextColumn::adopt_texts(tTextColumn& other) {
  // Other's blank is this column's: its other texts follow this one's last.
  if (static_cast<size_t>(count) + other.count - 1 >= na) {
    throw std::length_error("Too many distinct texts for one column");
  }
  const tNumber shift = count - 1;
  for (tNumber number = 1; number < other.count; ++number) push_text(other.text(number));
  memory.adopt(other.memory);
  undefined_bytes = undefined_bytes || other.undefined_bytes;
  other.segments.clear();
  other.count = 0;
  other.free_at = nullptr;
  other.free_size = 0;
  other.push_text(std::string_view());
  return shift;
}
