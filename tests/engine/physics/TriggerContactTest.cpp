#include <gtest/gtest.h>

#include <cmath>

#include "ContactTestKit.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/headless/Harness.h"

using contacttest::Body;
using contacttest::BodySpec;
using contacttest::ContactRecorder;
using contacttest::MakeBody;
using engine::Vector3;

namespace {

struct TriggerContactTest : ::testing::Test {
  engine::testing::Harness h;
  void SetUp() override { h.Boot({}); }
  engine::PhysicsWorld& World() { return h.GetEngine().GetPhysics(); }
};

// Which pairs report: at least one trigger and at least one body.
struct PairCase {
  const char* name;
  BodySpec a;
  BodySpec b;
  bool reports;
};

const PairCase PAIR_CASES[] = {
    {"trigger with body vs trigger", {.trigger = true, .rigidbody = true}, {.trigger = true}, true},
    {"trigger vs trigger, no body", {.trigger = true}, {.trigger = true}, false},
    {"trigger vs trigger, both with bodies", {.trigger = true, .rigidbody = true}, {.trigger = true, .rigidbody = true}, true},
    {"trigger with body vs solid", {.trigger = true, .rigidbody = true}, {}, true},
    {"solid with body vs trigger", {.rigidbody = true}, {.trigger = true}, true},
    {"trigger vs solid with body", {.trigger = true}, {.rigidbody = true}, true},
    {"trigger vs solid, no body", {.trigger = true}, {}, false},
    {"solid with body vs solid", {.rigidbody = true}, {}, false},
    {"solid vs solid, both with bodies", {.rigidbody = true}, {.rigidbody = true}, false},
    {"sphere trigger with body vs box", {.trigger = true, .rigidbody = true, .sphere = true}, {}, true},
    {"box with body vs sphere trigger", {.rigidbody = true}, {.trigger = true, .sphere = true}, true},
    {"spheres, no body", {.trigger = true, .sphere = true}, {.trigger = true, .sphere = true}, false},
};

TEST(TriggerContactPairs, ReportOncePerContactByTheTriggerAndBodyRule) {
  for (const PairCase& c : PAIR_CASES) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness h;
    h.Boot({});
    BodySpec a = c.a, b = c.b;
    a.position = {0, 0, 0};
    b.position = {0.3f, 0.2f, 0.4f};
    Body first = MakeBody("first", a);
    Body second = MakeBody("second", b);
    h.Step(5);  // staying in contact reports once, not every frame
    const int expected = c.reports ? 1 : 0;
    ASSERT_EQ(first.recorder->Count(), expected);
    ASSERT_EQ(second.recorder->Count(), expected);
    if (c.reports) {
      EXPECT_EQ(first.recorder->others[0], second.collider);
      EXPECT_EQ(second.recorder->others[0], first.collider);
    }
  }
}

TEST_F(TriggerContactTest, SeparatingAndTouchingAgainReportsAgain) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  Body snowman = MakeBody("snowman", {.position = {0, 0, 3}, .trigger = true});
  h.Step();
  EXPECT_EQ(runner.recorder->Count(), 0);

  snowman.object->GetTransform().SetPosition({0, 0, 0.9f});
  h.Step(3);
  EXPECT_EQ(runner.recorder->Count(), 1);
  EXPECT_TRUE(World().AreTouching(*runner.collider, *snowman.collider));

  snowman.object->GetTransform().SetPosition({0, 0, 1.1f});  // faces 0.1 apart
  h.Step();
  EXPECT_FALSE(World().AreTouching(*runner.collider, *snowman.collider));
  snowman.object->GetTransform().SetPosition({0, 0, 1.0f});  // faces touching counts
  h.Step(2);
  EXPECT_EQ(runner.recorder->Count(), 2);
  EXPECT_EQ(snowman.recorder->Count(), 2);
}

// Ways a contact is interrupted and restored while the two keep overlapping. Each drops the pair,
// so the restored contact begins again.
struct Interruption {
  const char* name;
  void (*interrupt)(Body& snowman);
  void (*restore)(Body& snowman);
  bool leavesWorld;  // the collider leaves the physics world (not just the pair rule)
};

const Interruption INTERRUPTIONS[] = {
    {"object deactivated", [](Body& s) { s.object->SetActive(false); }, [](Body& s) { s.object->SetActive(true); }, true},
    {"collider disabled", [](Body& s) { s.collider->SetEnabled(false); }, [](Body& s) { s.collider->SetEnabled(true); },
     true},
    {"parent deactivated", [](Body& s) { s.object->GetTransform().Parent()->GetSceneObject().SetActive(false); },
     [](Body& s) { s.object->GetTransform().Parent()->GetSceneObject().SetActive(true); }, true},
    {"trigger flag cleared", [](Body& s) { s.collider->SetTrigger(false); }, [](Body& s) { s.collider->SetTrigger(true); },
     false},
};

TEST_F(TriggerContactTest, InterruptedContactIsDroppedAndBeginsAgain) {
  for (const Interruption& i : INTERRUPTIONS) {
    SCOPED_TRACE(i.name);
    engine::SceneObject* root = engine::SceneObject::Create("pool");
    Body runner = MakeBody("runner", {.rigidbody = true});
    Body snowman = MakeBody("snowman", {.position = {0.2f, 0, 0.5f}, .trigger = true}, &root->GetTransform());
    h.Step();
    ASSERT_EQ(runner.recorder->Count(), 1);

    i.interrupt(snowman);
    h.Step(2);
    EXPECT_EQ(runner.recorder->Count(), 1);
    EXPECT_FALSE(World().AreTouching(*runner.collider, *snowman.collider));

    i.restore(snowman);
    h.Step(2);
    EXPECT_EQ(runner.recorder->Count(), 2);
    engine::Destroy(root);
    engine::Destroy(runner.object);
    h.Step();
  }
}

// A pool that takes an obstacle back and hands it out again within one frame makes a new contact.
TEST_F(TriggerContactTest, LeavingTheWorldAndComingBackWithinOneFrameBeginsAgain) {
  for (const Interruption& i : INTERRUPTIONS) {
    if (!i.leavesWorld) continue;
    SCOPED_TRACE(i.name);
    engine::SceneObject* root = engine::SceneObject::Create("pool");
    Body runner = MakeBody("runner", {.rigidbody = true});
    Body snowman = MakeBody("snowman", {.position = {0.2f, 0, 0.5f}, .trigger = true}, &root->GetTransform());
    h.Step();
    ASSERT_EQ(runner.recorder->Count(), 1);
    i.interrupt(snowman);
    i.restore(snowman);
    h.Step();
    EXPECT_EQ(runner.recorder->Count(), 2);
    engine::Destroy(root);
    engine::Destroy(runner.object);
    h.Step();
  }
}

TEST_F(TriggerContactTest, DestroyedColliderLeavesTheWorldWithItsContacts) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  Body snowman = MakeBody("snowman", {.position = {0, 0, 0.5f}, .trigger = true});
  h.Step();
  ASSERT_EQ(World().ContactCount(), 1u);
  const std::size_t before = World().ColliderCount();

  engine::Destroy(snowman.object);
  h.Step();  // carried out at the end of this frame
  EXPECT_EQ(World().ColliderCount(), before - 1);
  EXPECT_EQ(World().ContactCount(), 0u);
  h.Step(2);
  EXPECT_EQ(runner.recorder->Count(), 1);
}

TEST_F(TriggerContactTest, EveryEnabledComponentOfBothObjectsHearsOfTheContact) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  auto* second = runner.object->AddComponent<ContactRecorder>();
  auto* disabled = runner.object->AddComponent<ContactRecorder>();
  disabled->SetEnabled(false);
  Body bystander = MakeBody("bystander", {.position = {10, 0, 0}, .trigger = true});
  Body snowman = MakeBody("snowman", {.position = {0, 0, 0.5f}, .trigger = true});
  h.Step();
  EXPECT_EQ(runner.recorder->Count(), 1);
  EXPECT_EQ(second->Count(), 1);
  EXPECT_EQ(disabled->Count(), 0);
  EXPECT_EQ(bystander.recorder->Count(), 0);
  EXPECT_EQ(snowman.recorder->Count(), 1);
}

TEST_F(TriggerContactTest, ContactsOfOneFrameAreReportedInTheOrderCollidersJoined) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  Body third = MakeBody("c", {.position = {0, 0, 0.3f}, .trigger = true});
  Body first = MakeBody("a", {.position = {0, 0, -0.3f}, .trigger = true});
  Body second = MakeBody("b", {.position = {0.3f, 0, 0}, .trigger = true});
  // Rejoining moves a collider to the end of the order.
  third.collider->SetEnabled(false);
  third.collider->SetEnabled(true);
  h.Step();
  EXPECT_EQ(runner.recorder->others,
            (std::vector<engine::Collider*>{first.collider, second.collider, third.collider}));
}

TEST_F(TriggerContactTest, HandlerThatDeactivatesObstaclesSkipsWhatIsGone) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  Body nearSnowman = MakeBody("near", {.position = {0, 0, 0.5f}, .trigger = true});
  Body farSnowman = MakeBody("far", {.position = {0, 0, -0.5f}, .trigger = true});
  // At its first contact the runner's handler sends the obstacle it met and the other one back to
  // the pool, as a game clearing its track might.
  runner.recorder->onEnter = [&farSnowman](engine::Collider& other) {
    other.GetSceneObject().SetActive(false);
    farSnowman.object->SetActive(false);
  };
  h.Step();
  // Both contacts began this frame; the second was gone before its turn came, and the first
  // one's obstacle was inactive by the time its own side would have been told.
  EXPECT_EQ(runner.recorder->others, (std::vector<engine::Collider*>{nearSnowman.collider}));
  EXPECT_EQ(nearSnowman.recorder->Count(), 0);
  EXPECT_EQ(farSnowman.recorder->Count(), 0);
  EXPECT_EQ(World().ContactCount(), 0u);
  h.Step();
  EXPECT_EQ(runner.recorder->Count(), 1);
}

TEST_F(TriggerContactTest, SecondSideIsToldEvenWhenTheFirstSideLeavesInItsHandler) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  Body snowman = MakeBody("snowman", {.position = {0, 0, 0.5f}, .trigger = true});
  runner.recorder->onEnter = [&runner](engine::Collider&) { runner.object->SetActive(false); };
  h.Step();
  EXPECT_EQ(runner.recorder->Count(), 1);
  EXPECT_EQ(snowman.recorder->others, (std::vector<engine::Collider*>{runner.collider}));
}

TEST_F(TriggerContactTest, PartsOfOneBodyNeverTouchEachOther) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  // A trigger on a child belongs to the parent's body; a second trigger on the runner itself
  // belongs to it too.
  Body hand = MakeBody("hand", {.position = {0.2f, 0, 0}, .trigger = true}, &runner.object->GetTransform());
  auto* ownTrigger = runner.object->AddComponent<engine::SphereCollider>();
  ownTrigger->SetTrigger(true);
  h.Step(2);
  EXPECT_EQ(runner.recorder->Count(), 0);
  EXPECT_EQ(hand.recorder->Count(), 0);
  EXPECT_EQ(hand.collider->AttachedRigidbody(), runner.body);

  // The child's trigger counts for its parent's body against other colliders.
  Body rock = MakeBody("rock", {.position = {1.1f, 0, 0}});
  h.Step();
  EXPECT_EQ(hand.recorder->Count(), 1);
  EXPECT_EQ(rock.recorder->Count(), 1);
}

TEST_F(TriggerContactTest, BodyIsFoundAfreshWhenTheHierarchyChanges) {
  Body runner = MakeBody("runner", {.position = {0, 0, -3}, .rigidbody = true});
  Body snowman = MakeBody("snowman", {.position = {0, 0, 3}, .trigger = true});
  Body scarf = MakeBody("scarf", {.position = {0, 0, 3.5f}});  // solid, no body, on the snowman
  h.Step(2);
  EXPECT_EQ(scarf.recorder->Count(), 0);
  // Picked up by the runner: it now belongs to the runner's body, without being re-enabled.
  scarf.object->GetTransform().SetParent(&runner.object->GetTransform());
  h.Step();
  EXPECT_EQ(scarf.collider->AttachedRigidbody(), runner.body);
  EXPECT_EQ(scarf.recorder->others, (std::vector<engine::Collider*>{snowman.collider}));
  EXPECT_EQ(runner.recorder->Count(), 0);  // the runner's own collider is far away
}

TEST_F(TriggerContactTest, DisabledRigidbodyCountsAsAbsent) {
  Body runner = MakeBody("runner", {.rigidbody = true});
  runner.body->SetEnabled(false);
  [[maybe_unused]] Body snowman = MakeBody("snowman", {.position = {0, 0, 0.5f}, .trigger = true});  // in reach, unseen
  h.Step(2);
  EXPECT_EQ(runner.recorder->Count(), 0);
  runner.body->SetEnabled(true);
  h.Step();
  EXPECT_EQ(runner.recorder->Count(), 1);
}

}  // namespace

namespace {

// A turned obstacle whose corner just reaches the runner still reports: the quick test that
// rules out far obstacles must reach as far as the turned corners do, scale included.
TEST(TriggerContactReach, ATurnedObstacleTouchingOnlyWithItsCornerReports) {
  struct Case {
    const char* name;
    float parentScale;
    bool touching;
  };
  const Case cases[] = {{"corner just inside", 1, true}, {"corner just inside, scaled parent", 2, true}, {"corner just short", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness h;
    h.Boot({});
    engine::SceneObject* holder = engine::SceneObject::Create("holder");
    holder->GetTransform().SetLocalScale({c.parentScale, c.parentScale, c.parentScale});
    Body obstacle = MakeBody("obstacle", {.trigger = true}, &holder->GetTransform());
    obstacle.object->GetTransform().SetLocalEulerAngles({0, 0, 45});  // a corner points along +x
    const float corner = 0.5f * std::sqrt(2.0f) * c.parentScale;
    const float gap = c.touching ? -0.03f : 0.03f;
    Body runner = MakeBody("runner", {.position = {corner + 0.1f + gap, 0, 0}, .rigidbody = true, .boxSize = {0.2f, 0.2f, 0.2f}});
    h.Step(2);
    EXPECT_EQ(runner.recorder->Count(), c.touching ? 1 : 0);
    EXPECT_EQ(obstacle.recorder->Count(), c.touching ? 1 : 0);
  }
}

}  // namespace
