// engine::ui::EventTrigger: callbacks for pointer down and pointer up on its object, for controls
// that are held rather than clicked. Pointer up goes to the object that was pressed, wherever the
// pointer is released. A trigger takes only the event types it has listeners for.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class EventTriggerType : uint8_t { PointerDown, PointerUp };

class EventTrigger final : public UiBehaviour, public PointerHandler {
 public:
  using Callback = UiEvent<const PointerEventData&>::Listener;

  EventTrigger() : UiBehaviour(UiRole::Other) {}

  UiEvent<const PointerEventData&>::ListenerId AddListener(EventTriggerType type, Callback callback);
  UiEvent<const PointerEventData&>& Entry(EventTriggerType type) {
    return type == EventTriggerType::PointerDown ? _down : _up;
  }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerDown(const PointerEventData& data) override { _down.Invoke(data); }
  void OnPointerUp(const PointerEventData& data) override { _up.Invoke(data); }

 private:
  UiEvent<const PointerEventData&> _down;
  UiEvent<const PointerEventData&> _up;
};

}  // namespace engine::ui
