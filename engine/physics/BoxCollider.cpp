#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z) || size.x < 0 || size.y < 0 ||
      size.z < 0) {
    LogWarning("BoxCollider on \"" + GetSceneObject().Name() + "\": size must be finite and not negative; kept the old size");
    return;
  }
  _size = size;
}

ColliderShape BoxCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 half = Vector3::Scale(_size, t.LossyScale()) * 0.5f;
  return ColliderShape::Box(t.TransformPoint(_center), t.Rotation(), half);
}

BoundingBox BoxCollider::LooseBounds() const {
  const Transform& t = GetTransform();
  const Quaternion q = t.Rotation();
  // Turned by a unit rotation, no corner gets farther from the centre than the half diagonal.
  // A rotation that is not one (set by hand) is worked out exactly instead.
  if (std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) > 1e-3f) return Bounds();
  const Vector3 half = Vector3::Scale(_size, t.LossyScale()) * 0.5f;
  // A percent of room covers the rounding of the exact shape's arithmetic.
  const float reach = half.Magnitude() * 1.01f + 1e-6f;
  BoundingBox b;
  b.center = t.TransformPoint(_center);
  b.extents = {reach, reach, reach};
  return b;
}

}  // namespace engine
