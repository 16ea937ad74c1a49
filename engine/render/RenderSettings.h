// Engine-wide render settings that are not a component: the fog. Scene builders set what their
// scene needs; a value stays until something sets it again (loads do not reset it).
#pragma once

#include "engine/core/Math.h"

namespace engine {

// Linear fog by distance from the camera: none up to `start`, full `color` from `end` on.
struct FogSettings {
  bool enabled = false;
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  float start = 0.0f;
  float end = 300.0f;

  // How much fog covers a surface at `distance`: 0 (none) to 1 (only fog). Always 0 when fog is
  // off; an empty or inverted range switches at `start`.
  float Amount(float distance) const {
    if (!enabled) return 0.0f;
    if (end <= start) return distance >= start ? 1.0f : 0.0f;
    return Mathf::Clamp01((distance - start) / (end - start));
  }
};

struct RenderSettings {
  FogSettings fog;

  // The running engine's settings.
  static RenderSettings& Current();
};

}  // namespace engine
