// The title model turns by itself, and a drag that starts off the UI while the menu is open
// turns it by half a degree per pixel.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "tests/game/ui/TitleSceneFixture.h"

namespace {

constexpr engine::Vector2 EMPTY_SCREEN{375, 780};  // between the game's name and the menu
constexpr int MOVES = 10;
constexpr float STEP_PIXELS = 10;
constexpr int DRAG_FRAMES = MOVES + 2;                    // press, moves, release
constexpr float SPIN_DURING_DRAG = DRAG_FRAMES * 15.0f / 60.0f;

class TitleModelTest : public gametest::TitleSceneFixture {
 protected:
  // Presses at `from`, moves right by STEP_PIXELS per frame (and up by `rise`), lets go; returns
  // how far the model turned.
  float Drag(engine::Vector2 from, float rise = 0) {
    const float before = ModelAngle();
    h.PointerDown(from);
    h.Step();
    for (int i = 1; i <= MOVES; ++i) {
      h.PointerMove({from.x + STEP_PIXELS * static_cast<float>(i), from.y + rise * static_cast<float>(i)});
      h.Step();
    }
    h.PointerUp();
    h.Step();
    return gametest::AngleStep(before, ModelAngle());
  }
};

TEST_F(TitleModelTest, StartsAtTwoHundredDegreesAndSpinsFifteenPerSecond) {
  EXPECT_NEAR(title->ModelRotate(), 200.0f + 15.0f * (1 + 24) / 60.0f, 1e-3f) << "one frame plus the settling";
  const float before = ModelAngle();
  h.Step(60);
  EXPECT_NEAR(gametest::AngleStep(before, ModelAngle()), 15.0f, 1e-2f);
}

TEST_F(TitleModelTest, DragTurnsTheModelOnlyWhenItStartsOffTheUiOnTheOpenMenu) {
  ASSERT_EQ(engine::ui::EventSystem::Current().RaycastCount(EMPTY_SCREEN), 0u) << "the test point must be empty screen";
  const float dragged = -0.5f * STEP_PIXELS * MOVES;
  EXPECT_NEAR(Drag(EMPTY_SCREEN), SPIN_DURING_DRAG + dragged, 1e-2f) << "empty screen";

  // From the start button (moving off it upwards, so the release is no click).
  EXPECT_NEAR(Drag(gametest::ScreenCenter(*menu->_buttonStart), 30), SPIN_DURING_DRAG, 1e-2f) << "a button";

  gametest::TapOn(h, *menu->_buttonAbout);
  Settle();
  ASSERT_TRUE(about->IsVisible());
  const engine::Vector2 abovePanel{375, 1250};
  ASSERT_EQ(engine::ui::EventSystem::Current().RaycastCount(abovePanel), 0u);
  EXPECT_NEAR(Drag(abovePanel), SPIN_DURING_DRAG, 1e-2f) << "with the about panel open";
}

}  // namespace
