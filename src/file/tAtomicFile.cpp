#include "file/tAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "delta/tDeltaError.h"

namespace {

// Tells the temporary files of one process apart.
std::atomic<unsigned> temporary_count{0};

}  // namespace

tAtomicFile::tAtomicFile(std::string path) : target(std::move(path)) {
  // A name no other writer uses: the target's, the process's clock and a count.
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    temporary = target + ".tmp" + std::to_string(std::time(nullptr) % 100000) + "-" +
                std::to_string(temporary_count.fetch_add(1));
    errno = 0;
    file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr && errno != EEXIST) break;
  }
  if (file == nullptr) {
    const int error = errno;
    temporary.clear();
    fail(error);
  }
}

tAtomicFile::~tAtomicFile() {
  if (file != nullptr) std::fclose(file);
  if (!temporary.empty()) std::remove(temporary.c_str());
}

void tAtomicFile::write(std::string_view bytes) {
  if (bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) fail(errno);
}

void tAtomicFile::commit() {
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (!flushed || !closed) fail(flushed ? errno : flush_error);
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    // Some systems rename over no existing file.
    std::filesystem::remove(target, error);
    std::filesystem::rename(temporary, target, error);
  }
  if (error) fail(error.value());
  temporary.clear();
}

void tAtomicFile::fail(int error) {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  if (!temporary.empty()) std::remove(temporary.c_str());
  temporary.clear();
  raise_error(msg::cannot_write, target.c_str(),
              error != 0 ? std::strerror(error) : "the write failed");
}

std::string tAtomicFile::safe_name(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    if (safe.size() == 100) break;
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || (c == '.' && !safe.empty());
    if (kept) {
      safe += c;
    } else if (!safe.empty() && safe.back() != '_') {
      safe += '_';
    }
  }
  while (!safe.empty() && (safe.back() == '_' || safe.back() == '.')) safe.pop_back();
  return safe;
}
