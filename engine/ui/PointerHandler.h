// engine::ui::PointerHandler: a component that takes pointer events (buttons, sliders, event
// triggers). The event system sends each event to the nearest object, from the graphic hit
// upwards, that has an enabled handler for that event type, and there to every such handler.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPointer(PointerEventType type) const = 0;
  virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
  virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
  // Released over the same object that was pressed.
  virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
  // The pointer moved while held after a press on this object.
  virtual void OnDrag(const PointerEventData& data) { (void)data; }
};

}  // namespace engine::ui
