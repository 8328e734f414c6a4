// The work interface of long computations: the threads a setting asks for,
// the tasks of a loop run on any number of threads, failures raised as one
// thread would raise them, and a stop heard by every thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "delta/tDeltaError.h"
#include "work/tWork.h"
#include "work/task_runner.h"
#include "work/thread_count.h"

namespace {

// ---------------------------------------------------------------------------
// The thread count

TEST(ThreadCount, FollowsTheSettingElseHalfTheCores) {
  struct Case {
    const char* name;
    int setting;
    int cores;
    bool check_limits;
    int threads;
  };
  // A setting of 0 means none: half the cores, rounded down, but at least 1. So 15 cores give 7,
  // or 2 under the check limit. A positive setting ignores that limit but not the core count: 64
  // on 15 cores gives 15.
  const Case cases[] = {
      {"half of 15 cores", 0, 15, false, 7},
      {"half of 8 cores", 0, 8, false, 4},
      {"one core", 0, 1, false, 1},
      {"two cores", 0, 2, false, 1},
      {"R CMD check on 15 cores", 0, 15, true, 2},
      {"R CMD check on 2 cores", 0, 2, true, 1},
      {"a setting wins", 8, 15, false, 8},
      {"a setting wins over R CMD check", 8, 15, true, 8},
      {"a setting of 1", 1, 15, false, 1},
      {"no more than the cores", 64, 15, false, 15},
      {"a machine that says nothing", 0, 0, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thread_count(c.setting, c.cores, c.check_limits), c.threads) << c.name;
  }
}

// Unset, empty and "false" in either case mean no limit. Other values such as "warn" switch it on.
TEST(ThreadCount, ReadsTheCheckLimit) {
  EXPECT_FALSE(limits_cores(nullptr));
  EXPECT_FALSE(limits_cores(""));
  EXPECT_FALSE(limits_cores("false"));
  EXPECT_FALSE(limits_cores("FALSE"));
  EXPECT_TRUE(limits_cores("TRUE"));
  EXPECT_TRUE(limits_cores("true"));
  EXPECT_TRUE(limits_cores("warn"));
}

TEST(ThreadCount, ReadsASettingText) {
  struct Case {
    const char* text;
    int threads;
  };
  // Blank text gives 0, the value for no setting, while a written "0" is an error and gives -1
  // like other bad texts. Blanks around a number are accepted, and a huge number is cut to 1 << 20
  // instead of overflowing.
  const Case cases[] = {
      {"4", 4},   {" 8 ", 8},  {"", 0},      {"  ", 0},  {"0", -1},
      {"-2", -1}, {"2.5", -1}, {"four", -1}, {"4x", -1}, {"99999999999", 1 << 20}};
  for (const Case& c : cases) EXPECT_EQ(read_thread_setting(c.text), c.threads) << c.text;
}

TEST(ThreadCount, TheMachineHasACore) {
  EXPECT_GE(machine_cores(), 1);
}

// ---------------------------------------------------------------------------
// Tasks

TEST(Tasks, RunEachTaskOnceOnAnyNumberOfThreads) {
  for (const int threads : {1, 2, 8, 40}) {
    tWork work(threads, nullptr);
    // The counters are atomic because tasks may run at the same time; a task run twice would show
    // as 2.
    std::vector<std::atomic<int>> runs(100);
    run_tasks(work, runs.size(), [&](size_t k) { ++runs[k]; });
    for (size_t k = 0; k < runs.size(); ++k) ASSERT_EQ(runs[k], 1) << threads << " threads";
  }
  tWork work(4, nullptr);
  run_tasks(work, 0, [](size_t) { FAIL() << "no task to run"; });
}

TEST(Tasks, UseTheThreadsOfTheWork) {
  // Each task waits for the others to start: eight tasks need eight threads at once.
  tWork work(8, nullptr);
  std::atomic<int> started{0};
  std::vector<std::thread::id> ran_on(8);
  run_tasks(work, 8, [&](size_t k) {
    ++started;
    // The deadline turns a shortage of threads into a failed test instead of an endless wait.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (started < 8 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    ran_on[k] = std::this_thread::get_id();
  });
  EXPECT_EQ(started, 8);
  // With too few threads the waits would run out and started would still reach 8, so it is the
  // distinct thread ids that prove eight threads ran.
  for (size_t a = 0; a < ran_on.size(); ++a) {
    for (size_t b = a + 1; b < ran_on.size(); ++b) EXPECT_NE(ran_on[a], ran_on[b]);
  }
}

TEST(Tasks, RaiseTheFailureOfTheFirstTaskThatFails) {
  for (const int threads : {1, 2, 8}) {
    tWork work(threads, nullptr);
    std::atomic<int> ran{0};
    // The lambda returns an empty string when nothing is thrown, which then fails the comparison
    // with "task 5".
    const std::string message = [&] {
      try {
        run_tasks(work, 64, [&](size_t k) {
          // On several threads task 40 may fail before task 5. The lower task number must win, as
          // it would on one thread.
          ++ran;
          if (k == 5 || k == 40) throw std::runtime_error("task " + std::to_string(k));
        });
      } catch (const std::runtime_error& error) {
        return std::string(error.what());
      }
      return std::string();
    }();
    EXPECT_EQ(message, "task 5") << threads << " threads";
    // Tasks 0 to 5 must all have run before task 5 can count as the first failure. How many more
    // ran depends on the threads, so only the lower bound is fixed.
    EXPECT_GE(ran, 6);
  }
}

// An observer that asks for a stop at its poll number stop_at.
class StopAtPoll : public tWorkObserver {
 public:
  explicit StopAtPoll(int stop_at) : stop_at(stop_at) {}
  bool poll(long long done, long long total) override {
    last_done = done;
    last_total = total;
    // Polls count from 1, and the answer stays true after poll number stop_at.
    return ++polls >= stop_at;
  }
  int polls = 0;
  // -1 marks that no poll has happened yet.
  long long last_done = -1;
  long long last_total = -1;

 private:
  int stop_at;
};

// Sleeps for about the interval between two polls.
void wait_a_poll() {
  // The extra 5 ms put the next check past the interval, so that it is due for a poll.
  std::this_thread::sleep_for(tWork::poll_interval + std::chrono::milliseconds(5));
}

TEST(Work, PollsTheObserverOnTheCallersThreadWithTheProgress) {
  // The limit of 1000 is far above the polls made here, so this observer never asks for a stop.
  StopAtPoll observer(1000);
  tWork work(1, &observer);
  work.add_total(10);
  work.advance(3);
  work.check();  // too soon after the start
  EXPECT_EQ(observer.polls, 0);
  wait_a_poll();
  work.check();
  EXPECT_EQ(observer.polls, 1);
  EXPECT_EQ(observer.last_done, 3);
  EXPECT_EQ(observer.last_total, 10);
  std::thread other([&] {
    wait_a_poll();
    work.check();  // never polls on another thread
  });
  // The join comes before polls is read, so the other thread's check has ended by then.
  other.join();
  EXPECT_EQ(observer.polls, 1);
}

TEST(Work, AStopIsHeardByEveryThread) {
  for (const int threads : {1, 4}) {
    // The first poll lets the work go on and the second stops it. Without a stop, 1000 tasks of
    // 1000 steps of at least 1 ms would take over 1000 seconds on one thread.
    StopAtPoll observer(2);
    tWork work(threads, &observer);
    std::atomic<int> ended_early{0};
    const std::string message = [&] {
      try {
        run_tasks(work, 1000, [&](size_t) {
          // Long tasks that check the work: the stop ends them midway.
          for (int step = 0; step < 1000; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            try {
              work.check();
            } catch (const tWorkStopped&) {
              ++ended_early;
              // Passing the exception on lets it leave the task, so that the run itself ends with
              // tWorkStopped.
              throw;
            }
          }
        });
      } catch (const tWorkStopped& stopped) {
        return std::string(stopped.what());
      }
      return std::string();
    }();
    EXPECT_EQ(message, msg::work_stopped) << threads << " threads";
    // Exactly 2: once the observer has asked for the stop, it is not polled again.
    EXPECT_EQ(observer.polls, 2);
    EXPECT_GE(ended_early, 1);
    EXPECT_TRUE(work.stopped());
  }
}

// No observer is needed here: the stop set on the work itself must keep even the first task from
// starting.
TEST(Work, AStopAskedBeforeARunIsRaisedByIt) {
  for (const int threads : {1, 4}) {
    tWork work(threads, nullptr);
    work.stop();
    std::atomic<int> ran{0};
    EXPECT_THROW(run_tasks(work, 10, [&](size_t) { ++ran; }), tWorkStopped) << threads;
    EXPECT_EQ(ran, 0);
  }
}

TEST(Work, TheCallerPollsWhileOtherThreadsWork) {
  // The caller's task ends once the other has started; the other runs until
  // a stop: the caller polls while it waits for it.
  StopAtPoll observer(3);
  tWork work(2, &observer);
  std::atomic<int> started{0};
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Neither task calls check(), so the polls must come from run_tasks while the caller waits. The
  // caller's task holds on until both have started, which leaves the other task to the second
  // thread.
  EXPECT_THROW(run_tasks(work, 2,
                         [&](size_t) {
                           ++started;
                           if (work.on_caller_thread()) {
                             while (started < 2 && std::chrono::steady_clock::now() < give_up) {
                               std::this_thread::yield();
                             }
                             return;
                           }
                           while (!work.stopped() && std::chrono::steady_clock::now() < give_up) {
                             std::this_thread::yield();
                           }
                         }),
               tWorkStopped);
  EXPECT_EQ(observer.polls, 3);
  // Time left before the deadline shows that the stop ended the second task, not the time limit.
  EXPECT_LT(std::chrono::steady_clock::now(), give_up);
}

}  // namespace
