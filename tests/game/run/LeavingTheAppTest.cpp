// Leaving the app (another tab, the home button, a minimised window) in the middle of a run
// pauses it as the pause button does; the player comes back to the pause menu.
#include "engine/input/KeyCode.h"
#include "tests/game/run/RunFixture.h"

namespace runtest {
namespace {

TEST_F(RunFixture, LeavingDuringARunPausesItAndComingBackKeepsThePauseMenu) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  h.Step(10);
  const float score = Scene()->Score();
  h.Platform().SendToBackground();
  h.Step();
  EXPECT_TRUE(Scene()->_pauseView->IsVisible());
  EXPECT_TRUE(Scene()->_maskView->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // Told before the frame's clock moved: the frame it was told in moved nothing.
  EXPECT_EQ(Scene()->Score(), score);
  h.Step(30);
  h.Platform().BringToForeground();
  h.Step(30);
  EXPECT_TRUE(Scene()->_pauseView->IsVisible()) << "coming back does not resume by itself";
  EXPECT_EQ(Scene()->Score(), score);
  h.PressKey(engine::KeyCode::Backspace);  // the pause menu's back: play on
  h.Step(2);
  EXPECT_FALSE(Scene()->_pauseView->IsVisible());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_GT(Scene()->Score(), score);
}

TEST_F(RunFixture, LeavingDuringTheCountdownHoldsItUntilThePlayerPlaysOn) {
  StartRun();
  h.Step(30);
  ASSERT_FALSE(Scene()->_controlView->IsVisible());
  const float score = Scene()->Score();
  h.Platform().SendToBackground();
  h.Platform().BringToForeground();  // a page: both arrive in the first frame back
  h.Step(300);
  EXPECT_TRUE(Scene()->_pauseView->IsVisible());
  EXPECT_FALSE(Scene()->_controlView->IsVisible()) << "the countdown stood still";
  EXPECT_EQ(Scene()->Score(), score);
  h.PressKey(engine::KeyCode::Backspace);
  EXPECT_TRUE(StepUntilControls());
}

TEST_F(RunFixture, LeavingAfterTheFallOrFromTheOptionsChangesNothing) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  gametest::TapOn(h, *Scene()->_controlView->_pauseButton);
  h.Step(20);
  gametest::TapOn(h, *Scene()->_pauseView->_buttonOption);
  h.Step(20);
  ASSERT_TRUE(Scene()->_optionView->IsVisible());
  h.Platform().SendToBackground();
  h.Step();
  h.Platform().BringToForeground();
  h.Step(20);
  EXPECT_TRUE(Scene()->_optionView->IsVisible());
  EXPECT_FALSE(Scene()->_pauseView->IsVisible()) << "the pause menu is not put over the options";

  // Back to the run, and into a snowman: the result needs no pause.
  gametest::TapOn(h, *Scene()->_optionView->_buttonBack);
  h.Step(20);
  h.PressKey(engine::KeyCode::Backspace);
  ASSERT_TRUE(StepUntil([&] { return !Runner()->IsAlive(); }, 60));
  h.Platform().SendToBackground();
  h.Step();
  h.Platform().BringToForeground();
  EXPECT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 3));
  EXPECT_FALSE(Scene()->_pauseView->IsVisible());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace runtest
