// Save and Load of the default record through the real data folder (a temporary folder on
// disk). Save includes the flush to disk, so it is timed in wall-clock time. Each is repeated
// and reported as the median per operation. Budgets: Load 50 us, Save 2 ms.
#include <benchmark/benchmark.h>

#include "engine/platform/headless/Harness.h"
#include "game/services/SaveData.h"

namespace {

void SaveDataSave(benchmark::State& state) {
  engine::testing::Harness h;
  snowlark::SaveData& save = snowlark::SaveData::Instance();
  save.ResetForNewProcess();
  for (auto _ : state) save.Save();
  save.ResetForNewProcess();
}
BENCHMARK(SaveDataSave)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void SaveDataLoad(benchmark::State& state) {
  engine::testing::Harness h;
  snowlark::SaveData& save = snowlark::SaveData::Instance();
  save.ResetForNewProcess();
  save.Save();
  for (auto _ : state) save.Load();
  if (save.GetBgmVolume() != 100) state.SkipWithError("the record did not read back");
  save.ResetForNewProcess();
}
BENCHMARK(SaveDataLoad)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
