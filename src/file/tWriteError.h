#ifndef PELLUX_FILE_TWRITEERROR_H
#define PELLUX_FILE_TWRITEERROR_H

#include <stdexcept>
#include <string>

// The error raised by the writers when a file cannot be written whole: what()
// names the file and the cause, as "Cannot write the file out/items: No space
// left on device".
class tWriteError : public std::runtime_error {
 public:
  tWriteError(const std::string& path, const std::string& cause)
      : std::runtime_error("Cannot write the file " + path + ": " + cause), path(path) {}

  // The file that could not be written.
  const std::string path;
};

#endif
