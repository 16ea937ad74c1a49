/*
 * Answers static input queries from the running engine's input, fetched anew on each call.
 */
#include "engine/input/Input.h"

#include "engine/runtime/Engine.h"

namespace engine {

// For a button other than 0 the result is false without asking the engine.
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().GetInput().PointerHeld(); }

Vector3 Input::MousePosition() {
  Vector2 p = Engine::Current().GetInput().PointerPosition();
  return {p.x, p.y, 0};
}

bool Input::GetKeyDown(KeyCode key) { return Engine::Current().GetInput().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Engine::Current().GetInput().KeyUp(key); }
bool Input::GetKey(KeyCode key) { return Engine::Current().GetInput().KeyHeld(key); }

}  // namespace engine
