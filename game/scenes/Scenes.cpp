/*
 * Ties each scene's name to the builder that fills it; the service scene's entry keeps its own
 * copy of the first run's request.
 */
#include "game/scenes/Scenes.h"

#include "engine/runtime/Engine.h"
#include "game/replay/RunRequest.h"

namespace snowlark::scenes {

void RegisterAll(engine::Engine& engine, const RunRequest& firstRun) {
  engine.RegisterScene("InitializeScene", [firstRun](engine::Scene& scene) { BuildInitializeScene(scene, firstRun); });
  engine.RegisterScene("LogoScene", &BuildLogoScene);
  engine.RegisterScene("TitleScene", &BuildTitleScene);
  engine.RegisterScene("GameScene", &BuildGameScene);
}

}  // namespace snowlark::scenes
