// One filled rectangle of the debug overlay: a UI image moved, sized and coloured per draw.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace snowlark {

class CUIPlane : public engine::Component {
 public:
  void Show();
  void Hide();
  // x right and y down from the element's anchor, in canvas units.
  void Draw(float x, float y, float width, float height, engine::Color color);

 protected:
  void Awake() override;

 private:
  engine::ui::Image* _cachedImage = nullptr;
  engine::ui::RectTransform* _cachedImageTransform = nullptr;
};

}  // namespace snowlark
