#include "work/task_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What the threads of one run share.
class tTaskQueue {
 public:
  tTaskQueue(tWork& work, size_t tasks_nb, const std::function<void(size_t)>& task)
      : work(work), tasks_nb(tasks_nb), task(task) {}

  // Takes tasks and runs them until none is left, a stop is asked, or a
  // task before the next one failed.
  void work_off() {
    for (;;) {
      if (work.stopped()) return;
      const size_t k = next.fetch_add(1, std::memory_order_relaxed);
      if (k >= tasks_nb || k > first_failed.load(std::memory_order_relaxed)) return;
      try {
        task(k);
      } catch (...) {
        fail(k, std::current_exception());
      }
      if (work.on_caller_thread()) check_work();
    }
  }

  // Polls the work on the caller's thread; a stop it asks for counts as a
  // failure before every task.
  void check_work() {
    try {
      work.check();
    } catch (...) {
      fail(0, std::current_exception());
    }
  }

  // The failure to raise, of the first task in number order; null when none failed.
  std::exception_ptr failure() {
    const std::lock_guard<std::mutex> lock(mutex);
    return first_failure;
  }

  // A thread that has ended: the caller waits for them all.
  void thread_ended() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      --running;
    }
    ended.notify_one();
  }
  void thread_started() {
    const std::lock_guard<std::mutex> lock(mutex);
    ++running;
  }
  // Waits until every other thread has ended, polling the work meanwhile.
  void wait_for_threads() {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      if (ended.wait_for(lock, tWork::poll_interval, [&] { return running == 0; })) break;
      lock.unlock();
      check_work();
      lock.lock();
    }
  }

 private:
  void fail(size_t k, std::exception_ptr error) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (k < first_failed.load(std::memory_order_relaxed) || !first_failure) {
      first_failed.store(k, std::memory_order_relaxed);
      first_failure = error;
    }
  }

  tWork& work;
  const size_t tasks_nb;
  const std::function<void(size_t)>& task;
  std::atomic<size_t> next{0};
  std::atomic<size_t> first_failed{std::numeric_limits<size_t>::max()};
  std::mutex mutex;
  std::condition_variable ended;
  std::exception_ptr first_failure;
  int running = 0;
};

}  // namespace

void run_tasks(tWork& work, size_t tasks_nb, const std::function<void(size_t)>& task) {
  if (tasks_nb == 0) return;
  tTaskQueue queue(work, tasks_nb, task);
  const size_t threads_nb = std::min(static_cast<size_t>(work.threads()), tasks_nb);
  std::vector<std::thread> threads;
  threads.reserve(threads_nb - 1);
  for (size_t t = 1; t < threads_nb; ++t) {
    queue.thread_started();
    try {
      threads.emplace_back([&queue] {
        queue.work_off();
        queue.thread_ended();
      });
    } catch (const std::system_error&) {
      queue.thread_ended();  // its tasks go to the threads that run
      break;
    }
  }
  queue.work_off();
  queue.wait_for_threads();
  for (std::thread& thread : threads) thread.join();
  if (std::exception_ptr failure = queue.failure()) std::rethrow_exception(failure);
  // A stop asked before the run, or by no check of it, still leaves tasks undone.
  if (work.stopped()) throw tWorkStopped();
}
