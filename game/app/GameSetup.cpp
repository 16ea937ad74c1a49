/*
 * Prepares an engine for the game by registering its scenes, fixing its step length and adding the
 * start-up hook, which the engine calls later.
 */
#include "game/app/GameSetup.h"

#include "engine/runtime/Engine.h"
#include "game/app/AppDelegate.h"
#include "game/app/Define.h"
#include "game/scenes/Scenes.h"

namespace snowlark {

void InstallGame(engine::Engine& engine) {
  scenes::RegisterAll(engine);
  engine.SetFixedStep(Define::StepSeconds);
  engine.AddStartupHook(&AppDelegate::RuntimeInitializeApplication);
}

std::vector<std::string> FirstScenes() { return {scenes::FIRST_SCENE_NAME}; }

}  // namespace snowlark
