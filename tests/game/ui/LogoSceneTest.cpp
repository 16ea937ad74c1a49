// The logo scene: it opens out of black, moves on to the title after three seconds, and a new
// touch after the first second moves on sooner.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/app/GameSetup.h"
#include "game/services/SaveData.h"
#include "game/ui/FadeManager.h"
#include "game/ui/LogoScene.h"
#include "game/ui/TitleScene.h"
#include "tests/game/ui/GameTestKit.h"

using snowlark::FadeManager;

namespace {

constexpr engine::Vector2 ANYWHERE{375, 600};

class LogoSceneTest : public ::testing::Test {
 protected:
  engine::testing::Harness h{gametest::GameOptions()};

  void SetUp() override {
    snowlark::SaveData::Instance().ResetForNewProcess();
    snowlark::InstallGame(h.GetEngine());
    // No frame is run here, so that StepTo(1) is the scene's very first frame.
    h.Boot(snowlark::FirstScenes());
  }
  void TearDown() override { snowlark::SaveData::Instance().ResetForNewProcess(); }

  // Frames are counted from the first one, in which the logo scene starts.
  void StepTo(int frame) { h.Step(frame - _frame), _frame = frame; }
  void Tap() {
    h.Tap(ANYWHERE);
    // A tap uses two frames, one down and one up. Without this the later StepTo calls would run
    // two frames too far.
    _frame += 2;
  }
  bool Leaving() const { return FadeManager::Instance() && FadeManager::Instance()->IsOperate(); }
  bool OnTitle() const { return engine::SceneManager::GetSceneByName("TitleScene").IsLoaded(); }

  int _frame = 0;
};

TEST_F(LogoSceneTest, IsTheFirstSceneAndOpensOutOfBlack) {
  StepTo(1);
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("LogoScene").IsLoaded());
  FadeManager* fade = FadeManager::Instance();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->_surfaceImage->GetSceneObject().ActiveSelf());
  // The first frame already advances the half-second fade-in by one of its 30 steps, which leaves
  // about 0.967.
  EXPECT_NEAR(fade->_surfaceImage->GetColor().a, 1.0f - 1.0f / 30.0f, 1e-4f) << "nearly opaque at first";
  EXPECT_EQ(fade->_surfaceImage->GetColor().r, 0.0f);
  EXPECT_FALSE(fade->IsOperate());
  StepTo(31);
  EXPECT_FALSE(fade->_surfaceImage->GetSceneObject().ActiveSelf()) << "cleared after half a second";
}

TEST_F(LogoSceneTest, TapBeforeTheFirstSecondIsIgnored) {
  StepTo(47);
  Tap();  // the logo sees it at about 0.8 s
  // Frame 170 is about 2.83 s, late enough for an early tap to have shown its effect but still
  // before the scene leaves by itself.
  StepTo(170);
  EXPECT_FALSE(Leaving());
}

TEST_F(LogoSceneTest, TapAfterTheFirstSecondLeavesAtOnce) {
  StepTo(60);
  Tap();
  EXPECT_TRUE(Leaving());
  EXPECT_FALSE(OnTitle());
  StepTo(62 + 31);  // the half-second fade-out, then the load at the start of the next frame
  EXPECT_TRUE(OnTitle());
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("LogoScene").IsLoaded());
  // Finish is the status while a fade-in runs. A running fade-out has Start.
  EXPECT_EQ(FadeManager::Instance()->CurrentStatus(), FadeManager::Status::Finish) << "the title fades in";
}

TEST_F(LogoSceneTest, LeavesByItselfAfterThreeSeconds) {
  // 178 frames are about 2.97 s and 181 are about 3.02 s, so the two checks close in on the
  // three-second mark from both sides.
  StepTo(178);
  EXPECT_FALSE(Leaving());
  StepTo(181);
  EXPECT_TRUE(Leaving());
  // 59 more frames cover the 30 of the fade-out and the scene load after it.
  StepTo(240);
  EXPECT_TRUE(OnTitle());
}

TEST_F(LogoSceneTest, FingerHeldFromBeforeTheFirstSecondDoesNotSkip) {
  StepTo(30);
  // The finger goes down at 0.5 s and is still down when the first second ends, so a check for a
  // held finger instead of a new press would fail here.
  h.PointerDown(ANYWHERE);
  StepTo(170);
  EXPECT_FALSE(Leaving());
  h.PointerUp();
  StepTo(172);
  EXPECT_FALSE(Leaving()) << "letting go is no new press";
}

TEST_F(LogoSceneTest, TapsDuringTheFadeOutChangeNothing) {
  StepTo(70);
  Tap();
  ASSERT_TRUE(Leaving());
  float coverage = FadeManager::Instance()->Ratio();
  // Six taps take 12 frames, from 72 to 84, all within the 30-frame fade-out. Each must find the
  // coverage higher than the one before.
  for (int i = 0; i < 6; ++i) {
    Tap();
    const float now = FadeManager::Instance()->Ratio();
    EXPECT_GT(now, coverage) << "the fade-out goes on without restarting";
    coverage = now;
  }
  StepTo(72 + 31);
  EXPECT_TRUE(OnTitle()) << "the title arrives when the one fade-out ends";
  // A few extra frames give a second load time to appear, if one of the taps had asked for it.
  h.Step(5);
  // Counts title controllers over all loaded scenes, since a scene loaded twice would still
  // satisfy OnTitle.
  int controllers = 0;
  for (const auto& scene : h.GetEngine().LoadedScenes())
    for (const auto& object : scene->Objects())
      if (object->GetComponent<snowlark::TitleScene>()) ++controllers;
  EXPECT_EQ(controllers, 1);
}

}  // namespace
