// snowlark_make_replays OUT_DIR COUNT [--min-metres M] [--threads T] [--skill S] [--seed S]:
// real replays for the leaderboard's load test. The bot plays the whole game headless (logo,
// title, runs, Retry), one game per thread, and every run that reaches M metres is written as
// OUT_DIR/run-NNNNNN.replay, until COUNT are written. Each is a run the game really played, so
// the server's play-back accepts it.
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/headless/Harness.h"
#include "engine/core/Lifetime.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/replay/ReplayFormat.h"
#include "game/run/GameScene.h"
#include "game/services/SaveData.h"

namespace {

struct Settings {
  std::string out;
  int count = 0;
  // Shortest run worth keeping, in the same tenths of a metre as the record's score: 10,000 is
  // 1,000 m.
  int minTenths = 10'000;
  int threads = 1;
  float skill = 0.97f;
  uint64_t seed = 1;
  std::string assets = SNOWLARK_ASSETS_DIR;
};

// Shared by all game threads. It numbers the files and also tells every thread when to stop, and
// it can end above the wanted count.
std::atomic<int> written{0};
std::atomic<long long> tenthsWritten{0};
std::atomic<int> played{0};

// Body of one thread: boots a game of its own and steps it until the threads together have enough
// replays. A run still being played at that point is dropped.
void PlayGames(const Settings& settings, uint64_t seed) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::HarnessOptions options;
  options.assetsDir = settings.assets;
  options.seed = seed;
  engine::testing::Harness h(options);
  snowlark::InstallGame(h.GetEngine());
  snowlark::AutoPlayerOptions botOptions;
  botOptions.seed = seed;
  botOptions.skill = settings.skill;
  botOptions.runs = 1'000'000;
  snowlark::AutoPlayer bot(botOptions);
  bot.Install(h.GetEngine());
  h.Boot(snowlark::FirstScenes());
  // The scene whose finished run was already handled. A run stays over for many frames until the
  // next scene comes, and without this check it would be recorded again on each of them.
  const snowlark::GameScene* taken = nullptr;
  while (written < settings.count) {
    h.Step();
    const snowlark::GameScene* scene = engine::FindFirstObjectByType<snowlark::GameScene>();
    if (!scene || scene == taken || !scene->RunOver()) continue;
    taken = scene;
    // Counts every finished run, including those too short to keep, so the last line shows how
    // many games the replays cost.
    ++played;
    std::shared_ptr<const snowlark::ReplayRecord> record = scene->MakeRecord();
    if (!record || record->score < settings.minTenths) continue;
    // The old value is this thread's own file number. If two threads finish when 9 of 10 are
    // written, one gets 9 and writes run-000009, the other gets 10 and leaves without adding to
    // the total distance.
    const int n = written++;
    if (n >= settings.count) break;
    tenthsWritten += record->score;
    char name[32];
    std::snprintf(name, sizeof name, "/run-%06d.replay", n);
    std::ofstream(settings.out + name, std::ios::binary) << snowlark::ReplayFormat::Write(*record);
  }
}

// Parses the whole text or fails, so "12x" is refused. The type of `out` decides what is accepted:
// a seed, being unsigned, cannot be negative.
bool Number(const std::string& text, auto& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2 || !Number(args[1], s.count) || s.count < 1) {
    std::fprintf(stderr, "usage: snowlark_make_replays OUT_DIR COUNT [--min-metres M] [--threads T] [--skill S] [--seed S]\n");
    return 2;
  }
  s.out = args[0];
  for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
    int metres = 0;
    double skill = 0;
    bool ok = true;
    // The comma assigns even when parsing failed, which does not matter because main exits just
    // below. 150 metres become 1,500 tenths.
    if (args[i] == "--min-metres") ok = Number(args[i + 1], metres), s.minTenths = metres * 10;
    else if (args[i] == "--threads") ok = Number(args[i + 1], s.threads) && s.threads > 0;
    else if (args[i] == "--skill") ok = Number(args[i + 1], skill) && skill > 0 && skill <= 1, s.skill = static_cast<float>(skill);
    else if (args[i] == "--seed") ok = Number(args[i + 1], s.seed);
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "snowlark_make_replays: cannot use %s %s\n", args[i].c_str(), args[i + 1].c_str());
      return 2;
    }
  }
  std::error_code ec;
  // A folder that already exists is no error here, and files in it with the same run number are
  // overwritten.
  std::filesystem::create_directories(s.out, ec);
  if (ec) {
    std::fprintf(stderr, "snowlark_make_replays: cannot make %s: %s\n", s.out.c_str(), ec.message().c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  // Each thread needs its own seed, or all would play the same game. Seed 1 with four threads
  // gives 1000 to 1003 and seed 2 starts at 2000, so the sets stay apart up to 1,000 threads.
  // std::cref avoids a copy; s outlives the threads because they are joined below.
  for (int t = 0; t < s.threads; ++t) threads.emplace_back(PlayGames, std::cref(s), s.seed * 1000 + static_cast<uint64_t>(t));
  for (std::thread& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Threads finishing together can push the counter past the target; the surplus numbers have no
  // file.
  const int kept = std::min(written.load(), s.count);
  std::printf("%d replays of %d runs played, %.1f m on average, in %.1f s\n", kept, played.load(),
              kept ? tenthsWritten.load() / 10.0 / kept : 0.0, seconds);
  return kept == s.count ? 0 : 1;
}
