// The snowy track as the player sees it: a pale sky fading into fog, two lanes of snow tiles,
// snowmen with carrot noses and red scarves, pines and snow banks along the sides, hills far off.
#include "game/scenes/GameSceneWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/run/Block.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/GameCamera.h"
#include "game/run/GameScene.h"
#include "game/run/GhostRunner.h"
#include "game/run/Player.h"
#include "game/run/CameraShake.h"
#include "game/run/CrashImpact.h"
#include "game/run/Daylight.h"
#include "game/run/ScrollManager.h"
#include "game/run/ScrollObject.h"
#include "game/scenes/BirdModel.h"
#include "game/scenes/SceneParts.h"

namespace snowlark::scenes {

namespace {
using engine::SceneObject;
using engine::Vector3;

constexpr float TILE_THICKNESS = 0.12f;
constexpr float SCENERY_NEAR = -8.0f;
constexpr float SCENERY_FAR = 36.0f;

// A soft round shadow on the snow under something standing at `groundY` (local), in one part.
void AddBlobShadow(engine::Transform* parent, float groundY, float radius) {
  MakePart("Shadow", parent, Meshes::SoftDisc(), palette::ShadowTint, {0, groundY + 0.004f, 0}, {radius * 2, 1, radius * 2});
}

SceneObject* Tile(const char* name, engine::Transform* parent, engine::Color top, WorldLook look) {
  SceneObject* tile = SceneObject::Create(name, parent);
  tile->AddComponent<Block>();
  // A hair longer than a row so no crack opens between neighbours as they move.
  if (look == WorldLook::Dressed)
    MakePart("Top", &tile->GetTransform(), Meshes::Box(), top, {0, -TILE_THICKNESS * 0.5f, 0}, {1.01f, TILE_THICKNESS, 1.02f});
  return tile;
}

void AddPine(engine::Transform* parent, Vector3 at, float height) {
  SceneObject* pine = SceneObject::Create("Pine", parent);
  pine->GetTransform().SetLocalPosition(at);
  auto* scroll = pine->AddComponent<ScrollObject>();
  scroll->_nearDepth = SCENERY_NEAR;
  scroll->_farDepth = SCENERY_FAR;
  engine::Transform* t = &pine->GetTransform();
  MakePart("Trunk", t, Meshes::Cylinder(), palette::Bark, {0, height * 0.12f, 0}, {0.18f, height * 0.24f, 0.18f});
  MakePart("Lower", t, Meshes::Cone(), palette::Pine, {0, height * 0.42f, 0}, {height * 0.55f, height * 0.45f, height * 0.55f});
  MakePart("Upper", t, Meshes::Cone(), palette::Pine, {0, height * 0.7f, 0}, {height * 0.4f, height * 0.38f, height * 0.4f});
  MakePart("Cap", t, Meshes::Cone(), palette::Snow, {0, height * 0.86f, 0}, {height * 0.2f, height * 0.18f, height * 0.2f});
}

void AddBank(engine::Transform* parent, Vector3 at, float size) {
  SceneObject* bank = MakePart("SnowBank", parent, Meshes::Sphere(), palette::SnowShade, at, {size * 1.4f, size * 0.5f, size * 2.2f});
  auto* scroll = bank->AddComponent<ScrollObject>();
  scroll->_nearDepth = SCENERY_NEAR;
  scroll->_farDepth = SCENERY_FAR;
}

// Lines of ice along the track's edges and between its lanes: white lanes on white snow still
// read as a track, and the middle line shows where a lane change goes. They lie still under the
// moving tiles' ski tracks, like lines painted on the snow.
void BuildLaneMarks() {
  SceneObject* marks = SceneObject::Create("LaneMarks");
  for (float x : {-1.0f, 0.0f, 1.0f})
    MakePart("LaneMark", &marks->GetTransform(), Meshes::Box(), palette::LaneMark, {x, 0.002f, 14.0f}, {x == 0.0f ? 0.04f : 0.06f, 0.004f, 40.0f});
}

void BuildScenery() {
  SceneObject* scenery = SceneObject::Create("Scenery");
  scenery->AddComponent<ScrollManager>();
  engine::Transform* t = &scenery->GetTransform();
  // Pines and banks spread over the scrolling stretch, a little irregular so it does not look tiled.
  const float span = SCENERY_FAR - SCENERY_NEAR;
  for (int i = 0; i < 11; ++i) {
    float z = SCENERY_NEAR + span * (static_cast<float>(i) + 0.3f * static_cast<float>(i % 3)) / 11.0f;
    AddPine(t, {-2.2f - 0.6f * static_cast<float>(i % 2), 0, z}, 1.6f + 0.4f * static_cast<float>(i % 3));
    AddPine(t, {2.3f + 0.7f * static_cast<float>((i + 1) % 2), 0, z + 1.7f}, 1.5f + 0.5f * static_cast<float>((i + 2) % 3));
    AddBank(t, {-1.35f, -0.05f, z + 0.9f}, 0.35f + 0.1f * static_cast<float>(i % 2));
    AddBank(t, {1.35f, -0.05f, z + 2.6f}, 0.3f + 0.1f * static_cast<float>((i + 1) % 2));
  }
  // Far hills stand still: they are far enough that the track's motion would not show.
  SceneObject* hills = SceneObject::Create("Hills");
  MakePart("HillA", &hills->GetTransform(), Meshes::Sphere(), palette::Hill, {-14, -4, 48}, {30, 14, 12});
  MakePart("HillB", &hills->GetTransform(), Meshes::Sphere(), palette::Hill, {12, -5, 52}, {34, 16, 12});
  MakePart("Field", &hills->GetTransform(), Meshes::Box(), palette::SnowShade, {0, -0.2f, 20}, {40, 0.2f, 70});
}

// Snow falling over the track, from above the view to the ground. Weather, not play: it runs
// only where it is drawn and on a random stream of its own, so a seeded run plays the same with
// or without a screen. Its rate, wind and tint follow the distance through the Daylight.
engine::ParticleSystem* BuildSnowfall() {
  constexpr float HEIGHT = 6.5f;      // metres above the track where the flakes start
  constexpr float FALL_SPEED = 1.1f;  // metres per second in still air
  constexpr float LIFETIME = HEIGHT / FALL_SPEED;
  SceneObject* snow = SceneObject::Create("Snowfall");
  snow->GetTransform().SetPosition({0, HEIGHT, 10.5f});  // from just ahead of the runner into the fog
  snow->GetTransform().SetEulerAngles({90, 0, 0});  // its forward points down; its y along the track
  auto* particles = snow->AddComponent<engine::ParticleSystem>();
  particles->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
  particles->SetCullingMode(engine::ParticleSystem::CullingMode::PauseWhenUnseen);
  particles->SetPrewarm(true);
  particles->SetRandomSeed(0x5a0f1a4e);
  particles->SetEmitterBox({10.0f, 20.0f, 0.4f});  // across, along the track, deep
  particles->SetStartSpeed(FALL_SPEED);
  particles->SetStartLifetime(LIFETIME);
  particles->SetStartSize(0.05f, 0.09f);
  particles->SetEmissionRate(Daylight::MORNING.snowfall);
  // Room for the densest fall: nothing is dropped and nothing grows while it runs.
  particles->SetMaxParticles(static_cast<int>(Daylight::DUSK.snowfall * LIFETIME) + 16);
  return particles;
}

void BuildRunner(GameSceneWorld& world, WorldLook look) {
  SceneObject* runner = SceneObject::Create("Player");
  runner->GetTransform().SetPosition({0.5f, 0.5f, 0});
  if (look == WorldLook::Dressed) {
    BuildBirdModel(&runner->GetTransform(), true);
    AddBlobShadow(&runner->GetTransform(), -0.5f, 0.3f);
  }
  auto* body = runner->AddComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  auto* collider = runner->AddComponent<engine::BoxCollider>();
  collider->SetTrigger(true);
  collider->SetCenter({0, -0.2f, 0.05f});
  collider->SetSize({0.36f, 0.5f, 0.36f});
  if (look == WorldLook::Bare) {
    // The bird, its spray and the puff of its fall are only seen.
    world.player = runner->AddComponent<Player>();
    return;
  }

  SceneObject* spray = SceneObject::Create("SnowSpray", &runner->GetTransform());
  spray->GetTransform().SetLocalPosition({0, -0.45f, -0.1f});
  auto* particles = spray->AddComponent<engine::ParticleSystem>();
  particles->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
  particles->SetStartLifetime(0.6f);
  particles->SetMaxParticles(96);
  particles->SetStartColor(palette::Snow);
  particles->Play();

  Player* player = runner->AddComponent<Player>();
  player->_pa = particles;
  player->_hitEffectPrefab = HitEffectTemplate();
  world.player = player;
}
// A race's ghost: the runner's bird, see-through and paler, with a puff of snow for where it
// falls. Off until a race begins.
GhostRunner* BuildGhost() {
  constexpr float OPACITY = 0.55f;
  constexpr float PALER = 0.2f;  // of the way to white
  SceneObject* ghost = SceneObject::Create("Ghost");
  ghost->GetTransform().SetPosition({0.5f, 0.5f, 0});
  BuildBirdModel(&ghost->GetTransform(), true);
  for (engine::MeshRenderer* part : ghost->GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Color c = part->GetMaterial().color;
    part->SetColor({c.r + (1 - c.r) * PALER, c.g + (1 - c.g) * PALER, c.b + (1 - c.b) * PALER, OPACITY});
  }
  SceneObject* puffObject = SceneObject::Create("GhostPuff", &ghost->GetTransform());
  puffObject->GetTransform().SetLocalPosition({0, -0.2f, 0});
  auto* puff = puffObject->AddComponent<engine::ParticleSystem>();
  puff->SetPlayOnAwake(false);
  puff->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
  puff->SetRandomSeed(0x6057);  // drawn only: its own numbers
  puff->SetEmitterRadius(0.25f);
  puff->SetEmissionRate(320);
  puff->SetStartLifetime(0.6f);
  puff->SetStartSpeed(0.8f);
  puff->SetStartSize(0.05f, 0.12f);
  puff->SetStartColor({palette::Snow.r, palette::Snow.g, palette::Snow.b, 0.7f});
  puff->SetMaxParticles(64);
  auto* runner = ghost->AddComponent<GhostRunner>();
  runner->_animator = ghost->GetComponent<engine::Animator>();
  runner->_crashPuff = puff;
  ghost->SetActive(false);
  return runner;
}
}  // namespace

engine::Template SnowTileTemplate(WorldLook look) {
  return {"SnowTile", [look](engine::Transform* parent) { return Tile("SnowTile", parent, palette::Snow, look); }};
}

engine::Template TrackedTileTemplate(WorldLook look) {
  return {"TrackedTile", [look](engine::Transform* parent) {
            SceneObject* tile = Tile("TrackedTile", parent, palette::Snow, look);
            if (look == WorldLook::Bare) return tile;
            // Two faint ski tracks along the lane.
            MakePart("TrackL", &tile->GetTransform(), Meshes::Box(), palette::SnowShade, {-0.16f, 0.002f, 0}, {0.07f, 0.01f, 1.0f});
            MakePart("TrackR", &tile->GetTransform(), Meshes::Box(), palette::SnowShade, {0.16f, 0.002f, 0}, {0.07f, 0.01f, 1.0f});
            return tile;
          }};
}

engine::Template SnowmanTemplate(WorldLook look) {
  return {"Snowman", [look](engine::Transform* parent) {
            SceneObject* man = SceneObject::Create("Snowman", parent);
            man->AddComponent<Block>();
            auto* collider = man->AddComponent<engine::BoxCollider>();
            collider->SetTrigger(true);
            collider->SetCenter({0, -0.08f, 0});
            collider->SetSize({0.5f, 0.84f, 0.5f});
            if (look == WorldLook::Bare) return man;
            engine::Transform* t = &man->GetTransform();
            MakePart("Base", t, Meshes::Sphere(), palette::Snow, {0, -0.24f, 0}, {0.54f, 0.5f, 0.54f});
            MakePart("Middle", t, Meshes::Sphere(), palette::Snow, {0, 0.1f, 0}, {0.4f, 0.38f, 0.4f});
            MakePart("Head", t, Meshes::Sphere(), palette::Snow, {0, 0.38f, 0}, {0.28f, 0.27f, 0.28f});
            MakePart("Scarf", t, Meshes::Cylinder(), palette::Scarf, {0, 0.25f, 0}, {0.3f, 0.06f, 0.3f});
            MakePart("Nose", t, Meshes::Cone(), palette::Carrot, {0, 0.38f, -0.2f}, {0.06f, 0.16f, 0.06f}, {-90, 0, 0});
            MakePart("EyeL", t, Meshes::Sphere(), palette::Coal, {-0.06f, 0.44f, -0.12f}, {0.04f, 0.04f, 0.04f});
            MakePart("EyeR", t, Meshes::Sphere(), palette::Coal, {0.06f, 0.44f, -0.12f}, {0.04f, 0.04f, 0.04f});
            MakePart("HatBrim", t, Meshes::Cylinder(), palette::Coal, {0, 0.51f, 0}, {0.26f, 0.02f, 0.26f});
            MakePart("Hat", t, Meshes::Cylinder(), palette::Coal, {0, 0.6f, 0}, {0.17f, 0.18f, 0.17f});
            AddBlobShadow(t, -0.5f, 0.36f);
            return man;
          }};
}

engine::Template HitEffectTemplate() {
  return {"HitEffect", [](engine::Transform* parent) {
            // A puff of snow that bursts out and settles.
            SceneObject* fx = SceneObject::Create("HitEffect", parent);
            auto* particles = fx->AddComponent<engine::ParticleSystem>();
            particles->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
            particles->SetStartLifetime(0.5f);
            particles->SetMaxParticles(48);
            particles->SetStartSpeed(1.5f);
            particles->SetStartSize(0.08f, 0.2f);
            particles->SetStartColor(palette::Snow);
            for (int i = 0; i < 8; ++i) {
              float a = static_cast<float>(i) * 45.0f;
              SceneObject* chunk = MakePart("Chunk", &fx->GetTransform(), Meshes::Sphere(), palette::Snow, {0, 0, 0}, {0.1f, 0.1f, 0.1f});
              chunk->GetTransform().SetLocalEulerAngles({-35.0f, a, 0});
            }
            auto* animator = fx->AddComponent<engine::Animator>();
            animator->AddState("Burst", engine::AnimationClip{0.7f, false, [](engine::Animator& anim, float time) {
                                  float k = time / 0.7f;
                                  float out = 0.9f * (1.0f - (1.0f - k) * (1.0f - k));
                                  float size = 0.14f * (1.0f - k);
                                  for (engine::Transform* c : anim.GetTransform().Children()) {
                                    Vector3 dir = c->LocalRotation() * Vector3::Forward();
                                    c->SetLocalPosition(dir * out + Vector3{0, -0.4f * k * k, 0});
                                    c->SetLocalScale({size, size, size});
                                  }
                                }});
            fx->AddComponent<CrashImpact>();
            return fx;
          }};
}

void AttachWorld(GameScene& controller, const GameSceneWorld& world) {
  controller._groundRoot = world.groundRoot;
  controller._groundTemplate = world.groundTemplate;
  controller._groundPrefabs = world.groundPrefabs;
  controller._player = world.player;
  controller._snowmanPrefab = world.snowmanPrefab;
  controller._ghost = world.ghost;
}

GameSceneWorld BuildGameSceneWorld(WorldLook look) {
  GameSceneWorld world;
  if (look == WorldLook::Bare) {
    // What decides a run and nothing else: the track's tiles and snowmen, and the runner.
    world.groundRoot = SceneObject::Create("Ground");
    world.groundTemplate = engine::Instantiate(SnowTileTemplate(look), &world.groundRoot->GetTransform());
    world.groundPrefabs = {SnowTileTemplate(look), TrackedTileTemplate(look)};
    world.snowmanPrefab = SnowmanTemplate(look);
    BuildRunner(world, look);
    return world;
  }
  engine::RenderSettings& render = engine::RenderSettings::Current();
  render.fog.enabled = true;
  render.fog.color = palette::Sky;
  render.fog.start = 14.0f;
  render.fog.end = 32.0f;

  SceneObject* cameraObject = SceneObject::Create("Main Camera");
  // Behind and above the runner, looking down the track: the runner sits in the lower middle
  // of the screen, clear of the move button, with the snowmen coming from the fog.
  cameraObject->GetTransform().SetPosition({0, 3.6f, -3.0f});
  cameraObject->GetTransform().SetEulerAngles({37, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetMain(true);
  camera->SetFieldOfView(55);
  camera->SetClipPlanes(0.1f, 80.0f);
  camera->SetBackgroundColor(palette::Sky);
  cameraObject->AddComponent<GameCamera>();
  cameraObject->AddComponent<CameraShake>();

  SceneObject* sun = SceneObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  auto* light = sun->AddComponent<engine::DirectionalLight>();
  light->SetColor({1.0f, 0.97f, 0.9f});
  light->SetIntensity(0.85f);
  light->SetAmbientColor({0.55f, 0.62f, 0.75f});
  // The same morning look, then moving towards dusk as the run goes on.
  auto* daylight = sun->AddComponent<Daylight>();
  daylight->_camera = camera;
  daylight->_snow = BuildSnowfall();

  world.groundRoot = SceneObject::Create("Ground");
  // A piece of ground placed in the scene for the level designer; hidden once the run lays its own.
  world.groundTemplate = engine::Instantiate(SnowTileTemplate(), &world.groundRoot->GetTransform());
  world.groundPrefabs = {SnowTileTemplate(), TrackedTileTemplate()};
  world.snowmanPrefab = SnowmanTemplate();
  BuildRunner(world, look);
  world.ghost = BuildGhost();
  BuildLaneMarks();
  BuildScenery();
  return world;
}

}  // namespace snowlark::scenes
