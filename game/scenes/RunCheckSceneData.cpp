// "RunCheck": a recorded run played bare, to see what it comes to. The same world and the same
// controller as the run scene ("GameScene"), so the run is the game's own; without the views,
// sounds and services, and in the world's bare look (nothing drawn), none of which decides
// anything of it.
#include "engine/core/SceneObject.h"
#include "game/replay/ReplayRecord.h"
#include "game/run/GameScene.h"
#include "game/scenes/GameSceneWorld.h"
#include "game/scenes/Scenes.h"

namespace snowlark::scenes {

void BuildRunCheckScene(std::shared_ptr<const ReplayRecord> record) {
  GameSceneWorld world = BuildGameSceneWorld(WorldLook::Bare);
  GameScene* controller = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
  AttachWorld(*controller, world);
  controller->SetRun(RunKind::Check, std::move(record));
}

}  // namespace snowlark::scenes
