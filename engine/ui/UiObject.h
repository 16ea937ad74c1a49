// Making UI objects in scene builders: a scene object with a RectTransform, under a parent.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace engine::ui {

class RectTransform;

// An active object named `name` under `parent` (null: at the scene root) with a RectTransform
// (centred on its anchors, 100 x 100 units); returns the RectTransform.
RectTransform* CreateUiObject(std::string name, Transform* parent);

}  // namespace engine::ui
