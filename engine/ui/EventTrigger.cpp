/*
 * Keeps separate down and up listener lists and forwards each pointer event to its own.
 */
#include "engine/ui/EventTrigger.h"

#include <utility>

namespace engine::ui {

UiEvent<const PointerEventData&>::ListenerId EventTrigger::AddListener(EventTriggerType type, Callback callback) {
  return Entry(type).AddListener(std::move(callback));
}

// Counted at each call: without listeners for a type, the handler search moves on, up to the
// parents.
bool EventTrigger::HandlesPointer(PointerEventType type) const {
  switch (type) {
    case PointerEventType::Down: return _down.ListenerCount() > 0;
    case PointerEventType::Up: return _up.ListenerCount() > 0;
    default: return false;
  }
}

}  // namespace engine::ui
