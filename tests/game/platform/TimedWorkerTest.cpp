// The stand-ins' own threads: tasks run on the worker, in the order they fall due on the
// stand-in clock (ties in posting order), only once the clock has reached them, and a task due
// now starts at once, while the thread that posted it goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "sdk/common/StandInClock.h"
#include "sdk/common/TimedWorker.h"

namespace {

TEST(TimedWorkerTest, RunsTasksOnItsOwnThreadInTheOrderTheyFallDue) {
  sdk::TimedWorker worker;
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> allOnWorker{true};
  auto record = [&](int n) {
    return [&, n] {
      allOnWorker = allOnWorker && worker.OnWorkerThread();
      std::lock_guard lock(mutex);
      order.push_back(n);
    };
  };
  worker.Post(2.0, record(3));
  worker.Post(1.0, record(1));
  worker.Post(1.0, record(2));  // same time: after the one posted first
  worker.Post(5.0, record(4));
  ASSERT_TRUE(worker.WaitIdle());
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(order.empty()) << "nothing is due before the clock moves";
  }
  sdk::StandInClock::Advance(2.5);
  ASSERT_TRUE(worker.WaitIdle());
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  }
  EXPECT_EQ(worker.Pending(), 1u);
  EXPECT_TRUE(allOnWorker.load());
  EXPECT_FALSE(worker.OnWorkerThread());
  worker.Clear();
  sdk::StandInClock::Advance(10);
  ASSERT_TRUE(worker.WaitIdle());
  std::lock_guard lock(mutex);
  EXPECT_EQ(order.size(), 3u) << "a cleared task never runs";
}

TEST(TimedWorkerTest, TaskDueNowRunsAtOnceWhileThePosterGoesOn) {
  sdk::TimedWorker worker;
  std::atomic<bool> ran{false};
  std::atomic<bool> released{false};
  // The task waits until the poster says so, so it is sure to be running meanwhile.
  worker.Post(0, [&] {
    ran = true;
    while (!released) std::this_thread::yield();
  });
  while (!ran) std::this_thread::yield();
  EXPECT_TRUE(ran.load());
  released = true;
  EXPECT_TRUE(worker.WaitIdle());
}

// WaitIdle is how tests and the frame loop's hand-offs know the events are in: it must not
// return while a due task has yet to start, nor while one is still running.
TEST(TimedWorkerTest, WaitIdleReturnsOnlyOnceEveryDueTaskHasRunToItsEnd) {
  sdk::TimedWorker worker;
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> finished{0};
    for (int i = 0; i < 3; ++i)
      worker.Post(0, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++finished;
      });
    ASSERT_TRUE(worker.WaitIdle());
    EXPECT_EQ(finished.load(), 3) << "round " << round;
  }
  // A task that never ends keeps it from being idle: WaitIdle says so when its time is up.
  std::atomic<bool> released{false};
  worker.Post(0, [&] {
    while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_FALSE(worker.WaitIdle(0.05));
  released = true;
  EXPECT_TRUE(worker.WaitIdle());
}

// An advert closed during a run posts its events from the run's frame: posting the kind of task
// the ads network posts (a weak handle and a flag) allocates nothing, nor does running it.
TEST(TimedWorkerTest, PostingAndRunningATaskAllocatesNothing) {
  ASSERT_TRUE(engine::memory::IsCounting());
  sdk::TimedWorker worker;
  sdk::StandInClock::SetStepped(true);  // run here, where the counter sees it
  auto ad = std::make_shared<int>(7);
  std::weak_ptr<int> weak = ad;
  int closed = 0;
  const uint64_t before = engine::memory::OurAllocationCount();
  for (int i = 0; i < 100; ++i) {
    const bool leftApplication = i % 2 == 0;
    worker.Post(0, [weak, leftApplication, &closed] {
      if (std::shared_ptr<int> target = weak.lock(); target && !leftApplication) ++closed;
    });
  }
  const uint64_t allocated = engine::memory::OurAllocationCount() - before;
  sdk::StandInClock::SetStepped(false);
  EXPECT_EQ(closed, 50);
  EXPECT_EQ(allocated, 0u);
}

// Stepped (headless runs), the frame loop runs the tasks itself: a task due now from the call
// that posts it, later ones from the clock's advance, in the same order as the thread would.
TEST(TimedWorkerTest, SteppedTheFrameLoopRunsEachTaskAsTheClockReachesIt) {
  sdk::TimedWorker worker;
  sdk::StandInClock::SetStepped(true);
  const std::thread::id frameLoop = std::this_thread::get_id();
  std::vector<std::string> order;
  bool onWorkerInside = false;
  worker.Post(0, [&] {
    onWorkerInside = worker.OnWorkerThread() && std::this_thread::get_id() == frameLoop;
    order.push_back("now");
    worker.Post(0, [&] { order.push_back("posted by a task"); });
    order.push_back("after posting");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"now", "after posting", "posted by a task"})) << "a due task runs before Post returns";
  EXPECT_TRUE(onWorkerInside);
  EXPECT_FALSE(worker.OnWorkerThread());
  worker.Post(1.0, [&] { order.push_back("b"); });
  worker.Post(0.5, [&] { order.push_back("a"); });
  sdk::StandInClock::Advance(0.4);
  EXPECT_EQ(order.size(), 3u);
  sdk::StandInClock::Advance(0.7);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "after posting", "posted by a task", "a", "b"}));
  // Back to threads: the worker's own thread runs what comes next.
  sdk::StandInClock::SetStepped(false);
  std::atomic<bool> onOwnThread{false};
  worker.Post(0, [&] { onOwnThread = std::this_thread::get_id() != frameLoop && worker.OnWorkerThread(); });
  ASSERT_TRUE(worker.WaitIdle());
  EXPECT_TRUE(onOwnThread.load());
}

}  // namespace
