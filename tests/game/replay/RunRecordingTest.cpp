// Every run the player plays is recorded: its replay is in the data folder when its result shows,
// plays back to exactly its score, steps and state, and the best run's replay follows the best
// score. Recording allocates nothing while the run goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/MemoryStats.h"
#include "engine/core/Time.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayVerifier.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/ResultView.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::ReplayRecord;

// Binary mode keeps the replay's bytes as they are on disk. A file that cannot be opened gives an
// empty string, not an error, so a missing replay shows up only when the text is parsed.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This thread runs the game: a replay is verified on a thread of its own, as the server does.
snowlark::ReplayCheck VerifyElsewhere(const ReplayRecord& record) {
  snowlark::ReplayCheck check;
  // The join comes in the same statement, so the lambda may refer to the locals and `check` is
  // complete before it is returned.
  std::thread([&] { check = snowlark::VerifyReplay(record); }).join();
  return check;
}

class RunRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
    snowlark::AutoPlayerOptions botOptions;
    // 1 << 20 is 1048576 runs, far beyond the four that are played here, so the bot does not run
    // out of runs while a test is still stepping.
    botOptions.runs = 1 << 20;
    botOptions.seed = 8;
    botOptions.skill = 0.8f;
    bot = std::make_unique<snowlark::AutoPlayer>(botOptions);
    bot->Install(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
  }
  void TearDown() override { snowlark::GameEnv::Reset(); }
  // True only between the controls appearing and the crash, in a run of kind Play. The title, a
  // watched replay and the result all give false.
  static bool Running() {
    auto* run = gametest::Find<snowlark::GameScene>();
    return run && run->Kind() == snowlark::RunKind::Play && run->_controlView->IsVisible() && run->_player->IsAlive();
  }
  static bool OnResult() {
    auto* run = gametest::Find<snowlark::GameScene>();
    return run && run->_resultView->IsVisible();
  }

  engine::testing::Harness h{gametest::GameOptions()};
  std::unique_ptr<snowlark::AutoPlayer> bot;
};

TEST_F(RunRecordingTest, EachRunLeavesItsReplayAndTheBestFollowsTheBestScore) {
  int32_t best = 0;
  for (std::size_t run = 1; run <= 4; ++run) {
    SCOPED_TRACE(run);
    // The limit is 36000 frames for each run, ten minutes at 60 a second. The loop stops on the
    // frame the bot's list of scores reaches `run` entries, so the result checked below is still
    // on screen.
    for (int frame = 0; frame < 60 * 600 && bot->RunScores().size() < run; ++frame) h.Step();
    ASSERT_EQ(bot->RunScores().size(), run);
    ASSERT_TRUE(OnResult());
    const int32_t score = bot->RunScores().back();
    const snowlark::ReplayReadResult last = snowlark::ReplayFormat::Read(ReadText(h.DataDir() + "/last.replay"));
    ASSERT_TRUE(last.Ok()) << last.message;
    EXPECT_EQ(last.record.score, score) << "the replay is of the run whose result is shown";
    const snowlark::ReplayCheck check = VerifyElsewhere(last.record);
    EXPECT_TRUE(check.matches) << check.reason;
    // The best file is read after every run, including those that do not beat the best: scores of
    // 40, 70 and 55 would have to leave 40, 70 and 70 in it.
    best = std::max(best, score);
    const snowlark::ReplayReadResult bestFile = snowlark::ReplayFormat::Read(ReadText(h.DataDir() + "/best.replay"));
    ASSERT_TRUE(bestFile.Ok()) << bestFile.message;
    EXPECT_EQ(bestFile.record.score, best);
    EXPECT_EQ(bestFile.record.score, snowlark::SaveData::Instance().GetHighScore());
    ASSERT_NE(snowlark::ReplayLibrary::Instance(), nullptr);
    EXPECT_EQ(*snowlark::ReplayLibrary::Instance()->Last(), last.record);
  }
}

TEST_F(RunRecordingTest, RecordingAllocatesNothingWhileTheRunGoesOn) {
  // Without a counting allocator the difference below would say nothing about allocations, so the
  // test is skipped, not passed.
  if (!engine::memory::IsCounting()) GTEST_SKIP() << "no counting allocator in this build";
  int counted = 0;
  uint64_t made = 0;
  for (int frame = 0; frame < 60 * 300 && counted < 3000; ++frame) {
    const bool running = Running();
    const uint64_t before = engine::memory::OurAllocationCount();
    h.Step();
    // A frame counts only if the run was on both before and after the step. The frames that start
    // or end a run, where scenes and results are set up, are left out.
    if (running && Running()) {
      ++counted;
      made += engine::memory::OurAllocationCount() - before;
    }
  }
  // Guards against an empty pass: zero allocations mean little if hardly a frame was counted.
  ASSERT_GT(counted, 1000);
  EXPECT_EQ(made, 0u) << "allocations in " << counted << " run frames";
}

}  // namespace
