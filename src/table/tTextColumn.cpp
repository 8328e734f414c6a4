#include "table/tTextColumn.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "delta/tDeltaError.h"

namespace {

// Whether text is valid UTF-8, as R's validUTF8() says: no overlong form,
// no surrogate, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    unsigned minimum;
    unsigned code;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1, minimum = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, minimum = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, minimum = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int k = 1; k <= more; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      code = code << 6 | (p[k] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += more + 1;
  }
  return true;
}

// The characters of Windows-1252 bytes 0x80 to 0x9F; 0 where it defines none.
constexpr unsigned windows_1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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
  if (texts_nb() == na) throw std::length_error(msg::too_many_texts);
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
      const unsigned code = c >= 0x80 && c < 0xA0 ? windows_1252[c - 0x80] : c;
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
  if (static_cast<size_t>(count) + segment_size + other.count >= na) {
    throw std::length_error(msg::too_many_texts);
  }
  memory.adopt(other.memory);
  undefined_bytes = undefined_bytes || other.undefined_bytes;
  tNumber shift = 0;
  if (count == 1) {
    // This column holds its blank alone: it takes other's texts as they are.
    segments.swap(other.segments);
    count = other.count;
    free_at = other.free_at;
    free_size = other.free_size;
    next_block_size = other.next_block_size;
  } else {
    // Numbers padded to a whole segment, so that other's segments follow as
    // they are: its text n is then this column's count + n.
    while ((count & (segment_size - 1)) != 0) push_text(std::string_view());
    shift = count;
    segments.insert(segments.end(), other.segments.begin(), other.segments.end());
    count += other.count;
  }
  other.segments.clear();
  other.count = 0;
  other.free_at = nullptr;
  other.free_size = 0;
  other.push_text(std::string_view());
  return shift;
}

void tTextColumn::shift_cells(size_t begin, size_t end, tNumber shift) {
  if (shift == 0) return;
  for (size_t at = begin; at < end; ++at) {
    tNumber& number = cells[at];
    if (number != na && number != blank) number += shift;
  }
}
