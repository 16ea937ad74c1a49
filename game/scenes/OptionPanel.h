// The volume options panel, the same in the title scene and in the run scene.
#pragma once

namespace engine {
class Transform;
}

namespace snowlark {
class OptionView;
}

namespace snowlark::scenes {

// Builds the "Option" element of category "Share" and its view under `canvas`.
OptionView* BuildOptionPanel(engine::Transform* canvas);

}  // namespace snowlark::scenes
