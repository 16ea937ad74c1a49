/*
 * Checks that scenery pieces scroll with the track and that a spinner turns at a steady rate. Each
 * test builds its few objects by hand in an engine booted with no scene, with a ScrollManager on
 * the parent driving the pieces below it. Movement depends on both GameEnv's scroll speed and the
 * engine's time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/run/Rotate.h"
#include "game/run/ScrollManager.h"
#include "game/run/ScrollObject.h"

using engine::SceneObject;
using snowlark::GameEnv;

namespace {

struct SceneryTest : ::testing::Test {
  // Called while the harness member is being initialised, so it must not use other members. Frames
  // of 0.1 s keep the expected distances easy to work out.
  engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    o.fixedDelta = 0.1;
    return o;
  }
  engine::testing::Harness h{Options()};
  void SetUp() override {
    GameEnv::Reset();
    h.Boot({});
  }
  void TearDown() override { GameEnv::Reset(); }
};

TEST_F(SceneryTest, PiecesMoveWithTheTrackAndWrapCarryingTheOvershoot) {
  SceneObject* root = SceneObject::Create("scenery");
  root->AddComponent<snowlark::ScrollManager>();
  SceneObject* pine = SceneObject::Create("pine", &root->GetTransform());
  auto* piece = pine->AddComponent<snowlark::ScrollObject>();
  piece->_nearDepth = -10;
  piece->_farDepth = 50;
  pine->GetTransform().SetPosition({3, 0, -9.9f});
  SceneObject* hidden = SceneObject::Create("hidden", &root->GetTransform());
  hidden->AddComponent<snowlark::ScrollObject>();
  hidden->SetActive(false);
  GameEnv::SetScrollSpeed(3.0f);  // 0.3 per 0.1 s frame
  h.Step();
  // From -9.9 the piece moves to -10.2, which is 0.2 past the near end, and so reappears at 50 -
  // 0.2 = 49.8.
  EXPECT_NEAR(pine->GetTransform().Position().z, 49.8f, 1e-4f);
  EXPECT_EQ(pine->GetTransform().Position().x, 3.0f);
  EXPECT_EQ(root->GetComponent<snowlark::ScrollManager>()->Objects().size(), 1u);  // inactive ones are not driven
}

TEST_F(SceneryTest, PiecesStandStillWhenTheTrackStopsOrThePauseHolds) {
  SceneObject* root = SceneObject::Create("scenery");
  root->AddComponent<snowlark::ScrollManager>();
  SceneObject* pine = SceneObject::Create("pine", &root->GetTransform());
  pine->AddComponent<snowlark::ScrollObject>()->_nearDepth = -10;
  pine->GetTransform().SetPosition({0, 0, 5});
  GameEnv::SetScrollSpeed(0);
  h.Step(5);
  EXPECT_EQ(pine->GetTransform().Position().z, 5.0f);
  // Now the track has speed but time is stopped, so each of the two holds is tested alone.
  GameEnv::SetScrollSpeed(4);
  engine::Time::SetTimeScale(0);
  h.Step(5);
  EXPECT_EQ(pine->GetTransform().Position().z, 5.0f);
  // The time scale is shared and TearDown resets only GameEnv, so it is put back here.
  engine::Time::SetTimeScale(1);
}

TEST_F(SceneryTest, RotateTurnsFifteenDegreesASecondAndKeepsCounting) {
  SceneObject* o = SceneObject::Create("spinner");
  auto* rotate = o->AddComponent<snowlark::Rotate>();
  h.Step(240);  // 24 s
  // 24 s at 15 degrees is a full turn, and the value stays at 360 instead of falling to 0. After
  // 25 s it is 375, which the transform shows as 15.
  EXPECT_NEAR(rotate->Value(), 360.0f, 1e-2f);
  h.Step(10);
  EXPECT_NEAR(rotate->Value(), 375.0f, 1e-2f);
  engine::Vector3 e = o->GetTransform().EulerAngles();
  EXPECT_NEAR(e.z, 15.0f, 1e-2f);
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
}

}  // namespace
