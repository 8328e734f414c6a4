#ifndef PELLUX_TESTS_FUZZ_FUZZ_INPUT_H
#define PELLUX_TESTS_FUZZ_FUZZ_INPUT_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A file of this process in memory (/dev/shm where it exists) that receives
// the fuzzer's input, so that the readers take it through their own file
// classes and line reader. Each write replaces the content; the file is
// removed at exit.
class tInputFile {
 public:
  explicit tInputFile(const char* tag) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(dir) + "/pellux-fuzz-" + tag + "-" + std::to_string(getpid());
  }
  ~tInputFile() { std::remove(path.c_str()); }

  // The file's name once it holds size bytes of data.
  const char* write(const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
    return path.c_str();
  }

 private:
  std::string path;
};

#endif
