/*
 * Turns the render world's lists into the frame's draw lists. Gather picks a camera and a light,
 * copies the settings, then refills the mesh and particle lists. Matrices and materials are
 * copied, but renderers, meshes and systems are held as bare pointers, so a gathered view must not
 * be used after those objects are gone. Gathering also writes back: it tells active particle
 * systems that they were seen.
 */
#include "engine/render/SceneView.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LocalToWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

namespace {
constexpr std::size_t RESERVED_DRAWS = 1024;
constexpr std::size_t RESERVED_PARTICLE_DRAWS = 64;

template <class T>
const T* FirstLive(std::span<T* const> items) {
  for (const T* item : items)
    if (item->IsActiveAndEnabled()) return item;
  return nullptr;
}
}  // namespace

SceneView::SceneView() {
  _meshes.reserve(RESERVED_DRAWS);
  _particles.reserve(RESERVED_PARTICLE_DRAWS);
}

void SceneView::Gather(const RenderWorld& world) {
  // Lists hold only components enabled on active objects; a destruction pending this frame is
  // the one case left to skip.
  _camera = nullptr;
  for (const Camera* c : world.Cameras().Items())
    if (c->IsMain() && c->IsActiveAndEnabled()) {
      _camera = c;
      break;
    }
  if (!_camera) _camera = FirstLive(world.Cameras().Items());
  _light = FirstLive(world.Lights().Items());
  _settings = world.Settings();

  _meshes.clear();
  for (const MeshRenderer* r : world.MeshRenderers().Items()) {
    const Mesh* mesh = r->GetMesh().get();
    if (!mesh || mesh->IsEmpty() || !r->IsActiveAndEnabled()) continue;
    _meshes.push_back({r, mesh, LocalToWorldMatrix(r->GetTransform()), r->GetMaterial()});
  }

  _particles.clear();
  for (ParticleSystem* p : world.ParticleSystems().Items()) {
    if (!p->IsActiveAndEnabled()) continue;
    // Noted before the check for particles: a system that pauses unseen starts out empty, and if
    // it were skipped here it would never begin to simulate.
    p->NoteGathered();  // one that pauses unseen simulates in the next frame step
    if (p->ParticleCount() == 0) continue;
    const bool local = p->Space() == ParticleSystem::SimulationSpace::Local;
    _particles.push_back({p, local ? LocalToWorldMatrix(p->GetTransform()) : Matrix4x4::Identity()});
  }
}

}  // namespace engine::render
