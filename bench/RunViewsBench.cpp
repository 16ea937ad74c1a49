// The run's UI in its busiest state: the score view and the controls shown, the score set
// every frame (each call starts a quarter-second tween) and the canvas drawn. Measures one
// frame and the heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "engine/app/MemoryStats.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameSetup.h"
#include "game/scenes/GameSceneUi.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/StatusView.h"

namespace {

void BM_RunViewsScoreFrame(benchmark::State& state) {
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::Harness h;
  snowlark::InstallGame(h.GetEngine());
  snowlark::scenes::GameSceneViews views;
  h.GetEngine().RegisterScene("RunUi", [&](engine::Scene&) { views = snowlark::scenes::BuildGameSceneUi(); });
  h.Boot({"RunUi"});
  h.Step();
  views.statusView->Show();
  views.controlView->Show();
  float distance = 0;
  // Past the show animations and with the tween pool at its working size.
  for (int i = 0; i < 120; ++i) {
    distance += 0.1f;
    views.statusView->SetScore(distance);
    h.Step();
  }
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    distance += 0.1f;
    views.statusView->SetScore(distance);
    h.Step();
    benchmark::DoNotOptimize(h.GetEngine().Ui().BuildDrawList());
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
  snowlark::SaveData::Instance().ResetForNewProcess();
}
BENCHMARK(BM_RunViewsScoreFrame);

}  // namespace
