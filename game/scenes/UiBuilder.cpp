/*
 * Makes the UI parts that the scene builders put together, each as an object under a given parent
 * with its component already set up. Larger parts are built from smaller ones: a button is an
 * image with a label, a slider is a track with a fill and a handle, and a panel is two images with
 * a header. Fixed parts go through MakeRect and stretched ones through MakeFullRect, which decides
 * whether they follow a later resize of their parent.
 */
#include "game/scenes/UiBuilder.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIElementButton.h"
#include "engine/ui/UiObject.h"
#include "game/services/SafeAreaBounds.h"
#include "game/ui/BannerClearance.h"

namespace snowlark::scenes {

using engine::ui::RectTransform;

engine::ui::Canvas* MakeCanvas(std::string name, int sortOrder, engine::Transform* parent) {
  RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  auto* canvas = rect->GetSceneObject().AddComponent<engine::ui::Canvas>();
  canvas->SetSortOrder(sortOrder);
  return canvas;
}

// Both anchors are the same point, so the size delta is the whole size and does not depend on the
// parent's. With BOTTOM and {0, 500} the centre sits 500 above the parent's lower edge.
RectTransform* MakeRect(std::string name, engine::Transform* parent, const Place& place) {
  RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  rect->SetAnchorMin(place.anchor);
  rect->SetAnchorMax(place.anchor);
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.position);
  return rect;
}

RectTransform* MakeFullRect(std::string name, engine::Transform* parent) {
  RectTransform* rect = engine::ui::CreateUiObject(std::move(name), parent);
  rect->Stretch();
  return rect;
}

// Two nested rects share the work: the outer one takes the safe area's bounds, and the inner one
// scales within it. A safe area 600 wide gives 600 / 750 = 0.8. The name is moved only at its
// second use, as the first still has to read it.
RectTransform* MakeSafeAreaRect(std::string name, engine::Transform* parent) {
  RectTransform* area = MakeFullRect(name + "SafeArea", parent);
  area->GetSceneObject().AddComponent<SafeAreaBounds>();
  RectTransform* rect = MakeFullRect(std::move(name), &area->GetTransform());
  rect->GetSceneObject().AddComponent<engine::ui::ScaleToFit>()->SetMinimumSize(DESIGN_LAYOUT_SIZE);
  return rect;
}

BannerClearance* MakeBannerClearance(engine::Transform* parent, sdk::ads::AdSize banner) {
  auto* clearance = MakeFullRect("BannerClearance", parent)->GetSceneObject().AddComponent<BannerClearance>();
  clearance->_bannerSize = banner;
  return clearance;
}

// The image's raycast setting is left as it is, so callers switch it off for pure decoration.
engine::ui::Image* MakeImage(std::string name, engine::Transform* parent, const Place& place, engine::Color color, std::string_view sprite) {
  auto* image = MakeRect(std::move(name), parent, place)->GetSceneObject().AddComponent<engine::ui::Image>();
  image->SetColor(color);
  image->SetSpriteName(sprite);
  return image;
}

engine::ui::Text* MakeLabel(std::string name, engine::Transform* parent, const Place& place, std::string_view text, float fontSize,
                            engine::Color color, engine::ui::TextAlignment alignment) {
  auto* label = MakeRect(std::move(name), parent, place)->GetSceneObject().AddComponent<engine::ui::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(alignment);
  return label;
}

engine::ui::Button* MakeButton(std::string name, engine::Transform* parent, const Place& place, engine::Color fill, std::string_view label,
                               float fontSize, engine::Color labelColor) {
  engine::ui::Image* face = MakeImage(std::move(name), parent, place, fill, SPRITE_ROUNDED_RECT);
  engine::SceneObject& object = face->GetSceneObject();
  auto* button = object.AddComponent<engine::ui::Button>();
  auto* pressLook = object.AddComponent<engine::ui::UIElementButton>();
  button->SetEnabled(false);
  pressLook->SetEnabled(false);
  // The label copies the button's size once; resizing the button later does not resize it.
  MakeLabel("Label", &object.GetTransform(), {CENTER, {0, 0}, place.size}, label, fontSize, labelColor);
  return button;
}

engine::ui::Slider* MakeSlider(std::string name, engine::Transform* parent, const Place& place) {
  engine::ui::Image* track = MakeImage(std::move(name), parent, place, uipalette::PaleBlue, SPRITE_PILL);
  engine::Transform* trackTransform = &track->GetTransform();
  auto* slider = track->GetSceneObject().AddComponent<engine::ui::Slider>();

  RectTransform* fill = MakeFullRect("Fill", trackTransform);
  auto* fillImage = fill->GetSceneObject().AddComponent<engine::ui::Image>();
  fillImage->SetColor(uipalette::Accent);
  fillImage->SetSpriteName(SPRITE_PILL);
  // The fill ignores touches, so a press on the filled part reaches the track that carries the
  // slider.
  fillImage->SetRaycastTarget(false);

  // The handle is larger than the track's height, so a press on it counts as a press on the slider.
  const float knob = place.size.y * 1.8f;
  engine::ui::Image* handle = MakeImage("Handle", trackTransform, {{0, 0.5f}, {0, 0}, {knob, knob}}, uipalette::White, SPRITE_CIRCLE);
  MakeImage("Dot", &handle->GetTransform(), {CENTER, {0, 0}, {knob * 0.45f, knob * 0.45f}}, uipalette::Navy, SPRITE_CIRCLE)->SetRaycastTarget(false);

  slider->SetFillRect(fill);
  slider->SetHandleRect(handle->GetComponent<RectTransform>());
  return slider;
}

engine::SceneObject* MakeElement(std::string name, std::string_view category, engine::Transform* parent,
                                 const engine::ui::UIElementAnimation& show, const engine::ui::UIElementAnimation& hide) {
  // The name is copied here because the element still needs it below; moving it now would leave
  // the element without its name.
  RectTransform* rect = MakeFullRect(name, parent);
  engine::SceneObject& object = rect->GetSceneObject();
  auto* element = object.AddComponent<engine::ui::UIElement>(std::move(name), std::string(category));
  element->SetShowAnimation(show);
  element->SetHideAnimation(hide);
  object.SetActive(false);
  return &object;
}

// Returns the rim's transform, so whatever a caller adds comes after the face and draws over it.
// The rim still takes touches, while the face and the header rule let them through.
engine::Transform* MakePanel(std::string name, engine::Transform* parent, const Place& place, std::string_view header) {
  // A blue rim under the white face gives the panel an edge on snow and on the pale sky.
  engine::ui::Image* rim = MakeImage(std::move(name), parent, place, uipalette::Ice, SPRITE_PANEL);
  engine::Transform* panel = &rim->GetTransform();
  // The face follows the rim when a panel is resized (the result closing its record row).
  RectTransform* faceRect = MakeFullRect("Face", panel);
  // Insets of 8 on each side leave the rim showing: a 600 x 720 panel has a 584 x 704 face.
  faceRect->SetOffsetMin({8, 8});
  faceRect->SetOffsetMax({-8, -8});
  auto* face = faceRect->GetSceneObject().AddComponent<engine::ui::Image>();
  face->SetColor(uipalette::Snow);
  face->SetSpriteName(SPRITE_PANEL);
  face->SetRaycastTarget(false);
  MakeLabel("Header", panel, {TOP, {0, -80}, {place.size.x - 60, 90}}, header, 68, uipalette::Navy);
  MakeImage("HeaderRule", panel, {TOP, {0, -135}, {place.size.x * 0.5f, 6}}, uipalette::Accent, SPRITE_PILL)->SetRaycastTarget(false);
  return panel;
}

// Grows from 0.9 of full size; OutBack goes slightly past full size before it settles.
engine::ui::UIElementAnimation PanelShow() {
  engine::ui::UIElementAnimation a;
  a.duration = 0.2f;
  a.hiddenScale = 0.9f;
  a.ease = engine::tween::Ease::OutBack;
  return a;
}

// InQuad starts slowly and speeds up, so the panel shrinks fastest at the end.
engine::ui::UIElementAnimation PanelHide() {
  engine::ui::UIElementAnimation a;
  a.duration = 0.12f;
  a.hiddenScale = 0.9f;
  a.ease = engine::tween::Ease::InQuad;
  return a;
}

// Sets only the duration; the scale and easing keep the struct's defaults.
engine::ui::UIElementAnimation Fade(float seconds) {
  engine::ui::UIElementAnimation a;
  a.duration = seconds;
  return a;
}

}  // namespace snowlark::scenes
