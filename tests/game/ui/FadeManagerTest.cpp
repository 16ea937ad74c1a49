// The screen fade: coverage over time, which requests a running fade ignores, and the cover's
// object and colour.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameSetup.h"
#include "game/scenes/UiBuilder.h"
#include "game/services/SaveData.h"
#include "game/ui/FadeManager.h"
#include "tests/game/ui/GameTestKit.h"

using snowlark::FadeManager;
using Status = snowlark::FadeManager::Status;

namespace {

constexpr engine::Color BLACK = engine::Color::Black();
constexpr engine::Color RED{1, 0, 0, 1};
constexpr float FRAME = 1.0f / 60.0f;
// Frame times of 1/60 s are not exact in binary, so alpha values in mid-fade are compared within
// this margin.
constexpr float EPS = 1e-4f;

// GoogleTest builds a new fixture for each test, so every test gets its own harness. SetUp fetches
// the manager again from the booted engine, and the two helpers read the cover's switch and its
// alpha separately, because a cover can be on while still fully clear.
class FadeManagerTest : public ::testing::Test {
 protected:
  engine::testing::Harness h{gametest::GameOptions()};
  FadeManager* fade = nullptr;

  void SetUp() override {
    // SaveData is a singleton that outlives the fixture, so it is reset before the game is
    // installed and again in TearDown, which keeps one test's state out of the next.
    snowlark::SaveData::Instance().ResetForNewProcess();
    snowlark::InstallGame(h.GetEngine());
    // A scene with a full-screen panel of its own, on a high canvas.
    h.GetEngine().RegisterScene("Panel", [](engine::Scene&) {
      // The sort value of 500 makes the last test meaningful: the fade has to beat a scene canvas
      // that is itself placed high.
      engine::ui::Canvas* canvas = snowlark::scenes::MakeCanvas("SceneCanvas", 500);
      snowlark::scenes::MakeFullRect("Panel", &canvas->GetTransform())->GetSceneObject().AddComponent<engine::ui::Image>();
    });
    // The scene must be registered before this call, which looks it up by name. One frame then
    // runs before the manager is fetched.
    h.Boot({"Panel"});
    h.Step();
    fade = FadeManager::Instance();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // manager and its image without checking for null.
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->_surfaceImage, nullptr);
  }
  void TearDown() override { snowlark::SaveData::Instance().ResetForNewProcess(); }

  bool CoverOn() const { return fade->_surfaceImage->GetSceneObject().ActiveSelf(); }
  engine::Color Cover() const { return fade->_surfaceImage->GetColor(); }
};

TEST_F(FadeManagerTest, StartsIdleWithTheCoverOff) {
  h.Step(10);
  EXPECT_EQ(fade->CurrentStatus(), Status::Wait);
  EXPECT_FALSE(fade->IsProgress());
  EXPECT_FALSE(fade->IsVisible());
  EXPECT_FALSE(fade->IsOperate());
  EXPECT_FALSE(CoverOn());
}

TEST_F(FadeManagerTest, FadeOutCoversLinearlyAndStaysUp) {
  fade->Out(0.5f, BLACK);
  EXPECT_TRUE(CoverOn());
  EXPECT_FLOAT_EQ(Cover().a, 0.0f);
  // Half a second is 30 frames, so each frame adds 1/30 and frame 15 gives 0.5. The 30th frame is
  // stepped outside the loop because the status changes there.
  for (int frame = 1; frame < 30; ++frame) {
    h.Step();
    EXPECT_NEAR(Cover().a, frame / 30.0f, EPS) << "frame " << frame;
    EXPECT_TRUE(fade->IsProgress());
  }
  h.Step();
  // Wait means that no fade is running, not that the screen is clear: here the cover is still up
  // and opaque. Code that needs to know whether the screen is covered has to ask IsVisible or
  // IsOperate.
  EXPECT_EQ(fade->CurrentStatus(), Status::Wait);
  EXPECT_FLOAT_EQ(Cover().a, 1.0f);
  EXPECT_TRUE(CoverOn());
  EXPECT_TRUE(fade->IsVisible());
  EXPECT_TRUE(fade->IsOperate());
  EXPECT_EQ(Cover().r, 0.0f);
}

TEST_F(FadeManagerTest, FadeInUncoversAndSwitchesTheCoverOff) {
  fade->Out(0.5f, BLACK);
  h.Step(30);
  fade->In(0.5f);
  // IsOperate drops as soon as In is called, before any frame has run, although the screen is
  // still fully covered.
  EXPECT_FALSE(fade->IsOperate());
  for (int frame = 1; frame < 30; ++frame) {
    h.Step();
    EXPECT_NEAR(Cover().a, 1.0f - frame / 30.0f, EPS) << "frame " << frame;
    EXPECT_TRUE(fade->IsVisible());
  }
  h.Step();
  EXPECT_EQ(fade->CurrentStatus(), Status::Wait);
  EXPECT_FALSE(fade->IsVisible());
  EXPECT_FALSE(CoverOn());
  EXPECT_FLOAT_EQ(fade->Ratio(), 0.0f);
}

TEST_F(FadeManagerTest, FadeInDuringAFadeOutStartsFromFullCoverage) {
  fade->Out(0.5f, BLACK);
  h.Step(15);
  EXPECT_NEAR(Cover().a, 0.5f, EPS);
  fade->In(0.5f);
  h.Step();
  // The new fade ignores the alpha it found: from 0.5 the first frame goes to 29/30, about 0.967,
  // and not to 0.5 - 1/30.
  EXPECT_NEAR(Cover().a, 1.0f - 1.0f / 30.0f, EPS) << "jumps to almost full";
  // That makes 29 of the 30 frames, so the cover must still be on. The next step is the 30th and
  // switches it off.
  h.Step(28);
  EXPECT_TRUE(CoverOn());
  h.Step();
  EXPECT_FALSE(CoverOn()) << "cleared over the new fade's whole duration";
}

TEST_F(FadeManagerTest, FadeOutDuringAFadeInKeepsTheAlphaForAFrameThenRestartsFromClear) {
  fade->Out(0.5f, BLACK);
  h.Step(30);
  fade->In(0.5f);
  h.Step(15);
  const float halfWay = Cover().a;
  EXPECT_NEAR(halfWay, 0.5f, EPS);
  fade->Out(0.5f, BLACK);
  // Out does not touch the alpha of a cover that is already up. The restart shows in the next
  // frame, when the alpha drops from 0.5 to 1/30.
  EXPECT_FLOAT_EQ(Cover().a, halfWay);
  h.Step();
  EXPECT_NEAR(Cover().a, 1.0f / 30.0f, EPS);
  EXPECT_EQ(fade->CurrentStatus(), Status::Start);
}

TEST_F(FadeManagerTest, SecondRequestOfTheRunningKindIsIgnored) {
  struct Case {
    const char* name;
    bool fadeIn;
  };
  for (const Case& c : {Case{"out", false}, Case{"in", true}}) {
    fade->Out(0.5f, BLACK);
    if (c.fadeIn) {
      h.Step(30);
      fade->In(0.5f);
    }
    // Ten frames in, the alpha is 10/30 for the fade-out and 20/30 for the fade-in, so a restart
    // from either end would be easy to see.
    h.Step(10);
    const float before = Cover().a;
    if (c.fadeIn)
      fade->In(2.0f);
    else
      fade->Out(2.0f, RED);
    h.Step();
    // The first request moves the alpha by 1/30 a frame. Had the two-second request taken over,
    // the step would be 1/120.
    const float step = (c.fadeIn ? -1.0f : 1.0f) / 30.0f;
    EXPECT_NEAR(Cover().a, before + step, EPS) << c.name << ": neither restarted nor slowed";
    // RED has a red part of 1, so a red part of 0 shows that the ignored fade-out did not pass on
    // its colour either.
    EXPECT_EQ(Cover().r, 0.0f) << c.name << ": the colour stays";
    // 10 + 1 + 19 frames make the 30 of the first half-second request.
    h.Step(19);
    EXPECT_FALSE(fade->IsProgress()) << c.name << ": ends when the first request said";
    // Takes the cover down for the next case. A hundredth of a second is shorter than one frame,
    // so two steps are enough.
    fade->In(0.01f);
    h.Step(2);
  }
}

TEST_F(FadeManagerTest, ZeroOrNegativeDurationsFinishInTheNextFrame) {
  // With no length to divide by, the alpha must still land on exactly 1 and the cover must still
  // go off.
  for (float time : {0.0f, -1.0f}) {
    fade->Out(time, BLACK);
    h.Step();
    EXPECT_FALSE(fade->IsProgress()) << "out " << time;
    EXPECT_FLOAT_EQ(Cover().a, 1.0f) << "out " << time;
    fade->In(time);
    h.Step();
    EXPECT_FALSE(fade->IsProgress()) << "in " << time;
    EXPECT_FALSE(CoverOn()) << "in " << time;
  }
}

TEST_F(FadeManagerTest, StandsStillWhileTheGameIsPaused) {
  fade->Out(0.5f, BLACK);
  h.Step(10);
  const float before = Cover().a;
  engine::Time::SetTimeScale(0);
  // Thirty frames would be enough to finish this fade, so an unchanged alpha shows that it runs on
  // scaled game time.
  h.Step(30);
  EXPECT_FLOAT_EQ(Cover().a, before);
  engine::Time::SetTimeScale(1);
  h.Step();
  // One frame of a half-second fade is 1/30. The paused frames are not made up for afterwards.
  EXPECT_NEAR(Cover().a, before + FRAME / 0.5f, EPS);
}

TEST_F(FadeManagerTest, CoverIsAboveAllOtherUiAndTakesTheTouches) {
  EXPECT_EQ(engine::ui::EventSystem::Current().RaycastCount({375, 667}), 1u) << "only the scene's panel while idle";
  fade->Out(0.5f, BLACK);
  h.Step();
  std::vector<engine::ui::RaycastResult> hits;
  engine::ui::EventSystem::Current().RaycastAll({375, 667}, hits);
  ASSERT_FALSE(hits.empty());
  // The first hit is the topmost graphic and so the one that receives the touch. The scene's panel
  // lies at the same point.
  EXPECT_EQ(hits.front().graphic, fade->_surfaceImage);
}

}  // namespace
