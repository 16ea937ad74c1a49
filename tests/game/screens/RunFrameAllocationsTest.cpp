// A run drawn offscreen by the GL ES renderer (multisampled and resolved, as the program's
// pictures are) while the bot plays: once the run is under way, a frame makes no heap
// allocation of our own. What SDL and the GL driver allocate inside their calls is theirs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/MemoryStats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

class RunFrameAllocationsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (_engine) snowlark::GameEnv::Reset();
    _engine.reset();
    _platform.reset();
  }

  static bool Running() {
    auto* run = engine::FindFirstObjectByType<snowlark::GameScene>();
    return run && run->_controlView->IsVisible() && run->_player->IsAlive();
  }

  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlPlatform> _platform;
  std::unique_ptr<engine::Engine> _engine;
};

TEST_F(RunFrameAllocationsTest, AnOffscreenRunFrameAllocatesNothingOfOurs) {
  if (!engine::memory::IsCounting()) GTEST_SKIP() << "no counting allocator in this build";
  // Small, so the software rasteriser is quick; the frame's work is the same at any size.
  engine::sdl::SdlPlatformOptions options = sdltest::Offscreen(270, 480, _temp.Path());
  ASSERT_GT(options.multisamples, 1) << "offscreen pictures are multisampled and resolved";
  SDLTEST_CREATE_OR_SKIP(platform, options);
  _platform = std::move(platform);
  _engine = std::make_unique<engine::Engine>(*_platform);
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::Time::SetTimeScale(1);
  snowlark::InstallGame(*_engine);
  snowlark::AutoPlayerOptions botOptions;
  botOptions.runs = 1 << 20;
  botOptions.seed = 1;
  botOptions.skill = 0.95f;
  snowlark::AutoPlayer bot(botOptions);
  bot.Install(*_engine);
  _engine->Boot(snowlark::FirstScenes());

  int frames = 0;
  while (!Running() && frames < 60 * 30) {
    _engine->Frame();
    ++frames;
  }
  ASSERT_TRUE(Running()) << "the bot did not start a run within 30 seconds";
  // The run's first frames fill the lists and buffers that the later ones reuse.
  for (int i = 0; i < 30; ++i) _engine->Frame();

  // As the program's report counts them: frames inside a run, not the one that ends it.
  int counted = 0;
  uint64_t ours = 0;
  for (int i = 0; i < 600 && counted < 150; ++i) {
    const bool running = Running();
    const uint64_t before = engine::memory::OurAllocationCount();
    _engine->Frame();
    const uint64_t made = engine::memory::OurAllocationCount() - before;
    if (running && Running()) {
      ++counted;
      ours += made;
    }
  }
  ASSERT_GE(counted, 100) << "too few run frames to tell";
  EXPECT_EQ(ours, 0u) << "our own code allocated in " << counted << " run frames";
  EXPECT_GT(engine::memory::DriverAllocationCount(), 0u) << "the driver's allocations are counted apart";
}

}  // namespace
