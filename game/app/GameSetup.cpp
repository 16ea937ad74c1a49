#include "game/app/GameSetup.h"

#include "engine/runtime/Engine.h"
#include "game/app/AppDelegate.h"
#include "game/app/Define.h"
#include "game/scenes/Scenes.h"

namespace snowlark {

void InstallGame(engine::Engine& engine, const GameLaunch& launch) {
  scenes::RegisterAll(engine, launch.firstRun);
  engine.SetFixedStep(Define::StepSeconds);
  engine.AddStartupHook(&AppDelegate::RuntimeInitializeApplication);
}

std::vector<std::string> FirstScenes(const GameLaunch& launch) {
  if (launch.firstRun.record) return {"GameScene"};
  return {scenes::FIRST_SCENE_NAME};
}

}  // namespace snowlark
