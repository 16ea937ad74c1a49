// The bot plays many runs in one process. Nothing may grow from run to run: not the scene
// objects, not the memory the process holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/services/SaveData.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int SoakRuns() {
  if (const char* env = std::getenv("SNOWLARK_SOAK_RUNS")) return std::max(20, std::atoi(env));
  return 1000;
}

TEST(SoakTest, ThousandRunsLeaveNothingBehind) {
  const int runs = SoakRuns();
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::Harness h(gametest::GameOptions());
  snowlark::InstallGame(h.GetEngine());
  snowlark::AutoPlayerOptions options;
  options.runs = runs;
  options.seed = 20261223;
  options.skill = 0.3f;  // short runs: the soak is about many runs, not long ones
  snowlark::AutoPlayer bot(options);
  bot.Install(h.GetEngine());
  h.Boot(snowlark::FirstScenes());

  std::size_t objectsAt10 = 0;
  double memoryAt10 = 0;
  std::size_t seen = 0;
  const long maxFrames = 60L * 60 * 3 * runs;  // three minutes of game time a run at most
  long frames = 0;
  while (!bot.Finished() && frames < maxFrames) {
    h.Step();
    ++frames;
    if (bot.RunScores().size() != seen) {
      seen = bot.RunScores().size();
      if (seen == 10) {
        objectsAt10 = h.GetEngine().LiveObjectCount();
        memoryAt10 = ResidentMegabytes();
      }
    }
  }
  ASSERT_TRUE(bot.Finished()) << "played " << bot.RunScores().size() << " of " << runs << " runs in " << frames << " frames";
  const std::size_t objectsAtEnd = h.GetEngine().LiveObjectCount();
  const double memoryAtEnd = ResidentMegabytes();
  long total = 0;
  for (int32_t s : bot.RunScores()) total += s;
  std::printf("soak: %d runs in %ld frames, mean score %.1f m; live objects %zu at run 10, %zu at run %d; "
              "resident memory %.1f MB at run 10, %.1f MB at run %d\n",
              runs, frames, static_cast<double>(total) / 10.0 / runs, objectsAt10, objectsAtEnd, runs, memoryAt10, memoryAtEnd, runs);
  RecordProperty("objects_at_10", static_cast<int>(objectsAt10));
  RecordProperty("objects_at_end", static_cast<int>(objectsAtEnd));
  // Both counts are taken on a result screen; only the snow puffs of the crash and the snowmen
  // the pool grew by that run may differ.
  EXPECT_NEAR(static_cast<double>(objectsAtEnd), static_cast<double>(objectsAt10), 40.0);
  EXPECT_LT(memoryAtEnd - memoryAt10, 16.0);
  snowlark::GameEnv::Reset();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is held back 256 MB deep by default to catch late use; kept small here so the
// resident size measures the game, not the checker.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:thread_local_quarantine_size_kb=64"; }
#endif
