// Static access to this frame's input: one pointer (button 0) and key edges.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct Input {
  // Whether pointer button `button` is held; only button 0 (mouse button 1 or the first
  // finger) exists.
  static bool GetMouseButton(int button);
  // Pointer position in pixels, origin bottom-left, z = 0.
  static Vector3 MousePosition();
  // The key went down in this frame.
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
};

}  // namespace engine
