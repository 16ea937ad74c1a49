// The run scene's 3D world: camera, light, fog, the track's templates, the runner and scenery.
#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace snowlark {
class GameScene;
class GhostRunner;
class Player;
}

namespace snowlark::scenes {

struct GameSceneWorld {
  engine::SceneObject* groundRoot = nullptr;
  engine::SceneObject* groundTemplate = nullptr;
  std::vector<engine::Template> groundPrefabs;
  engine::Template snowmanPrefab;
  Player* player = nullptr;
  GhostRunner* ghost = nullptr;  // off until a race
};

GameSceneWorld BuildGameSceneWorld();
// Hands the world's parts to the run's controller (the run scene's and the bare "RunCheck"'s).
void AttachWorld(GameScene& controller, const GameSceneWorld& world);

// The templates, also used by tests.
engine::Template SnowTileTemplate();
engine::Template TrackedTileTemplate();
engine::Template SnowmanTemplate();
engine::Template HitEffectTemplate();

}  // namespace snowlark::scenes
