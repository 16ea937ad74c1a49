/*
 * Tests the overlap and bounds geometry on shapes built directly from numbers, with no engine or
 * scene objects. A table of pairs goes through ShapesOverlap in both orders, and each overlapping
 * pair must also have intersecting bounds. A second test rebuilds the corners of a turned box from
 * its centre, axes and half extents, and requires the bounds to hold them with no slack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderShape.h"

using engine::ColliderShape;
using engine::Quaternion;
using engine::Vector3;

namespace {

struct OverlapCase {
  const char* name;
  ColliderShape a;
  ColliderShape b;
  bool overlap;
};

// Takes the full edge length and halves it, because Box wants half extents: a cube of size 1 at
// the origin reaches 0.5 each way.
ColliderShape Cube(Vector3 center, float size, Quaternion rotation = {}) {
  return ColliderShape::Box(center, rotation, Vector3{size, size, size} * 0.5f);
}

TEST(ColliderShape, OverlapTable) {
  const Quaternion turnedY = Quaternion::Euler(0, 45, 0);
  const Quaternion turnedZ = Quaternion::Euler(0, 0, 45);
  // These two rotations belong with the offsets used in the table. At (-0.66, -1.19, -0.7) the
  // cubes are apart, and at nine tenths of that offset they overlap, so a change to an angle means
  // working out both offsets again.
  const Quaternion edgeA = Quaternion::Euler(81, 65, 33);
  const Quaternion edgeB = Quaternion::Euler(33, 48, 54);
  // Touching counts as overlapping. For a sphere against a box, the distance to the nearest point
  // of the box decides: from (0.7, 0.7, 0) to the corner edge at (0.5, 0.5, 0) is about 0.283,
  // within the radius of 0.3, while from (0.75, 0.75, 0) it is about 0.354, which is out of reach.
  const OverlapCase cases[] = {
      {"spheres overlapping", ColliderShape::Sphere({0, 0, 0}, 0.5f), ColliderShape::Sphere({0.9f, 0, 0}, 0.5f), true},
      {"spheres touching", ColliderShape::Sphere({0, 0, 0}, 0.5f), ColliderShape::Sphere({0, 1, 0}, 0.5f), true},
      {"spheres apart", ColliderShape::Sphere({0, 0, 0}, 0.5f), ColliderShape::Sphere({0.8f, 0, 0.8f}, 0.5f), false},
      {"boxes overlapping", Cube({0, 0, 0}, 1), Cube({0.9f, 0.9f, 0}, 1), true},
      {"boxes touching faces", Cube({0, 0, 0}, 1), Cube({0, 0, 1}, 1), true},
      {"boxes apart on one axis", Cube({0, 0, 0}, 1), Cube({0, 0, 1.01f}, 1), false},
      // The turned cube's corner reaches x = 0.707 but its diamond does not reach (0.5, 0.5).
      {"turned box misses a box inside its bounds", Cube({0, 0, 0}, 1, turnedY), Cube({0.6f, 0, 0.6f}, 0.2f), false},
      {"turned box corner reaches a box", Cube({0, 0, 0}, 1, turnedY), Cube({0.75f, 0, 0}, 0.2f), true},
      {"two turned boxes overlapping", Cube({0, 0, 0}, 1, turnedY), Cube({0.8f, 0.8f, 0.8f}, 1, turnedZ), true},
      // No face normal separates these two; only an edge-by-edge axis does (gap about 0.09).
      {"turned boxes apart across an edge axis", Cube({0, 0, 0}, 1, edgeA), Cube({-0.66f, -1.19f, -0.7f}, 1, edgeB), false},
      {"the same boxes brought closer", Cube({0, 0, 0}, 1, edgeA), Cube({-0.594f, -1.071f, -0.63f}, 1, edgeB), true},
      {"sphere near a box corner", Cube({0, 0, 0}, 1), ColliderShape::Sphere({0.7f, 0.7f, 0}, 0.3f), true},
      {"sphere inside a box's bounds corner but off the box", Cube({0, 0, 0}, 1), ColliderShape::Sphere({0.75f, 0.75f, 0}, 0.3f), false},
      {"sphere inside a box", Cube({0, 0, 0}, 2), ColliderShape::Sphere({0.2f, 0, 0}, 0.1f), true},
      {"sphere reaches a turned box's corner", Cube({0, 0, 0}, 1, turnedZ), ColliderShape::Sphere({0.75f, 0, 0}, 0.1f), true},
      {"sphere beyond a turned box's corner", Cube({0, 0, 0}, 1, turnedZ), ColliderShape::Sphere({0.85f, 0, 0}, 0.1f), false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap);  // the test is symmetric
    // Whatever overlaps has overlapping bounds (the broad phase may rely on it).
    if (c.overlap) {
      // The reverse does not hold and is not checked: the turned box that misses a box inside its
      // bounds has intersecting bounds but no overlap.
      EXPECT_TRUE(c.a.Bounds().Intersects(c.b.Bounds()));
    }
  }
}

TEST(ColliderShape, BoundsOfATurnedBoxHoldItsCorners) {
  const ColliderShape box = ColliderShape::Box({1, 2, 3}, Quaternion::Euler(30, 45, 10), {0.5f, 1.0f, 2.0f});
  const engine::BoundingBox bounds = box.Bounds();
  float reach[3] = {0, 0, 0};  // the furthest corner on each world axis
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 p = box.center;
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    // Bit i of the corner number picks the side on axis i, so 0 to 7 give all eight corners:
    // corner 5, binary 101, is plus on axes 0 and 2 and minus on axis 1.
    for (int i = 0; i < 3; ++i) p += box.axes[i] * ((corner >> i & 1) ? half[i] : -half[i]);
    // Grown by a hundredth of a percent, since a corner lies right on the bounds and rounding
    // could put it just outside.
    EXPECT_TRUE(engine::BoundingBox(bounds.center, bounds.Size() * 1.0001f).Contains(p));
    const Vector3 d = p - box.center;
    // A box is symmetric about its centre, so the absolute offset gives one reach that serves both
    // directions of the axis.
    reach[0] = std::max(reach[0], std::fabs(d.x));
    reach[1] = std::max(reach[1], std::fabs(d.y));
    reach[2] = std::max(reach[2], std::fabs(d.z));
  }
  // Tight: the bounds go exactly as far as the furthest corner.
  EXPECT_NEAR(bounds.extents.x, reach[0], 1e-5f);
  EXPECT_NEAR(bounds.extents.y, reach[1], 1e-5f);
  EXPECT_NEAR(bounds.extents.z, reach[2], 1e-5f);
}

}  // namespace
