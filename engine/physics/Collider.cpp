#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

Collider::~Collider() {
  // Normally OnDisable has already left the world; this covers a collider freed without it.
  if (_world) _world->Remove(*this);
}

void Collider::OnEnable() { Engine::Current().GetPhysics().Add(*this); }

void Collider::OnDisable() {
  if (_world) _world->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return Engine::Current().GetPhysics().FindBody(GetTransform()); }

}  // namespace engine
