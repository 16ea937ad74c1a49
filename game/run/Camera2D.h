// On an orthographic main camera: sizes it at creation so the design width always fits.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class Camera2D : public engine::Component {
 public:
  static float CalculateOrthographicSize();

 protected:
  void Awake() override;
};

}  // namespace snowlark
