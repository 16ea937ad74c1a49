/*
 * Checks what a SceneView collects from the render world: mesh draws, particle draws, the camera,
 * the light and the fog. Each test builds a small scene in a headless engine, calls Gather() and
 * reads the view. The view keeps the result of its last Gather(), so a test that changes the scene
 * must gather again before it looks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LocalToWorld.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneView.h"
#include "engine/runtime/Engine.h"

using engine::Color;
using engine::MeshRenderer;
using engine::SceneObject;
using engine::Vector3;
using engine::render::SceneView;

namespace {

// Members are destroyed in reverse order, so the view, whose draws hold raw pointers to renderers
// and meshes, goes before the harness that runs the engine.
struct SceneViewTest : ::testing::Test {
  engine::testing::Harness h;
  SceneView view;

  void SetUp() override { h.Boot({}); }
  void Gather() { view.Gather(h.GetEngine().GetRenderWorld()); }

  static MeshRenderer* MakeRenderer(const char* name, engine::MeshPtr mesh, Color color, engine::Transform* parent = nullptr) {
    auto* r = SceneObject::Create(name, parent)->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetColor(color);
    return r;
  }
  // Keeps the order of the list, so comparing the result checks order as well as membership.
  std::vector<const MeshRenderer*> Drawn() const {
    std::vector<const MeshRenderer*> out;
    for (const auto& d : view.Meshes()) out.push_back(d.renderer);
    return out;
  }
};

TEST_F(SceneViewTest, ListsOnlyVisibleRenderersWithTheirPlacementAndColour) {
  const engine::MeshPtr box = engine::MeshFactory::Box();
  SceneObject* track = SceneObject::Create("track");
  // The parent moves, turns and scales, so a matrix built from the tile's local values alone would
  // fail: local (0.5, 0, 1) is doubled to (1, 0, 2), turned 30 degrees about y, then moved 5 along
  // z.
  track->GetTransform().SetPosition({0, 0, 5});
  track->GetTransform().SetEulerAngles({0, 30, 0});
  track->GetTransform().SetLocalScale({2, 2, 2});
  MeshRenderer* tile = MakeRenderer("tile", box, {0.9f, 0.9f, 1}, &track->GetTransform());
  tile->GetTransform().SetLocalPosition({0.5f, 0, 1});
  MeshRenderer* hidden = MakeRenderer("hidden", box, Color::White());
  // From here on, each object has a different reason to be left out: disabled component, inactive
  // object, null mesh, pending destruction.
  hidden->SetEnabled(false);
  MeshRenderer* pooled = MakeRenderer("pooled", box, Color::White());
  pooled->GetSceneObject().SetActive(false);
  MakeRenderer("no mesh", nullptr, Color::White());
  MeshRenderer* dying = MakeRenderer("dying", box, Color::White());
  engine::Destroy(&dying->GetSceneObject());  // still there this frame, no longer drawn

  Gather();
  // An ASSERT, because the next line indexes the first draw and must not run on an empty list.
  ASSERT_EQ(Drawn(), (std::vector<const MeshRenderer*>{tile}));
  const engine::render::MeshDraw& d = view.Meshes()[0];
  EXPECT_EQ(d.mesh, box.get());
  EXPECT_EQ(d.material.color, (Color{0.9f, 0.9f, 1}));
  const Vector3 origin = d.localToWorld.MultiplyPoint3x4({});
  const Vector3 expected = tile->GetTransform().Position();
  EXPECT_NEAR(origin.x, expected.x, 1e-5f);
  EXPECT_NEAR(origin.y, expected.y, 1e-5f);
  EXPECT_NEAR(origin.z, expected.z, 1e-5f);
  EXPECT_EQ(d.localToWorld, engine::LocalToWorldMatrix(tile->GetTransform()));

  // Coming back into view (an obstacle rented from the pool) puts it back on the list.
  pooled->GetSceneObject().SetActive(true);
  hidden->SetEnabled(true);
  Gather();
  // Tile, pooled and hidden; the meshless and destroyed ones stay out. A Gather() that appended to
  // the old list would give 4.
  EXPECT_EQ(view.Meshes().size(), 3u);
}

TEST_F(SceneViewTest, ListsParticleSystemsWithLiveParticles) {
  SceneObject* runner = SceneObject::Create("runner");
  runner->GetTransform().SetPosition({0.5f, 0.5f, 0});
  auto* spray = runner->AddComponent<engine::ParticleSystem>();
  spray->SetEmissionRate(60);
  auto* idle = SceneObject::Create("idle")->AddComponent<engine::ParticleSystem>();
  // Stopped before the first step, so it has no live particles to list.
  idle->Stop();
  auto* world = SceneObject::Create("world")->AddComponent<engine::ParticleSystem>();
  world->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
  world->SetEmissionRate(60);
  h.Step(3);
  Gather();
  ASSERT_EQ(view.Particles().size(), 2u);
  EXPECT_EQ(view.Particles()[0].system, spray);
  // These particles move with their object, so they need its matrix; those simulated in world
  // space are already placed and get the identity below.
  EXPECT_EQ(view.Particles()[0].particlesToWorld, engine::LocalToWorldMatrix(runner->GetTransform()));
  EXPECT_EQ(view.Particles()[1].system, world);
  EXPECT_EQ(view.Particles()[1].particlesToWorld, engine::Matrix4x4::Identity());
}

TEST_F(SceneViewTest, PicksTheMainCameraTheLightAndTheFog) {
  auto* other = SceneObject::Create("Other Camera")->AddComponent<engine::Camera>();
  Gather();
  EXPECT_EQ(view.GetCamera(), other);  // no main camera: the first one will do
  EXPECT_EQ(view.Light(), nullptr);

  // Created second, so it can only win through its main flag, not by coming first.
  auto* main = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
  main->SetMain(true);
  auto* sun = SceneObject::Create("Sun")->AddComponent<engine::DirectionalLight>();
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  engine::RenderSettings::Current().fog = {.enabled = true, .color = {0.8f, 0.9f, 1}, .start = 10, .end = 30};
  Gather();
  EXPECT_EQ(view.GetCamera(), main);
  EXPECT_EQ(view.Light(), sun);
  EXPECT_TRUE(view.Settings().fog.enabled);
  // Fog grows linearly from start to end: (20 - 10) / (30 - 10) = 0.5. Distances outside that
  // range clamp to 0 or 1.
  EXPECT_FLOAT_EQ(view.Settings().fog.Amount(20), 0.5f);
  EXPECT_FLOAT_EQ(view.Settings().fog.Amount(5), 0.0f);
  EXPECT_FLOAT_EQ(view.Settings().fog.Amount(40), 1.0f);
  const Vector3 direction = sun->Direction();
  EXPECT_NEAR(direction.Magnitude(), 1.0f, 1e-5f);
  EXPECT_LT(direction.y, 0.0f);  // tilted down 50 degrees: the sunlight comes down

  // One camera goes through its object, the other through its component. The main flag does not
  // keep an inactive camera, and with none left the view reports null.
  main->GetSceneObject().SetActive(false);
  other->SetEnabled(false);
  Gather();
  EXPECT_EQ(view.GetCamera(), nullptr);
}

}  // namespace
