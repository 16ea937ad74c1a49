// The crash's weight: on the contact frame the camera is knocked and the screen flashes white,
// both settle within half a second on unscaled time; the result's new-record line lands with a
// zoom, and without a record the panel closes the line's row.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/CameraShake.h"
#include "game/ui/CrashFlash.h"
#include "tests/game/run/RunFixture.h"

namespace {

class CrashWeightTest : public runtest::RunFixture {
 protected:
  // Runs untouched until the frame the runner meets a snowman.
  void RunIntoASnowman() {
    StartRun();
    ASSERT_TRUE(StepUntilControls());
    ASSERT_TRUE(StepUntil([&] { return !Runner()->IsAlive(); }, 120));
  }
  engine::Vector3 CameraAt() { return engine::Camera::Main()->GetTransform().Position(); }
  snowlark::CrashFlash* Flash() { return gametest::Find<snowlark::CrashFlash>(); }
};

TEST_F(CrashWeightTest, TheContactKnocksTheCameraAndFlashesThenBothSettle) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  const engine::Vector3 rest = CameraAt();
  ASSERT_NE(Flash(), nullptr);
  EXPECT_EQ(Flash()->Alpha(), 0.0f) << "no flash while running";
  ASSERT_TRUE(StepUntil([&] { return !Runner()->IsAlive(); }, 120));

  EXPECT_GT(Flash()->Alpha(), 0.5f) << "the contact frame flashes";
  float moved = 0;
  for (int i = 0; i < 12; ++i) {
    h.Step();
    const engine::Vector3 d = CameraAt() - rest;
    moved = std::max(moved, std::abs(d.x) + std::abs(d.y));
  }
  EXPECT_GT(moved, 0.02f) << "the camera is not knocked";
  h.StepSeconds(0.5);
  EXPECT_EQ(Flash()->Alpha(), 0.0f);
  EXPECT_NEAR((CameraAt() - rest).x, 0.0f, 1e-5f) << "the camera comes back to rest";
  EXPECT_NEAR((CameraAt() - rest).y, 0.0f, 1e-5f);
}

TEST_F(CrashWeightTest, TheNewRecordLandsWithAZoom) {
  RunIntoASnowman();
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 3));
  engine::Transform& record = Scene()->_resultView->_textNewRecord->GetSceneObject().GetTransform();
  ASSERT_TRUE(record.GetSceneObject().ActiveSelf());
  EXPECT_GT(record.LocalScale().x, 1.2f) << "the record line starts large";
  h.Step(2);
  EXPECT_EQ(gametest::PlayingSe(snowlark::SeId::Record), 1) << "the record's fanfare";
  h.StepSeconds(0.5);
  EXPECT_NEAR(record.LocalScale().x, 1.0f, 1e-4f) << "and lands at its size";
}

TEST_F(CrashWeightTest, WithoutARecordThePanelClosesTheRecordRow) {
  snowlark::SaveData::Instance().SetHighScore(1000000);
  RunIntoASnowman();
  ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 3));
  h.StepSeconds(0.5);
  snowlark::ResultView* result = Scene()->_resultView;
  ASSERT_FALSE(result->_textNewRecord->GetSceneObject().ActiveSelf());
  EXPECT_EQ(gametest::PlayingSe(snowlark::SeId::Record), 0) << "a fanfare without a record";
  // The panel's top edge comes down to the score: between them no more room than a line.
  const engine::Rect panel = result->_panel->ScreenRect();
  const engine::Rect score = result->_textScore->GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  engine::Rect header;
  for (engine::Transform* child : result->_panel->GetSceneObject().GetTransform().Children())
    if (child->GetSceneObject().Name() == "Header") header = child->GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  ASSERT_GT(header.height, 0);
  const float unit = engine::ui::Canvas::ScaleFactor();
  EXPECT_LT(header.y - score.YMax(), 60 * unit) << "an empty row is left where the record would be";
  EXPECT_GT(header.y - score.YMax(), 0) << "the score runs into the header";
  EXPECT_GT(panel.YMax(), header.YMax());
}

}  // namespace
