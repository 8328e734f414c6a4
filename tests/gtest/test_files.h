#ifndef PELLUX_TESTS_TEST_FILES_H
#define PELLUX_TESTS_TEST_FILES_H

// What the C++ tests share: temporary files and folders, the count of the
// process's open descriptors, the messages of raised errors, and a locale
// whose decimal point is a comma.

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// The folder for temporary files: TMPDIR, else /tmp.
inline std::string temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// A file holding the given bytes under a unique temporary name, removed at
// scope end. The bytes are written as given (no line-end translation); pass a
// std::string to include NUL bytes: TempFile file(std::string("a\0b", 3)).
class TempFile {
 public:
  explicit TempFile(std::string_view content) {
    name = temp_folder() + "/pellux-test-XXXXXX";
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

// A fresh empty folder, removed at scope end with the one file name it hands out.
class TempFolder {
 public:
  TempFolder() : folder(temp_folder() + "/pellux-dir-XXXXXX") {
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot create " + folder);
    inside = folder + "/file";
  }
  ~TempFolder() {
    std::remove(inside.c_str());
    ::rmdir(folder.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's name.
  const char* path() const { return folder.c_str(); }
  // A name inside the folder; no such file exists at first.
  const char* file() const { return inside.c_str(); }

 private:
  std::string folder;
  std::string inside;
};

// A fresh empty folder for files that a writer makes, removed at scope end
// with everything in it.
class TempDir {
 public:
  TempDir() : path(temp_folder() + "/pellux-out-XXXXXX") {
    if (::mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot create " + path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The path of a file named name in the folder.
  std::string file(const char* name) const { return path + "/" + name; }

  // The folder.
  std::string path;
};

// The bytes of the named file; empty when it cannot be read.
inline std::string file_contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Open descriptors of this process; -1 where /proc/self/fd cannot be read.
inline int open_descriptors() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return -1;
  int count = 0;
  while (::readdir(dir)) ++count;
  ::closedir(dir);
  return count;
}

// Open descriptors of this process on the named file; -1 where that cannot be told.
inline int open_descriptors_on(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::canonical(name, ec);
  if (ec || !fs::is_directory("/proc/self/fd", ec)) return -1;
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link_ec;
    if (fs::read_symlink(entry.path(), link_ec) == target) ++count;
  }
  return ec ? -1 : count;
}

// The message of the exception that f raises; empty when it raises none.
template <typename F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// A message of the core with its %s filled in with the file name.
inline std::string with_file_name(std::string message, const std::string& name) {
  const size_t at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, name);
  return message;
}

// Sets a locale whose decimal point is a comma for the scope's length; active
// tells whether the machine has one (the tests' build makes de_DE.UTF-8 where
// it can, under LOCPATH).
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : previous(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "fr_FR", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        active = true;
        return;
      }
    }
    std::setlocale(LC_ALL, previous.c_str());
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool active = false;

 private:
  std::string previous;
};

#endif
