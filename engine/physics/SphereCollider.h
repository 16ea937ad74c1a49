// A sphere collider: centre in the object's local space and radius scaled by the largest axis
// of the transform's scale (a sphere stays a sphere under non-uniform scale).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center) { _center = center; }
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  ColliderShape WorldShape() const override;

 private:
  Vector3 _center{};
  float _radius = 0.5f;
};

}  // namespace engine
