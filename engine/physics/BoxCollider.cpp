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
  // A rotation that is not a unit one (set by hand) is worked out exactly.
  if (std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) > 1e-3f) return Bounds();
  // Turned by a unit rotation, the box's centre stays within the length of its scaled offset
  // from the object's origin, and no corner gets farther from that centre than the half
  // diagonal: a cube of both reaches around the origin holds it, with no rotation worked out.
  // A percent of room covers the rounding of the exact shape's arithmetic.
  const Vector3 scale = t.LossyScale();
  const float reach = (Vector3::Scale(_size, scale).Magnitude() * 0.5f + Vector3::Scale(_center, scale).Magnitude()) * 1.01f + 1e-6f;
  BoundingBox b;
  b.center = t.Position();
  b.extents = {reach, reach, reach};
  return b;
}

}  // namespace engine
