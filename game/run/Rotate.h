// Spins its object about the z axis at a constant rate of game time.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace snowlark {

class Rotate : public engine::Component {
 public:
  float _speed = 15.0f;  // degrees per second; scene data may set another
  float Value() const { return _value; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _value = 0;  // never wrapped
  engine::Transform* _transform = nullptr;
};

}  // namespace snowlark
