#include "file/tAtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "delta/tDeltaError.h"

namespace {

// A name beside target that no file has: the target's, a dot and a random
// hexadecimal number, and ".tmp".
std::string free_name_beside(const std::string& target) {
  static thread_local std::mt19937_64 random = [] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::mt19937_64(device() ^ static_cast<std::uint64_t>(now));
  }();
  for (;;) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    std::string name = target + suffix;
    std::error_code failure;
    if (!std::filesystem::exists(name, failure) && !failure) return name;
  }
}

}  // namespace

tAtomicFile::tAtomicFile(std::string target) : target(std::move(target)) {
  temporary = free_name_beside(this->target);
  errno = 0;
  stream = std::fopen(temporary.c_str(), "wb");
  if (stream == nullptr) {
    const int error_number = errno;
    temporary.clear();
    raise_failure(error_number);
  }
}

tAtomicFile::~tAtomicFile() {
  if (stream != nullptr) std::fclose(stream);
  if (!temporary.empty()) std::remove(temporary.c_str());
}

void tAtomicFile::write(std::string_view bytes) {
  if (stream == nullptr) raise_failure(EBADF);
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    raise_failure(errno != 0 ? errno : EIO);
  }
}

void tAtomicFile::commit() {
  if (stream == nullptr) raise_failure(EBADF);
  errno = 0;
  const bool flushed = std::fflush(stream) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(stream) == 0;
  const int close_error = errno;
  stream = nullptr;
  if (!flushed || !closed) raise_failure(!flushed ? flush_error : close_error);
  std::error_code failure;
  std::filesystem::rename(temporary, target, failure);
  if (failure) raise_failure(failure.message());
  temporary.clear();
}

void tAtomicFile::raise_failure(int error_number) const {
  raise_failure(std::string(std::strerror(error_number != 0 ? error_number : EIO)));
}

void tAtomicFile::raise_failure(const std::string& reason) const {
  raise_error(msg::cannot_write, target.c_str(), reason.c_str());
}
