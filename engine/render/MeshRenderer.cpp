/*
 * Enters the component in the running engine's mesh renderer list when enabled and takes it out
 * when disabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

void MeshRenderer::OnEnable() { Engine::Current().GetRenderWorld().MeshRenderers().Add(*this); }

void MeshRenderer::OnDisable() { Engine::Current().GetRenderWorld().MeshRenderers().Remove(*this); }

}  // namespace engine
