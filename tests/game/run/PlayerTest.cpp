/*
 * Steps the runner without a run controller and checks what speed, touch and contact do to it. The
 * fixture builds the runner by hand, with its spray as a child object, and each test then sets a
 * scroll speed, a touch or a snowman and reads back position, animation, spray and sounds. A run
 * step comes from ManagedUpdate and the physics contact from the engine step after it, so the two
 * are taken in that order. Scroll speed lives in GameEnv, which outlasts a test and is therefore
 * reset on both sides of each one.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/Player.h"
#include "game/scenes/BirdModel.h"
#include "game/scenes/GameSceneWorld.h"
#include "tests/game/ui/GameTestKit.h"

using engine::SceneObject;
using snowlark::GameEnv;
using snowlark::Player;
using snowlark::SeId;

namespace {

// The runner of the run scene on its own, stepped by the test as the run controller would.
struct PlayerTest : ::testing::Test {
  engine::testing::Harness h{gametest::GameOptions()};
  Player* player = nullptr;
  engine::ParticleSystem* spray = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    GameEnv::Reset();
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"InitializeScene"});
    h.Step();
    SceneObject* runner = SceneObject::Create("Player");
    runner->GetTransform().SetPosition({0.5f, 0.5f, 0});
    snowlark::scenes::BuildBirdModel(&runner->GetTransform(), true);
    runner->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* box = runner->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({0.36f, 0.5f, 0.36f});
    spray = SceneObject::Create("Spray", &runner->GetTransform())->AddComponent<engine::ParticleSystem>();
    spray->Play();
    player = runner->AddComponent<Player>();
    // The spray and the hit effect are handed over before Init, so the runner is complete by its
    // first run step.
    player->_pa = spray;
    player->_hitEffectPrefab = snowlark::scenes::HitEffectTemplate();
    animator = runner->GetComponent<engine::Animator>();
    player->Init();
    GameEnv::SetScrollSpeed(2);
  }
  void TearDown() override { GameEnv::Reset(); }

  // One run step per frame, as the run controller takes it.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      player->ManagedUpdate();
      h.Step();
    }
  }
  float X() { return player->GetTransform().Position().x; }
  SceneObject* Snowman(float x, float z) {
    // Placed at the runner's own height of 0.5, so x and z alone decide whether the two touch.
    SceneObject* man = engine::Instantiate(snowlark::scenes::SnowmanTemplate(), nullptr);
    man->GetTransform().SetPosition({x, 0.5f, z});
    return man;
  }
};

// The cases fit simple rules with limits. Animation is speed / 5 held between 1 and 2, so 6 gives
// 1.2 while 2 and 15 land on the limits. The smallest flake is 0.03 times the speed but at least
// 0.1, and the emission rate is four times the speed.
TEST_F(PlayerTest, SpeedSetsAnimationAndSpray) {
  struct Case {
    float speed, anim, sizeMin, rate;
  } cases[] = {{2, 1.0f, 0.1f, 8}, {15, 2.0f, 0.45f, 60}, {6, 1.2f, 0.18f, 24}};
  for (const Case& c : cases) {
    GameEnv::SetScrollSpeed(c.speed);
    player->ManagedUpdate();
    EXPECT_FLOAT_EQ(animator->Speed(), c.anim) << c.speed;
    EXPECT_FLOAT_EQ(spray->StartSpeed(), -c.speed) << c.speed;
    EXPECT_NEAR(spray->StartSizeMin(), c.sizeMin, 1e-5f) << c.speed;
    EXPECT_NEAR(spray->StartSizeMax(), c.sizeMin + 0.05f, 1e-5f) << c.speed;
    EXPECT_FLOAT_EQ(spray->EmissionRate(), c.rate) << c.speed;
  }
}

TEST_F(PlayerTest, LaneChangeTakesAQuarterSecondAtSpeedTwoAndLessWhenFaster) {
  struct Case {
    float speed;
    int frames;  // at 1/60 s
  } cases[] = {{2, 15}, {15, 10}};
  for (const Case& c : cases) {
    GameEnv::SetScrollSpeed(c.speed);
    // Asks for the other lane each time: the first case goes left to -0.5, the second comes back
    // to 0.5.
    player->SetIsTouch(!player->IsLeft());
    const float target = player->IsTouch() ? -0.5f : 0.5f;
    int frames = 0;
    Run(1);
    // The step that starts the change is not counted, hence the tolerance of one frame. The limit
    // of 60 ends the loop if a change never finishes.
    while (player->IsMoving() && frames < 60) {
      Run(1);
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1) << c.speed;
    EXPECT_FLOAT_EQ(X(), target) << c.speed;
  }
}

TEST_F(PlayerTest, HoldingStartsOneLaneChangeWithOneSwapSound) {
  player->SetIsTouch(true);
  // Longer than the 15 frames of a change at speed 2, so a second change started by the held touch
  // would show in the position or the sound count.
  Run(20);
  EXPECT_FLOAT_EQ(X(), -0.5f);
  EXPECT_TRUE(player->IsLeft());
  EXPECT_EQ(gametest::PlayingSe(SeId::Swap), 1);
}

TEST_F(PlayerTest, TapShorterThanALaneChangeGoesAllTheWayThenBack) {
  player->SetIsTouch(true);
  Run(3);
  player->SetIsTouch(false);
  while (player->IsMoving()) Run(1);
  EXPECT_FLOAT_EQ(X(), -0.5f) << "the change is finished before the release is looked at";
  // The release is read by the first run step after arrival, and that step starts the way back.
  Run(1);
  EXPECT_TRUE(player->IsMoving());
  Run(20);
  EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(PlayerTest, ContactMidChangeStopsTheRunnerBetweenTheLanes) {
  player->SetIsTouch(true);
  Run(5);
  const float between = X();
  ASSERT_GT(between, -0.5f);
  ASSERT_LT(between, 0.5f);
  Snowman(between, 0);
  Run(1);  // the physics step of this frame finds the contact
  ASSERT_FALSE(player->IsAlive());
  const float stoppedAt = X();
  // The run step still moves the runner before physics sees the contact. One unit in 15 frames is
  // about 0.067 a frame, which fits in 0.1.
  EXPECT_NEAR(stoppedAt, between, 0.1f);
  h.Step(60);
  EXPECT_EQ(X(), stoppedAt) << "the lane change never completes";
  // Still marked as moving, because the change was cut off and not completed.
  EXPECT_TRUE(player->IsMoving());
  EXPECT_EQ(GameEnv::ScrollSpeed(), 0.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  EXPECT_FALSE(spray->IsPlaying());
}

TEST_F(PlayerTest, OnlyTheFirstContactCounts) {
  Snowman(0.5f, 0);
  h.Step();
  ASSERT_FALSE(player->IsAlive());
  // The snowman still overlaps the runner here, so this step would repeat the hit if contacts were
  // counted twice.
  h.Step();
  EXPECT_EQ(gametest::PlayingSe(SeId::Crash), 1);
  std::size_t effects = 0;
  for (const auto& scene : h.GetEngine().LoadedScenes())
    for (const auto& o : scene->Objects()) effects += o->Name() == "HitEffect" ? 1 : 0;
  Snowman(0.5f, 0);  // another snowman on the dead runner
  h.Step(3);
  std::size_t after = 0;
  for (const auto& scene : h.GetEngine().LoadedScenes())
    for (const auto& o : scene->Objects()) after += o->Name() == "HitEffect" ? 1 : 0;
  EXPECT_EQ(effects, 1u);
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(gametest::PlayingSe(SeId::Crash), 1);
  // Dead: the run steps change nothing any more.
  GameEnv::SetScrollSpeed(9);
  // A live runner at speed 9 would animate at 9 / 5 = 1.8; staying at 1 shows that the step was
  // ignored.
  player->ManagedUpdate();
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(PlayerTest, GroundTilesNeverHitTheRunner) {
  // The tile lies directly under the runner, at the same x and z, for three physics steps.
  SceneObject* tile = engine::Instantiate(snowlark::scenes::SnowTileTemplate(), nullptr);
  tile->GetTransform().SetPosition({0.5f, 0, 0});
  h.Step(3);
  EXPECT_TRUE(player->IsAlive());
}

}  // namespace
