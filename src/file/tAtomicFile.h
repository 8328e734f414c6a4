#ifndef PELLUX_FILE_TATOMICFILE_H
#define PELLUX_FILE_TATOMICFILE_H

#include <cstdio>
#include <string>
#include <string_view>

// A file written whole or not at all. The bytes go to a temporary file
// beside the target (in its folder, so that the rename stays on one file
// system), and the target is replaced by it only once every write and the
// close have succeeded. A writer that ends without commit(), by an error or a
// stop, removes its temporary file: the target is left as it was.
class tAtomicFile {
 public:
  // A writer of target; raises "Cannot write %s: %s" (the target, the
  // system's reason) when the temporary file cannot be made.
  explicit tAtomicFile(std::string target);
  ~tAtomicFile();
  tAtomicFile(const tAtomicFile&) = delete;
  tAtomicFile& operator=(const tAtomicFile&) = delete;

  // Appends bytes; raises "Cannot write %s: %s" when they cannot be written.
  void write(std::string_view bytes);
  // Closes the temporary file and puts it in the target's place; raises
  // "Cannot write %s: %s" when either fails. Nothing can be written after.
  void commit();

  // The temporary file's name, while it exists; empty after commit().
  const std::string& temporary_name() const { return temporary; }

 private:
  // Raises "Cannot write %s: %s" with the system's reason for error_number.
  [[noreturn]] void raise_failure(int error_number) const;
  [[noreturn]] void raise_failure(const std::string& reason) const;

  std::string target;
  std::string temporary;
  std::FILE* stream = nullptr;
};

#endif
