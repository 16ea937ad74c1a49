// The whole game headless, played by the bot: simulated frames per wall-clock second, and heap
// allocations per frame while a run is under way (score text included).
#include <benchmark/benchmark.h>

#include "engine/app/MemoryStats.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"

namespace {

engine::testing::HarnessOptions Options() {
  engine::testing::HarnessOptions o;
  o.assetsDir = SNOWLARK_ASSETS_DIR;
  if (const char* assets = std::getenv("SNOWLARK_ASSETS")) o.assetsDir = assets;
  return o;
}

// Whether a run is under way; the scene is looked for again only after a load.
bool Running() {
  static engine::Ref<snowlark::GameScene> scene;
  static const void* seen = nullptr;
  const void* active = engine::Engine::Current().ActiveScene();
  if (active != seen || !scene) {
    seen = active;
    scene = engine::FindFirstObjectByType<snowlark::GameScene>();
  }
  return scene && scene->_controlView && scene->_controlView->IsVisible() && scene->_player && scene->_player->IsAlive();
}

void BM_WholeGameFrames(benchmark::State& state) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::Harness h(Options());
  snowlark::InstallGame(h.GetEngine());
  snowlark::AutoPlayerOptions bot;
  bot.runs = 1 << 30;
  bot.skill = 0.95f;
  snowlark::AutoPlayer player(bot);
  player.Install(h.GetEngine());
  h.Boot(snowlark::FirstScenes());
  h.Step(600);  // past the logo and the title, into the first run
  uint64_t runningFrames = 0, runningAllocations = 0;
  for (auto _ : state) {
    bool running = Running();
    uint64_t before = engine::memory::OurAllocationCount();
    h.Step();
    if (running && Running()) {
      ++runningFrames;
      runningAllocations += engine::memory::OurAllocationCount() - before;
    }
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_running_frame"] =
      runningFrames ? static_cast<double>(runningAllocations) / static_cast<double>(runningFrames) : -1.0;
  state.counters["runs"] = static_cast<double>(player.RunScores().size());
  snowlark::GameEnv::Reset();
}
BENCHMARK(BM_WholeGameFrames)->Iterations(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
