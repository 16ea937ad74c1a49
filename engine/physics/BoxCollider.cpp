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

}  // namespace engine
