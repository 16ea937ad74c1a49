#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"

namespace snowlark::scenes {

void RegisterAll(engine::Engine& engine) { engine.RegisterScene("InitializeScene", &BuildInitializeScene); }

}  // namespace snowlark::scenes
