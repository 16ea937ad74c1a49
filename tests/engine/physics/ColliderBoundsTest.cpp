/*
 * Checks the world-space boxes that box and sphere colliders report for themselves. Each test
 * creates an object in a booted headless engine, gives its collider local sizes and its transform
 * a placement, then reads the bounds back and compares them with values worked out by hand. One
 * test instead compares two answers of the same collider, the loose box and the exact one. The
 * rest cover the nearest point on the bounds and sizes that must be turned down.
 */
#include <gtest/gtest.h>

#include "ContactTestKit.h"
#include "engine/platform/headless/Harness.h"

using engine::Vector3;

namespace {

// The checks are non-fatal, so a wrong vector reports each axis that is off by more than 1e-5.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// gtest builds a new fixture for each test, so each one boots its own harness before it creates an
// object.
struct ColliderBoundsTest : ::testing::Test {
  engine::testing::Harness h;
  void SetUp() override { h.Boot({}); }
};

TEST_F(ColliderBoundsTest, BoxBoundsFollowCentreSizeScaleAndRotation) {
  engine::SceneObject* o = engine::SceneObject::Create("box");
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetCenter({0, 0.5f, 0});
  box->SetSize({2, 1, 4});
  o->GetTransform().SetPosition({1, 0, 0});
  o->GetTransform().SetLocalScale({1, 2, 1});
  // Centre and size are local: the scale doubles the height and the centre's offset.
  ExpectNear(box->Bounds().center, {1, 1, 0});
  // Extents are half sizes: size (2, 1, 4) times scale (1, 2, 1) is (2, 2, 4), and half of that is
  // (1, 1, 2).
  ExpectNear(box->Bounds().extents, {1, 1, 2});

  o->GetTransform().SetEulerAngles({0, 90, 0});  // the long side now lies along x
  ExpectNear(box->Bounds().extents, {2, 1, 1});
}

// The contact step rules pairs out with the loose box before it works out exact shapes: a loose
// box that fails to hold the exact one would lose a contact.
TEST_F(ColliderBoundsTest, ABoxsLooseBoundsHoldItsExactBoundsHoweverItIsPlaced) {
  struct Case {
    Vector3 centre, size, position, euler, scale;
    bool underTurnedParent;
  };
  const Case cases[] = {
      {{0, -0.08f, 0}, {0.5f, 0.84f, 0.5f}, {0.5f, 0.5f, 24}, {0, 0, 0}, {1, 1, 1}, false},  // a snowman
      {{0, -0.2f, 0.05f}, {0.36f, 0.5f, 0.36f}, {-0.5f, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, false},  // the runner
      {{3, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, false},  // a far offset, turned
      {{1, 2, -3}, {2, 0.1f, 5}, {-4, 1, 7}, {33, -71, 12}, {2, 0.5f, 3}, false},
      {{0.5f, 0, 0.5f}, {1, 2, 1}, {2, 0, -1}, {10, 20, 30}, {1.5f, 1.5f, 1.5f}, true},
  };
  for (const Case& c : cases) {
    engine::SceneObject* parent = engine::SceneObject::Create("parent");
    // The parent is turned, moved and doubled, so a loose box worked out from the object's local
    // values alone would be misplaced and too small.
    if (c.underTurnedParent) {
      parent->GetTransform().SetPosition({1, -2, 3});
      parent->GetTransform().SetEulerAngles({0, 45, 0});
      parent->GetTransform().SetLocalScale({2, 2, 2});
    }
    engine::SceneObject* o = engine::SceneObject::Create("box", &parent->GetTransform());
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter(c.centre);
    box->SetSize(c.size);
    // Position and angles are set in world terms, but the scale is local: under the doubled parent
    // a scale of 1.5 comes to 3 in the world.
    o->GetTransform().SetPosition(c.position);
    o->GetTransform().SetEulerAngles(c.euler);
    o->GetTransform().SetLocalScale(c.scale);
    const engine::BoundingBox exact = box->Bounds();
    const engine::BoundingBox loose = box->LooseBounds();
    const Vector3 looseMin = loose.Min(), looseMax = loose.Max(), exactMin = exact.Min(), exactMax = exact.Max();
    // Each row pairs the loose value with the exact one for one axis, in that order, so the loop
    // below can read them by index.
    const float mins[3][2] = {{looseMin.x, exactMin.x}, {looseMin.y, exactMin.y}, {looseMin.z, exactMin.z}};
    const float maxs[3][2] = {{looseMax.x, exactMax.x}, {looseMax.y, exactMax.y}, {looseMax.z, exactMax.z}};
    for (int axis = 0; axis < 3; ++axis) {
      // There is no tolerance on purpose of the rule itself: a loose box that ends even a rounding
      // error inside the exact one breaks it.
      EXPECT_LE(mins[axis][0], mins[axis][1]) << "axis " << axis << ", box at x " << c.position.x << " turned " << c.euler.y;
      EXPECT_GE(maxs[axis][0], maxs[axis][1]) << "axis " << axis << ", box at x " << c.position.x << " turned " << c.euler.y;
    }
  }
}

TEST_F(ColliderBoundsTest, SphereBoundsUseTheLargestScale) {
  engine::SceneObject* o = engine::SceneObject::Create("ball");
  auto* ball = o->AddComponent<engine::SphereCollider>();
  ball->SetRadius(0.5f);
  ball->SetCenter({0, 1, 0});
  o->GetTransform().SetPosition({0, 0, 3});
  o->GetTransform().SetLocalScale({1, 3, 2});
  // The centre's offset is scaled on its own axis, 1 * 3 = 3 up, while the radius takes the
  // largest of the three scales: 0.5 * 3 = 1.5 in each direction.
  ExpectNear(ball->Bounds().center, {0, 3, 3});
  ExpectNear(ball->Bounds().extents, {1.5f, 1.5f, 1.5f});
}

struct ClosestCase {
  const char* name;
  Vector3 point;
  Vector3 expected;
};

TEST_F(ColliderBoundsTest, ClosestPointOnBoundsClampsToTheBox) {
  // An obstacle's bounds from (0, 0, 4) to (1, 1, 5).
  engine::SceneObject* o = engine::SceneObject::Create("snowman");
  // Size and centre stay at their defaults; the expected points hold only while those defaults
  // make a unit cube around the object's origin.
  auto* box = o->AddComponent<engine::BoxCollider>();
  o->GetTransform().SetPosition({0.5f, 0.5f, 4.5f});
  const ClosestCase cases[] = {
      {"in front, on the face", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 4}},
      {"beside, past one edge", {-2, 0.5f, 4.2f}, {0, 0.5f, 4.2f}},
      {"off a corner", {3, 3, 9}, {1, 1, 5}},
      {"below", {0.25f, -7, 4.75f}, {0.25f, 0, 4.75f}},
      {"inside gives the point itself", {0.3f, 0.6f, 4.9f}, {0.3f, 0.6f, 4.9f}},
      {"on the surface", {1, 0.2f, 4.4f}, {1, 0.2f, 4.4f}},
  };
  // Each axis is clamped by itself: (-2, 0.5, 4.2) changes only in x, to 0, while (3, 3, 9)
  // changes in all three and lands on the corner (1, 1, 5).
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(box->ClosestPointOnBounds(c.point), c.expected);
  }
}

TEST_F(ColliderBoundsTest, ClosestPointOnASpheresBoundsIsOnItsBoxNotItsSurface) {
  engine::SceneObject* o = engine::SceneObject::Create("ball");
  auto* ball = o->AddComponent<engine::SphereCollider>();
  ball->SetRadius(1);
  // Off the corner the bounds' corner is nearer than any point of the sphere.
  ExpectNear(ball->ClosestPointOnBounds({5, 5, 0}), {1, 1, 0});
  // Straight along an axis the sphere and its box meet, so both would give this point. Only the
  // corner case above tells them apart, since the sphere's own nearest point there would be about
  // (0.71, 0.71, 0).
  ExpectNear(ball->ClosestPointOnBounds({0, 0, -4}), {0, 0, -1});
}

TEST_F(ColliderBoundsTest, NegativeSizesAreRefused) {
  engine::SceneObject* o = engine::SceneObject::Create("box");
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 2, 3});
  box->SetSize({1, -2, 3});
  EXPECT_EQ(box->Size(), (Vector3{1, 2, 3}));
  auto* ball = o->AddComponent<engine::SphereCollider>();
  ball->SetRadius(2);
  // The earlier radius has to stay: clamping -1 to 0 or dropping its sign to get 1 would both fail
  // the check for 2.
  ball->SetRadius(-1);
  EXPECT_EQ(ball->Radius(), 2.0f);
}

}  // namespace
