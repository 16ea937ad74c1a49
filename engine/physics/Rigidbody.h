// Marks an object as a moving body for the physics world. This engine simulates no forces or
// motion: a body only decides which collider pairs report trigger contacts (see PhysicsWorld.h).
// Colliders on the body's object and on its descendants belong to it. A disabled body counts as
// absent.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // A kinematic body is moved by its transform alone (the runner's is). Kept for the scene data
  // and for a future dynamics step; contacts treat kinematic and dynamic bodies alike.
  bool IsKinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic) { _kinematic = kinematic; }

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;  // set while the body is in a physics world
  bool _kinematic = false;
};

}  // namespace engine
