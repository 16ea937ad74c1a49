// engine::ui::CanvasGroup: an alpha multiplier for an object and everything below it, and a
// switch that makes the whole subtree transparent to raycasts. Fades and UI element animations
// drive it. A disabled group has no effect.
#pragma once

#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class CanvasGroup final : public UiBehaviour {
 public:
  CanvasGroup() : UiBehaviour(UiRole::CanvasGroup) {}

  float Alpha() const { return _alpha; }
  // Clamped to 0..1; NaN is ignored.
  void SetAlpha(float alpha) {
    if (!std::isnan(alpha)) _alpha = Mathf::Clamp01(alpha);
  }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

 private:
  float _alpha = 1;
  bool _blocksRaycasts = true;
};

}  // namespace engine::ui
