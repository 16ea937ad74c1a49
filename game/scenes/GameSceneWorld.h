// The run scene's 3D world: camera, light, fog, the track's templates, the runner and scenery.
#pragma once

#include <cstdint>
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

// What a world is built for. Dressed: to be seen, as the run scene is. Bare: only to be played
// (a replay checked headless): the same track, snowmen, runner, colliders and controller, and
// none of what is only drawn or heard (meshes, the bird and its animation, particles, camera,
// light, scenery, the ghost). The run comes to exactly the same in both.
enum class WorldLook : uint8_t { Dressed, Bare };

GameSceneWorld BuildGameSceneWorld(WorldLook look = WorldLook::Dressed);
// Hands the world's parts to the run's controller (the run scene's and the bare "RunCheck"'s).
void AttachWorld(GameScene& controller, const GameSceneWorld& world);

// The templates, also used by tests.
engine::Template SnowTileTemplate(WorldLook look = WorldLook::Dressed);
engine::Template TrackedTileTemplate(WorldLook look = WorldLook::Dressed);
engine::Template SnowmanTemplate(WorldLook look = WorldLook::Dressed);
engine::Template HitEffectTemplate();

}  // namespace snowlark::scenes
