/*
 * Checks matrix operations against a second way to the same answer: the quaternion's own rotation,
 * the product with the inverse, and the points a Transform computes. The rotations are shared by
 * the first two tests. Just the last test boots a harness, because it needs scene objects with a
 * parent and child.
 */
#include <gtest/gtest.h>

#include "engine/core/Matrix4x4.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/LocalToWorld.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectIdentity(const Matrix4x4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << "at " << r << "," << c;
}

// The mixed angles matter: a turn about a single axis cannot show that the axes are applied in the
// wrong order.
const Quaternion ROTATIONS[] = {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), Quaternion::Euler(20, 0, 0),
                                Quaternion::Euler(30, 45, 60), Quaternion::Euler(-80, 200, 10)};

TEST(Matrix4x4, RotateTurnsVectorsAsTheQuaternionDoes) {
  const Vector3 vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 5}};
  for (const Quaternion& q : ROTATIONS)
    for (const Vector3& v : vectors) ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
}

TEST(Matrix4x4, InverseUndoesPlacementsAndProjections) {
  for (const Quaternion& q : ROTATIONS) {
    // Uneven scale together with rotation means that a transpose cannot pass for the inverse.
    const Matrix4x4 trs = Matrix4x4::TRS({1, -2, 3}, q, {2, 0.5f, 3});
    ExpectIdentity(trs.Inverse() * trs);
    ExpectIdentity(trs * trs.Inverse());
  }
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 0.5f, 0.3f, 100);
  ExpectIdentity(projection.Inverse() * projection);
  // A zero scale on y makes the determinant zero, so callers get the exact zero matrix as the sign
  // of failure.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());  // flattened: no inverse
}

TEST(Matrix4x4, TrsPlacesPointsAsTheTransformDoes) {
  engine::testing::Harness h;
  h.Boot({});
  engine::SceneObject* parent = engine::SceneObject::Create("parent");
  engine::SceneObject* child = engine::SceneObject::Create("child", &parent->GetTransform());
  // The child's point goes through both levels: its own scale, rotation and position first, then
  // the parent's.
  parent->GetTransform().SetLocalPosition({1, 2, 3});
  parent->GetTransform().SetLocalRotation(Quaternion::Euler(10, 70, -30));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalPosition({0.5f, -1, 4});
  child->GetTransform().SetLocalRotation(Quaternion::Euler(0, -45, 15));
  child->GetTransform().SetLocalScale({1, 3, 0.5f});
  const Matrix4x4 world = engine::LocalToWorldMatrix(child->GetTransform());
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.2f, -0.7f, 1.5f}};
  for (const Vector3& p : points) ExpectNear(world.MultiplyPoint3x4(p), child->GetTransform().TransformPoint(p));
  // The origin is unaffected by the child's rotation and scale, so this isolates the translation.
  ExpectNear(world.MultiplyPoint3x4({}), child->GetTransform().Position());
}

}  // namespace
