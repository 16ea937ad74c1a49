// A collider's volume in world space, as the contact test sees it: an oriented box or a sphere.
#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Math.h"

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Sphere };

  Kind kind = Kind::Box;
  Vector3 center{};
  // Box: unit axes of the box in world space and the half size along each.
  Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  Vector3 halfExtents{};
  // Sphere: radius in world units.
  float radius = 0;

  static ColliderShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
  static ColliderShape Sphere(Vector3 center, float radius);

  // The world axis-aligned box around the shape.
  BoundingBox Bounds() const;
};

// Whether two shapes overlap; touching counts. Boxes are tested as oriented boxes.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

}  // namespace engine
