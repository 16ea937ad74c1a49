// The volume options panel, the same in the title scene and in the run scene.
#pragma once

#include "sdk/ads/AdTypes.h"

namespace engine {
class Transform;
}

namespace snowlark {
class OptionView;
}

namespace snowlark::scenes {

// Builds the "Option" element of category "Share" and its view under `canvas`, kept out of the
// way of the banner of `banner` the scene shows beneath it.
OptionView* BuildOptionPanel(engine::Transform* canvas, sdk::ads::AdSize banner);

}  // namespace snowlark::scenes
