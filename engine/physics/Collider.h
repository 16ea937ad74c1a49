// Base of the volumes that take part in trigger contacts (BoxCollider, SphereCollider).
//
// A collider takes part while it is enabled on an active object: it joins the engine's physics
// world when enabled and leaves it, dropping its contacts, when disabled, deactivated or
// destroyed. Which pairs raise OnTriggerEnter is described in PhysicsWorld.h.
#pragma once

#include <cstdint>

#include "engine/core/BoundingBox.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger only reports contacts; this engine has no solid collision response either way.
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger) { _trigger = trigger; }

  // The collider's volume in world space, from the transform's current placement.
  virtual ColliderShape WorldShape() const = 0;
  // The world axis-aligned box around the volume.
  BoundingBox Bounds() const { return WorldShape().Bounds(); }
  // A world box certain to hold Bounds(), cheaper to work out: the contact step rules out far
  // pairs with it before it works out their exact shapes.
  virtual BoundingBox LooseBounds() const { return Bounds(); }
  // The point of Bounds() nearest to `point`; the point itself when it lies inside the bounds.
  Vector3 ClosestPointOnBounds(Vector3 point) const { return Bounds().ClosestPoint(point); }

  // The nearest enabled Rigidbody on this object or up its ancestors, else null.
  Rigidbody* AttachedRigidbody() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;  // set while the collider is in a physics world
  uint32_t _worldIndex = 0;        // place in the world's collider list
  uint64_t _serial = 0;            // order of joining; orders contact reports
  bool _trigger = false;
};

}  // namespace engine
