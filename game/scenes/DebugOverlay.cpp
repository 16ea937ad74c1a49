#include "game/scenes/DebugOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/debug/CUICanvas.h"
#include "game/debug/CUILabel.h"
#include "game/debug/CUIPlane.h"
#include "game/debug/DebugManager.h"
#include "game/scenes/UiBuilder.h"

namespace snowlark::scenes {

namespace {

constexpr engine::Vector2 TOP_LEFT{0.0f, 1.0f};
constexpr float MARGIN = 8;   // from the safe area's top-left corner
constexpr float PADDING = 6;  // inside the overlay's background
constexpr float LABEL_FONT_SIZE = 20;

// A rectangle hung from its parent's top-left corner, at `position` (y up) with `size`.
engine::ui::RectTransform* TopLeftRect(std::string name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size) {
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  rect->SetAnchorMin(TOP_LEFT);
  rect->SetAnchorMax(TOP_LEFT);
  rect->SetPivot(TOP_LEFT);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

}  // namespace

engine::Template DebugPlaneTemplate() {
  return {"DebugPlane", [](engine::Transform* parent) {
            engine::ui::RectTransform* rect = TopLeftRect("DebugPlane", parent, {0, 0}, {100, 100});
            auto* image = rect->GetSceneObject().AddComponent<engine::ui::Image>();
            image->SetRaycastTarget(false);
            rect->GetSceneObject().AddComponent<CUIPlane>();
            return &rect->GetSceneObject();
          }};
}

engine::Template DebugLabelTemplate() {
  return {"DebugLabel", [](engine::Transform* parent) {
            engine::ui::RectTransform* rect = TopLeftRect("DebugLabel", parent, {0, 0}, {720, 24});
            auto* text = rect->GetSceneObject().AddComponent<engine::ui::Text>();
            text->SetFontSize(LABEL_FONT_SIZE);
            text->SetAlignment(engine::ui::TextAlignment::MiddleLeft);
            auto* label = rect->GetSceneObject().AddComponent<CUILabel>();
            label->_fontSizeWidth = 11;
            label->_fontSizeHeight = 24;
            label->_fontLineOffset = 8;
            return &rect->GetSceneObject();
          }};
}

void BuildDebugOverlay() {
  engine::SceneObject* object = engine::SceneObject::Create("DebugManager");
  auto* manager = object->AddComponent<DebugManager>();
  engine::ui::Canvas* canvas = MakeCanvas("DebugCanvas", DEBUG_CANVAS_ORDER, &object->GetTransform());
  canvas->SetIgnoresRaycasts(true);
  auto* cui = canvas->GetSceneObject().AddComponent<CUICanvas>();
  engine::ui::RectTransform* root = MakeSafeAreaRect("DebugRoot", &canvas->GetTransform());
  // Planes first, so the labels are drawn over them. A label's line sits _fontLineOffset above
  // its position, hence the label node that much lower.
  cui->_planeNode = &TopLeftRect("Planes", &root->GetTransform(), {MARGIN, -MARGIN}, {0, 0})->GetSceneObject();
  cui->_labelNode = &TopLeftRect("Labels", &root->GetTransform(), {MARGIN + PADDING, -MARGIN - PADDING - 8}, {0, 0})->GetSceneObject();
  cui->_cuiPlanePrefab = DebugPlaneTemplate();
  cui->_cuiLabelPrefab = DebugLabelTemplate();
  manager->_cuiCanvas = cui;
#ifndef DEBUG_MODE
  // Nothing draws on it in this build: the whole overlay stays off, so neither the UI walks it
  // nor does its canvas take a frame step.
  canvas->GetSceneObject().SetActive(false);
#endif
}

}  // namespace snowlark::scenes
