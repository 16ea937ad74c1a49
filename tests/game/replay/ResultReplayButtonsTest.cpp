// The result's replay buttons, tapped as a person taps: Watch plays this run again, Share puts
// its link on the clipboard (the link plays back to the run), Race starts a new run against the
// best.
#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/core/Time.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayLink.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ResultView.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::GameScene;
using snowlark::RunKind;

class ResultReplayButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"GameScene"});
    // Nobody touches: the runner stays in the right lane until a snowman stands there.
    for (int i = 0; i < 60 * 120 && !OnResult(); ++i) h.Step();
    ASSERT_TRUE(OnResult());
    h.StepSeconds(0.5);  // the panel's show animation
    played = Scene()->MakeRecord();
    ASSERT_NE(played, nullptr);
  }
  void TearDown() override {
    engine::Time::SetStepSpeed(1);
    snowlark::GameEnv::Reset();
  }
  GameScene* Scene() { return gametest::Find<GameScene>(); }
  bool OnResult() { return Scene() && Scene()->_resultView->IsVisible(); }
  // Taps `button` and waits out the fade into the next run scene.
  GameScene* TapIntoNextRun(const engine::Component& button) {
    const GameScene* before = Scene();
    gametest::TapOn(h, button);
    for (int i = 0; i < 180 && (Scene() == before || !Scene()); ++i) h.Step();
    return Scene() == before ? nullptr : Scene();
  }

  engine::testing::Harness h{gametest::GameOptions()};
  std::shared_ptr<const snowlark::ReplayRecord> played;
};

TEST_F(ResultReplayButtonsTest, ShareCopiesTheRunsLinkAndSaysSo) {
  gametest::TapOn(h, *Scene()->_resultView->_buttonShare);
  const std::string link = h.Platform().Clipboard();
  ASSERT_FALSE(link.empty()) << "the link is on the clipboard";
  EXPECT_EQ(link.rfind(engine::build::ShareLinkBase, 0), 0u);
  const auto text = snowlark::ReplayLink::RunText(link);
  ASSERT_TRUE(text);
  std::string why;
  const auto bytes = snowlark::ReplayLink::Decode(*text, &why);
  ASSERT_TRUE(bytes) << why;
  const snowlark::ReplayReadResult read = snowlark::ReplayFormat::Read(*bytes);
  ASSERT_TRUE(read.Ok()) << read.message;
  EXPECT_EQ(read.record, *played);
  EXPECT_EQ(std::string(Scene()->_resultView->_textShare->GetText()), "COPIED");
}

TEST_F(ResultReplayButtonsTest, WatchPlaysThisRunAgain) {
  GameScene* next = TapIntoNextRun(*Scene()->_resultView->_buttonWatch);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Kind(), RunKind::Watch);
  EXPECT_EQ(*next->PlayedRecord(), *played);
}

TEST_F(ResultReplayButtonsTest, RaceStartsARunOnTheBestsSeed) {
  GameScene* next = TapIntoNextRun(*Scene()->_resultView->_buttonRace);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Kind(), RunKind::Race);
  EXPECT_EQ(next->Seed(), snowlark::ReplayLibrary::Instance()->Best()->seed);
  EXPECT_EQ(next->Seed(), played->seed) << "this run is the best there is";
}

}  // namespace
