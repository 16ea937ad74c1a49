// The target of scripts/kill-during-save.sh: the game's own save path, over and over, so that a
// kill lands anywhere inside a save.
//   snowlark_save_loop loop FOLDER   starts as the game does (tidy, load), then saves best
//                                    scores 1, 2, 3 ... on top of the stored one, printing each
//                                    one once its save has returned
//   snowlark_save_loop check FOLDER  starts as the game does and prints the stored best score;
//                                    exits 1 if the save file could not be read
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/Errors.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/SaveData.h"
#include "game/services/SaveFileRecovery.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "loop") != 0 && std::strcmp(argv[1], "check") != 0)) {
    std::fprintf(stderr, "usage: snowlark_save_loop loop|check FOLDER\n");
    return 2;
  }
  engine::HeadlessConfig config;
  config.dataPath = argv[2];
  engine::HeadlessPlatform platform(config);
  engine::Engine engine(platform);
  engine.Frame();  // the engine is the current one from here on
  snowlark::SaveData& save = snowlark::SaveData::Instance();
  if (std::strcmp(argv[1], "check") == 0) {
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
  snowlark::SaveFileRecovery::LoadAtStartup(save);
  try {
    for (int score = save.GetHighScore() + 1;; ++score) {
      save.SetHighScore(score);
      save.Save();
      std::printf("%d\n", score);
      std::fflush(stdout);
    }
  } catch (const engine::FileError& e) {
    std::fprintf(stderr, "snowlark_save_loop: %s\n", e.what());
    return 1;
  }
}
