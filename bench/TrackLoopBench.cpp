// The engine's own cost per frame: an engine frame with no objects at all, and the bare track
// loop of the run built from engine objects (60 ground tiles and a pool of 32 obstacles, each a
// SceneObject with its Transform and an updating component, plus a first component that steps
// the track and spawns, and a last one that keeps the score), beside the same loop over plain
// structs. The game's rules as the run has them: tiles wrap from -5 to the far end, obstacles
// go back to the pool at -5, a spawn every 3 to 5 units of distance raises the speed by 0.1 up
// to 15.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"

namespace {

constexpr int TILES = 60;
constexpr int POOL = 32;
constexpr float NEAR_DEPTH = -5.0f;
constexpr float FAR_DEPTH = 24.0f;
constexpr float TRACK_LENGTH = 30.0f;
constexpr float START_SPEED = 2.0f;
constexpr float MAX_SPEED = 15.0f;
constexpr float SPEED_UP = 0.1f;

// --- from engine objects ---------------------------------------------------------------------

struct Track;

// Steps the track first each frame: how far it moves, and the spawns.
struct Track : engine::Component {
  float speed = START_SPEED;
  float step = 0;
  float distance = 0;
  float nextSpawn = 3;
  std::vector<engine::SceneObject*> pool;  // inactive obstacles
  uint64_t spawns = 0;

  void Update() override {
    step = speed * engine::Time::DeltaTime();
    distance += step;
    if (distance >= nextSpawn) {
      nextSpawn = distance + static_cast<float>(engine::Random::Range(3, 6));
      if (!pool.empty()) {
        engine::SceneObject* o = pool.back();
        pool.pop_back();
        o->GetTransform().SetPosition({engine::Random::Range(0, 2) ? 0.5f : -0.5f, 0.5f, FAR_DEPTH});
        o->SetActive(true);
      }
      speed = std::min(speed + SPEED_UP, MAX_SPEED);
      ++spawns;
    }
  }
};

struct Tile : engine::Component {
  Track* track = nullptr;
  void Update() override {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.Position();
    p.z -= track->step;
    if (p.z <= NEAR_DEPTH) p.z += TRACK_LENGTH;
    t.SetPosition(p);
  }
};

struct Obstacle : engine::Component {
  Track* track = nullptr;
  void Update() override {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.Position();
    p.z -= track->step;
    t.SetPosition(p);
    if (p.z <= NEAR_DEPTH) {
      GetSceneObject().SetActive(false);
      track->pool.push_back(&GetSceneObject());
    }
  }
};

// Runs last: what the run shows from the frame's movement.
struct Score : engine::Component {
  Track* track = nullptr;
  int32_t tenths = 0;
  void Update() override { tenths = static_cast<int32_t>(track->distance * 10.0f); }
};

struct EngineTrack {
  engine::testing::Harness h;
  Track* track = nullptr;
  Score* score = nullptr;

  EngineTrack() {
    h.Boot({});
    h.GetEngine().GetRandom().Seed(7);
    engine::SceneObject* root = engine::SceneObject::Create("Track");
    track = root->AddComponent<Track>();
    for (int i = 0; i < TILES; ++i) {
      engine::SceneObject* tile = engine::SceneObject::Create("Ground", &root->GetTransform());
      tile->GetTransform().SetPosition({i % 2 ? 0.5f : -0.5f, 0, NEAR_DEPTH + static_cast<float>(i / 2)});
      tile->AddComponent<Tile>()->track = track;
    }
    for (int i = 0; i < POOL; ++i) {
      engine::SceneObject* snowman = engine::SceneObject::Create("Snowman", &root->GetTransform());
      snowman->AddComponent<Obstacle>()->track = track;
      snowman->SetActive(false);
      track->pool.push_back(snowman);
    }
    score = engine::SceneObject::Create("Score")->AddComponent<Score>();
    score->track = track;
    h.Step(3);
  }
};

void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::testing::Harness h;
  h.Boot({});
  h.Step(3);
  engine::Engine& engine = h.GetEngine();
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) engine.Frame();
  state.counters["allocs_per_frame"] = static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kNanosecond);

void BM_TrackLoopFromEngineObjects(benchmark::State& state) {
  EngineTrack world;
  engine::Engine& engine = world.h.GetEngine();
  const uint64_t before = engine::memory::OurAllocationCount();
  const uint64_t spawnsBefore = world.track->spawns;
  for (auto _ : state) engine.Frame();
  state.counters["allocs_per_frame"] = static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["spawns_per_1000_frames"] =
      static_cast<double>(world.track->spawns - spawnsBefore) * 1000.0 / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(world.score->tenths);
}
BENCHMARK(BM_TrackLoopFromEngineObjects)->Unit(benchmark::kNanosecond);

// --- plain structs: the floor -----------------------------------------------------------------

struct PlainTrack {
  struct Block {
    float x, y, z;
    bool active;
  };
  std::array<Block, TILES> tiles{};
  std::array<Block, POOL> obstacles{};
  std::vector<int> pool;
  std::mt19937_64 random{7};
  float speed = START_SPEED, distance = 0, nextSpawn = 3;
  int32_t tenths = 0;
  uint64_t spawns = 0;

  PlainTrack() {
    for (int i = 0; i < TILES; ++i) tiles[i] = {i % 2 ? 0.5f : -0.5f, 0, NEAR_DEPTH + static_cast<float>(i / 2), true};
    for (int i = 0; i < POOL; ++i) pool.push_back(i);
    pool.reserve(POOL);
  }
  void Frame(float dt) {
    const float step = speed * dt;
    distance += step;
    if (distance >= nextSpawn) {
      nextSpawn = distance + static_cast<float>(std::uniform_int_distribution<int>(3, 5)(random));
      if (!pool.empty()) {
        Block& o = obstacles[pool.back()];
        pool.pop_back();
        o = {std::uniform_int_distribution<int>(0, 1)(random) ? 0.5f : -0.5f, 0.5f, FAR_DEPTH, true};
      }
      speed = std::min(speed + SPEED_UP, MAX_SPEED);
      ++spawns;
    }
    for (Block& t : tiles) {
      t.z -= step;
      if (t.z <= NEAR_DEPTH) t.z += TRACK_LENGTH;
    }
    for (int i = 0; i < POOL; ++i) {
      Block& o = obstacles[i];
      if (!o.active) continue;
      o.z -= step;
      if (o.z <= NEAR_DEPTH) {
        o.active = false;
        pool.push_back(i);
      }
    }
    tenths = static_cast<int32_t>(distance * 10.0f);
  }
};

void BM_TrackLoopPlainStructs(benchmark::State& state) {
  PlainTrack track;
  for (auto _ : state) {
    track.Frame(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(track.tenths);
}
BENCHMARK(BM_TrackLoopPlainStructs)->Unit(benchmark::kNanosecond);

}  // namespace
