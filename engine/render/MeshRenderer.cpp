#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() { Engine::Current().GetRenderWorld().MeshRenderers().Add(*this); }

void MeshRenderer::OnDisable() { Engine::Current().GetRenderWorld().MeshRenderers().Remove(*this); }

}  // namespace engine
