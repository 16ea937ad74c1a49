/*
 * Takes one reading of the screen and derives from it the visible design size and the two height
 * ratios.
 */
#include "game/services/ScreenMonitor.h"

#include "engine/app/Application.h"

namespace snowlark {

void ScreenMonitor::UpdateScreenSize() {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  _screenSize = {w, h};
  _safeArea = engine::Screen::SafeArea();
  // Works from _screenSize, so it must follow that assignment.
  _visibleSize = CalculateDesignVisibleSize();
  _safeAreaScreenScaleRatio = _safeArea.height / h;
  _referenceScreenScaleRatio = DesignResolution.y / h;
}

engine::Vector2 ScreenMonitor::CalculateDesignVisibleSize() {
  const float aspect = _screenSize.x / _screenSize.y;
  const float ratio = aspect / DesignAspectRatio;
  // The visible area never gets smaller than the design: a 1000 x 2000 screen keeps the width and
  // gives 750 x 1500, while a 1000 x 1000 one keeps the height and gives 1334 x 1334.
  if (aspect <= DesignAspectRatio) return {DesignResolution.x, (1.0f / ratio) * DesignResolution.y};
  return {ratio * DesignResolution.x, DesignResolution.y};
}

bool ScreenMonitor::IsPortrait() { return engine::Screen::Width() < engine::Screen::Height(); }
bool ScreenMonitor::IsLandscape() { return engine::Screen::Height() < engine::Screen::Width(); }

}  // namespace snowlark
