// The game's own save path in a loop, for the tests and scripts that put it under pressure:
//   snowlark_save_loop loop FOLDER   starts as the game does (tidy, load), then saves best
//                                    scores 1, 2, 3 ... on top of the stored one, printing each
//                                    one once its save has returned (scripts/kill-during-save.sh
//                                    kills it anywhere inside a save)
//   snowlark_save_loop saves N FOLDER  the same, N saves, then exits 0; at the first save that
//                                    fails, says why and exits 1
//   snowlark_save_loop tidy FOLDER   the start-up tidy of another copy of the game, over and
//                                    over until stopped (SIGTERM), then prints how many it ran;
//                                    exits 1 if a tidy fails
//   snowlark_save_loop check FOLDER  starts as the game does and prints the stored best score;
//                                    exits 1 if the save file could not be read
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/Errors.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/SaveData.h"
#include "game/services/SaveFileRecovery.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

int Usage() {
  std::fprintf(stderr, "usage: snowlark_save_loop loop|tidy|check FOLDER, or snowlark_save_loop saves N FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  long saves = -1;
  if (mode == "saves") {
    char* end = nullptr;
    saves = argc == 4 ? std::strtol(argv[2], &end, 10) : -1;
    if (saves < 0 || *end != '\0') return Usage();
  } else if ((mode != "loop" && mode != "tidy" && mode != "check") || argc != 3) {
    return Usage();
  }
  engine::HeadlessConfig config;
  config.dataPath = argv[argc - 1];
  engine::HeadlessPlatform platform(config);
  engine::Engine engine(platform);
  engine.Frame();  // the engine is the current one from here on
  snowlark::SaveData& save = snowlark::SaveData::Instance();
  if (mode == "check") {
    // Read first as it stands (reading changes nothing on disk), then start as the game does.
    try {
      save.Load();
    } catch (const engine::EngineError& e) {
      std::fprintf(stderr, "snowlark_save_loop: the save file cannot be read: %s\n", e.what());
      return 1;
    }
    snowlark::SaveFileRecovery::LoadAtStartup(save);
    std::printf("%d\n", save.GetHighScore());
    return 0;
  }
  if (mode == "tidy") {
    std::signal(SIGTERM, RequestStop);
    long tidies = 0;
    try {
      for (; !stopRequested; ++tidies) save.RemoveInterruptedSaves();
    } catch (const engine::FileError& e) {
      std::fprintf(stderr, "snowlark_save_loop: tidy %ld failed: %s\n", tidies + 1, e.what());
      return 1;
    }
    std::printf("%ld\n", tidies);
    return 0;
  }
  snowlark::SaveFileRecovery::LoadAtStartup(save);
  const int first = save.GetHighScore() + 1;
  try {
    for (int score = first; saves < 0 || score - first < saves; ++score) {
      save.SetHighScore(score);
      save.Save();
      if (saves < 0) {
        std::printf("%d\n", score);
        std::fflush(stdout);
      }
    }
  } catch (const engine::FileError& e) {
    std::fprintf(stderr, "snowlark_save_loop: %s\n", e.what());
    return 1;
  }
  return 0;
}
