// Draws a mesh at its object's placement with a material. Drawn while enabled on an active
// object and holding a mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  const MeshPtr& GetMesh() const { return _mesh; }
  void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }
  const Material& GetMaterial() const { return _material; }
  void SetMaterial(const Material& material) { _material = material; }
  void SetColor(Color color) { _material.color = color; }

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  MeshPtr _mesh;
  Material _material;
};

}  // namespace engine
