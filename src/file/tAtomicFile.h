#ifndef PELLUX_FILE_TATOMICFILE_H
#define PELLUX_FILE_TATOMICFILE_H

#include <cstdio>
#include <string>
#include <string_view>

// A file written whole or not at all: the bytes go to a temporary file
// beside the target, every write and the close are checked, and only then
// is the temporary file renamed to the target. A failure raises a
// tDeltaError naming the target and the cause ("Cannot write x.html: No
// space left on device"), and the temporary file is removed; so it is when
// the object goes without commit(), as when the work was stopped.
class tAtomicFile {
 public:
  // Opens a new temporary file in the target's folder.
  explicit tAtomicFile(std::string path);
  ~tAtomicFile();
  tAtomicFile(const tAtomicFile&) = delete;
  tAtomicFile& operator=(const tAtomicFile&) = delete;

  // Appends bytes to the file.
  void write(std::string_view bytes);
  // Closes the file and puts it in the target's place.
  void commit();

  // The file name's characters that are safe in a folder on any system:
  // letters, digits, '-', '_' and '.', at most 100 of them, not starting
  // with a '.'; any other character (a '/' among them) becomes '_'. Empty
  // when none is left.
  static std::string safe_name(std::string_view name);

 private:
  // Raises the error of a failed write, after removing the temporary file.
  [[noreturn]] void fail(int error);

  std::string target;
  std::string temporary;
  std::FILE* file = nullptr;
};

#endif
