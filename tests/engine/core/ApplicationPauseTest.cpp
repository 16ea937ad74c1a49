// The engine tells every live component when the app goes to the background and when it comes
// back, once each, in that order, before the frame's clock moves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"

namespace {

struct Listener : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool freezeOnPause = false;
  void OnApplicationPause(bool paused) override {
    log->push_back(name + (paused ? " away at " : " back at ") + std::to_string(engine::Time::FrameCount()));
    if (paused && freezeOnPause) engine::Time::SetTimeScale(0);
  }
};

struct ApplicationPauseTest : ::testing::Test {
  std::vector<std::string> log;
  engine::testing::Harness h;
  Listener* first = nullptr;
  Listener* second = nullptr;
  void SetUp() override {
    h.Boot({});
    first = engine::SceneObject::Create("first")->AddComponent<Listener>();
    second = engine::SceneObject::Create("second")->AddComponent<Listener>();
    first->log = second->log = &log;
    first->name = "first";
    second->name = "second";
    h.Step();
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
};

TEST_F(ApplicationPauseTest, ALeaveAndAReturnAreToldOnceEachInTheFirstFrameAfterThem) {
  h.Platform().SendToBackground();
  h.Step();
  h.Step(3);  // still away: nothing more
  h.Platform().BringToForeground();
  h.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first away at 1", "second away at 1", "first back at 5", "second back at 5"}));
  EXPECT_FALSE(h.GetEngine().InBackground());
}

// A page gets no frames while its tab is hidden: the leave and the return reach the engine in
// the same frame, and the leave is still told, first.
TEST_F(ApplicationPauseTest, ALeaveAndAReturnBetweenTwoFramesAreBothTold) {
  h.Platform().SendToBackground();
  h.Platform().BringToForeground();
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"first away at 1", "second away at 1", "first back at 1", "second back at 1"}));
}

TEST_F(ApplicationPauseTest, APauseSetWhenToldHoldsThatFrameStill) {
  first->freezeOnPause = true;
  const double before = engine::Time::TimeSinceStart();
  h.Platform().SendToBackground();
  h.Step();
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_EQ(engine::Time::TimeSinceStart(), before);
}

TEST_F(ApplicationPauseTest, DisabledComponentsAndInactiveObjectsAreNotTold) {
  first->SetEnabled(false);
  second->GetSceneObject().SetActive(false);
  h.Platform().SendToBackground();
  h.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(h.GetEngine().InBackground());
}

}  // namespace
