#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return Engine::Current().GetRenderWorld().Settings(); }

}  // namespace engine
