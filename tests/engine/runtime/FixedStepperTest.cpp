// Shown frames into fixed steps: as many as real time asks, jitter absorbed, stalls capped.
#include "engine/runtime/FixedStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;

struct Case {
  const char* what;
  std::vector<double> frames;  // real seconds of each shown frame
  std::vector<int> steps;      // steps each runs
  int speed = 1;
};

TEST(FixedStepperTest, EachFrameRunsTheStepsItsRealTimeAsks) {
  const Case cases[] = {
      {"a 60 Hz display: one step a frame", {STEP, STEP, STEP, STEP}, {1, 1, 1, 1}},
      {"120 Hz: a step every other frame", {STEP / 2, STEP / 2, STEP / 2, STEP / 2}, {0, 1, 0, 1}},
      {"144 Hz: 5 steps in 12 frames, never two at once", std::vector<double>(12, 1.0 / 144.0), {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1}},
      {"30 Hz: two steps a frame", {2 * STEP, 2 * STEP, 2 * STEP}, {2, 2, 2}},
      {"the timer jitters around 60 Hz: still one each",
       {0.0165, 0.0169, 0.0163, 0.0171, 0.0166, 0.0167},
       {1, 1, 1, 1, 1, 1}},
      {"a stall: at most four steps, the rest is dropped", {1.0, STEP, STEP}, {4, 1, 1}},
      {"watched at 4x: four steps a 60 Hz frame", {STEP, STEP}, {4, 4}, 4},
      {"a stall while watched at 2x: capped at eight", {0.5, STEP}, {8, 2}, 2},
      {"no time, negative time, not a number: no step",
       {0.0, -STEP, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), STEP},
       {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::FixedStepper stepper(STEP);
    std::vector<int> got;
    for (double frame : c.frames) got.push_back(stepper.StepsFor(frame, c.speed));
    EXPECT_EQ(got, c.steps);
  }
}

TEST(FixedStepperTest, OverManyFramesTheStepsMatchRealTimeExactly) {
  for (double hz : {50.0, 59.94, 60.0, 75.0, 90.0, 120.0, 144.0, 165.0, 240.0}) {
    SCOPED_TRACE(hz);
    engine::FixedStepper stepper(STEP);
    const int frames = static_cast<int>(hz * 100);  // 100 seconds of display
    long steps = 0;
    for (int i = 0; i < frames; ++i) steps += stepper.StepsFor(1.0 / hz);
    // Real time is 100 s: 6000 steps, give or take the one the account may hold or owe.
    EXPECT_NEAR(static_cast<double>(steps), frames / hz * 60.0, 1.0);
    EXPECT_LT(std::fabs(stepper.Owed()), STEP);
  }
}

}  // namespace
