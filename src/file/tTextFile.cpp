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

constexpr int end_of_file = std::char_traits<char>::eof();

}  // namespace

int tTextFile::open(unsigned mode) {
  if (mode >= sizeof text_modes / sizeof text_modes[0]) return -1;
  return open_with(text_modes[mode]);
}

int tTextFile::read_line(char* buf, int n) {
  stream.clear();
  if (n <= 0) {
    stream.setstate(std::ios::failbit);
    return 0;
  }
  stream.getline(buf, n);
  std::streamsize length = stream.gcount();
  if (stream.fail() && !stream.eof() && length == n - 1) {
    // The buffer is full. A carriage return of a CR LF line end may still
    // follow: it is not part of the line, so the line is not too long.
    stream.clear();
    if (stream.peek() != '\r') {
      stream.setstate(std::ios::failbit);
      return 0;
    }
    stream.get();
    const int next = stream.peek();
    if (next == '\n') {
      stream.get();
    } else if (next != end_of_file) {
      stream.setstate(std::ios::failbit);
      return 0;
    }
    stream.clear();
    return 1;
  }
  if (stream.fail()) return 0;  // nothing left to read, or a read error
  // gcount() counts the line feed when there was one.
  if (!stream.eof() && length > 0) --length;
  if (length > 0 && buf[length - 1] == '\r') buf[length - 1] = '\0';
  // A last line without a line feed is a line like any other: the end of the
  // file is reported by the next call.
  stream.clear();
  return 1;
}

int tTextFile::write_line(const char* text) {
  stream.clear();
  stream << (text ? text : "") << '\n';
  stream.flush();
  return result();
}
