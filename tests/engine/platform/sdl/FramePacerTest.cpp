// Frame pacing as arithmetic over a simulated clock: a frame takes `work` seconds, then the
// pacer says how long to sleep; the swap itself waits for the display only when vsync works.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/sdl/FramePacer.h"

namespace {

using engine::sdl::FramePacer;
using engine::sdl::PacingRequest;

struct PacedRun {
  double meanInterval;  // seconds between frame starts, over the second half of the run
  double totalSleep;
};

// Simulates `frames` frames. With a working vsync a present lands on the next display refresh.
PacedRun Simulate(FramePacer& pacer, const PacingRequest& request, double work, bool vSyncWaits, int frames) {
  double now = 0;
  double sleep = 0;
  std::vector<double> starts;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(now);
    now += work;
    if (vSyncWaits && request.vSyncCount > 0) {
      const double period = 1.0 / request.refreshRate;
      now = std::ceil(now / period - 1e-9) * period;
    }
    const double s = pacer.AfterPresent(now, request);
    EXPECT_GE(s, 0.0);
    sleep += s;
    now += s;
  }
  const std::size_t half = starts.size() / 2;
  return {(starts.back() - starts[half]) / static_cast<double>(starts.size() - 1 - half), sleep};
}

struct PacingCase {
  const char* name;  // the test's name
  const char* what;
  PacingRequest request;
  double work;
  bool vSyncWaits;
  double expectedInterval;
  bool expectSleeps;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, HoldsTheFrameRateTheGameAskedFor) {
  const PacingCase& c = GetParam();
  FramePacer pacer;
  const PacedRun run = Simulate(pacer, c.request, c.work, c.vSyncWaits, 240);
  EXPECT_NEAR(run.meanInterval, c.expectedInterval, c.expectedInterval * 0.02) << c.what;
  EXPECT_EQ(run.totalSleep > 0, c.expectSleeps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerTest,
    ::testing::Values(
        PacingCase{"VsyncWorks", "vsync that works: the swap waits, nothing added", {1, true, 60, 60}, 0.002, true, 1.0 / 60, false},
        PacingCase{"Vsync144Hz", "vsync on a 144 Hz display", {1, true, 144, 60}, 0.002, true, 1.0 / 144, false},
        PacingCase{"VsyncDoesNotWait", "vsync accepted but not waiting: paced to the refresh rate", {1, true, 60, -1}, 0.002, false, 1.0 / 60, true},
        PacingCase{"VsyncRefused", "vsync refused by the driver", {1, false, 60, -1}, 0.002, false, 1.0 / 60, true},
        PacingCase{"EverySecondRefreshRefused", "every second refresh, refused", {2, false, 60, -1}, 0.002, false, 2.0 / 60, true},
        PacingCase{"Target60", "no vsync, target 60", {0, true, 60, 60}, 0.002, false, 1.0 / 60, true},
        PacingCase{"Target30", "no vsync, target 30", {0, true, 60, 30}, 0.005, false, 1.0 / 30, true},
        PacingCase{"Unlimited", "no vsync, no target: as fast as it goes", {0, true, 60, -1}, 0.004, false, 0.004, false},
        PacingCase{"SlowerThanTarget", "slower than the target: no sleeping", {0, true, 60, 60}, 0.025, false, 0.025, false}),
    [](const ::testing::TestParamInfo<PacingCase>& param) { return std::string(param.param.name); });

TEST(FramePacerProbeTest, NoticesVsyncThatDoesNotWaitOnlyAfterMeasuring) {
  FramePacer pacer;
  const PacingRequest request{1, true, 60, -1};
  double now = 0;
  // The first present starts the clock; the probe needs that many intervals after it.
  for (int i = 0; i <= FramePacer::VSYNC_PROBE_FRAMES; ++i) {
    EXPECT_FALSE(pacer.VSyncFoundIneffective()) << "frame " << i;
    now += 0.001;
    EXPECT_EQ(pacer.AfterPresent(now, request), 0.0) << "frame " << i << ": still measuring";
  }
  EXPECT_TRUE(pacer.VSyncFoundIneffective());
  EXPECT_NEAR(pacer.PacedPeriod(), 1.0 / 60, 1e-12);
}

TEST(FramePacerProbeTest, ALateFrameDoesNotCauseABurstOfShortOnes) {
  FramePacer pacer;
  const PacingRequest request{0, true, 60, 60};
  double now = 0;
  now += pacer.AfterPresent(now, request);
  for (int i = 0; i < 10; ++i) now += 0.001 + pacer.AfterPresent(now + 0.001, request);
  now += 0.5;  // a stall
  pacer.AfterPresent(now, request);
  // The next frames are spaced by whole periods again from the stall on.
  double previous = now;
  for (int i = 0; i < 5; ++i) {
    const double start = previous + 0.001;
    const double wake = start + pacer.AfterPresent(start, request);
    EXPECT_NEAR(wake - previous, 1.0 / 60, 1e-9) << "frame " << i << " after the stall";
    previous = wake;
  }
}

TEST(FramePacerProbeTest, ANewRequestIsMeasuredAgain) {
  FramePacer pacer;
  double now = 0;
  for (int i = 0; i <= FramePacer::VSYNC_PROBE_FRAMES; ++i) pacer.AfterPresent(now += 0.001, {1, true, 60, -1});
  ASSERT_TRUE(pacer.VSyncFoundIneffective());
  pacer.AfterPresent(now += 0.001, {0, true, 60, -1});
  EXPECT_FALSE(pacer.VSyncFoundIneffective());
  EXPECT_EQ(pacer.PacedPeriod(), 0.0);
}

}  // namespace
