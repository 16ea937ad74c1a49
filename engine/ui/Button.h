// engine::ui::Button: raises onClick when the pointer is pressed and released over it (or over a
// graphic below it that has no handler of its own). The object needs a raycast target graphic
// (its own Image, or one below it) to be hit.
//
// Two switches: a disabled Button component is skipped by the event system altogether; a button
// that is not interactable still takes the pointer (nothing behind it gets the click) but does
// not raise onClick.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button final : public UiBehaviour, public PointerHandler {
 public:
  Button() : UiBehaviour(UiRole::Other) {}

  UiEvent<>& OnClick() { return _onClick; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Held down by the pointer now (for press looks).
  bool IsPressed() const { return _pressed; }

  bool HandlesPointer(PointerEventType type) const override { return type != PointerEventType::Drag; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnDisable() override { _pressed = false; }

 private:
  UiEvent<> _onClick;
  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace engine::ui
