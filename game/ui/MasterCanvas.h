// Marks the canvas that holds a scene's panels. Nothing reads it; it names the role in the scene.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class MasterCanvas : public engine::Component {};

}  // namespace snowlark
