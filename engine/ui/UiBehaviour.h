// Base of the UI toolkit's components. Each one says what part it plays in a canvas tree, so the
// per-frame walks (drawing, raycasts) sort an object's components with one cast each.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

enum class UiRole : uint8_t { Other, RectTransform, Canvas, CanvasGroup, Graphic };

class UiBehaviour : public Component {
 public:
  UiRole Role() const { return _role; }

 protected:
  explicit UiBehaviour(UiRole role) : _role(role) {}

 private:
  UiRole _role;
};

}  // namespace engine::ui
