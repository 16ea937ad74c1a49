// One engine frame with many components and routines, beside a plain loop of virtual calls over
// the same objects. Reported per component step, and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/core/Routine.h"
#include "engine/platform/headless/Harness.h"

// The plain loop calls through this interface, as the engine calls through the component base.
// It has external linkage, as the component base has: inside an anonymous namespace the compiler
// sees its only implementation and turns the "virtual call" into an inlined increment.
namespace plain {
struct Steppable {
  virtual ~Steppable() = default;
  virtual void Tick() = 0;
};
}  // namespace plain

namespace {

using plain::Steppable;
constexpr int COMPONENTS = 10000;
constexpr int ROUTINES = 1000;

struct Ticker : engine::Component, Steppable {
  int ticks = 0;
  void Update() override { ++ticks; }
  void Tick() override { ++ticks; }
};

engine::Routine WaitFramesForever(int& counter) {
  for (;;) {
    co_await engine::NextFrame{};
    ++counter;
  }
}

struct World {
  engine::testing::Harness h;
  std::vector<Ticker*> tickers;
  int routineSteps = 0;

  World(int components, int routines) {
    h.Boot({});
    for (int i = 0; i < components; ++i) {
      // Ten components an object, as scene objects usually carry several.
      static engine::SceneObject* object = nullptr;
      if (i % 10 == 0) object = engine::SceneObject::Create("o");
      tickers.push_back(object->AddComponent<Ticker>());
    }
    for (int i = 0; i < routines; ++i) tickers[i % tickers.size()]->StartRoutine(WaitFramesForever(routineSteps));
    h.Step(3);  // past Start and the first resumes
  }
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
  World world(COMPONENTS, ROUTINES);
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) world.h.Step();
  ReportAllocations(state, before);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameComponentsOnly(benchmark::State& state) {
  World world(COMPONENTS, 0);
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) world.h.Step();
  ReportAllocations(state, before);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameComponentsOnly)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
  World world(COMPONENTS, 0);
  std::vector<Steppable*> objects(world.tickers.begin(), world.tickers.end());
  for (auto _ : state) {
    for (Steppable* t : objects) t->Tick();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_RoutinesOnly(benchmark::State& state) {
  World world(10, ROUTINES);
  uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) world.h.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_RoutinesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
