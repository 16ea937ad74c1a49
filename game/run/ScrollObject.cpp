/*
 * Moves a piece by the shared scroll speed times frame time; with near -10 and far 30, a z of
 * -10.2 wraps to 29.8.
 */
#include "game/run/ScrollObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/app/GameEnv.h"

namespace snowlark {

void ScrollObject::Awake() { _transform = &GetTransform(); }

void ScrollObject::ManagedUpdate() {
  engine::Vector3 p = _transform->Position();
  float z = p.z - GameEnv::ScrollSpeed() * engine::Time::DeltaTime();
  if (z <= _nearDepth) z = _farDepth + (z - _nearDepth);  // the overshoot carries over
  _transform->SetPosition({p.x, p.y, z});
}

}  // namespace snowlark
