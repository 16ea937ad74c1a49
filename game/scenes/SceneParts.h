// Small helpers for scene data: coloured mesh parts and the palette of the snowy world.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace snowlark::scenes {

namespace palette {
inline constexpr engine::Color Snow{0.95f, 0.97f, 1.0f};
inline constexpr engine::Color SnowShade{0.82f, 0.88f, 0.96f};
inline constexpr engine::Color Ice{0.72f, 0.86f, 0.97f};
inline constexpr engine::Color Sky{0.70f, 0.82f, 0.95f};
inline constexpr engine::Color Pine{0.16f, 0.38f, 0.33f};
inline constexpr engine::Color Bark{0.42f, 0.29f, 0.20f};
inline constexpr engine::Color Carrot{0.96f, 0.52f, 0.14f};
inline constexpr engine::Color Coal{0.12f, 0.12f, 0.15f};
inline constexpr engine::Color Scarf{0.85f, 0.20f, 0.22f};
inline constexpr engine::Color Feather{0.36f, 0.48f, 0.70f};
inline constexpr engine::Color Belly{0.98f, 0.93f, 0.82f};
inline constexpr engine::Color Beak{0.98f, 0.70f, 0.18f};
inline constexpr engine::Color Hill{0.86f, 0.91f, 0.98f};
inline constexpr engine::Color LaneMark{0.58f, 0.74f, 0.93f};
inline constexpr engine::Color ShadowTint{0.30f, 0.38f, 0.60f, 0.13f};  // one ring of a soft shadow
}  // namespace palette

// Shared meshes, made once.
struct Meshes {
  static const engine::MeshPtr& Box();
  static const engine::MeshPtr& Sphere();
  // Finer, for spheres that cut into each other where the eye rests (the bird's body and belly):
  // the line where they meet stays a smooth curve instead of a row of steps.
  static const engine::MeshPtr& SmoothSphere();
  static const engine::MeshPtr& Cone();
  static const engine::MeshPtr& Cylinder();
  static const engine::MeshPtr& SoftDisc();  // a soft round shadow, radius 0.5
};

// An object under `parent` drawing `mesh` in `color`, placed by local position, scale and Euler
// angles (degrees).
engine::SceneObject* MakePart(const std::string& name, engine::Transform* parent, const engine::MeshPtr& mesh, engine::Color color,
                              engine::Vector3 position, engine::Vector3 scale = engine::Vector3::One(),
                              engine::Vector3 euler = engine::Vector3::Zero());

}  // namespace snowlark::scenes
