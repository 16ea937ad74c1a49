/*
 * Turns a pointer press or drag into a value from 0 to 1 and moves the fill and handle anchors to
 * match. Pointer input and SetValue both go through Store, which reports whether the value changed
 * and so decides whether listeners are called.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

bool Slider::Store(float value) {
  if (std::isnan(value)) {
    LogWarning("Slider on \"" + GetSceneObject().Name() + "\": a value that is not a number was refused");
    return false;
  }
  value = Mathf::Clamp01(value);
  // Compared after clamping, so dragging further past an end raises no more events.
  if (value == _value) return false;
  _value = value;
  UpdateVisuals();
  return true;
}

void Slider::SetValue(float value) {
  // The visuals are already up to date when listeners run.
  if (Store(value)) _onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) { Store(value); }

void Slider::SetFillRect(RectTransform* fill) {
  _fill = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  _handle = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = _fill.Get()) {
    // Only the horizontal anchors follow the value; the vertical ones keep their setting.
    fill->SetAnchorMin({0, fill->AnchorMin().y});
    fill->SetAnchorMax({_value, fill->AnchorMax().y});
  }
  if (RectTransform* handle = _handle.Get()) {
    handle->SetAnchorMin({_value, handle->AnchorMin().y});
    handle->SetAnchorMax({_value, handle->AnchorMax().y});
  }
}

float Slider::ValueAtScreenX(float x) const {
  const auto* rect = GetComponent<RectTransform>();
  if (!rect) return _value;
  Rect r = rect->ScreenRect();
  if (!(r.width > 0)) return _value;
  // With a left edge at 100 and a width of 200, x = 150 gives 0.25.
  return Mathf::Clamp01((x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  if (_interactable) SetValue(ValueAtScreenX(data.position.x));
}

void Slider::OnDrag(const PointerEventData& data) {
  if (_interactable) SetValue(ValueAtScreenX(data.position.x));
}

}  // namespace engine::ui
