#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "support/EventLog.h"

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using engine::WaitForSeconds;
using testsupport::EventLog;

namespace {

// Logs its frame steps and runs whatever routine the test gives it.
struct Host : engine::Component {
  EventLog* log = nullptr;
  void Update() override {
    if (log) log->Add("update " + std::to_string(engine::Time::FrameCount()));
  }
};

struct RoutineTest : ::testing::Test {
  EventLog log;  // outlives the harness: components log while it shuts down
  engine::testing::Harness h;
  Host* host = nullptr;
  void SetUp() override {
    h.Boot({});
    host = SceneObject::Create("host")->AddComponent<Host>();
    h.Step();
  }
  std::string Frame() const { return std::to_string(engine::Time::FrameCount()); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNextFrameResumesAFrameLater) {
  auto co = [this]() -> Routine {
    log.Add("step 1 at " + Frame());
    co_await NextFrame{};
    log.Add("step 2 at " + Frame());
    co_await NextFrame{};
    log.Add("step 3 at " + Frame());
  };
  host->StartRoutine(co());
  EXPECT_EQ(log.events, (std::vector<std::string>{"step 1 at 1"}));
  h.Step(3);
  EXPECT_EQ(log.events, (std::vector<std::string>{"step 1 at 1", "step 2 at 2", "step 3 at 3"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameSteps) {
  host->log = &log;
  auto co = [this]() -> Routine {
    co_await EndOfFrame{};
    log.Add("end of frame " + Frame());
    co_await EndOfFrame{};
    log.Add("end of frame " + Frame());
  };
  host->StartRoutine(co());
  h.Step(2);
  // The first end-of-frame wait ends in the frame in which it began (frame 1 is over, so 2).
  EXPECT_EQ(log.events, (std::vector<std::string>{"update 2", "end of frame 2", "update 3", "end of frame 3"}));
}

// The frame's destroys come after its end-of-frame routines: what such a routine destroys is
// gone by the time the frame returns, not a frame later.
TEST_F(RoutineTest, AnObjectDestroyedAtTheEndOfTheFrameIsGoneWhenThatFrameReturns) {
  SceneObject* victim = SceneObject::Create("victim");
  engine::Ref<SceneObject> ref(victim);
  h.Step();
  const std::size_t liveBefore = h.GetEngine().LiveObjectCount();
  bool destroyed = false;
  auto co = [&]() -> Routine {
    co_await EndOfFrame{};
    engine::Destroy(victim);
    destroyed = true;
  };
  host->StartRoutine(co());
  h.Step();
  ASSERT_TRUE(destroyed);
  EXPECT_FALSE(ref);
  EXPECT_EQ(h.GetEngine().LiveObjectCount(), liveBefore - 1);
}

TEST_F(RoutineTest, SecondWaitsStandStillAtTimeScaleZeroWhileFrameWaitsGoOn) {
  int frames = 0;
  bool secondsDone = false;
  auto counter = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  };
  auto waiter = [&]() -> Routine {
    co_await WaitForSeconds{0.5f};
    secondsDone = true;
  };
  host->StartRoutine(counter());
  host->StartRoutine(waiter());
  engine::Time::SetTimeScale(0);
  h.Step(120);
  EXPECT_EQ(frames, 120);
  EXPECT_FALSE(secondsDone);
  engine::Time::SetTimeScale(1);
  h.Step(29);
  EXPECT_FALSE(secondsDone);
  h.Step(2);
  EXPECT_TRUE(secondsDone);
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTime) {
  bool done = false;
  auto waiter = [&]() -> Routine {
    co_await WaitForSeconds{1.0f};
    done = true;
  };
  engine::Time::SetTimeScale(2);
  host->StartRoutine(waiter());
  h.Step(29);
  EXPECT_FALSE(done);
  h.Step(1);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutineEndsWithItsComponent) {
  int steps = 0;
  struct Probe {
    int* alive;
    ~Probe() { --*alive; }
  };
  int alive = 1;
  auto co = [&]() -> Routine {
    Probe p{&alive};
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  host->StartRoutine(co());
  h.Step(2);
  EXPECT_EQ(steps, 3);
  engine::Destroy(host);
  h.Step(3);
  EXPECT_EQ(steps, 3);  // never resumed after the destroy (the destroy frame ran it once more)
  EXPECT_EQ(alive, 0);  // its frame and locals are gone
  EXPECT_EQ(h.GetEngine().Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, RoutineAwaitingAnotherResumesWhenItEnds) {
  auto inner = [this]() -> Routine {
    log.Add("inner begins " + Frame());
    co_await WaitForSeconds{0.1f};
    log.Add("inner ends " + Frame());
  };
  auto outer = [this, &inner]() -> Routine {
    log.Add("outer begins " + Frame());
    co_await inner();
    log.Add("outer resumes " + Frame());
    co_await inner();
    log.Add("outer ends " + Frame());
  };
  host->StartRoutine(outer());
  h.Step(20);
  EXPECT_EQ(log.events, (std::vector<std::string>{"outer begins 1", "inner begins 1", "inner ends 7", "outer resumes 7",
                                                  "inner begins 7", "inner ends 13", "outer ends 13"}));
}

// A routine that awaits many routines which end within the same step: each hand-over goes back
// through the scheduler, so the stack stays as deep as for the first one (on every target, with
// or without tail calls), and every one of them runs in order.
TEST_F(RoutineTest, RoutinesEndingWithinOneStepHandOverWithoutDeepeningTheStack) {
  constexpr int CHILDREN = 20000;
  std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
  int ran = 0;
  auto child = [&](int index) -> Routine {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowest = std::min(lowest, frame);
    highest = std::max(highest, frame);
    if (index == ran) ++ran;
    co_return;
  };
  bool ended = false;
  auto parent = [&]() -> Routine {
    for (int i = 0; i < CHILDREN; ++i) co_await child(i);
    ended = true;
  };
  host->StartRoutine(parent());
  EXPECT_TRUE(ended) << "they all ended within the first step";
  EXPECT_EQ(ran, CHILDREN);
  // Calls nested one inside another would spread over megabytes; a few frames' worth is allowed.
  EXPECT_LT(highest - lowest, 4096u) << "the stack grew by " << (highest - lowest) << " bytes";
  h.Step();
  EXPECT_EQ(h.GetEngine().Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesEndsThem) {
  int steps = 0;
  auto co = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  host->StartRoutine(co());
  host->StopAllRoutines();
  h.Step(3);
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, AnErrorInARoutineIsReportedAndEndsIt) {
  bool after = false;
  auto co = [&]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("snow in the gears");
    after = true;
  };
  ::testing::internal::CaptureStderr();
  host->StartRoutine(co());
  h.Step(2);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("snow in the gears"), std::string::npos);
  EXPECT_FALSE(after);
  EXPECT_EQ(h.GetEngine().Routines().LiveCount(), 0u);
}

}  // namespace
