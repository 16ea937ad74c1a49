// Puts the game into an engine: its scenes and its start-up entry.
#pragma once

#include <string>
#include <vector>

#include "game/replay/RunRequest.h"

namespace engine {
class Engine;
}

namespace snowlark {

// How the game opens: as on a device (the logo first), or straight into a run of a replay (a
// shared link, `--replay FILE`).
struct GameLaunch {
  RunRequest firstRun;
};

// Registers every scene and the start-up entry, and sets the engine's fixed step.
void InstallGame(engine::Engine& engine, const GameLaunch& launch = {});
// The scenes to open first.
std::vector<std::string> FirstScenes(const GameLaunch& launch = {});

}  // namespace snowlark
