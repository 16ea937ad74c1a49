// engine::ui::UIElementButton: the press look of a Button, on the same object: while the pointer
// holds the button down it shrinks to PressedScale() of its size, and springs back on release,
// on unscaled time (pause menus are pressed at time scale 0). Views switch its enabled flag
// together with the Button's; it only reacts while the Button beside it is enabled and
// interactable.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class UIElementButton final : public UiBehaviour, public PointerHandler {
 public:
  static constexpr float DEFAULT_PRESSED_SCALE = 0.9f;
  static constexpr float PRESS_TIME = 0.08f;  // seconds of real time, each way

  UIElementButton() : UiBehaviour(UiRole::Other) {}
  ~UIElementButton() override;

  float PressedScale() const { return _pressedScale; }
  void SetPressedScale(float scale) { _pressedScale = scale; }
  bool IsPressed() const { return _pressed; }

  bool HandlesPointer(PointerEventType type) const override {
    return type == PointerEventType::Down || type == PointerEventType::Up;
  }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  bool CanPress() const;
  void ScaleTo(Vector3 target);

  float _pressedScale = DEFAULT_PRESSED_SCALE;
  bool _pressed = false;
  bool _animating = false;
  Vector3 _restScale{1, 1, 1};
  tween::Sequence _sequence;
};

}  // namespace engine::ui
