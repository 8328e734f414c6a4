#include "file/tTextFile.h"

#include <cstring>

namespace {

const std::ios::openmode text_modes[] = {
    std::ios::in,
    std::ios::in | std::ios::out | std::ios::ate,
    std::ios::out | std::ios::ate,
    std::ios::out | std::ios::app,
    std::ios::out,
};

}  // namespace

int tTextFile::open(unsigned mode) {
  if (mode >= sizeof text_modes / sizeof text_modes[0]) return -1;
  bytes_read = 0;
  return open_with(text_modes[mode]);
}

int tTextFile::read_line(char* buf, int n) {
  stream.clear();
  if (n <= 0) {
    stream.setstate(std::ios::failbit);
    return 0;
  }
  const size_t limit = static_cast<size_t>(n) - 1;  // characters a line may hold
  size_t length;                                    // of the line, without its line feed
  size_t consumed;                                  // bytes of the file the line takes
  for (;;) {
    const char* begin = ahead.get() + ahead_begin;
    const size_t available = ahead_end - ahead_begin;
    if (const void* feed = available ? std::memchr(begin, '\n', available) : nullptr) {
      length = static_cast<const char*>(feed) - begin;
      consumed = length + 1;
      break;
    }
    // Past limit + 1 characters without a line feed the line is too long,
    // a carriage return before its line feed set aside.
    if (available > limit + 1) {
      stream.setstate(std::ios::failbit);
      return 0;
    }
    if (!read_ahead(limit + 2)) {
      if (stream.bad()) return 0;
      if (available == 0) {
        stream.setstate(std::ios::eofbit | std::ios::failbit);
        return 0;
      }
      // A last line without a line feed is a line like any other: the end
      // of the file is reported by the next call.
      length = consumed = available;
      break;
    }
  }
  const char* line = ahead.get() + ahead_begin;
  if (length > 0 && line[length - 1] == '\r') --length;
  if (length > limit) {
    stream.setstate(std::ios::failbit);
    return 0;
  }
  std::memcpy(buf, line, length);
  buf[length] = '\0';
  ahead_begin += consumed;
  bytes_read += static_cast<long>(consumed);
  return 1;
}

int tTextFile::skip_byte_order_mark() {
  static constexpr char mark[] = "\xEF\xBB\xBF";
  constexpr size_t mark_size = sizeof mark - 1;
  stream.clear();
  // A pipe may deliver the mark in pieces.
  while (ahead_end - ahead_begin < mark_size && read_ahead(mark_size)) {
  }
  if (ahead_end - ahead_begin < mark_size ||
      std::memcmp(ahead.get() + ahead_begin, mark, mark_size) != 0) {
    return 0;
  }
  ahead_begin += mark_size;
  return 1;
}

int tTextFile::write_line(const char* text) {
  start_operation();
  stream << (text ? text : "") << '\n';
  stream.flush();
  return result();
}
