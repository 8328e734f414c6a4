#include "file/tFile.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr unsigned max_open_mode = 4;

const std::ios::openmode binary_modes[] = {
    std::ios::in | std::ios::binary,
    std::ios::in | std::ios::out | std::ios::ate | std::ios::binary,
    std::ios::out | std::ios::ate | std::ios::binary,
    std::ios::out | std::ios::app | std::ios::binary,
    std::ios::out | std::ios::binary,
};

bool is_directory(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

tFile::tFile(const char* name) : name(name ? name : "") {}

tFile::~tFile() = default;

int tFile::open(unsigned mode) {
  if (mode > max_open_mode) return -1;
  return open_with(binary_modes[mode]);
}

int tFile::open_with(std::ios::openmode flags) {
  stream.clear();
  // A directory opens like a file on some systems and then reads as empty.
  if (!stream.is_open() && is_directory(name)) {
    stream.setstate(std::ios::failbit);
    return 0;
  }
  stream.open(name, flags);
  return result();
}

int tFile::close() {
  stream.clear();
  stream.close();
  return result();
}

int tFile::read(char* buf, int n) {
  stream.clear();
  if (n <= 0) return 0;
  stream.read(buf, n);
  return static_cast<int>(stream.gcount());
}

int tFile::write(const char* buf, int n) {
  stream.clear();
  if (n > 0) stream.write(buf, n);
  return result();
}

int tFile::goto_begin_r() {
  stream.clear();
  stream.seekg(0, std::ios::beg);
  return result();
}

int tFile::goto_end_r() {
  stream.clear();
  stream.seekg(0, std::ios::end);
  return result();
}

int tFile::goto_pos_r(long pos) {
  stream.clear();
  stream.seekg(pos, std::ios::beg);
  return result();
}

int tFile::shift_pos_r(long delta) {
  stream.clear();
  stream.seekg(delta, std::ios::cur);
  return result();
}

long tFile::cur_pos_r() { return static_cast<long>(stream.tellg()); }

int tFile::goto_begin_w() {
  stream.clear();
  stream.seekp(0, std::ios::beg);
  return result();
}

int tFile::goto_end_w() {
  stream.clear();
  stream.seekp(0, std::ios::end);
  return result();
}

int tFile::goto_pos_w(long pos) {
  stream.clear();
  stream.seekp(pos, std::ios::beg);
  return result();
}

int tFile::shift_pos_w(long delta) {
  stream.clear();
  stream.seekp(delta, std::ios::cur);
  return result();
}

long tFile::cur_pos_w() { return static_cast<long>(stream.tellp()); }

long tFile::size() {
  stream.clear();
  const long here = cur_pos_r();
  if (here < 0) return -1;
  stream.clear();
  stream.seekg(0, std::ios::end);
  const long end = cur_pos_r();
  stream.clear();
  stream.seekg(here, std::ios::beg);
  return stream.good() ? end : -1;
}

// exist(), create() and reset() use the object's own stream: on a file that
// is already open their open fails, and the close still closes that file.
int tFile::exist() {
  const int opened = tFile::open(0);
  const int closed = close();
  return opened == 1 && closed == 1 ? 1 : 0;
}

int tFile::create() {
  const int opened = open_with(std::ios::out);
  const int closed = close();
  return opened == 1 && closed == 1 ? 1 : 0;
}

int tFile::reset() { return create(); }

int tFile::destroy() { return std::remove(name.c_str()) == 0 ? 1 : 0; }

void tFile::change_name(const char* new_name) { name = new_name ? new_name : ""; }
