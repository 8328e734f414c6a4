#include "delta/tDeltaLines.h"

#include <algorithm>

namespace {

constexpr size_t block_size = size_t{1} << 20;

// Whether text may be broken at its blank at: the blank is dropped and the
// next line begins with what follows it.
bool can_break_at(std::string_view text, size_t at, tDeltaLines::tStarts starts) {
  if (text[at] != ' ' || at + 1 >= text.size()) return false;
  const char next = text[at + 1];
  if (next == ' ' || next == '\t') return false;
  return starts == tDeltaLines::any_start || (next != '*' && next != '#');
}

}  // namespace

bool tDeltaLines::write_text(std::string_view prefix, std::string_view text,
                             std::string_view suffix, std::string_view indent, tStarts starts) {
  end_line();
  line_start = buffer.size();
  line_open = true;
  buffer += prefix;
  const bool placed = lay_out(text, suffix, indent, starts);
  end_line();
  return placed;
}

bool tDeltaLines::lay_out(std::string_view text, std::string_view suffix, std::string_view indent,
                          tStarts starts) {
  size_t at = 0;
  // A text that begins with a blank goes on the next line, which gives the
  // blank back: on the line of its prefix the reader would skip it.
  if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
    if (buffer.size() == line_start || !can_break_at(text, 0, starts)) return false;
    buffer += '\n';
    line_start = buffer.size();
    buffer += indent;
    at = 1;
  }
  for (;;) {
    const size_t used = buffer.size() - line_start;
    const auto room_within = [used](size_t width) { return used < width ? width - used : 0; };
    const size_t rest = text.size() - at + suffix.size();
    if (rest <= room_within(line_width)) {
      buffer.append(text.substr(at));
      buffer += suffix;
      return true;
    }
    // The last blank to break at that leaves the line within the usual
    // width, else within the longest line.
    size_t cut = std::string_view::npos;
    for (const size_t width : {line_width, line_max}) {
      for (size_t k = std::min(at + room_within(width), text.size() - 1); k > at; --k) {
        if (can_break_at(text, k, starts)) {
          cut = k;
          break;
        }
      }
      if (cut != std::string_view::npos) break;
      if (rest <= room_within(line_max)) {
        buffer.append(text.substr(at));
        buffer += suffix;
        return true;
      }
    }
    if (cut == std::string_view::npos) return false;
    buffer.append(text.substr(at, cut - at));
    buffer += '\n';
    line_start = buffer.size();
    buffer += indent;
    at = cut + 1;
  }
}

bool tDeltaLines::append_word(std::string_view word) {
  const bool opens_entry = !word.empty() && (word[0] == '*' || word[0] == '#');
  if (line_open) {
    const size_t length = buffer.size() - line_start + 1 + word.size();
    if (length <= line_width || (opens_entry && length <= line_max)) {
      buffer += ' ';
      buffer += word;
      return true;
    }
    if (opens_entry) return false;
    end_line();
  } else if (opens_entry) {
    return false;
  }
  line_start = buffer.size();
  line_open = true;
  return lay_out(word, {}, {}, no_directive_start);
}

void tDeltaLines::end_line() {
  if (!line_open) return;
  buffer += '\n';
  line_open = false;
  flush_when_full();
}

void tDeltaLines::write_empty_line() {
  end_line();
  buffer += '\n';
}

void tDeltaLines::flush_when_full() {
  if (file != nullptr && buffer.size() >= block_size) flush();
}

void tDeltaLines::flush() {
  end_line();
  if (file != nullptr) file->write(buffer);
  buffer.clear();
  line_start = 0;
}

std::string tDeltaLines::take_text() {
  end_line();
  std::string text;
  text.swap(buffer);
  line_start = 0;
  return text;
}

void tDeltaLines::write_block(std::string_view text) {
  end_line();
  if (file != nullptr && buffer.empty()) {
    file->write(text);
  } else {
    buffer += text;
    flush_when_full();
  }
}
