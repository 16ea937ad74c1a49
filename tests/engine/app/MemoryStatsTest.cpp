/*
 * Measures the allocation counters by reading them before and after a few heap calls and comparing
 * the difference, since the process has already allocated by the time a test starts. Calls on the
 * test's own thread count as ours, unless a DriverCallScope is open on it. The last test reads the
 * process's memory figures instead and needs no counting allocator.
 */
#include "engine/app/MemoryStats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace memory = engine::memory;

namespace {

// Through a volatile pointer, so the compiler cannot leave the call out.
void* (*volatile g_malloc)(std::size_t) = &std::malloc;
void* (*volatile g_calloc)(std::size_t, std::size_t) = &std::calloc;
void* (*volatile g_realloc)(void*, std::size_t) = &std::realloc;
void (*volatile g_free)(void*) = &std::free;

// A skip in SetUp keeps the test body from running, so a build without the counters reports a skip
// and not a failure.
struct MemoryStatsTest : ::testing::Test {
  void SetUp() override {
    if (!memory::IsCounting()) GTEST_SKIP() << "no counting allocator in this build";
  }
};

TEST_F(MemoryStatsTest, CountsEveryKindOfAllocationAsOurs) {
  const uint64_t ours = memory::OurAllocationCount();
  const uint64_t driver = memory::DriverAllocationCount();
  void* a = g_malloc(100);
  void* b = g_calloc(10, 10);
  // The realloc is counted as an allocation of its own: malloc, calloc, realloc and new make 4.
  // Its result replaces a, because the block may have moved.
  a = g_realloc(a, 5000);
  int* c = new int[64];
  EXPECT_EQ(memory::OurAllocationCount() - ours, 4u);
  EXPECT_EQ(memory::DriverAllocationCount(), driver);
  delete[] c;
  g_free(a);
  g_free(b);
}

TEST_F(MemoryStatsTest, BytesInUseRiseAndFallAndThePeakStays) {
  const int64_t before = memory::BytesInUse();
  void* big = g_malloc(1 << 20);
  const int64_t during = memory::BytesInUse();
  EXPECT_GE(during - before, 1 << 20);
  EXPECT_GE(memory::PeakBytesInUse(), during);
  g_free(big);
  // Asks for a fall of half the megabyte only, which leaves room for other allocations made in
  // between.
  EXPECT_LT(memory::BytesInUse(), during - (1 << 19));
  EXPECT_GE(memory::PeakBytesInUse(), during);
}

TEST_F(MemoryStatsTest, DriverCallsAndOtherThreadsCountApart) {
  const uint64_t ours = memory::OurAllocationCount();
  const uint64_t driver = memory::DriverAllocationCount();
  {
    memory::DriverCallScope inDriver;
    g_free(g_malloc(32));
    {
      // Closing the inner scope must leave the outer one in force: the pair after it still counts
      // for the driver, which makes 3. Frees add nothing.
      memory::DriverCallScope nested;
      g_free(g_malloc(32));
    }
    g_free(g_malloc(32));
  }
  EXPECT_EQ(memory::DriverAllocationCount() - driver, 3u);
  g_free(g_malloc(32));
  EXPECT_EQ(memory::OurAllocationCount() - ours, 1u);

  // A thread that is not ours, then one that says it is.
  const uint64_t driverBefore = memory::DriverAllocationCount();
  uint64_t oursOnThread = 0;
  std::thread([] { g_free(g_malloc(48)); }).join();
  std::thread([&] {
    // Without this call the thread's allocations go to the driver's count, as the thread before it
    // shows.
    memory::MarkThreadAsOurs();
    const uint64_t at = memory::OurAllocationCount();
    g_free(g_malloc(48));
    oursOnThread = memory::OurAllocationCount() - at;
  }).join();
  // At least 1, not exactly 1, as starting a thread may allocate too.
  EXPECT_GE(memory::DriverAllocationCount() - driverBefore, 1u);
  EXPECT_EQ(oursOnThread, 1u);
}

TEST(ProcessMemoryTest, ResidentIsSomeOfWhatIsMapped) {
  const memory::ProcessMemory m = memory::ReadProcessMemory();
  EXPECT_GT(m.residentBytes, 1 << 20);
  EXPECT_GE(m.mappedBytes, m.residentBytes);
}

}  // namespace
