// "RunCheck": a recorded run played bare, to see what it comes to. The same world and the same
// controller as the run scene ("GameScene"), so the run is the game's own; without the views,
// sounds and services, which decide nothing of it.
#include "engine/core/SceneObject.h"
#include "game/replay/ReplayRecord.h"
#include "game/run/GameScene.h"
#include "game/scenes/GameSceneWorld.h"
#include "game/scenes/Scenes.h"

namespace snowlark::scenes {

void BuildRunCheckScene(std::shared_ptr<const ReplayRecord> record) {
  GameSceneWorld world = BuildGameSceneWorld();
  GameScene* controller = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
  controller->_groundRoot = world.groundRoot;
  controller->_groundTemplate = world.groundTemplate;
  controller->_groundPrefabs = world.groundPrefabs;
  controller->_player = world.player;
  controller->_snowmanPrefab = world.snowmanPrefab;
  controller->SetRun(RunKind::Check, std::move(record));
}

}  // namespace snowlark::scenes
