#include "game/scenes/Scenes.h"

#include "engine/runtime/Engine.h"

namespace snowlark::scenes {

void RegisterAll(engine::Engine& engine) {
  engine.RegisterScene("InitializeScene", &BuildInitializeScene);
  engine.RegisterScene("LogoScene", &BuildLogoScene);
  engine.RegisterScene("TitleScene", &BuildTitleScene);
  engine.RegisterScene("GameScene", &BuildGameScene);
}

}  // namespace snowlark::scenes
