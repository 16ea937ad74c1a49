/*
 * Tracks the press and passes a click on to the listeners.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerDown(const PointerEventData& data) {
  (void)data;
  _pressed = _interactable;
}

void Button::OnPointerUp(const PointerEventData& data) {
  (void)data;
  _pressed = false;
}

void Button::OnPointerClick(const PointerEventData& data) {
  (void)data;
  // Tested at the click itself, so switching interactable off mid-press still blocks it.
  if (IsActiveAndEnabled() && _interactable) _onClick.Invoke();
}

}  // namespace engine::ui
