/*
 * Bytes go through one buffered C stream to a temporary file, which a rename then puts in the
 * target's place. The constructor settles the paths and opens the stream, write and flush feed it,
 * and commit closes it and renames. A non-null stream still has to be closed and a non-empty
 * temporary name still has to be removed; discard goes by these two alone, so it may run at any
 * point and more than once.
 */
#include "file/tAtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "file/tWriteError.h"

namespace {

// Writes go through a buffer of this size: the writers hand over texts of any size.
constexpr size_t buffer_size = size_t{1} << 20;

// The cause of the last failed call of the C library, as the system words it.
std::string last_cause(const char* fallback) {
  const int code = errno;
  return code != 0 ? std::strerror(code) : fallback;
}

}  // namespace

tAtomicFile::tAtomicFile(std::string target) : target(std::move(target)) {
  namespace fs = std::filesystem;
  std::error_code failure;
  fs::path path(this->target);
  if (fs::is_symlink(path, failure)) {
    const fs::path link = fs::read_symlink(path, failure);
    // A relative link counts from the folder that holds it: /a/x naming ../b/y gives /a/../b/y.
    // Renaming onto the link's own path would replace the link.
    if (!failure) path = link.is_absolute() ? link : path.parent_path() / link;
  }
  written = path.string();
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (!fs::is_directory(folder, failure)) {
    throw tWriteError(this->target, "there is no folder " + path.parent_path().string());
  }
  if (fs::is_directory(path, failure)) throw tWriteError(this->target, "it is a folder");
  // A name of its own in the same folder, so that the rename stays within one
  // file system; "x" opens it only when no file has that name.
  std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                 reinterpret_cast<std::uintptr_t>(this)));
  const std::string prefix = (folder / ("." + path.filename().string() + ".pellux-")).string();
  for (int attempt = 0; attempt < 100 && stream == nullptr; ++attempt) {
    temporary = prefix + std::to_string(random() % 1000000000u);
    errno = 0;
    stream = std::fopen(temporary.c_str(), "wbx");
    // Only a name already taken is worth another try; any other cause would meet the next name
    // too.
    if (stream == nullptr && errno != EEXIST) break;
  }
  if (stream == nullptr) {
    const std::string cause = last_cause("no temporary file could be made in its folder");
    temporary.clear();
    throw tWriteError(this->target, cause);
  }
  std::setvbuf(stream, nullptr, _IOFBF, buffer_size);
}

tAtomicFile::~tAtomicFile() {
  discard();
}

void tAtomicFile::write(std::string_view bytes) {
  if (stream == nullptr) throw tWriteError(target, "the file is closed");
  if (bytes.empty()) return;
  // Cleared so that last_cause cannot report a code left by an earlier call.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    fail(last_cause("the write failed"));
  }
}

void tAtomicFile::flush() {
  if (stream == nullptr) throw tWriteError(target, "the file is closed");
  errno = 0;
  if (std::fflush(stream) != 0 || std::ferror(stream)) fail(last_cause("the write failed"));
}

void tAtomicFile::commit() {
  if (stream == nullptr) throw tWriteError(target, "the file is closed");
  flush();
  std::FILE* const closing = stream;
  // Set to null before the close is checked: fclose ends the stream even when it fails, and
  // discard, run by fail, would close it again.
  stream = nullptr;
  errno = 0;
  if (std::fclose(closing) != 0) fail(last_cause("the file could not be closed"));
  namespace fs = std::filesystem;
  std::error_code failure;
  const fs::file_status before = fs::status(written, failure);
  if (!failure && fs::exists(before)) {
    // Done before the rename, so that a failure here still leaves the target untouched.
    fs::permissions(temporary, before.permissions(), failure);
    if (failure) fail(failure.message());
  }
  fs::rename(temporary, written, failure);
  if (failure) fail(failure.message());
  temporary.clear();
}

void tAtomicFile::fail(const std::string& cause) {
  discard();
  throw tWriteError(target, cause);
}

void tAtomicFile::discard() {
  if (stream != nullptr) {
    std::fclose(stream);
    stream = nullptr;
  }
  if (!temporary.empty()) {
    std::remove(temporary.c_str());
    temporary.clear();
  }
}
