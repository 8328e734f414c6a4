#ifndef PELLUX_FILE_TATOMICFILE_H
#define PELLUX_FILE_TATOMICFILE_H

#include <cstdio>
#include <string>
#include <string_view>

// A file written whole or not at all. The bytes go to a temporary file in the
// target's folder, which takes the target's name only once every write and
// the close succeeded; until then the target, if it exists, is untouched. A
// target that exists keeps its permissions, and a symbolic link is written
// through, to the file it names. A failure raises a tWriteError naming the
// target and the cause, and removes the temporary file, as does an object
// destroyed before commit().
class tAtomicFile {
 public:
  // Creates the temporary file beside target; raises when it cannot be made.
  explicit tAtomicFile(std::string target);
  ~tAtomicFile();
  tAtomicFile(const tAtomicFile&) = delete;
  tAtomicFile& operator=(const tAtomicFile&) = delete;

  // Appends bytes; raises when they cannot be written.
  void write(std::string_view bytes);
  // Hands the bytes written so far to the temporary file, so that it can be
  // read; raises when they cannot be written.
  void flush();
  // Closes the temporary file and gives it the target's name, replacing any
  // file of that name; raises when either fails. Nothing can be written after.
  void commit();

  // The name the file gets.
  const std::string& get_target() const { return target; }
  // The temporary file's name; empty once committed or removed.
  const std::string& get_temporary() const { return temporary; }

 private:
  // Closes and removes the temporary file, then raises the error for cause.
  [[noreturn]] void fail(const std::string& cause);
  // Closes and removes the temporary file, if any.
  void discard();

  std::string target;
  std::string written;  // the file the bytes go to: the target, or what its link names
  std::string temporary;
  std::FILE* stream = nullptr;
};

#endif
