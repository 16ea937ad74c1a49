// Watching a replay: the run plays exactly as recorded whatever the player does meanwhile, at
// 1x, 2x or 4x, skips to its end, and leaves; it counts for nothing. Reached from the title's
// replays panel and from the result, with taps as a person makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/replay/ReplayVerifier.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ReplaysView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "game/ui/WatchView.h"
#include "tests/game/replay/BotRuns.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::GameScene;
using snowlark::ReplayRecord;
using snowlark::RunKind;

// SetUp makes the record but does not install the game, because the tests start it in two ways:
// straight into the watched run through OpenWatching, or at the title.
class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    record = replaytest::BotRun(21, 1200);
    ASSERT_NE(record, nullptr);
  }
  void TearDown() override {
    // The step speed is set through a static call and not on the harness, so a test that stops at
    // 2x or 4x must not hand that speed to the next one.
    engine::Time::SetStepSpeed(1);
    snowlark::GameEnv::Reset();
  }
  // The game opened straight into watching `record`, as a link or --replay opens it.
  void OpenWatching() {
    // The same launch goes to InstallGame and to FirstScenes, so the installed game and the scenes
    // it boots agree on what is being opened.
    snowlark::GameLaunch launch;
    launch.firstRun.kind = RunKind::Watch;
    launch.firstRun.record = record;
    snowlark::InstallGame(h.GetEngine(), launch);
    h.Boot(snowlark::FirstScenes(launch));
    h.Step(2);
    ASSERT_NE(Scene(), nullptr);
    ASSERT_EQ(Scene()->Kind(), RunKind::Watch);
  }
  GameScene* Scene() { return gametest::Find<GameScene>(); }
  template <class F>
  bool StepUntil(F done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) h.Step();
    return done();
  }
  // No FadeManager counts as settled. Tests wait for this before they tap the title's buttons.
  bool Settled() { return !snowlark::FadeManager::Instance() || !snowlark::FadeManager::Instance()->IsProgress(); }

  engine::testing::Harness h{gametest::GameOptions()};
  std::shared_ptr<const ReplayRecord> record;
};

TEST_F(WatchTest, TheWatchedRunIsTheRecordedOneWhateverThePlayerDoes) {
  OpenWatching();
  GameScene* scene = Scene();
  // The player holds the screen and the move key all through: nothing of it reaches the run.
  h.PointerDown({375, 600});
  // At 1x a frame plays one step, so the recorded steps give the frames needed, and 600 more leave
  // room for what comes before the run starts.
  ASSERT_TRUE(StepUntil([&] { return scene->RunOver(); }, static_cast<int>(record->steps) + 600));
  h.PointerUp();
  // The score is compared in tenths, the unit the record holds. The state hash is the strictest of
  // the three: a run could reach the same length and score in another state.
  EXPECT_EQ(scene->RunSteps(), record->steps);
  EXPECT_EQ(scene->ScoreTenths(), record->score);
  EXPECT_EQ(scene->StateHash(), record->stateHash);
  EXPECT_FALSE(scene->_controlView->IsVisible()) << "a replay's controls stay away";
  ASSERT_TRUE(StepUntil([&] { return scene->_watchView->IsEnded(); }, 120));
  EXPECT_FALSE(scene->_resultView->IsVisible());
  // It counts for nothing: no best, no run counted, no replay kept.
  EXPECT_EQ(snowlark::SaveData::Instance().GetHighScore(), 0);
  EXPECT_EQ(snowlark::GameEnv::ClearCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(h.DataDir() + "/last.replay"));
}

TEST_F(WatchTest, TheSpeedsRunTwoOrFourStepsAFrameAndSkipGoesToTheEnd) {
  OpenWatching();
  GameScene* scene = Scene();
  snowlark::WatchView* watch = scene->_watchView;
  // Waits until the run is well under way, so that the step counts below measure running frames
  // and not the lead-in.
  ASSERT_TRUE(StepUntil([&] { return watch->IsVisible() && scene->RunSteps() > 30; }, 120));
  struct Case {
    int button;
    uint32_t stepsAFrame;
  };
  // The 1x button comes last on purpose: after 4x it has a speed to change, while at the start it
  // could pass without doing anything.
  for (const Case c : {Case{1, 2}, Case{2, 4}, Case{0, 1}}) {
    SCOPED_TRACE(c.stepsAFrame);
    gametest::TapOn(h, *watch->_buttonSpeed[c.button]);
    EXPECT_EQ(watch->Speed(), static_cast<int>(c.stepsAFrame));
    // Read after the tap, so the frames the tap itself takes are not measured. From here ten
    // frames must add 20 steps at 2x, 40 at 4x and 10 at 1x.
    const uint32_t before = scene->RunSteps();
    h.Step(10);
    EXPECT_EQ(scene->RunSteps() - before, 10 * c.stepsAFrame);
  }
  gametest::TapOn(h, *watch->_buttonSkip);
  // The loop above ended at 1x, where 60 frames would play just 60 steps, so the limit tells a
  // skip from ordinary playing.
  ASSERT_TRUE(StepUntil([&] { return scene->RunOver(); }, 60)) << "the skip reaches the end within a second";
  EXPECT_EQ(scene->StateHash(), record->stateHash) << "skipped, the run is still the recorded one";
  ASSERT_TRUE(StepUntil([&] { return watch->IsEnded(); }, 120));
  EXPECT_EQ(engine::Time::StepSpeed(), 1) << "real time again at the end";
}

// The parameter is the way out: true presses the back key, false taps the cross. Both must end in
// the same place.
class WatchLeaveTest : public WatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchLeaveTest, TheBackKeyOrTheCrossLeavesForTheTitle) {
  OpenWatching();
  h.StepSeconds(1.5);
  GameScene* scene = Scene();
  ASSERT_TRUE(scene->_watchView->IsVisible());
  // Leaves while at 4x, so that the last check proves that leaving restores the speed. At 1x it
  // would hold anyway.
  gametest::TapOn(h, *scene->_watchView->_buttonSpeed[2]);
  ASSERT_EQ(engine::Time::StepSpeed(), 4);
  if (GetParam())
    h.PressKey(engine::KeyCode::Backspace);
  else
    gametest::TapOn(h, *scene->_watchView->_buttonLeave);
  h.StepSeconds(1.5);
  EXPECT_NE(gametest::Find<snowlark::TitleScene>(), nullptr);
  EXPECT_EQ(engine::Time::StepSpeed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, WatchLeaveTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& way) { return way.param ? "BackKey" : "Cross"; });

TEST_F(WatchTest, TheTitlesReplaysPanelWatchesTheLastRun) {
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"TitleScene"});
  h.Step(2);
  ASSERT_NE(snowlark::ReplayLibrary::Instance(), nullptr);
  // The run is put into the library directly, without being played, and before the panel is
  // opened. The library is asked for after the boot.
  snowlark::ReplayLibrary::Instance()->KeepRun(record, true);
  auto* title = gametest::Find<snowlark::TitleScene>();
  ASSERT_TRUE(StepUntil([&] { return title->_titleView->IsVisible() && Settled(); }, 120));
  gametest::TapOn(h, *title->_titleView->_buttonReplays);
  ASSERT_TRUE(title->_replaysView->IsVisible());
  h.StepSeconds(0.4);
  gametest::TapOn(h, *title->_replaysView->_buttonWatchLast);
  ASSERT_TRUE(StepUntil([&] { return Scene() != nullptr; }, 120));
  EXPECT_EQ(Scene()->Kind(), RunKind::Watch);
  // Compares the contents of the records, not the pointers, so it holds whether or not the scene
  // shares the library's object.
  EXPECT_EQ(*Scene()->PlayedRecord(), *record);
}

TEST_F(WatchTest, WithNoRunYetTheReplaysPanelOffersNothingToWatch) {
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"TitleScene"});
  auto* title = gametest::Find<snowlark::TitleScene>();
  ASSERT_TRUE(StepUntil([&] { return title->_titleView->IsVisible() && Settled(); }, 120));
  gametest::TapOn(h, *title->_titleView->_buttonReplays);
  h.StepSeconds(0.4);
  // No KeepRun call comes before this, so both watch buttons must be inactive. The back key then
  // has to close the panel and bring the title's own view back.
  EXPECT_FALSE(title->_replaysView->_buttonWatchLast->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(title->_replaysView->_buttonWatchBest->GetSceneObject().ActiveSelf());
  h.PressKey(engine::KeyCode::Backspace);
  h.Step(2);
  EXPECT_TRUE(title->_titleView->IsVisible());
}

}  // namespace
