/*
 * Wraps one fstream and a buffer of bytes read ahead, out of which lines are cut. While the buffer
 * holds unread bytes the stream stands past the caller's position, so operations that read, write,
 * seek or tell first seek back over them, most through start_operation, which also clears the
 * state bits. read_budget counts what the stream may still deliver under read_between: reading
 * lowers it, and giving bytes back raises it again.
 */
#include "file/tFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned max_open_mode = 4;
constexpr size_t read_ahead_size = 64 * 1024;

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

// The unread bytes move to the front and the buffer may be replaced, so a pointer into ahead taken
// before the call must be taken anew.
bool tFile::read_ahead(size_t room) {
  if (ahead_begin > 0) {
    std::memmove(ahead.get(), ahead.get() + ahead_begin, ahead_end - ahead_begin);
    ahead_end -= ahead_begin;
    ahead_begin = 0;
  }
  if (ahead_capacity - ahead_end < room || ahead_capacity < read_ahead_size) {
    // With 65000 unread bytes in a buffer of 65536 and room 1000, only 536 bytes are free, so the
    // new capacity is 66000.
    const size_t capacity = std::max(read_ahead_size, ahead_end + room);
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (ahead_end > 0) std::memcpy(larger.get(), ahead.get(), ahead_end);
    ahead = std::move(larger);
    ahead_capacity = capacity;
  }
  std::streamsize wanted = static_cast<std::streamsize>(ahead_capacity - ahead_end);
  if (read_budget >= 0) wanted = std::min<std::streamsize>(wanted, read_budget);
  // Reached when the budget is used up: the caller sees no more bytes, as at the end of the file.
  if (wanted == 0) return false;
  stream.read(ahead.get() + ahead_end, wanted);
  const std::streamsize got = stream.gcount();
  ahead_end += static_cast<size_t>(got);
  if (read_budget >= 0) read_budget -= got;
  // Reaching the end of the file sets the end and fail bits: only a read
  // error is kept.
  const bool bad = stream.bad();
  stream.clear(bad ? std::ios::badbit : std::ios::goodbit);
  return got > 0;
}

void tFile::give_back_read_ahead() {
  const size_t unread = ahead_end - ahead_begin;
  ahead_begin = ahead_end = 0;
  if (unread == 0 || !stream.is_open()) return;
  // These bytes were charged to the budget when read ahead and will be read again.
  if (read_budget >= 0) read_budget += static_cast<long>(unread);
  // seekg does nothing while the fail bit is set, so the state is cleared for the seek and then
  // restored: cur_pos_r and cur_pos_w must still answer -1 after a failure.
  const std::ios::iostate state = stream.rdstate();
  stream.clear();
  stream.seekg(-static_cast<std::streamoff>(unread), std::ios::cur);
  stream.clear(state);
}

int tFile::open_with(std::ios::openmode flags) {
  give_back_read_ahead();
  read_budget = -1;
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
  ahead.reset();
  ahead_capacity = ahead_begin = ahead_end = 0;
  read_budget = -1;
  // A bit left by an earlier operation would make result() report a good close as failed.
  stream.clear();
  stream.close();
  return result();
}

void tFile::start_operation() {
  give_back_read_ahead();
  stream.clear();
}

int tFile::read(char* buf, int n) {
  start_operation();
  if (n <= 0) return 0;
  // With 10 bytes left in the budget and n 16, 10 are read, the budget falls to 0 and the
  // end-of-file bit is set below.
  const std::streamsize wanted =
      read_budget >= 0 ? std::min<std::streamsize>(n, read_budget) : std::streamsize{n};
  std::streamsize got = 0;
  if (wanted > 0) {
    stream.read(buf, wanted);
    got = stream.gcount();
  }
  if (read_budget >= 0) read_budget -= static_cast<long>(got);
  // Cut short by the limit of read_between: the end of the file as reading sees it.
  if (wanted < n) stream.setstate(std::ios::eofbit | std::ios::failbit);
  return static_cast<int>(got);
}

int tFile::write(const char* buf, int n) {
  start_operation();
  if (n > 0) stream.write(buf, n);
  return result();
}

int tFile::seek_r(long offset, std::ios::seekdir from) {
  start_operation();
  stream.seekg(offset, from);
  return result();
}

int tFile::seek_w(long offset, std::ios::seekdir from) {
  start_operation();
  stream.seekp(offset, from);
  return result();
}

int tFile::goto_begin_r() {
  return seek_r(0, std::ios::beg);
}

int tFile::goto_end_r() {
  return seek_r(0, std::ios::end);
}

int tFile::goto_pos_r(long pos) {
  return seek_r(pos, std::ios::beg);
}

int tFile::shift_pos_r(long delta) {
  return seek_r(delta, std::ios::cur);
}

int tFile::read_between(long begin, long end) {
  if (goto_pos_r(begin) != 1) return 0;
  // Set after the seek, which gives back the read-ahead and would add those bytes to the new
  // budget. read_between(100, 150) allows 50 bytes; an end before begin allows none.
  read_budget = end < 0 ? -1 : std::max(0L, end - begin);
  return 1;
}

long tFile::cur_pos_r() {
  give_back_read_ahead();
  return static_cast<long>(stream.tellg());
}

int tFile::goto_begin_w() {
  return seek_w(0, std::ios::beg);
}

int tFile::goto_end_w() {
  return seek_w(0, std::ios::end);
}

int tFile::goto_pos_w(long pos) {
  return seek_w(pos, std::ios::beg);
}

int tFile::shift_pos_w(long delta) {
  return seek_w(delta, std::ios::cur);
}

long tFile::cur_pos_w() {
  give_back_read_ahead();
  return static_cast<long>(stream.tellp());
}

long tFile::size() {
  start_operation();
  const long here = cur_pos_r();
  // A closed stream has no position and ends here.
  if (here < 0) return -1;
  stream.clear();
  stream.seekg(0, std::ios::end);
  const long end = cur_pos_r();
  stream.clear();
  // The budget is not consulted, so the size is that of the whole file even under read_between.
  stream.seekg(here, std::ios::beg);
  return stream.good() ? end : -1;
}

// exist(), create() and reset() use the object's own stream: on a file that
// is already open their open fails, and the close still closes that file.
int tFile::exist() {
  // Named with its class so that an override of open in a derived class is not run.
  const int opened = tFile::open(0);
  const int closed = close();
  return opened == 1 && closed == 1 ? 1 : 0;
}

int tFile::create() {
  // Flag out alone empties a file that exists.
  const int opened = open_with(std::ios::out);
  const int closed = close();
  return opened == 1 && closed == 1 ? 1 : 0;
}

int tFile::reset() {
  return create();
}

int tFile::destroy() {
  return std::remove(name.c_str()) == 0 ? 1 : 0;
}

void tFile::change_name(const char* new_name) {
  name = new_name ? new_name : "";
}
