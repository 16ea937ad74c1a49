#include "game/services/SafeAreaBounds.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ScreenMonitor.h"

namespace snowlark {

namespace {

// Anchors closer than this (squared distance) count as equal: about 0.00001 per component.
constexpr float ANCHOR_EPSILON_SQUARED = 1e-10f;

bool IsNear(engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < ANCHOR_EPSILON_SQUARED;
}

float ClampInto(float value, float start, float end) {
  if (value < start) return start;
  if (value > end) return end;
  return value;
}

// `part` of `share`, in proportion `part` : `total`; nothing when the total is exactly zero
// (no gap on either side, so there is nothing to share out).
float ShareOf(float part, float share, float total) { return total == 0.0f ? 0.0f : part * share / total; }

}  // namespace

void SafeAreaBounds::Awake() {
  _rectTransform = GetComponent<engine::ui::RectTransform>();
  if (_rectTransform == nullptr) {
    engine::LogWarning("SafeAreaBounds on \"" + GetSceneObject().Name() + "\": the object has no RectTransform; nothing is fitted");
    return;
  }
  CalculateSafeAreaBounds();
}

void SafeAreaBounds::CalculateSafeAreaBounds() {
  const float k = ScreenMonitor::SafeAreaScreenScaleRatio();
  const float q = ScreenMonitor::ReferenceScreenScaleRatio();
  // A safe area with no height (or a screen with none) would scale the UI to nothing and push
  // its edges to infinity: keep the rectangle as the scene made it.
  if (!(k > 0.0f) || !std::isfinite(k) || !std::isfinite(q)) {
    engine::LogWarning("SafeAreaBounds on \"" + GetSceneObject().Name() + "\": the screen's safe area is empty; the UI is left unfitted");
    return;
  }
  const bool stretched = IsNear(_rectTransform->AnchorMin(), {0, 0}) && IsNear(_rectTransform->AnchorMax(), {1, 1});
  if (k != 1.0f && stretched)
    ApplyScaleFit();
  else
    ApplyAnchorClamp();
}

void SafeAreaBounds::ApplyScaleFit() {
  const engine::Vector2 s = ScreenMonitor::ScreenSize();
  const engine::Rect r = ScreenMonitor::SafeArea();
  const float k = ScreenMonitor::SafeAreaScreenScaleRatio();
  const float q = ScreenMonitor::ReferenceScreenScaleRatio();

  // The margins a uniform scale by k leaves around a full-screen rectangle, and how far the safe
  // area's edges stand inside them.
  const engine::Vector2 margin{(1.0f - k) * s.x * 0.5f, (1.0f - k) * s.y * 0.5f};
  const float left = r.x - margin.x;
  const float right = s.x - (r.x + r.width) - margin.x;
  const float bottom = r.y - margin.y;
  const float top = s.y - (r.y + r.height) - margin.y;

  float leftOffset, rightOffset, bottomOffset, topOffset;
  if (ScreenMonitor::IsLandscape()) {
    // The height already fits; share the width still to lose between the two sides.
    const float extra = q * (s.x - r.width / k);
    leftOffset = ShareOf(left, extra, left + right);
    rightOffset = ShareOf(right, extra, left + right);
    bottomOffset = q * bottom;
    topOffset = q * top;
  } else {
    const float extra = q * (s.y - r.height / k);
    leftOffset = q * left;
    rightOffset = q * right;
    bottomOffset = ShareOf(bottom, extra, bottom + top);
    topOffset = ShareOf(top, extra, bottom + top);
  }

  _rectTransform->SetLocalScale({k, k, k});
  _rectTransform->SetOffsetMin(_rectTransform->OffsetMin() + engine::Vector2{leftOffset, bottomOffset});
  _rectTransform->SetOffsetMax(_rectTransform->OffsetMax() + engine::Vector2{-rightOffset, -topOffset});
}

void SafeAreaBounds::ApplyAnchorClamp() {
  _rectTransform->SetLocalScale({1, 1, 1});
  const engine::Rect r = ScreenMonitor::SafeArea();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const float xStart = r.x / w;
  const float xEnd = (r.x + r.width) / w;
  const float yStart = r.y / h;
  const float yEnd = (r.y + r.height) / h;

  const engine::Vector2 anchorMin = _rectTransform->AnchorMin();
  const engine::Vector2 anchorMax = _rectTransform->AnchorMax();
  _rectTransform->SetAnchorMin({ClampInto(anchorMin.x, xStart, xEnd), ClampInto(anchorMin.y, yStart, yEnd)});
  _rectTransform->SetAnchorMax({ClampInto(anchorMax.x, xStart, xEnd), ClampInto(anchorMax.y, yStart, yEnd)});
}

}  // namespace snowlark
