/*
 * Hands out, by reference, the settings held by the running engine's render world.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return Engine::Current().GetRenderWorld().Settings(); }

}  // namespace engine
