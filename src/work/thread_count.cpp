/*
 * Two functions read text into a setting and a flag, and thread_count turns such values into a
 * count from 1 to the cores.
 */
#include "work/thread_count.h"

#include <algorithm>
#include <cctype>

int thread_count(int setting, int cores, bool check_limits_cores) {
  cores = std::max(cores, 1);
  // A negative setting counts as none: -1 on 16 cores gives 8, or 2 under the check.
  int threads = setting > 0 ? setting : std::max(cores / 2, 1);
  if (setting <= 0 && check_limits_cores) threads = std::min(threads, 2);
  return std::min(threads, cores);
}

bool limits_cores(const char* check_limit) {
  if (check_limit == nullptr || *check_limit == '\0') return false;
  std::string_view value(check_limit);
  if (value.size() != 5) return true;
  for (size_t k = 0; k < value.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(value[k])) != "false"[k]) return true;
  }
  return false;
}

int read_thread_setting(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    // Capping after each digit keeps a long number from overflowing.
    value = std::min(value * 10 + (c - '0'), 1L << 20);
  }
  // A written 0 gives -1, since 0 means empty text.
  return value >= 1 ? static_cast<int>(value) : -1;
}
