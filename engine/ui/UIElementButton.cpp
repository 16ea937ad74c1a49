#include "engine/ui/UIElementButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace engine::ui {

// The running animation's callbacks point at this component.
UIElementButton::~UIElementButton() { _sequence.Kill(); }

bool UIElementButton::CanPress() const {
  const auto* button = GetComponent<Button>();
  return !button || (button->IsActiveAndEnabled() && button->Interactable());
}

void UIElementButton::OnPointerDown(const PointerEventData& data) {
  (void)data;
  if (_pressed || !CanPress()) return;
  // The size to come back to: the scale before this press began (not a half-finished release).
  if (!_animating) _restScale = GetTransform().LocalScale();
  _pressed = true;
  ScaleTo(_restScale * _pressedScale);
}

void UIElementButton::OnPointerUp(const PointerEventData& data) {
  (void)data;
  if (!_pressed) return;
  _pressed = false;
  ScaleTo(_restScale);
}

void UIElementButton::OnDisable() {
  // A button switched off mid-press goes back to its size at once.
  if (!_pressed && !_animating) return;
  _sequence.Kill();
  _pressed = false;
  _animating = false;
  GetTransform().SetLocalScale(_restScale);
}

void UIElementButton::ScaleTo(Vector3 target) {
  _sequence.Kill();
  _animating = true;
  Transform* transform = &GetTransform();
  _sequence = tween::NewSequence();
  _sequence
      .Append(tween::To([transform] { return transform->LocalScale(); }, [transform](Vector3 s) { transform->SetLocalScale(s); },
                        target, PRESS_TIME)
                  .SetEase(tween::Ease::OutQuad))
      .SetUpdate(true)
      .OnComplete([this] { _animating = false; });
}

}  // namespace engine::ui
