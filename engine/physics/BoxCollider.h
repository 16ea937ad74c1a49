// A box collider: centre and size in the object's local space, so the transform's position,
// rotation and scale all apply. Contacts test it as an oriented box.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center) { _center = center; }
  Vector3 Size() const { return _size; }
  void SetSize(Vector3 size);

  ColliderShape WorldShape() const override;
  BoundingBox LooseBounds() const override;

 private:
  Vector3 _center{};
  Vector3 _size{1, 1, 1};
};

}  // namespace engine
