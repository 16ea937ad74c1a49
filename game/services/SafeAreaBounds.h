// Fits the UI rectangle of its own object into the screen's safe area once, when it is created:
// a rectangle stretched over its parent is scaled down by the safe area's share of the screen
// height and its edges moved clear of the notches; any other rectangle (or a safe area of full
// height) has its anchors clamped into the safe area instead.
//
// It reads the figures ScreenMonitor took at start-up and does not follow later screen changes.
// Running the fit twice on one rectangle would move its edges twice, so it runs only in Awake.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}

namespace snowlark {

class SafeAreaBounds : public engine::Component {
 protected:
  void Awake() override;

 private:
  void CalculateSafeAreaBounds();
  // Scales the stretched rectangle by the safe area's height share and moves its edges.
  void ApplyScaleFit();
  // Keeps the anchors inside the safe area, at scale 1.
  void ApplyAnchorClamp();

  engine::ui::RectTransform* _rectTransform = nullptr;
};

}  // namespace snowlark
