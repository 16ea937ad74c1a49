// The leaderboard's cost per submitted run: a recorded run played back headless to its score and
// compared with its record. The records are the bot's own runs, played once at the start (100
// runs of whatever length the bot reached, from a few hundred steps to well past a kilometre).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/replay/ReplayVerifier.h"
#include "game/run/GameScene.h"
#include "game/services/SaveData.h"
#include "sdk/common/StandInClock.h"

namespace {

constexpr std::size_t RUNS = 100;
constexpr double KILOMETRE_STEPS = 6800;  // a 1,000 m run, about

engine::testing::HarnessOptions Options(uint64_t seed) {
  engine::testing::HarnessOptions o;
  o.assetsDir = SNOWLARK_ASSETS_DIR;
  if (const char* assets = std::getenv("SNOWLARK_ASSETS")) o.assetsDir = assets;
  o.seed = seed;
  return o;
}

// The bot's first RUNS runs, on a thread of its own so that this one runs no engine after it.
const std::vector<snowlark::ReplayRecord>& RecordedRuns() {
  static const std::vector<snowlark::ReplayRecord> runs = [] {
    std::vector<snowlark::ReplayRecord> made;
    // The stand-ins' tasks on the frame loop, as the program has them: the same runs every time.
    sdk::StandInClock::SetStepped(true);
    std::thread([&] {
      snowlark::GameEnv::Reset();
      snowlark::SaveData::Instance().ResetForNewProcess();
      engine::testing::Harness h(Options(21));
      snowlark::InstallGame(h.GetEngine());
      snowlark::AutoPlayerOptions bot;
      bot.seed = 21;
      bot.skill = 0.97f;
      bot.runs = static_cast<int>(RUNS) * 2;
      snowlark::AutoPlayer player(bot);
      player.Install(h.GetEngine());
      h.Boot(snowlark::FirstScenes());
      // A Ref, not a pointer: the next run's scene may sit where the last one's was.
      engine::Ref<snowlark::GameScene> taken;
      while (made.size() < RUNS && !player.Finished()) {
        h.Step();
        auto* scene = engine::FindFirstObjectByType<snowlark::GameScene>();
        if (!scene || scene == taken.Get() || !scene->RunOver()) continue;
        taken = scene;
        if (auto record = scene->MakeRecord()) made.push_back(*record);
      }
      snowlark::GameEnv::Reset();
    }).join();
    sdk::StandInClock::SetStepped(false);
    return made;
  }();
  return runs;
}

void BM_VerifyRun(benchmark::State& state) {
  const std::vector<snowlark::ReplayRecord>& runs = RecordedRuns();
  if (runs.size() < RUNS) {
    state.SkipWithError("the bot did not play its runs");
    return;
  }
  std::size_t next = 0;
  uint64_t steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const snowlark::ReplayCheck check = snowlark::VerifyReplay(runs[next]);
    if (!check.matches) {
      state.SkipWithError(("a recorded run did not verify: " + check.reason).c_str());
      return;
    }
    steps += check.steps;
    next = (next + 1) % runs.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double stepsPerRun = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["steps_per_run"] = stepsPerRun;
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  // What a kilometre's run costs at this rate, in milliseconds of wall time.
  state.counters["ms_per_kilometre_run"] = steps ? seconds * 1000.0 * KILOMETRE_STEPS / static_cast<double>(steps) : -1.0;
}
// Whole passes over the hundred runs, so every run counts alike.
BENCHMARK(BM_VerifyRun)->Iterations(RUNS * 3)->Unit(benchmark::kMillisecond);

}  // namespace
