// The program's own loop plays many bot runs in one process, as `snowlark --headless --autoplay
// --runs N` does. Nothing may grow from run to run: not the memory the process holds, not the
// scene objects, tweens or routines. CI plays 2,000 runs; tests/soak/run.sh plays 100,000.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/app/ProgramOptions.h"
#include "game/services/SaveData.h"
#include "main/BotTimeLimit.h"
#include "main/GameLoop.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int SoakRuns() {
  if (const char* env = std::getenv("SNOWLARK_SOAK_RUNS")) return std::max(100, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__)
  return 200;  // the checked build is some twenty times slower
#else
  return 2000;
#endif
}

// A figure sampled once a run after the warm-up, in two halves: a figure that creeps up from run
// to run has a larger mean and peak in the later half; one that only varies with play has not.
struct Trend {
  std::size_t half = 1;  // samples in the earlier half
  std::size_t count[2] = {0, 0};
  double sum[2] = {0, 0};
  double squares[2] = {0, 0};
  double peak[2] = {0, 0};
  void Add(double v) {
    const int h = count[0] < half ? 0 : 1;
    peak[h] = count[h] ? std::max(peak[h], v) : v;
    sum[h] += v;
    squares[h] += v * v;
    ++count[h];
  }
  double Mean(int h) const { return count[h] ? sum[h] / static_cast<double>(count[h]) : 0; }
  // The standard error of the difference of the two means: how far apart they fall by chance.
  double ChanceGap() const {
    double variance = 0;
    for (int h = 0; h < 2; ++h) {
      if (count[h] < 2) return 0;
      const double n = static_cast<double>(count[h]);
      variance += std::max(0.0, squares[h] / n - Mean(h) * Mean(h)) / n;
    }
    return std::sqrt(variance);
  }
  std::string Describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "mean %.1f then %.1f, peak %.0f then %.0f", Mean(0), Mean(1), peak[0], peak[1]);
    return text;
  }
};

void ExpectFlat(const char* what, const Trend& trend, double meanSlack, double peakSlack) {
  ASSERT_GT(trend.count[1], 0u) << what << ": too few runs to compare";
  // Short soaks (the checked build's) have noisier means; four standard errors is no chance.
  const double slack = std::max(meanSlack, 4 * trend.ChanceGap());
  EXPECT_LE(trend.Mean(1), trend.Mean(0) + slack) << what << " grow from run to run: " << trend.Describe();
  EXPECT_LE(trend.peak[1], trend.peak[0] + peakSlack) << what << " grow from run to run: " << trend.Describe();
}

TEST(SoakTest, ManyRunsInTheProgramsLoopLeaveNothingBehind) {
  const int runs = SoakRuns();
  // Allocators and pools settle over the first runs: the ten longest runs of the warm-up have
  // grown the obstacle pool to about the size it keeps.
  const std::size_t warmUp = static_cast<std::size_t>(std::max(50, runs / 20));
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::Harness h(gametest::GameOptions());
  snowlark::InstallGame(h.GetEngine());

  snowlark::ProgramOptions options;
  options.headless = true;
  options.autoplay = true;
  options.runs = runs;
  options.seed = 20261223;
  snowlark::LoopSetup setup;
  setup.options = &options;
  setup.mode = "headless";
  setup.processStart = std::chrono::steady_clock::now();
  setup.stuckBotGameSeconds = snowlark::BotTimeLimit(runs);

  Trend objects, tweens, routines;
  objects.half = tweens.half = routines.half = (static_cast<std::size_t>(runs) - warmUp) / 2;
  double memoryAtWarmUp = -1, memoryPeak = 0;
  std::size_t sampled = 0;
  setup.afterFrame = [&](engine::Engine& engine, const snowlark::LoopProgress& progress) {
    // Sampled on the first frame of each run after the warm-up, so that every sample is taken at
    // the same moment of play.
    if (!progress.running || progress.runsFinished < warmUp || progress.runsFinished == sampled) return;
    sampled = progress.runsFinished;
    const double resident = ResidentMiB();
    if (memoryAtWarmUp < 0) memoryAtWarmUp = resident;
    memoryPeak = std::max(memoryPeak, resident);
    objects.Add(static_cast<double>(engine.LiveObjectCount()));
    tweens.Add(static_cast<double>(engine.Tweens().ActiveCount()));
    routines.Add(static_cast<double>(engine.Routines().LiveCount()));
  };

  const snowlark::RunReport report = snowlark::RunGameLoop(h.GetEngine(), nullptr, setup);
  ASSERT_TRUE(report.failures.empty()) << report.failures.front();
  ASSERT_EQ(report.runs.size(), static_cast<std::size_t>(runs));
  ASSERT_GE(memoryAtWarmUp, 0) << "no run began after the warm-up";
  std::printf("soak: %d runs in %lld frames (%.0f frames/s); after %zu runs of warm-up: resident %.2f MiB, at most %.2f MiB; "
              "objects %s; tweens %s; routines %s\n",
              runs, static_cast<long long>(report.frames), report.simFramesPerSecond, warmUp, memoryAtWarmUp, memoryPeak,
              objects.Describe().c_str(), tweens.Describe().c_str(), routines.Describe().c_str());
  EXPECT_LE(memoryPeak - memoryAtWarmUp, 2.0) << "resident memory grew after the warm-up";
  // The objects on the track when a run begins differ with how the last one ended (snow puffs,
  // snowmen the pool holds); a leak of one object in a hundred runs moves the mean by several.
  ExpectFlat("scene objects", objects, 3.0, 40.0);
  ExpectFlat("tweens", tweens, 0.5, 4.0);
  ExpectFlat("routines", routines, 0.5, 4.0);
  snowlark::GameEnv::Reset();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is held back 256 MB deep by default to catch late use; kept small here so the
// resident size measures the game, not the checker.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:thread_local_quarantine_size_kb=64"; }
#endif
