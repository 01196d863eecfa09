#include "scripting/project_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "form/session.h"

namespace zelk::scripting {
namespace {

// A thread starter that starts `allowed` threads and then refuses, as the system does when it
// has no room for another.
BatchControl startingOnly(int allowed) {
  auto started = std::make_shared<std::atomic<int>>(0);
  BatchControl control;
  control.startThread = [started, allowed](std::function<void()> job) {
    if (++*started > allowed) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(job));
  };
  return control;
}

// Which thread ran each index, and how often each index ran.
struct Runs {
  explicit Runs(std::size_t count) : timesRun(count) {}
  std::mutex mutex;
  std::vector<int> timesRun;
  std::set<std::thread::id> threads;

  std::function<void(std::size_t, form::Session&)> work() {
    return [this](std::size_t index, form::Session&) {
      const std::lock_guard<std::mutex> lock(mutex);
      ++timesRun[index];
      threads.insert(std::this_thread::get_id());
    };
  }
  bool eachOnce() const {
    for (int times : timesRun) {
      if (times != 1) return false;
    }
    return true;
  }
};

// Threads the system refuses leave the batch to the threads that started, and to the calling
// thread when none did.
TEST(ForEachInFreshSession, RunsOnTheThreadsThatStarted) {
  struct Case {
    int allowed;           // threads the starter lets start
    int jobs;              // threads asked for
    std::size_t threads;   // threads that run indices
    bool onCallingThread;  // whether the calling thread runs them
  };
  for (const Case& c :
       {Case{0, 300, 1, true}, Case{2, 300, 2, false}, Case{3, 3, 3, false}, Case{0, 1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.allowed << " of " << c.jobs << " threads");
    Runs runs(40);
    EXPECT_TRUE(forEachInFreshSession(40, c.jobs, "", runs.work(), startingOnly(c.allowed)));
    EXPECT_TRUE(runs.eachOnce());
    EXPECT_LE(runs.threads.size(), c.threads);
    EXPECT_EQ(runs.threads.count(std::this_thread::get_id()), c.onCallingThread ? 1u : 0u);
  }
}

// More projects than a batch could ever run: a batch of them ends only when it stops.
constexpr std::size_t kEndless = std::size_t{1} << 40;

// An exception that escapes a run stops the batch and reaches the caller once every thread
// has ended.
TEST(ForEachInFreshSession, AFailureStopsTheBatchAndReachesTheCaller) {
  for (int allowed : {0, 3}) {
    SCOPED_TRACE(testing::Message() << allowed << " threads");
    const auto work = [](std::size_t index, form::Session&) {
      if (index == 5) throw std::bad_alloc();
    };
    EXPECT_THROW(forEachInFreshSession(kEndless, 3, "", work, startingOnly(allowed)),
                 std::bad_alloc);
  }
}

// Asked to stop, the batch starts no further run and says it did not finish: on worker
// threads, while the calling thread waits for them, and on the calling thread alone, which
// asks after each of its runs.
TEST(ForEachInFreshSession, StopsWhenAskedToStop) {
  const auto nothing = [](std::size_t, form::Session&) {};
  BatchControl workers = startingOnly(2);
  workers.stopRequested = [] { return true; };
  EXPECT_FALSE(forEachInFreshSession(kEndless, 2, "", nothing, workers));

  int questions = 0;
  BatchControl alone = startingOnly(0);
  alone.stopRequested = [&] { return ++questions == 3; };
  Runs aloneRuns(100);
  EXPECT_FALSE(forEachInFreshSession(100, 4, "", aloneRuns.work(), alone));
  EXPECT_EQ(std::count(aloneRuns.timesRun.begin(), aloneRuns.timesRun.end(), 1), 3);

  Runs unstopped(100);
  BatchControl never;
  never.stopRequested = [] { return false; };
  EXPECT_TRUE(forEachInFreshSession(100, 2, "", unstopped.work(), never));
  EXPECT_TRUE(unstopped.eachOnce());
}

// Projects are written in the order read, while the other threads go on past a long run, and
// no more than the batch's slots are ever between read and write.
TEST(ForEachInOrder, WritesInTheOrderReadHoldingNoMoreThanItsSlots) {
  constexpr int kJobs = 3;
  const std::size_t slots = orderedBatchSlots(kJobs);
  for (int allowed : {2, 3}) {
    SCOPED_TRACE(testing::Message() << allowed << " threads");
    int next = 0;
    std::size_t reads = 0;
    std::size_t mostBetween = 0;
    std::vector<int> written;
    std::mutex mutex;
    std::condition_variable othersRun;
    std::size_t runs = 0;
    const auto read = [&](int& project) {
      if (next == 1000) return false;
      project = next++;
      mostBetween = std::max(mostBetween, ++reads - written.size());
      return true;
    };
    // The first project waits until as many others have run as the slots leave room for.
    const auto run = [&](const int& project, form::Session&) {
      std::unique_lock<std::mutex> lock(mutex);
      if (project == 0) {
        othersRun.wait(lock, [&] { return runs == slots - 1; });
      } else {
        ++runs;
        othersRun.notify_all();
      }
      return project * 2;
    };
    const auto write = [&](const int& result) { written.push_back(result); };
    EXPECT_TRUE((forEachInOrder<int, int>(kJobs, "", read, run, write, startingOnly(allowed))));
    ASSERT_EQ(written.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(written[static_cast<std::size_t>(i)], 2 * i);
    EXPECT_EQ(mostBetween, slots);
  }
}

// An exception of any step stops the batch and reaches the caller; what was written before it
// stays written, in order. A request to stop ends an endless batch.
TEST(ForEachInOrder, AFailureOrAStopEndsTheBatch) {
  enum class Step { Read, Run, Write };
  for (const Step failing : {Step::Read, Step::Run, Step::Write}) {
    for (int allowed : {0, 3}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(failing) << ", " << allowed);
      std::size_t next = 0;
      std::vector<std::size_t> written;
      const auto read = [&](std::size_t& project) {
        if (failing == Step::Read && next == 50) throw std::runtime_error("read");
        project = next++;
        return true;
      };
      const auto run = [&](const std::size_t& project, form::Session&) {
        if (failing == Step::Run && project == 50) throw std::bad_alloc();
        return project;
      };
      const auto write = [&](const std::size_t& result) {
        if (failing == Step::Write && result == 50) throw std::runtime_error("write");
        written.push_back(result);
      };
      try {
        forEachInOrder<std::size_t, std::size_t>(3, "", read, run, write, startingOnly(allowed));
        ADD_FAILURE() << "no failure";
      } catch (const std::exception&) {
      }
      ASSERT_LE(written.size(), 50u);
      for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], i);
    }
  }
  BatchControl stop = startingOnly(2);
  stop.stopRequested = [] { return true; };
  const auto endless = [](int& project) {
    project = 0;
    return true;
  };
  EXPECT_FALSE((forEachInOrder<int, int>(
      2, "", endless, [](const int&, form::Session&) { return 0; }, [](const int&) {}, stop)));
}

}  // namespace
}  // namespace zelk::scripting
