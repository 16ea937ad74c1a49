/*
 * Feeds a simulated pointer to SimpleTouchManager and checks what it reports after each frame. The
 * pointer state is set first and h.Step() then takes one sample, from which the manager derives
 * its push, trigger and release flags, the position and the movement since the previous sample.
 * The manager comes from the game's first scenes and is reached through Instance().
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameSetup.h"
#include "game/services/SimpleTouchManager.h"

using engine::Vector2;
using engine::Vector3;
using snowlark::SimpleTouchManager;

namespace {

// One frame: whether the pointer is held, then the three flags expected after that frame's step.
struct Sample {
  bool held;
  bool push, trigger, release;
};

struct TouchCase {
  const char* name;
  std::vector<Sample> samples;
};

class TouchTriggerTest : public ::testing::TestWithParam<TouchCase> {
 protected:
  engine::testing::Harness h;
  void SetUp() override {
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    h.Step();
  }
};

TEST_P(TouchTriggerTest, FlagsFollowThePointerSampleBySample) {
  const TouchCase& c = GetParam();
  int frame = 0;
  for (const Sample& s : c.samples) {
    if (s.held)
      h.PointerDown({100, 200});
    else
      h.PointerUp();
    h.Step();
    ++frame;
    SimpleTouchManager* touch = SimpleTouchManager::Instance();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->IsPush(), s.push) << c.name << ", sample " << frame;
    EXPECT_EQ(touch->IsTrigger(), s.trigger) << c.name << ", sample " << frame;
    EXPECT_EQ(touch->IsRelease(), s.release) << c.name << ", sample " << frame;
  }
}

constexpr bool H = true, U = false;
// After a release, one more idle sample is needed before a press triggers again: held, up, held
// gives no trigger, while held, up, up, held does. The early press still sets push.
INSTANTIATE_TEST_SUITE_P(
    Samples, TouchTriggerTest,
    ::testing::Values(
        TouchCase{"held for several frames", {{H, 1, 1, 0}, {H, 1, 0, 0}, {H, 1, 0, 0}}},
        TouchCase{"released", {{H, 1, 1, 0}, {U, 0, 0, 1}, {U, 0, 0, 0}}},
        TouchCase{"pressed again in the frame after the release never triggers",
                  {{H, 1, 1, 0}, {U, 0, 0, 1}, {H, 1, 0, 0}, {H, 1, 0, 0}, {U, 0, 0, 1}}},
        TouchCase{"pressed two frames after the release triggers", {{H, 1, 1, 0}, {U, 0, 0, 1}, {U, 0, 0, 0}, {H, 1, 1, 0}}},
        TouchCase{"never touched", {{U, 0, 0, 0}, {U, 0, 0, 0}}}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

struct TouchTest : ::testing::Test {
  engine::testing::Harness h;
  SimpleTouchManager* touch = nullptr;
  void SetUp() override {
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    h.Step();
    touch = SimpleTouchManager::Instance();
    ASSERT_NE(touch, nullptr);
  }
};

TEST_F(TouchTest, DeltaIsZeroOnThePressAndTheMovementAfterwards) {
  h.PointerDown({100, 200});
  h.Step();
  EXPECT_EQ(touch->Position(), (Vector3{100, 200, 0}));
  EXPECT_EQ(touch->PositionDelta(), (Vector3{0, 0, 0}));
  h.PointerMove({130, 190});
  h.Step();
  // From (100, 200) to (130, 190) is (30, -10). The delta is taken against the previous sample,
  // not the press, so the next move to 125 gives -5 and not 25.
  EXPECT_EQ(touch->PositionDelta(), (Vector3{30, -10, 0}));
  h.PointerMove({125, 190});
  h.Step();
  EXPECT_EQ(touch->PositionDelta(), (Vector3{-5, 0, 0}));
  h.PointerUp();
  h.PointerMove({700, 700});
  h.Step();
  // Released: the last held sample's values stay.
  EXPECT_EQ(touch->Position(), (Vector3{125, 190, 0}));
  EXPECT_EQ(touch->PositionDelta(), (Vector3{-5, 0, 0}));
}

TEST_F(TouchTest, ClearWhileHeldMakesTheNextSampleTriggerAgain) {
  h.PointerDown({10, 10});
  h.Step(3);
  h.PointerMove({20, 10});
  touch->Clear();
  EXPECT_FALSE(touch->IsPush());
  // Clear has forgotten the held state, so this sample counts as a new press: it triggers and its
  // delta is zero, although the pointer moved from 10 to 20.
  h.Step();
  EXPECT_TRUE(touch->IsTrigger());
  EXPECT_EQ(touch->PositionDelta(), (Vector3{0, 0, 0}));
}

TEST_F(TouchTest, SecondTouchManagerDestroysItselfAndTheFirstKeepsItsState) {
  h.PointerDown({50, 60});
  h.Step();
  engine::SceneObject* other = engine::SceneObject::Create("AnotherTouch");
  auto* second = other->AddComponent<SimpleTouchManager>();
  engine::Ref<SimpleTouchManager> secondRef(second);
  h.Step();
  // The Ref turns false once the component is gone, so the raw pointer need not be touched. Only
  // the second component is destroyed; its scene object stays.
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(engine::Ref<engine::SceneObject>(other));
  EXPECT_EQ(SimpleTouchManager::Instance(), touch);
  EXPECT_TRUE(touch->IsPush());
  EXPECT_EQ(touch->Position(), (Vector3{50, 60, 0}));
}

}  // namespace
