#ifndef PELLUX_WORK_TASK_RUNNER_H
#define PELLUX_WORK_TASK_RUNNER_H

#include <cstddef>
#include <functional>

#include "work/tWork.h"

// Runs the tasks of a loop on the threads of a tWork, the caller's thread
// among them, so that the result is the same for any number of threads.
//
// How a parallel loop uses it:
//
//   const size_t tasks_nb = (items_nb + task_size::coded_items - 1) / task_size::coded_items;
//   std::vector<tPartResult> parts(tasks_nb);      // one result per task, never shared
//   run_tasks(work, tasks_nb, [&](size_t k) {
//     parts[k] = code_items(k * task_size::coded_items, ...);   // may call work.check()
//     work.advance(...);
//   });
//   ... join parts[0], parts[1], ... in task order ...
//
// A task's bounds must follow from the size of the work alone, never from the
// number of threads: each task then writes what it would write on one thread,
// and joining the tasks' results in task order gives the same answer for 1, 2
// or 15 threads. Tasks run in any order, at once; they must not write what
// another task reads or writes.

// The work of one task of each parallel loop, in its own units: far more than
// starting a thread costs (tens of microseconds), few enough milliseconds for
// the work to be shared out evenly and a stop to be heard at once. A loop of
// fewer units than one task runs on the caller's thread alone.
namespace task_size {
// Bytes of an items file read by one thread; a smaller file is read in one part.
constexpr long items_file_bytes = 4L << 20;
// Items coded into the coded matrix by one task (a multiple of 64).
constexpr int coded_items = 2048;
// Items whose attributes make one task of the attribute table and value matrix.
constexpr int table_items = 2048;
// Items described by one task.
constexpr int described_items = 32;
// Items times characters that one task of a key's ranking of characters scores.
constexpr long key_item_characters = 1L << 16;
// Pairs of items times compared words and ranges of one task of the distances.
constexpr double distance_work = 2e6;
// Items diagnosed by one task, times the words of the items they are told
// from and the characters they may be told by.
constexpr double diagnosis_work = 2e6;
// Items whose inseparable pairs one task finds.
constexpr int inseparable_items = 512;
}  // namespace task_size

// Runs task(k) once for every k from 0 to tasks_nb - 1, on up to
// work.threads() threads (no more than tasks_nb), this one included, and
// returns once every task has ended. While the other threads work, this one
// polls the tWork (work.check()) about every poll interval. When a task
// throws, the tasks after it in number order are left out; once every
// started task has ended, the exception of the first task in number order
// that threw is raised (a stop asked of the work first: tWorkStopped), as a
// run on one thread in task order would raise it. Threads that cannot be
// started leave their tasks to the others.
void run_tasks(tWork& work, size_t tasks_nb, const std::function<void(size_t)>& task);

#endif
