// The design resolution (portrait 750 x 1334) and one reading of the real screen, taken at
// start-up: its size, safe area, the visible size in design units and two scale ratios. A later
// change of size or orientation is not followed.
#pragma once

#include "engine/core/Math.h"

namespace snowlark {

class ScreenMonitor {
 public:
  static constexpr engine::Vector2 DesignResolution{750.0f, 1334.0f};
  static constexpr float DesignAspectRatio = 750.0f / 1334.0f;
  static constexpr float DesignOrthographicSize = 1334.0f * 0.5f / 100.0f;

  static void Init() { UpdateScreenSize(); }
  // The per-frame step: the screen is read only at start-up, so there is nothing to do.
  static void ManagedUpdate() {}

  static engine::Vector2 ScreenSize() { return _screenSize; }
  static engine::Rect SafeArea() { return _safeArea; }
  static engine::Vector2 VisibleSize() { return _visibleSize; }
  static float SafeAreaScreenScaleRatio() { return _safeAreaScreenScaleRatio; }
  static float ReferenceScreenScaleRatio() { return _referenceScreenScaleRatio; }
  // Read from the screen now; a square screen is neither.
  static bool IsPortrait();
  static bool IsLandscape();

 private:
  static void UpdateScreenSize();
  static engine::Vector2 CalculateDesignVisibleSize();

  static inline thread_local engine::Vector2 _screenSize{DesignResolution};
  static inline thread_local engine::Rect _safeArea{0, 0, 750, 1334};
  static inline thread_local engine::Vector2 _visibleSize{DesignResolution};
  static inline thread_local float _safeAreaScreenScaleRatio = 1.0f;
  static inline thread_local float _referenceScreenScaleRatio = 1.0f;
};

}  // namespace snowlark
