// engine::ui::Slider: a value from 0 to 1 set by the pointer's x across the slider's own
// rectangle (left edge 0, right edge 1). A press anywhere on the slider jumps the value there;
// dragging while held follows the pointer, also beyond the ends (clamped).
//
// onValueChanged is raised whenever the value actually changes, by the pointer or by SetValue.
// Optional visuals: a fill rect whose right anchor follows the value, and a handle rect whose
// horizontal anchors sit at the value.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Slider final : public UiBehaviour, public PointerHandler {
 public:
  Slider() : UiBehaviour(UiRole::Other) {}

  float Value() const { return _value; }
  // Clamped to 0..1 (NaN is refused); raises onValueChanged if the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  UiEvent<float>& OnValueChanged() { return _onValueChanged; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  // The value the pointer at screen x stands for; the current value when the slider has no
  // width on screen.
  float ValueAtScreenX(float x) const;

  bool HandlesPointer(PointerEventType type) const override {
    return type == PointerEventType::Down || type == PointerEventType::Drag;
  }
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  bool Store(float value);
  void UpdateVisuals();

  float _value = 0;
  bool _interactable = true;
  UiEvent<float> _onValueChanged;
  Ref<RectTransform> _fill;
  Ref<RectTransform> _handle;
};

}  // namespace engine::ui
