// One graphic under a screen point, as a raycast reports it (topmost first).
#pragma once

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Graphic;

struct RaycastResult {
  const Graphic* graphic = nullptr;
  SceneObject* object = nullptr;  // the graphic's object
  int canvasSortOrder = 0;
};

}  // namespace engine::ui
