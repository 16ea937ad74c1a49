// How a UI element comes on screen or goes off it: a fade of its canvas-group alpha and/or a zoom
// from or to a scale, over real (unscaled) seconds, so it also plays while the game is paused.
#pragma once

#include "engine/tween/Ease.h"

namespace engine::ui {

struct UIElementAnimation {
  float duration = 0.2f;    // seconds of real time for the whole way; 0 or less: at once
  bool fade = true;         // alpha runs between 0 (hidden) and 1 (shown); false: alpha stays 1
  float hiddenScale = 1.0f;  // scale factor at the hidden end; 1: the scale is left alone
  tween::Ease ease = tween::Ease::OutQuad;
};

}  // namespace engine::ui
