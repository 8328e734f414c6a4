#ifndef PELLUX_TESTS_TEST_FILES_H
#define PELLUX_TESTS_TEST_FILES_H

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

// A file holding the given bytes under a unique temporary name, removed at
// scope end. The bytes are written as given (no line-end translation); pass a
// std::string to include NUL bytes: TempFile file(std::string("a\0b", 3)).
class TempFile {
 public:
  explicit TempFile(std::string_view content) {
    const char* dir = std::getenv("TMPDIR");
    name = std::string(dir && *dir ? dir : "/tmp") + "/pellux-test-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + name);
    std::string_view rest = content;
    while (!rest.empty()) {
      const ssize_t written = ::write(fd, rest.data(), rest.size());
      if (written <= 0) {
        ::close(fd);
        std::remove(name.c_str());
        throw std::runtime_error("cannot write the temporary file " + name);
      }
      rest.remove_prefix(static_cast<size_t>(written));
    }
    ::close(fd);
  }
  ~TempFile() { std::remove(name.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // The file's name, for the readers' constructors.
  const char* path() const { return name.c_str(); }

 private:
  std::string name;
};

#endif
