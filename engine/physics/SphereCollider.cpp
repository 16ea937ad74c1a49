/*
 * Rejects unusable radii and builds the world-space sphere that contacts test; loose bounds are
 * left to the base class, which uses the exact ones.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    LogWarning("SphereCollider on \"" + GetSceneObject().Name() + "\": radius must be finite and not negative; kept " +
               std::to_string(_radius));
    return;
  }
  _radius = radius;
}

ColliderShape SphereCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 s = t.LossyScale();
  // Magnitudes are compared, so a mirrored axis counts too: scale (1, -3, 2) gives 3, and radius
  // 0.5 becomes 1.5.
  const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return ColliderShape::Sphere(t.TransformPoint(_center), _radius * scale);
}

}  // namespace engine
