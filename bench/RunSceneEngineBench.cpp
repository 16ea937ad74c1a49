// The engine side of the run scene: 60 ground tiles with solid colliders, 33 obstacles with
// trigger volumes scrolling past a runner that carries a kinematic body, an animator and a
// particle system; every part has a mesh renderer. Measures the physics step, the render-list
// gathering and the whole frame, with heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneView.h"

namespace {

constexpr int TILE_ROWS = 30;
constexpr int OBSTACLES = 33;
constexpr int PARTS_PER_OBSTACLE = 4;  // body, head, nose, hat
constexpr float SCROLL_SPEED = 8.0f;

// Moves its object toward the camera and wraps it, as the track does.
struct Scroller : engine::Component {
  void Update() override {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.Position();
    p.z -= SCROLL_SPEED * engine::Time::DeltaTime();
    if (p.z <= -5.0f) p.z += 30.0f;
    t.SetPosition(p);
  }
};

// Counts the runner's contacts so the report path runs as in a game (which dies at the first).
struct ContactCounter : engine::Component {
  int contacts = 0;
  void OnTriggerEnter(engine::Collider&) override { ++contacts; }
};

struct RunScene {
  engine::testing::Harness h;
  engine::render::SceneView view;
  ContactCounter* counter = nullptr;

  RunScene() {
    h.Boot({});
    const engine::MeshPtr box = engine::MeshFactory::Box();
    const engine::MeshPtr sphere = engine::MeshFactory::Sphere();
    const engine::MeshPtr cone = engine::MeshFactory::Cone();

    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->GetTransform().SetPosition({0, 3, -6});
    engine::SceneObject::Create("Sun")->AddComponent<engine::DirectionalLight>();

    for (int row = 0; row < TILE_ROWS; ++row)
      for (float x : {-0.5f, 0.5f}) {
        engine::SceneObject* tile = engine::SceneObject::Create("tile");
        tile->GetTransform().SetPosition({x, 0, -5.0f + static_cast<float>(row)});
        tile->AddComponent<engine::BoxCollider>()->SetSize({1, 0.2f, 1});
        tile->AddComponent<engine::MeshRenderer>()->SetMesh(box);
        tile->AddComponent<Scroller>();
      }
    for (int i = 0; i < OBSTACLES; ++i) {
      engine::SceneObject* snowman = engine::SceneObject::Create("snowman");
      snowman->GetTransform().SetPosition({i % 2 ? 0.5f : -0.5f, 0.5f, -5.0f + static_cast<float>(i) * 0.9f});
      auto* trigger = snowman->AddComponent<engine::BoxCollider>();
      trigger->SetTrigger(true);
      trigger->SetSize({0.6f, 1, 0.6f});
      snowman->AddComponent<Scroller>();
      for (int part = 0; part < PARTS_PER_OBSTACLE; ++part)
        engine::SceneObject::Create("part", &snowman->GetTransform())
            ->AddComponent<engine::MeshRenderer>()
            ->SetMesh(part == 2 ? cone : sphere);
    }
    engine::SceneObject* runner = engine::SceneObject::Create("runner");
    runner->GetTransform().SetPosition({0.5f, 0.5f, 0});
    runner->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    runner->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 1, 0.4f});
    counter = runner->AddComponent<ContactCounter>();
    engine::Transform* legs = &engine::SceneObject::Create("legs", &runner->GetTransform())->GetTransform();
    legs->GetSceneObject().AddComponent<engine::MeshRenderer>()->SetMesh(box);
    auto* animator = runner->AddComponent<engine::Animator>();
    animator->AddState("Run", {.length = 0.5f, .loop = true, .pose = [legs](engine::Animator&, float t) {
                                 legs->SetLocalEulerAngles({30.0f * std::sin(t * 4.0f * engine::Mathf::PI), 0, 0});
                               }});
    auto* spray = runner->AddComponent<engine::ParticleSystem>();
    spray->SetEmissionRate(60);
    spray->SetStartLifetime(1);
    spray->SetStartSpeed(-SCROLL_SPEED);
    spray->SetStartSize(0.25f, 0.3f);
    h.Step(120);  // two seconds: particle counts and contact lists reach their steady sizes
  }
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_RunScenePhysicsStep(benchmark::State& state) {
  RunScene scene;
  engine::Engine& engine = scene.h.GetEngine();
  state.counters["colliders"] = static_cast<double>(engine.GetPhysics().ColliderCount());
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) engine.GetPhysics().Step(engine);
  ReportAllocations(state, before);
}
BENCHMARK(BM_RunScenePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RunSceneGatherSceneView(benchmark::State& state) {
  RunScene scene;
  const engine::render::RenderWorld& world = scene.h.GetEngine().GetRenderWorld();
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    scene.view.Gather(world);
    benchmark::DoNotOptimize(scene.view.Meshes().data());
  }
  state.counters["meshes"] = static_cast<double>(scene.view.Meshes().size());
  ReportAllocations(state, before);
}
BENCHMARK(BM_RunSceneGatherSceneView)->Unit(benchmark::kMicrosecond);

// The whole frame: scrolling, contacts, animator and particles (and the headless platform).
void BM_RunSceneFrame(benchmark::State& state) {
  RunScene scene;
  const int contactsBefore = scene.counter->contacts;
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) scene.h.Step();
  ReportAllocations(state, before);
  state.counters["contacts_per_frame"] =
      static_cast<double>(scene.counter->contacts - contactsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
