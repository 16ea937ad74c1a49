// What the event system tells pointer handlers: where the pointer is now and where it went down.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine::ui {

enum class PointerEventType : uint8_t { Down, Up, Click, Drag };

struct PointerEventData {
  Vector2 position;       // pixels, origin bottom-left
  Vector2 pressPosition;  // where the current press began
  Vector2 delta;          // movement since the previous pointer event of this press
};

}  // namespace engine::ui
