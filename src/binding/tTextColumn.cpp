#include "binding/tTextColumn.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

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
  if (!as_utf8 || tTextDecoder::is_valid_utf8(text)) {
    out = room_for(text.size());
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  } else {
    // Read as Windows-1252, bytes it does not define as "<xx>".
    std::string utf8;
    windows_1252.decode(text, utf8);
    undefined_bytes = undefined_bytes || windows_1252.met_undefined_bytes();
    out = room_for(utf8.size());
    std::memcpy(out, utf8.data(), utf8.size());
    out += utf8.size();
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
