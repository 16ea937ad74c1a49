/*
 * Builds rectangles, images and labels under a parent transform and returns raw pointers to them.
 * Lengths reach the engine in canvas units, so screen pixels are divided by the canvas scale
 * factor and dp sizes go through DpToCanvas first. Nothing is remembered between calls: a changed
 * screen or scale takes effect only when the caller fits or places the rectangle again.
 */
#include "sdk/common/StandInUi.h"

#include <algorithm>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

namespace sdk::ui {

// The pivot shares the anchor's point, so `position` is measured from the same spot on both
// rectangles: with anchor x 1 and position x -10, the right edge sits 10 units inside the parent's
// right edge.
engine::ui::RectTransform* Rect(std::string name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size) {
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

engine::ui::RectTransform* FullRect(std::string name, engine::Transform* parent) {
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  rect->Stretch();
  return rect;
}

engine::ui::RectTransform* SafeAreaRect(std::string name, engine::Transform* parent) {
  engine::ui::RectTransform* rect = FullRect(std::move(name), parent);
  FitSafeArea(*rect);
  return rect;
}

// The offsets are insets from the parent's corners, so the upper one is negative. With a 2400
// pixel high screen, a safe area from y 60 to 2300 and a scale of 2, the bottom offset is 30 and
// the top one -50.
void FitSafeArea(engine::ui::RectTransform& rect) {
  const float unit = engine::ui::Canvas::ScaleFactor();
  const engine::Rect safe = engine::Screen::SafeArea();
  const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
  // With no usable safe area the rectangle covers the whole parent; SafeAreaSize falls back to the
  // full canvas to match.
  if (!(safe.width > 0) || !(safe.height > 0)) {
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return;
  }
  rect.SetOffsetMin({safe.x / unit, safe.y / unit});
  rect.SetOffsetMax({-(width - safe.XMax()) / unit, -(height - safe.YMax()) / unit});
}

engine::Vector2 SafeAreaSize() {
  const engine::Rect safe = engine::Screen::SafeArea();
  const float unit = engine::ui::Canvas::ScaleFactor();
  if (!(safe.width > 0) || !(safe.height > 0)) return engine::ui::Canvas::Size();
  return {safe.width / unit, safe.height / unit};
}

engine::ui::Image* Fill(engine::ui::RectTransform* rect, engine::Color color, std::string_view sprite) {
  auto* image = rect->GetSceneObject().AddComponent<engine::ui::Image>();
  image->SetColor(color);
  image->SetSpriteName(sprite);
  // The image is only drawn; it takes no pointer hits from what lies beneath it.
  image->SetRaycastTarget(false);
  return image;
}

engine::ui::Text* Label(engine::ui::RectTransform* rect, std::string_view text, float fontSize, engine::Color color,
                        engine::ui::TextAlignment alignment) {
  auto* label = rect->GetSceneObject().AddComponent<engine::ui::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(alignment);
  return label;
}

// All four edges count as inside, so a point on the border shared by two touching rectangles is in
// both.
bool Contains(const engine::ui::RectTransform& rect, engine::Vector2 point) {
  const engine::Rect r = rect.ScreenRect();
  return point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
}

// With 1.5 canvas units to the dp, a safe area 540 units wide is 360 dp, so a preferred 400
// becomes 328 while 280 stays. The result never drops below 0.
float DialogWidthDp(float preferred) {
  const float perCanvasUnit = DpToCanvas(1);
  const float safeDp = perCanvasUnit > 0 ? SafeAreaSize().x / perCanvasUnit : preferred;
  return std::max(0.0f, std::min(preferred, safeDp - 32.0f));
}

void PlaceDp(engine::ui::RectTransform& rect, engine::Vector2 position, engine::Vector2 size) {
  // The conversion is linear, so the factor for 1 dp serves both vectors.
  const float unit = DpToCanvas(1);
  rect.SetSizeDelta(size * unit);
  rect.SetAnchoredPosition(position * unit);
}

float DpToCanvas(float dp) {
  const float pixelsPerCanvasUnit = engine::ui::Canvas::ScaleFactor();
  const float pixels = dp * engine::Screen::PixelsPerDp();
  // At 3 pixels per dp and a scale of 2, 320 dp is 960 pixels and 480 canvas units. A scale that
  // is not positive leaves the value in pixels instead of dividing by it.
  return pixelsPerCanvasUnit > 0 ? pixels / pixelsPerCanvasUnit : pixels;
}

}  // namespace sdk::ui
