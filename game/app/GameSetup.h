// Puts the game into an engine: its scenes and its start-up entry.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace snowlark {

// Registers every scene and the start-up entry, and sets the engine's fixed step.
void InstallGame(engine::Engine& engine);
// The scenes a device opens first.
std::vector<std::string> FirstScenes();

}  // namespace snowlark
