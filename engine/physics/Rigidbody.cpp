#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

Rigidbody::~Rigidbody() {
  // Normally OnDisable has already left the world; this covers a body freed without it.
  if (_world) _world->Remove(*this);
}

void Rigidbody::OnEnable() { Engine::Current().GetPhysics().Add(*this); }

void Rigidbody::OnDisable() {
  if (_world) _world->Remove(*this);
}

}  // namespace engine
