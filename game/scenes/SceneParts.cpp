/*
 * Gives the scene builders shared basic meshes and one helper that turns a mesh into a placed,
 * coloured object. Each mesh is a function-local static, built on the first call and then reused,
 * so the returned reference outlives any scene that draws it.
 */
#include "game/scenes/SceneParts.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace snowlark::scenes {

const engine::MeshPtr& Meshes::Box() {
  static const engine::MeshPtr mesh = engine::MeshFactory::Box();
  return mesh;
}
const engine::MeshPtr& Meshes::Sphere() {
  // Radius 0.5 makes the sphere 1 across, so a part's scale reads as its size: 0.3 gives a ball
  // 0.3 wide.
  static const engine::MeshPtr mesh = engine::MeshFactory::Sphere(0.5f, 18, 12);
  return mesh;
}
const engine::MeshPtr& Meshes::SmoothSphere() {
  static const engine::MeshPtr mesh = engine::MeshFactory::Sphere(0.5f, 48, 32);
  return mesh;
}
const engine::MeshPtr& Meshes::SoftDisc() {
  static const engine::MeshPtr mesh = engine::MeshFactory::SoftDisc(0.5f, 3, 24);
  return mesh;
}
const engine::MeshPtr& Meshes::Cone() {
  static const engine::MeshPtr mesh = engine::MeshFactory::Cone(0.5f, 1.0f, 16);
  return mesh;
}
const engine::MeshPtr& Meshes::Cylinder() {
  static const engine::MeshPtr mesh = engine::MeshFactory::Cylinder(0.5f, 1.0f, 16);
  return mesh;
}

engine::SceneObject* MakePart(const std::string& name, engine::Transform* parent, const engine::MeshPtr& mesh, engine::Color color,
                              engine::Vector3 position, engine::Vector3 scale, engine::Vector3 euler) {
  engine::SceneObject* part = engine::SceneObject::Create(name, parent);
  engine::Transform& t = part->GetTransform();
  // All three are local values, so the part follows its parent's position, rotation and scale.
  t.SetLocalPosition(position);
  t.SetLocalScale(scale);
  t.SetLocalEulerAngles(euler);
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetColor(color);
  return part;
}

}  // namespace snowlark::scenes
