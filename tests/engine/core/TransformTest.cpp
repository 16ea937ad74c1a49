#include <gtest/gtest.h>

#include "engine/platform/headless/Harness.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct TransformTest : ::testing::Test {
  engine::testing::Harness h;
  void SetUp() override { h.Boot({}); }
};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->GetTransform().SetPosition({1, 2, 3});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // Turning 90 degrees about y sends forward (+z) to +x.
  ExpectNear(child->GetTransform().Position(), {3, 2, 3});
  ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
  child->GetTransform().SetPosition({1, 2, 3});
  ExpectNear(child->GetTransform().LocalPosition(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  SceneObject* a = SceneObject::Create("a");
  a->GetTransform().SetPosition({5, 0, 0});
  SceneObject* b = SceneObject::Create("b");
  b->GetTransform().SetPosition({1, 1, 1});
  b->GetTransform().SetParent(&a->GetTransform());
  ExpectNear(b->GetTransform().Position(), {1, 1, 1});
  b->GetTransform().SetParent(nullptr);
  b->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(b->GetTransform().Position(), {6, 1, 1});
}

// World placement worked out from the local values alone, walking up the chain.
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};
Placement FromLocals(const engine::Transform& t) {
  if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  const Placement p = FromLocals(*t.Parent());
  return {p.position + p.rotation * Vector3::Scale(p.scale, t.LocalPosition()), p.rotation * t.LocalRotation(), Vector3::Scale(p.scale, t.LocalScale())};
}

TEST_F(TransformTest, WorldPlacementFollowsEveryChangeUpTheChainAfterItWasRead) {
  engine::Transform& top = SceneObject::Create("top")->GetTransform();
  engine::Transform& middle = SceneObject::Create("middle", &top)->GetTransform();
  engine::Transform& leaf = SceneObject::Create("leaf", &middle)->GetTransform();
  engine::Transform& other = SceneObject::Create("other")->GetTransform();
  other.SetPosition({0, -4, 2});
  other.SetEulerAngles({0, 0, 90});
  middle.SetLocalPosition({1, 0, 0});
  leaf.SetLocalPosition({0, 1, 2});
  struct Change {
    const char* what;
    void (*apply)(engine::Transform& top, engine::Transform& middle, engine::Transform& leaf, engine::Transform& other);
  };
  const Change changes[] = {
      {"top moves", [](auto& t, auto&, auto&, auto&) { t.SetPosition({3, 0, -1}); }},
      {"top turns", [](auto& t, auto&, auto&, auto&) { t.SetEulerAngles({0, 90, 0}); }},
      {"top grows", [](auto& t, auto&, auto&, auto&) { t.SetLocalScale({2, 3, 0.5f}); }},
      {"middle turns", [](auto&, auto& m, auto&, auto&) { m.SetLocalEulerAngles({45, 0, 0}); }},
      {"middle moves in the world", [](auto&, auto& m, auto&, auto&) { m.SetPosition({-2, 5, 1}); }},
      {"leaf moves", [](auto&, auto&, auto& l, auto&) { l.SetLocalPosition({1, 1, 1}); }},
      {"middle goes under another parent", [](auto&, auto& m, auto&, auto& o) { m.SetParent(&o, false); }},
      {"the other parent moves", [](auto&, auto&, auto&, auto& o) { o.SetLocalPosition({7, 7, 7}); }},
      {"middle comes back, keeping its world placement", [](auto& t, auto& m, auto&, auto&) { m.SetParent(&t); }},
      {"top turns again", [](auto& t, auto&, auto&, auto&) { t.SetLocalRotation(Quaternion::Euler({10, 20, 30})); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    (void)leaf.Position();  // read before each change, so a stale value would show
    (void)middle.Rotation();
    c.apply(top, middle, leaf, other);
    for (engine::Transform* t : {&middle, &leaf}) {
      const Placement expected = FromLocals(*t);
      ExpectNear(t->Position(), expected.position);
      ExpectNear(t->LossyScale(), expected.scale);
      ExpectNear(t->Rotation() * Vector3{1, 2, 3}, expected.rotation * Vector3{1, 2, 3});
    }
  }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 200}, {10, 20, 30}, {350, 100, 5}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
    // Same rotation (the angles themselves may differ by an equivalent triple).
    Vector3 p{0.3f, -0.7f, 0.2f};
    ExpectNear(q1 * p, q2 * p);
  }
}

TEST_F(TransformTest, ActiveInHierarchyFollowsParents) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b", &a->GetTransform());
  a->SetActive(false);
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(b->ActiveInHierarchy());
}

}  // namespace

namespace {

// A parent that moves every frame, with a child and a grandchild read now and then (as a tile
// moves and its parts are read only by whoever looks): every read sees the latest move.
TEST_F(TransformTest, PartsFollowAMovingParentWhicheverOfThemWereReadBetweenMoves) {
  SceneObject* holder = SceneObject::Create("holder");
  holder->GetTransform().SetPosition({0, 1, 0});  // not at the origin, so the chain is walked
  SceneObject* tile = SceneObject::Create("tile", &holder->GetTransform());
  SceneObject* part = SceneObject::Create("part", &tile->GetTransform());
  SceneObject* bolt = SceneObject::Create("bolt", &part->GetTransform());
  part->GetTransform().SetLocalPosition({1, 0, 0});
  bolt->GetTransform().SetLocalPosition({0, 0, 2});
  // Which of part and bolt are read after each move: none, only the part, only the bolt, both.
  const int reads[] = {3, 0, 0, 1, 0, 2, 1, 3, 0, 2, 2, 1, 1, 0, 3};
  float z = 0;
  for (int read : reads) {
    z -= 0.25f;
    tile->GetTransform().SetLocalPosition({0, 0, z});
    if (read & 1) ExpectNear(part->GetTransform().Position(), {1, 1, z});
    if (read & 2) ExpectNear(bolt->GetTransform().Position(), {1, 1, z + 2});
  }
  ExpectNear(part->GetTransform().Position(), {1, 1, z});
  ExpectNear(bolt->GetTransform().Position(), {1, 1, z + 2});
  // A part that joins under a tile whose other parts were never read follows it too.
  SceneObject* late = SceneObject::Create("late", &tile->GetTransform());
  late->GetTransform().SetLocalPosition({0, 3, 0});
  ExpectNear(late->GetTransform().Position(), {0, 4, z});
  tile->GetTransform().SetLocalPosition({0, 0, 5});
  ExpectNear(late->GetTransform().Position(), {0, 4, 5});
  ExpectNear(bolt->GetTransform().Position(), {1, 1, 7});
}

}  // namespace
