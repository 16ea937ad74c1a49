// On the run's main camera: moves it along its view once at scene start so the track is framed
// on screens narrower or wider than the design shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace snowlark {

class GameCamera : public engine::Component {
 public:
  // The scene position moved along this object's forward axis: -2 on narrower screens, +1 on
  // screens over 5 % wider than the design, else 0.
  engine::Vector3 CalcAspectPosition();
  float ForwardFactor() const { return _forwardFactor; }

 protected:
  void Start() override;

 private:
  float _forwardFactor = 0;
  engine::Vector3 _defaultPosition{};
};

}  // namespace snowlark
