// One live particle of a ParticleSystem, in the system's simulation space.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Particle {
  Vector3 position{};
  Vector3 velocity{};  // units per second
  float size = 0.0f;   // diameter in world units
  float age = 0.0f;    // seconds since emission
  float lifetime = 0.0f;
};

}  // namespace engine
