/*
 * Drives the run's track by hand and checks where ground tiles and obstacles stand after each
 * step. The fixture builds a GameScene that never starts and gives it templates; a test then calls
 * InitGrounds or CreateEnemyPool before it moves or spawns anything. A step is a distance toward
 * the near end at z = -5, where tiles jump 30 ahead and obstacles return to the pool. The spawn
 * range carries state from one SpawnEnemy call to the next: it counts down to the next obstacle.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameEnv.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/ObjectPool.h"

using engine::SceneObject;
using engine::Template;
using snowlark::Block;
using snowlark::GameScene;

namespace {

// The name is captured by value because the template outlives this call.
Template BlockTemplate(const std::string& name) {
  return Template{name, [name](engine::Transform* parent) {
                    SceneObject* o = SceneObject::Create(name, parent);
                    o->AddComponent<Block>();
                    return o;
                  }};
}

// A run controller whose scene never starts it: the tests drive the track by hand.
struct TrackTest : ::testing::Test {
  engine::testing::Harness h;
  GameScene* scene = nullptr;
  void SetUp() override {
    h.Boot({});
    SceneObject* holder = SceneObject::Create("holder");
    // The holder is switched off before the controller is created below it, so the controller is
    // never active in the hierarchy while GameScene is added.
    holder->SetActive(false);
    SceneObject* controller = SceneObject::Create("GameScene", &holder->GetTransform());
    scene = controller->AddComponent<GameScene>();
    scene->_groundRoot = SceneObject::Create("Ground");
    scene->_groundPrefabs = {BlockTemplate("SnowTile"), BlockTemplate("IceTile")};
    scene->_snowmanPrefab = BlockTemplate("Snowman");
  }
};

TEST_F(TrackTest, GroundIsThirtyRowsOfTwoFromNearToFar) {
  scene->InitGrounds();
  const auto& tiles = scene->BlockList();
  ASSERT_EQ(tiles.size(), 60u);
  for (int row = 0; row < 30; ++row) {
    EXPECT_EQ(tiles[row * 2]->Position(), (engine::Vector3{-0.5f, 0, -5.0f + row})) << row;
    EXPECT_EQ(tiles[row * 2 + 1]->Position(), (engine::Vector3{0.5f, 0, -5.0f + row})) << row;
  }
  bool snow = false, ice = false;
  for (Block* b : tiles) {
    snow |= b->GetSceneObject().Name() == "SnowTile";
    ice |= b->GetSceneObject().Name() == "IceTile";
  }
  EXPECT_TRUE(snow && ice);
}

TEST_F(TrackTest, TilesWrapToTheFarEndCarryingTheOvershoot) {
  scene->InitGrounds();
  scene->MoveGrounds(-0.1f);  // rows at -4.9 ... 24.1
  // Row 0 goes from -4.9 to -5.1 and comes back at -5.1 + 30 = 24.9, while row 29 goes from 24.1
  // to 23.9. The spacing stays 1, so no seam opens between them.
  scene->MoveGrounds(0.2f);
  const auto& tiles = scene->BlockList();
  EXPECT_NEAR(tiles[0]->Position().z, 24.9f, 1e-4f);
  EXPECT_NEAR(tiles[59]->Position().z, 23.9f, 1e-4f);
  EXPECT_NEAR(tiles[0]->Position().z - tiles[59]->Position().z, 1.0f, 1e-4f);
}

TEST_F(TrackTest, TileExactlyAtTheNearEndWrapsEvenWithoutMoving) {
  scene->InitGrounds();
  scene->MoveGrounds(0.0f);
  // The limit itself counts as reached: -5 becomes 25, while the next row at -4 stays.
  EXPECT_EQ(scene->BlockList()[0]->Position().z, 25.0f);
  EXPECT_EQ(scene->BlockList()[2]->Position().z, -4.0f);
}

TEST_F(TrackTest, ObstaclesGoBackToThePoolAtTheNearEnd) {
  struct Case {
    float from, step;
    bool removed;
  } cases[] = {{-4.0f, 1.0f, true}, {-4.0f, 0.99f, false}, {-4.99f, 0.0f, false}, {-5.0f, 0.0f, true}, {3.0f, 10.0f, true}};
  scene->CreateEnemyPool();
  // The end is tested after the step: -4 less 1 is -5 and goes back, -4 less 0.99 is -4.99 and
  // stays.
  for (const Case& c : cases) {
    scene->CreateEnemy(c.from);
    ASSERT_FALSE(scene->EnemyList().empty());
    Block* b = scene->EnemyList().back();
    scene->MoveEnemies(c.step);
    bool listed = std::find(scene->EnemyList().begin(), scene->EnemyList().end(), b) != scene->EnemyList().end();
    EXPECT_EQ(!listed, c.removed) << c.from << " by " << c.step;
    EXPECT_EQ(!b->GetSceneObject().ActiveSelf(), c.removed) << c.from << " by " << c.step;
    if (c.removed) {
      EXPECT_EQ(b->Position().z, c.from) << "a returned obstacle is not moved";
    }
    scene->MoveEnemies(100);  // clear the track for the next case
  }
}

TEST_F(TrackTest, OpeningObstaclesAndTheirLanes) {
  scene->CreateEnemyPool();
  scene->InitEnemies();
  ASSERT_EQ(scene->EnemyList().size(), 3u);
  const float depths[] = {24, 19, 14};
  for (int i = 0; i < 3; ++i) {
    engine::Vector3 p = scene->EnemyList()[i]->Position();
    EXPECT_EQ(p.z, depths[i]);
    EXPECT_EQ(p.y, 0.5f);
    EXPECT_TRUE(p.x == 0.5f || p.x == -0.5f);
  }
  float range = scene->SpawnRange();
  EXPECT_TRUE(range == 3 || range == 4 || range == 5);
}

TEST_F(TrackTest, SpawnDistanceCarriesOverInsteadOfResetting) {
  scene->CreateEnemyPool();
  scene->SetSpawnRange(3);
  int spawnedAt = -1;
  // Twelve steps of 0.25 use up exactly 3, which floats hold without rounding, so the spawn falls
  // on step 12. The bound ends the loop if nothing spawns.
  for (int step = 1; step <= 12 && spawnedAt < 0; ++step)
    if (scene->SpawnEnemy(0.25f)) spawnedAt = step;
  EXPECT_EQ(spawnedAt, 12);
  float next = scene->SpawnRange();
  EXPECT_TRUE(next == 3 || next == 4 || next == 5) << "added to 0, not to 3: " << next;
  ASSERT_FALSE(scene->EnemyList().empty());
  EXPECT_EQ(scene->EnemyList().back()->Position().z, 24.0f);
}

TEST_F(TrackTest, EverySpawnDistanceOfThreeFourAndFiveComesUp) {
  scene->CreateEnemyPool();
  std::set<float> distances;
  for (int spawn = 0; spawn < 300; ++spawn) {
    // From 0, a step of 0 spawns at once and leaves the bare distance drawn, so the set gathers
    // just the different draws.
    scene->SetSpawnRange(0);
    ASSERT_TRUE(scene->SpawnEnemy(0));
    distances.insert(scene->SpawnRange());
    scene->MoveEnemies(100);  // back to the pool
  }
  EXPECT_EQ(distances, (std::set<float>{3, 4, 5}));
}

TEST_F(TrackTest, OneLargeStepSpawnsOnceAndTheDebtSpawnsAgainNextStep) {
  scene->CreateEnemyPool();
  scene->SetSpawnRange(4);
  // 4 - 10 leaves -6, and even the longest distance, 5, only lifts that to -1. The range is
  // therefore still below 0, and the next call spawns again without any movement.
  EXPECT_TRUE(scene->SpawnEnemy(10));
  EXPECT_LT(scene->SpawnRange(), 0.0f);
  ASSERT_EQ(scene->EnemyList().size(), 1u);
  EXPECT_TRUE(scene->SpawnEnemy(0));
  ASSERT_EQ(scene->EnemyList().size(), 2u);
  EXPECT_EQ(scene->EnemyList()[0]->Position().z, 24.0f);
  EXPECT_EQ(scene->EnemyList()[1]->Position().z, 24.0f);
}

TEST_F(TrackTest, PoolGrowsPastItsStartSizeAndNamesTheNewInstance) {
  scene->CreateEnemyPool();
  snowlark::ObjectPool* pool = scene->EnemyPool();
  ASSERT_EQ(pool->Count(), 32u);
  SceneObject* first = pool->Rent();
  EXPECT_EQ(first->Name(), "Snowman1");
  // The first rental took one of the 32, so these 31 empty the pool and the next has to make a new
  // instance.
  for (int i = 2; i <= 32; ++i) pool->Rent();
  SceneObject* extra = pool->Rent();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->Name(), "Snowman33");
  EXPECT_EQ(pool->Count(), 33u);
  snowlark::ObjectPool::Return(first);
  EXPECT_EQ(pool->Rent(), first);  // the first free one in creation order
}

TEST_F(TrackTest, TileTemplateWithoutBlockIsReportedByName) {
  scene->_groundPrefabs = {Template{"BareTile", [](engine::Transform* p) { return SceneObject::Create("BareTile", p); }}};
  ::testing::internal::CaptureStderr();
  scene->InitGrounds();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"BareTile\""), std::string::npos) << err;
  // The second search starts 20 characters after the first match begins, so a later repeat of the
  // name fails the test.
  EXPECT_EQ(err.find("BareTile", err.find("BareTile") + 20), std::string::npos) << "reported once: " << err;
  EXPECT_TRUE(scene->BlockList().empty());
}

}  // namespace
