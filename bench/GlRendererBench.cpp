// The GL ES renderer on Mesa's software rasteriser (llvmpipe), offscreen at the design size
// 750 x 1334, drawing the game's run scene while the bot plays: wall-clock time of a whole
// frame with the GPU work finished, draw calls per frame, and the renderer's own
// heap allocations per frame once warmed up.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/MemoryStats.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GpuSync.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/services/SaveData.h"

namespace {

std::unique_ptr<engine::sdl::SdlPlatform> OffscreenPlatform(benchmark::State& state, const std::string& dataDir) {
  engine::sdl::SdlPlatformOptions options;
  options.offscreen = true;
  options.width = 750;
  options.height = 1334;
  options.dataPath = dataDir;
  options.assetsPath = SNOWLARK_ASSETS_DIR;
  std::string error;
  auto platform = engine::sdl::CreateSdlPlatform(options, &error);
  if (!platform) state.SkipWithError(("no offscreen GL ES 3 context: " + error).c_str());
  return platform;
}

void BM_GlRunSceneFrame(benchmark::State& state) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  const std::string dataDir = "/tmp/snowlark-bench-gl";
  auto platform = OffscreenPlatform(state, dataDir);
  if (!platform) return;
  engine::Engine engine(*platform);
  snowlark::InstallGame(engine);
  snowlark::AutoPlayerOptions bot;
  bot.runs = 1 << 30;
  bot.skill = 0.95f;
  snowlark::AutoPlayer player(bot);
  player.Install(engine);
  engine.Boot(snowlark::FirstScenes());
  for (int i = 0; i < 600; ++i) engine.Frame();  // past the logo and the title, into the first run

  int maxDrawCalls = 0;
  double drawCalls = 0, meshes = 0;
  uint64_t renderAllocations = 0;
  for (auto _ : state) {
    engine.Frame();
    engine::gl::WaitForGpu();
    const engine::gl::FrameStats& stats = platform->Renderer().LastFrameStats();
    maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
    drawCalls += stats.drawCalls;
    meshes += stats.meshesDrawn;
    // The same frame drawn once more on its own: what the renderer allocates per frame.
    state.PauseTiming();
    const uint64_t before = engine::memory::OurAllocationCount();
    platform->Renderer().Render(engine, platform->Screen().width, platform->Screen().height);
    renderAllocations += engine::memory::OurAllocationCount() - before;
    engine::gl::WaitForGpu();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = drawCalls / n;
  state.counters["max_draw_calls"] = maxDrawCalls;
  state.counters["meshes"] = meshes / n;
  state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocations) / n;
  snowlark::GameEnv::Reset();
}
BENCHMARK(BM_GlRunSceneFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
