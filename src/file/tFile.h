#ifndef PELLUX_FILE_TFILE_H
#define PELLUX_FILE_TFILE_H

#include <cstddef>
#include <fstream>
#include <ios>
#include <memory>
#include <string>

// A file with separate read and write positions. No operation throws: each
// reports success as 1 and failure as 0 (-1 for an unknown open mode or a
// size that cannot be taken), and leaves the stream's state bits set until
// the next operation clears them.
class tFile {
 public:
  // Stores the name whole; the file is not opened.
  explicit tFile(const char* name);
  virtual ~tFile();
  tFile(const tFile&) = delete;
  tFile& operator=(const tFile&) = delete;

  // Opens the file in mode 0 to 4 (read; read-write at end; write at end;
  // append; write); -1 for a mode above 4, which changes nothing.
  virtual int open(unsigned mode);
  // 1 when the open file was closed; 0 when none was open.
  int close();

  // Number of bytes read into buf, at most n; fewer at the end of the file
  // or at the limit of read_between, either of which sets eof().
  int read(char* buf, int n);
  // 1 when all n bytes were written.
  int write(const char* buf, int n);

  int goto_begin_r();
  int goto_end_r();
  int goto_pos_r(long pos);
  int shift_pos_r(long delta);
  // The read position; -1 while the fail or bad bit is set (the state is not cleared).
  long cur_pos_r();
  int goto_begin_w();
  int goto_end_w();
  int goto_pos_w(long pos);
  int shift_pos_w(long delta);
  // The write position; -1 while the fail or bad bit is set.
  long cur_pos_w();
  // Size of the open file, the read position left where it was; -1 when closed.
  long size();
  // Moves the read position to begin and makes reading (read, and the lines
  // of tTextFile) report the end of the file end - begin bytes further on,
  // as if the file held only the bytes between; a negative end lifts the
  // limit, and so do open and close. 1 on success.
  int read_between(long begin, long end);

  // 1 when the named file can be opened for reading (and is closed again).
  int exist();
  // Creates the named file, or empties it; 1 on success.
  int create();
  // The same as create().
  int reset();
  // Removes the named file; 1 when it was removed.
  int destroy();

  // Replaces the stored name; the stream is not touched.
  void change_name(const char* name);
  // The stored name.
  const char* get_name() const { return name.c_str(); }

  // Stream good; the state is not cleared.
  int ok() const { return stream.good() ? 1 : 0; }
  // End-of-file bit set by the last operation.
  int eof() const { return stream.eof() ? 1 : 0; }
  // Fail or bad bit set by the last operation.
  int error() const { return stream.fail() ? 1 : 0; }

 protected:
  // Opens name with the given flags; a directory is refused like a missing file.
  int open_with(std::ios::openmode flags);
  int result() const { return stream.good() ? 1 : 0; }
  // Reads more of the file into the read-ahead, at least room bytes of room
  // kept; false when no byte came (the end of the file, or a read error,
  // which leaves the bad bit set).
  bool read_ahead(size_t room);
  // How an operation on the stream begins: the read-ahead given back and
  // the state cleared.
  void start_operation();

  std::fstream stream;
  std::string name;
  // Lines are cut out of a large buffer of the file rather than read one by
  // one from the stream, which costs several times more per line.
  std::unique_ptr<char[]> ahead;
  size_t ahead_capacity = 0;
  size_t ahead_begin = 0;  // the first byte not delivered
  size_t ahead_end = 0;    // the end of the bytes read
  long read_budget = -1;   // bytes left to read before the limit; -1 without one

 private:
  // Seeks the stream back over the bytes read ahead and not delivered, so
  // that every other operation sees the reading position of the lines.
  void give_back_read_ahead();
  // The read or write position moved as seekg or seekp moves it; 1 on success.
  int seek_r(long offset, std::ios::seekdir from);
  int seek_w(long offset, std::ios::seekdir from);
};

#endif
