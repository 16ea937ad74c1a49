// What the 3D pass draws this frame, gathered from the render world in one place so that the GL
// renderer and headless tests read the same thing: the camera, the light, the fog, every mesh
// renderer enabled on an active object with a non-empty mesh (with its world matrix and colour),
// and every particle system enabled on an active object that has live particles.
//
// The camera is Camera::Main(), else the first enabled camera; null when there is none (the
// renderer then draws no 3D pass). Gather() reuses its lists: after the first frames it does not
// allocate.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Camera;
class DirectionalLight;
class Mesh;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace engine::render {

class RenderWorld;

struct MeshDraw {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  Matrix4x4 localToWorld;
  Material material;
};

struct ParticleDraw {
  const ParticleSystem* system;
  // Maps the system's particle positions to the world (identity for world-space systems).
  Matrix4x4 particlesToWorld;
};

class SceneView {
 public:
  SceneView();

  void Gather(const RenderWorld& world);

  const Camera* GetCamera() const { return _camera; }
  const DirectionalLight* Light() const { return _light; }
  const RenderSettings& Settings() const { return _settings; }
  std::span<const MeshDraw> Meshes() const { return _meshes; }
  std::span<const ParticleDraw> Particles() const { return _particles; }

 private:
  const Camera* _camera = nullptr;
  const DirectionalLight* _light = nullptr;
  RenderSettings _settings;
  std::vector<MeshDraw> _meshes;
  std::vector<ParticleDraw> _particles;
};

}  // namespace engine::render
