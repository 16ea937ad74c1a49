/*
 * Adds up an angle from frame time and sets it as the whole rotation, replacing any x or y turn.
 */
#include "game/run/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace snowlark {

void Rotate::Awake() { _transform = &GetTransform(); }

void Rotate::Update() {
  _value += _speed * engine::Time::DeltaTime();
  _transform->SetRotation(engine::Quaternion::Euler(0, 0, _value));
}

}  // namespace snowlark
