// Runs the bot plays in the whole game, as a person would through the pointer, for tests that
// need a replay of a real run. The game is played on a thread of its own, so a test whose own
// thread runs a game (or plays a replay) can ask for one at any time.
#pragma once

#include <memory>
#include <thread>

#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/replay/ReplayRecord.h"
#include "game/run/GameScene.h"
#include "game/services/SaveData.h"
#include "tests/game/ui/GameTestKit.h"

namespace replaytest {

// The record of the bot's first run of at least `minSteps` steps, or null after `maxRuns` runs.
inline std::shared_ptr<const snowlark::ReplayRecord> BotRun(uint64_t seed, uint32_t minSteps, int maxRuns = 40) {
  std::shared_ptr<const snowlark::ReplayRecord> found;
  std::thread([&] {
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::testing::HarnessOptions options = gametest::GameOptions();
    options.seed = seed;
    engine::testing::Harness h(options);
    snowlark::InstallGame(h.GetEngine());
    snowlark::AutoPlayerOptions botOptions;
    botOptions.seed = seed;
    botOptions.skill = 0.9f;
    botOptions.runs = maxRuns;
    snowlark::AutoPlayer bot(botOptions);
    bot.Install(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    const snowlark::GameScene* seen = nullptr;
    for (long frame = 0; frame < 60L * 60 * 60 && !found && !bot.Finished(); ++frame) {
      h.Step();
      const snowlark::GameScene* scene = gametest::Find<snowlark::GameScene>();
      if (scene && scene != seen && scene->RunOver()) {
        seen = scene;
        if (scene->RunSteps() >= minSteps) found = scene->MakeRecord();
      }
    }
    snowlark::GameEnv::Reset();
  }).join();
  return found;
}

}  // namespace replaytest
