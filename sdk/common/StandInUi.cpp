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

engine::ui::Image* Fill(engine::ui::RectTransform* rect, engine::Color color, std::string_view sprite) {
  auto* image = rect->GetSceneObject().AddComponent<engine::ui::Image>();
  image->SetColor(color);
  image->SetSpriteName(sprite);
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

bool Contains(const engine::ui::RectTransform& rect, engine::Vector2 point) {
  const engine::Rect r = rect.ScreenRect();
  return point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
}

float DialogWidth(float preferred) { return std::min(preferred, engine::ui::Canvas::Size().x - 48.0f); }

float DpToCanvas(float dp) {
  const float pixelsPerCanvasUnit = engine::ui::Canvas::ScaleFactor();
  return pixelsPerCanvasUnit > 0 ? dp / pixelsPerCanvasUnit : dp;
}

}  // namespace sdk::ui
