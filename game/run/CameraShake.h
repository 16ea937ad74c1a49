// On the run's main camera: a short shake that dies away, for the crash. It moves the camera
// about the place it had when the shake began and puts it back there at the end; it runs on
// unscaled time, so it plays out the same however the game's time scale is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace snowlark {

class CameraShake : public engine::Component {
 public:
  // Shakes by up to `amplitude` world units, fading to nothing over `seconds`. A shake started
  // during another continues from the same resting place.
  void Shake(float amplitude, float seconds);
  bool IsShaking() const { return _sequence.IsPlaying(); }

 protected:
  void OnDestroy() override;

 private:
  void Apply(float t);

  engine::tween::Sequence _sequence;
  engine::Vector3 _rest{};
  float _amplitude = 0;
};

}  // namespace snowlark
