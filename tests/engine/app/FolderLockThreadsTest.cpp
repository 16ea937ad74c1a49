// The folder lock between this process's threads (the frame loop's saves and the replay writer
// take it): re-entrant on its holder, waited for by others, handed over when the holder lets go.
// Threads: with the threaded tests, so the tsan preset runs them too.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/Errors.h"
#include "engine/app/FolderLock.h"

namespace {

struct FolderLockThreadsTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowlark-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FolderLockThreadsTest, TheFolderLockIsTakenAgainByItsHolderAndWaitedForByOthers) {
  engine::FolderLock outer(dir, 1.0);
  for (const std::string& name : {dir, dir + "/", dir + "/."}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(engine::FolderLock inner(name, 0.1));
  }
  std::atomic<bool> gotIt{false};
  std::thread other([&] {
    try {
      engine::FolderLock theirs(dir, 0.2);
      gotIt = true;
    } catch (const engine::FileError&) {
    }
  });
  other.join();
  EXPECT_FALSE(gotIt.load()) << "another thread had the lock while this one held it";
}

// The replay writer waits for the frame loop's saves this way: it must get the lock once the
// holder lets go, not only when its own time is up.
TEST_F(FolderLockThreadsTest, AThreadWaitingForTheFolderLockTakesItWhenTheHolderLetsGo) {
  std::optional<engine::FolderLock> held;
  held.emplace(dir, 1.0);
  std::atomic<bool> waiting{false}, gotIt{false};
  std::thread other([&] {
    waiting = true;
    try {
      engine::FolderLock theirs(dir, 20.0);
      gotIt = true;
    } catch (const engine::FileError&) {
    }
  });
  while (!waiting) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gotIt.load()) << "another thread had the lock while this one held it";
  const auto letGo = std::chrono::steady_clock::now();
  held.reset();
  other.join();
  EXPECT_TRUE(gotIt.load()) << "the waiting thread never got the lock";
  EXPECT_LT(std::chrono::steady_clock::now() - letGo, std::chrono::seconds(10)) << "it got it only when its own time was nearly up";
}

}  // namespace
