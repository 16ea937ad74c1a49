#include "engine/render/RenderWorld.h"

namespace engine::render {

namespace {
// The run scene has some three hundred mesh parts; more than that only costs a reallocation.
constexpr std::size_t RESERVED_RENDERERS = 1024;
constexpr std::size_t RESERVED_FEW = 8;
constexpr std::size_t RESERVED_PARTICLE_SYSTEMS = 64;
}  // namespace

RenderWorld::RenderWorld()
    : _cameras(RESERVED_FEW),
      _lights(RESERVED_FEW),
      _meshRenderers(RESERVED_RENDERERS),
      _particleSystems(RESERVED_PARTICLE_SYSTEMS) {}

}  // namespace engine::render
