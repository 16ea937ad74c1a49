// Racing a ghost: a new run on the ghost's seed, played by the player and counted as any run;
// the ghost moves from lane to lane where the recorded runner did, falls where its run ended
// and, when the player falls first, runs on ahead; the line under the distance says where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/replay/ReplayFormat.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/GhostRunner.h"
#include "game/run/Player.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "game/ui/GhostView.h"
#include "tests/game/replay/BotRuns.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::GameScene;
using snowlark::GhostRunner;
using snowlark::ReplayRecord;
using snowlark::RunKind;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GhostRaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_ghost = replaytest::BotRun(33, 1500); }
  static void TearDownTestSuite() { s_ghost.reset(); }
  void SetUp() override {
    ASSERT_NE(s_ghost, nullptr);
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override { snowlark::GameEnv::Reset(); }
  void Open(RunKind kind) {
    snowlark::GameLaunch launch;
    launch.firstRun.kind = kind;
    launch.firstRun.record = s_ghost;
    snowlark::InstallGame(h.GetEngine(), launch);
    h.Boot(snowlark::FirstScenes(launch));
    h.Step();
    ASSERT_NE(Scene(), nullptr);
  }
  GameScene* Scene() { return gametest::Find<GameScene>(); }

  static inline std::shared_ptr<const ReplayRecord> s_ghost;
  engine::testing::Harness h{gametest::GameOptions()};
};

// Where the recorded runner was at each of its run's steps, as watching it shows.
std::vector<float> RecordedLanes(const std::shared_ptr<const ReplayRecord>& record, uint32_t steps) {
  std::vector<float> xs;
  engine::testing::Harness h(gametest::GameOptions());
  snowlark::GameLaunch launch;
  launch.firstRun.kind = RunKind::Watch;
  launch.firstRun.record = record;
  snowlark::InstallGame(h.GetEngine(), launch);
  h.Boot(snowlark::FirstScenes(launch));
  for (int i = 0; i < 60 * 600 && xs.size() < steps; ++i) {
    h.Step();
    const GameScene* scene = gametest::Find<GameScene>();
    if (scene && scene->RunSteps() > xs.size()) xs.push_back(scene->_player->GetTransform().Position().x);
  }
  snowlark::GameEnv::Reset();
  return xs;
}

TEST_F(GhostRaceTest, TheGhostChangesLanesWhereTheRecordedRunnerDid) {
  std::vector<float> recorded;
  std::thread([&] { recorded = RecordedLanes(s_ghost, 1200); }).join();
  ASSERT_EQ(recorded.size(), 1200u);
  Open(RunKind::Race);
  GameScene* race = Scene();
  EXPECT_EQ(race->Seed(), s_ghost->seed) << "the ghost's own track";
  // The player dodges each snowman (into the lane it is not in); the ghost goes its own way.
  std::vector<float> ghost;
  for (int i = 0; i < 60 * 60 && race->_player->IsAlive() && ghost.size() < recorded.size(); ++i) {
    const snowlark::Block* next = nullptr;
    for (const snowlark::Block* b : race->EnemyList())
      if (b->Position().z > -0.3f && (!next || b->Position().z < next->Position().z)) next = b;
    h.Platform().SetPointer(next && next->Position().x > 0, {375, 600});
    h.Step();
    if (race->RunSteps() > ghost.size()) ghost.push_back(race->_ghost->GetTransform().Position().x);
  }
  ASSERT_GT(ghost.size(), 200u);
  int changes = 0;
  for (std::size_t i = 0; i < ghost.size(); ++i) {
    EXPECT_NEAR(ghost[i], recorded[i], 1e-3f) << "step " << i;
    if (i > 0 && (ghost[i] < 0) != (ghost[i - 1] < 0)) ++changes;
  }
  EXPECT_GT(changes, 0) << "the ghost changed lanes within " << ghost.size() << " steps";
}

TEST_F(GhostRaceTest, ARaceIsTheirRunCountedForTheBestWithTheGhostRunningOnAhead) {
  Open(RunKind::Race);
  GameScene* race = Scene();
  // Nobody touches: the player meets the first snowman on the right, which the ghost dodged.
  for (int i = 0; i < 60 * 120 && race->_player->IsAlive(); ++i) h.Step();
  ASSERT_FALSE(race->_player->IsAlive());
  ASSERT_LT(race->RunSteps(), s_ghost->steps);
  EXPECT_EQ(race->_ghost->CurrentPhase(), GhostRunner::Phase::RunningOn);
  h.StepSeconds(0.5);
  const float ahead = race->_ghost->Lead();
  EXPECT_GT(ahead, 0.5f);
  EXPECT_NEAR(race->_ghost->GetTransform().Position().z, ahead, 1e-4f) << "drawn as far ahead as it says";
  char line[48];
  snowlark::GhostView::Describe(*race->_ghost, line, sizeof line);
  EXPECT_NE(std::string(line).find("AHEAD"), std::string::npos) << line;
  // The race's result is the player's: their best, their replay.
  for (int i = 0; i < 120 && !race->_resultView->IsVisible(); ++i) h.Step();
  EXPECT_EQ(snowlark::SaveData::Instance().GetHighScore(), race->ScoreTenths());
  snowlark::ReplayLibrary::Instance()->FlushFiles();
  const snowlark::ReplayReadResult kept = snowlark::ReplayFormat::Read(ReadText(h.DataDir() + "/best.replay"));
  ASSERT_TRUE(kept.Ok()) << kept.message;
  EXPECT_EQ(kept.record.seed, s_ghost->seed);
  EXPECT_EQ(kept.record.steps, race->RunSteps());
  EXPECT_NE(kept.record, *s_ghost);
}

TEST_F(GhostRaceTest, TheGhostFallsAtTheStepItsRunEnded) {
  // A ghost whose run was short: the player, holding left, outlives it or not; either way the
  // ghost falls at the step after its last.
  auto shortGhost = std::make_shared<ReplayRecord>(*s_ghost);
  shortGhost->steps = 400;
  shortGhost->pressEdges.clear();
  s_ghost = shortGhost;
  Open(RunKind::Race);
  GameScene* race = Scene();
  uint32_t fellAt = 0;
  for (int i = 0; i < 60 * 60 && race->_player->IsAlive() && !fellAt; ++i) {
    h.Step();
    if (race->_ghost->CurrentPhase() == GhostRunner::Phase::Crashed) fellAt = race->RunSteps();
  }
  if (!race->_player->IsAlive() && !fellAt) GTEST_SKIP() << "the player fell before step 400 on this track";
  EXPECT_EQ(fellAt, 401u) << "its last step was 399; at step 400 it had met its snowman";
  const float z = race->_ghost->GetTransform().Position().z;
  h.Step(30);
  EXPECT_LT(race->_ghost->GetTransform().Position().z, z) << "left behind where it fell";
  char line[48];
  snowlark::GhostView::Describe(*race->_ghost, line, sizeof line);
  EXPECT_NE(std::string(line).find("PAST THE GHOST"), std::string::npos) << line;
  s_ghost = replaytest::BotRun(33, 1500);
}

}  // namespace
