// engine::ui::Graphic: what a canvas draws and what raycasts hit. A graphic fills its object's
// RectTransform (or, on an object without one, its parent's rectangle). It is drawn and hit only
// while the component is enabled on an active object.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

struct DrawItem;

class Graphic : public UiBehaviour {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // Whether raycasts (clicks, "is the pointer over the UI") can hit it.
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }

  // Fills the kind-specific part of a draw item (kind, sprite or text and its size).
  virtual void Describe(DrawItem& item) const = 0;
  // Whether there is anything to draw beyond the colour (a text with no characters has not).
  virtual bool HasContent() const { return true; }

 protected:
  Graphic(Color color, bool raycastTarget) : UiBehaviour(UiRole::Graphic), _color(color), _raycastTarget(raycastTarget) {}

 private:
  Color _color;
  bool _raycastTarget;
};

}  // namespace engine::ui
