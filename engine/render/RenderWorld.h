// What the renderer can see: the cameras, lights, mesh renderers and particle systems enabled on
// active objects, and the render settings. The engine owns one (Engine::GetRenderWorld()); the
// components enter and leave it from their enable and disable steps. SceneView turns it into a
// per-frame list of what to draw.
#pragma once

#include "engine/render/ComponentList.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace engine::render {

class RenderWorld {
 public:
  RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  ComponentList<Camera>& Cameras() { return _cameras; }
  const ComponentList<Camera>& Cameras() const { return _cameras; }
  ComponentList<DirectionalLight>& Lights() { return _lights; }
  const ComponentList<DirectionalLight>& Lights() const { return _lights; }
  ComponentList<MeshRenderer>& MeshRenderers() { return _meshRenderers; }
  const ComponentList<MeshRenderer>& MeshRenderers() const { return _meshRenderers; }
  ComponentList<ParticleSystem>& ParticleSystems() { return _particleSystems; }
  const ComponentList<ParticleSystem>& ParticleSystems() const { return _particleSystems; }

  RenderSettings& Settings() { return _settings; }
  const RenderSettings& Settings() const { return _settings; }

 private:
  ComponentList<Camera> _cameras;
  ComponentList<DirectionalLight> _lights;
  ComponentList<MeshRenderer> _meshRenderers;
  ComponentList<ParticleSystem> _particleSystems;
  RenderSettings _settings;
};

}  // namespace engine::render
