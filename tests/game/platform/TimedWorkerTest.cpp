// The stand-ins' own threads: tasks run on the worker, in the order they fall due on the
// stand-in clock (ties in posting order), only once the clock has reached them, and a task due
// now starts at once, while the thread that posted it goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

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

}  // namespace
