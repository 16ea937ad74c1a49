// A run is made from its seed alone: the same seed lays the same track and the same snowmen
// whatever else draws random numbers meanwhile, and the same player plays the same run whatever
// the display's frame rate.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::GameScene;

struct TrackShot {
  std::vector<engine::Vector3> snowmen;
  float spawnRange = 0;
  uint32_t draws = 0;
  uint32_t steps = 0;
  bool operator==(const TrackShot&) const = default;
};

// The track `steps` steps into a run on `runSeed`, in an engine whose own stream is `engineSeed`.
TrackShot TrackAfter(uint64_t engineSeed, uint64_t runSeed, int steps) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.seed = engineSeed;
  engine::testing::Harness h(options);
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"GameScene"});
  GameScene* scene = gametest::Find<GameScene>();
  scene->SetSeed(runSeed);
  for (int i = 0; i < steps; ++i) {
    // Something else draws from the engine's stream each step (as the runner's snow spray does).
    for (int k = 0; k < static_cast<int>(engineSeed % 5); ++k) engine::Random::Value();
    h.Step();
  }
  TrackShot shot;
  for (const snowlark::Block* b : scene->EnemyList()) shot.snowmen.push_back(b->Position());
  shot.spawnRange = scene->SpawnRange();
  shot.draws = scene->RunDraws();
  shot.steps = scene->RunSteps();
  snowlark::GameEnv::Reset();
  return shot;
}

TEST(RunSeedTest, TheSameSeedLaysTheSameTrackWhateverElseDraws) {
  const TrackShot first = TrackAfter(1, 0x5eed, 240);
  ASSERT_GT(first.snowmen.size(), 2u);
  EXPECT_EQ(first.steps, 240u);
  EXPECT_EQ(TrackAfter(99, 0x5eed, 240), first);
  EXPECT_EQ(TrackAfter(7, 0x5eed, 240), first);
  EXPECT_NE(TrackAfter(1, 0x5eee, 240), first);
}

TEST(RunSeedTest, EachRunDrawsItsOwnSeedFromTheEnginesStream) {
  snowlark::GameEnv::Reset();
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.seed = 42;
  engine::testing::Harness h(options);
  snowlark::InstallGame(h.GetEngine());
  h.Boot({"GameScene"});
  h.Step();
  const uint64_t seed = gametest::Find<GameScene>()->Seed();
  engine::RandomSource expected(42);
  EXPECT_EQ(seed, expected.NextUint64());
  snowlark::GameEnv::Reset();
}

// The bot's first run, played through the pointer on a display of `frameSeconds` a frame.
struct BotRun {
  int32_t score = 0;
  uint32_t steps = 0;
  uint64_t seed = 0;
  bool operator==(const BotRun&) const = default;
};

BotRun FirstBotRun(double frameSeconds) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.fixedDelta = frameSeconds;
  options.seed = 5;
  engine::testing::Harness h(options);
  snowlark::InstallGame(h.GetEngine());
  snowlark::AutoPlayerOptions botOptions;
  botOptions.seed = 11;
  botOptions.skill = 0.8f;
  snowlark::AutoPlayer bot(botOptions);
  bot.Install(h.GetEngine());
  h.Boot(snowlark::FirstScenes());
  BotRun run;
  for (int frame = 0; frame < 200000 && bot.RunScores().empty(); ++frame) {
    h.Step();
    if (GameScene* scene = gametest::Find<GameScene>()) {
      run.steps = scene->RunSteps();
      run.seed = scene->Seed();
    }
  }
  if (!bot.RunScores().empty()) run.score = bot.RunScores()[0];
  snowlark::GameEnv::Reset();
  return run;
}

TEST(RunSeedTest, TheSamePlayerPlaysTheSameRunWhateverTheFrameRate) {
  const BotRun at60 = FirstBotRun(1.0 / 60.0);
  ASSERT_GT(at60.score, 0);
  EXPECT_EQ(FirstBotRun(1.0 / 144.0), at60) << "a display faster than the steps";
  EXPECT_EQ(FirstBotRun(1.0 / 30.0), at60) << "a display slower than the steps";
  EXPECT_EQ(FirstBotRun(1.0 / 45.0), at60) << "a display whose frames run one step or two";
}

}  // namespace
