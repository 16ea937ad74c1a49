// engine::ui::ScaleToFit: on a rectangle stretched over its parent, keeps a layout space of at
// least MinimumSize() canvas units for what is inside it. Where the parent is smaller (a narrow
// phone, a short window), the rectangle is made that big and scaled down uniformly about its
// centre, so it still covers exactly its parent and its content shrinks instead of being cut.
// Where the parent is big enough, it is the parent's size at scale 1.
//
// It fits once, when it starts (the screen and its safe area are read once at start-up); Fit()
// fits again on demand.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectTransform;

class ScaleToFit final : public UiBehaviour {
 public:
  ScaleToFit() : UiBehaviour(UiRole::Other) {}

  Vector2 MinimumSize() const { return _minimumSize; }
  void SetMinimumSize(Vector2 size) { _minimumSize = size; }
  // Fits now (it also fits itself when it starts).
  void Fit();
  // The scale the last fit chose (1 when the parent was big enough).
  float FitScale() const { return _scale; }

 protected:
  void Start() override { Fit(); }

 private:
  Vector2 _minimumSize{750, 1334};
  float _scale = 1;
};

}  // namespace engine::ui
