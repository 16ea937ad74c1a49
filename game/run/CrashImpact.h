// On the crash's snow puff: gives the moment of contact its weight. As the puff appears it
// knocks the camera (CameraShake) and flashes the screen white (CrashFlash), both on unscaled
// time; the run's rules and timings are untouched.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class CrashImpact : public engine::Component {
 public:
  static constexpr float SHAKE_AMPLITUDE = 0.12f;  // world units
  static constexpr float SHAKE_SECONDS = 0.35f;
  static constexpr float FLASH_SECONDS = 0.22f;

 protected:
  void Awake() override;
};

}  // namespace snowlark
