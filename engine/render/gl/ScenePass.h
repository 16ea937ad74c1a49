// engine::gl::ScenePass: the 3D pass. Clears to the camera's background, draws the meshes
// instanced (one draw call per mesh and facing, opaque ones first, then see-through ones back to
// front), then every particle system's particles in one instanced draw of camera-facing quads.
//
// Lighting: the first directional light, diffuse plus its ambient colour; a scene without a
// light shows its colours unlit. Fog per the render settings, by distance from the camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/StreamBuffer.h"

namespace engine {
class Mesh;
}
namespace engine::render {
class SceneView;
}

namespace engine::gl {

struct FrameStats;

class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string* error);
  void Draw(const render::SceneView& view, int pixelWidth, int pixelHeight, FrameStats& stats);
  // The warm-up: a small triangle drawn into the bound framebuffer with each state Draw uses,
  // then a flake, so that the driver compiles its code for them before the frames that need
  // them (Draw clears them away). One state a step, steps 0 .. WARM_UP_STEPS - 1, in order;
  // the last lets go of what the warm-up made.
  static constexpr int WARM_UP_RUN_STARTS = 9;
  static constexpr int WARM_UP_STEPS = 2 * WARM_UP_RUN_STARTS + 1;
  void WarmUpStep(int step, int pixelWidth, int pixelHeight);
  const MeshCache& Meshes() const { return _meshes; }

  // What one mesh instance carries to the shader. 120 bytes.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float unlit;
  };

 private:
  struct Order {
    const void* mesh;
    float depth;  // distance from the camera (see-through instances sort by it)
    uint32_t index;
    bool transparent;
    bool mirrored;
  };

  void DrawMeshes(const render::SceneView& view, FrameStats& stats);
  void DrawParticles(const render::SceneView& view, FrameStats& stats);
  // The GL side of the passes, shared by the frame and the warm-up.
  void BeginMeshStates();
  void DrawMeshRun(const MeshCache::Entry& entry, std::size_t firstInstance, std::size_t count, bool transparent, bool mirrored,
                   bool& blending);
  void EndMeshStates();
  void DrawParticleInstances(GLsizei count);
  void SetCommonUniforms(const GlProgram& program, const render::SceneView& view) const;

  GlProgram _meshProgram;
  GlProgram _particleProgram;
  MeshCache _meshes;
  StreamBuffer _instances;
  StreamBuffer _particleInstances;
  GLuint _particleArray = 0;
  GLuint _particleQuad = 0;
  std::vector<Instance> _instanceData;
  std::vector<Instance> _sortedData;
  std::vector<Order> _order;
  std::vector<float> _particleData;
  std::shared_ptr<const Mesh> _warmUpTriangle;  // while the warm-up lasts
  uint64_t _frames = 0;
};

}  // namespace engine::gl
