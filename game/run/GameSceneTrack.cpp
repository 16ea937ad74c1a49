// The endless track: 30 rows of two tiles that wrap from the near end to the far end, and the
// snowmen that are spawned at the far end and go back to the pool at the near end.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/app/Define.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/ObjectPool.h"

namespace snowlark {

namespace {
constexpr float LEFT_LANE = -0.5f;
constexpr float RIGHT_LANE = 0.5f;
constexpr float OBSTACLE_HEIGHT = 0.5f;
constexpr int ENEMY_POOL_SIZE = 32;
}  // namespace

// Lays GroundNum rows from the near end outward, left tile before right. Each tile draws its own
// variant, so the order of the lay calls decides which number each tile gets.
void GameScene::InitGrounds() {
  if (_groundTemplate) _groundTemplate->SetActive(false);
  _blockList.reserve(static_cast<std::size_t>(Define::GroundNum) * 2);
  // With no variants, RunRange(0, 0) would have no valid index to give.
  if (_groundPrefabs.empty()) return;
  engine::Transform* parent = _groundRoot ? &_groundRoot->GetTransform() : nullptr;
  // One flag per variant, so a template without a Block is logged once however many tiles draw it.
  std::vector<bool> reported(_groundPrefabs.size(), false);
  auto lay = [&](float x, float z) {
    int variant = RunRange(0, static_cast<int>(_groundPrefabs.size()));
    engine::SceneObject* tile = engine::Instantiate(_groundPrefabs[variant], parent);
    Block* block = tile ? tile->GetComponent<Block>() : nullptr;
    if (!block) {
      if (!reported[variant])
        engine::LogError("ground tile template \"" + _groundPrefabs[variant].name + "\" has no Block; its tiles are left out");
      reported[variant] = true;
      return;
    }
    block->SetPosition({x, 0, z});
    _blockList.push_back(block);
  };
  for (int i = 0; i < Define::GroundNum; ++i) {
    float z = Define::GroundNearDepth + static_cast<float>(i) * Define::GroundSize;
    lay(LEFT_LANE, z);
    lay(RIGHT_LANE, z);
  }
}

// Here speed is the distance covered in this step, not a rate. A tile wraps at most once per call:
// with rows 1 apart, one that ends 0.2 below the near end lands at GroundFarDepth + 0.8.
void GameScene::MoveGrounds(float speed) {
  for (Block* block : _blockList) {
    engine::Vector3 p = block->Position();
    float z = p.z - speed;
    // The overshoot below the near end is carried to the far end, so rows stay 1 apart.
    if (z <= Define::GroundNearDepth) z = ((z - Define::GroundNearDepth) + Define::GroundSize) + Define::GroundFarDepth;
    block->SetPosition({p.x, p.y, z});
  }
}

void GameScene::CreateEnemyPool() {
  _enemyPool = GetSceneObject().AddComponent<ObjectPool>();
  _enemyPool->CreatePool(_snowmanPrefab, &GetTransform(), ENEMY_POOL_SIZE);
  _enemyList.reserve(ENEMY_POOL_SIZE * 2);
}

// Needs CreateEnemyPool first, since CreateEnemy quietly places nothing without a pool.
void GameScene::InitEnemies() {
  CreateEnemy(Define::GroundFarDepth);
  CreateEnemy(19);
  CreateEnemy(14);
  _spawnRange = SpawnDepth();
}

float GameScene::SpawnDepth() {
  return static_cast<float>(RunRange(Define::SpawnRangeMin, Define::SpawnRangeMax));
}

void GameScene::CreateEnemy(float depth) {
  if (!_enemyPool) return;
  engine::SceneObject* obj = _enemyPool->Rent();
  if (!obj) return;
  Block* block = obj->GetComponent<Block>();
  if (!block) {
    if (!_reportedEnemyWithoutBlock)
      engine::LogError("obstacle template \"" + _snowmanPrefab.name + "\" has no Block; its obstacles are left out");
    _reportedEnemyWithoutBlock = true;
    // Left active, the object would count as rented for good.
    ObjectPool::Return(obj);
    return;
  }
  float x = RunRange(0, 2) == 1 ? RIGHT_LANE : LEFT_LANE;
  block->SetPosition({x, OBSTACLE_HEIGHT, depth});
  _enemyList.push_back(block);
}

// Closes the gaps in place: if A of [A, B, C] reaches the near end, B goes to slot 0, C to slot 1
// and the list is cut to 2. A returned block must leave the list, because the pool can rent the
// same object again and it would then be listed, and moved, twice.
void GameScene::MoveEnemies(float speed) {
  std::size_t kept = 0;
  for (Block* block : _enemyList) {
    engine::Vector3 p = block->Position();
    float z = p.z - speed;
    if (z <= Define::GroundNearDepth) {
      ObjectPool::Return(&block->GetSceneObject());  // left where it was; re-placed when rented
      continue;
    }
    block->SetPosition({p.x, p.y, z});
    _enemyList[kept++] = block;
  }
  _enemyList.resize(kept);
}

// Counts the gap to the next obstacle down by the distance moved. From 0.3, a step of 0.5 gives
// -0.2; a newly drawn gap of 6 then leaves 5.8. True means a spawn was due, even if CreateEnemy
// placed nothing.
bool GameScene::SpawnEnemy(float speed) {
  _spawnRange -= speed;
  if (_spawnRange > 0) return false;
  CreateEnemy(Define::GroundFarDepth);
  _spawnRange += SpawnDepth();  // the remainder carries over
  return true;
}

}  // namespace snowlark
