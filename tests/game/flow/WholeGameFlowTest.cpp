// The whole game, played through the pointer and the back key as a person would: logo, title,
// start, countdown, run, crash, result, retry, pause, options, back to the title, about.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/AboutView.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "tests/game/ui/GameTestKit.h"

using gametest::Find;
using gametest::TapOn;

namespace {

struct WholeGameFlowTest : ::testing::Test {
  engine::testing::Harness h{gametest::GameOptions()};
  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    snowlark::GameEnv::Reset();
  }
  template <class F>
  bool StepUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
  // Settled: no fade running and the UI's show animations done.
  void Settle() {
    StepUntil([] { return !snowlark::FadeManager::Instance()->IsProgress(); }, 3);
    h.StepSeconds(0.5);
  }
  snowlark::GameScene* Run() { return Find<snowlark::GameScene>(); }
};

TEST_F(WholeGameFlowTest, LogoTitleRunResultRetryPauseOptionsTitleAbout) {
  // Logo: it moves on to the title by itself.
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("LogoScene").IsLoaded());
  ASSERT_TRUE(StepUntil([] { return Find<snowlark::TitleView>() && Find<snowlark::TitleView>()->IsVisible(); }, 5));
  Settle();

  // Title: Start.
  TapOn(h, *Find<snowlark::TitleView>()->_buttonStart);
  ASSERT_TRUE(StepUntil([&] { return Run() != nullptr; }, 3));

  // Countdown, then the run; nobody touches, so a snowman in the right lane ends it.
  ASSERT_TRUE(StepUntil([&] { return Run()->_controlView->IsVisible(); }, 5));
  ASSERT_TRUE(StepUntil([&] { return !Run()->_player->IsAlive(); }, 60));
  ASSERT_TRUE(StepUntil([&] { return Run()->_resultView->IsVisible(); }, 3));
  Settle();
  EXPECT_EQ(snowlark::GameEnv::ClearCount(), 1);
  const int32_t best = snowlark::SaveData::Instance().GetHighScore();
  EXPECT_GT(best, 0);

  // Retry: a new run; pause it with the pause button.
  engine::Ref<snowlark::GameScene> first(Run());
  TapOn(h, *Run()->_resultView->_buttonRetry);
  ASSERT_TRUE(StepUntil([&] { return !first && Run(); }, 3));
  ASSERT_TRUE(StepUntil([&] { return Run()->_controlView->IsVisible(); }, 5));
  Settle();
  TapOn(h, *Run()->_controlView->_pauseButton);
  ASSERT_TRUE(Run()->_pauseView->IsVisible());
  Settle();

  // Options from the pause menu, and back with the back key.
  TapOn(h, *Run()->_pauseView->_buttonOption);
  h.Step();
  ASSERT_TRUE(Run()->_optionView->IsVisible());
  EXPECT_FALSE(Run()->_pauseView->IsVisible());
  Settle();
  h.PressKey(engine::KeyCode::Backspace);
  h.Step();
  EXPECT_TRUE(Run()->_pauseView->IsVisible());
  EXPECT_FALSE(Run()->_optionView->IsVisible());
  Settle();

  // Title from the pause menu.
  TapOn(h, *Run()->_pauseView->_buttonTitle);
  ASSERT_TRUE(StepUntil([] { return Find<snowlark::TitleView>() && Find<snowlark::TitleView>()->IsVisible(); }, 4));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(snowlark::GameEnv::ClearCount(), 1) << "the abandoned run is not counted";
  Settle();

  // About, and back.
  TapOn(h, *Find<snowlark::TitleView>()->_buttonAbout);
  h.Step();
  snowlark::AboutView* about = Find<snowlark::AboutView>();
  ASSERT_TRUE(about->IsVisible());
  EXPECT_EQ(about->_textVersion->GetText().rfind("ver ", 0), 0u);
  Settle();
  TapOn(h, *about->_buttonBack);
  h.Step();
  EXPECT_TRUE(Find<snowlark::TitleView>()->IsVisible());
  EXPECT_FALSE(about->IsVisible());
  EXPECT_EQ(snowlark::SaveData::Instance().GetHighScore(), best);
}

}  // namespace
