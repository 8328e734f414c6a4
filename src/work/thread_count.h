#ifndef PELLUX_WORK_THREAD_COUNT_H
#define PELLUX_WORK_THREAD_COUNT_H

#include <string_view>

// How many threads a computation uses. The caller's setting wins (the R
// option Pellux.threads, else the environment variable PELLUX_THREADS);
// without one, half the cores the machine offers (data.table's habit), at
// most 2 when R CMD check limits the cores (_R_CHECK_LIMIT_CORES_ set and not
// "false"). Never more than the machine's cores, never fewer than 1.

// The threads for setting (0 for none) on a machine of cores cores, R CMD
// check limiting them or not.
int thread_count(int setting, int cores, bool check_limits_cores);

// Whether the value of _R_CHECK_LIMIT_CORES_ (null when it is not set) limits the cores.
bool limits_cores(const char* check_limit);

// The number of threads a setting's text asks for ("4", " 8 "); 0 for an
// empty text, -1 for anything but a whole number from 1 up.
int read_thread_setting(std::string_view text);

#endif
