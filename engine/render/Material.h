// How a mesh's surface looks: a flat colour, lit by the scene's light.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Material {
  Color color = Color::White();
  // Unlit surfaces show their colour as it is (sky, glowing parts).
  bool unlit = false;
  constexpr bool operator==(const Material&) const = default;
};

}  // namespace engine
